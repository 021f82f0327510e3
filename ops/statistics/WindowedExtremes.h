// "Min" and "Max" with one operand: the smallest or largest accepted sample
// of a stream (CMin<T,T>, CMax<T,T>, built for each of the ten data types).
//
// A sample within the limits (Samples.h) is accepted.  Without a window
// (m_dwWindowLength 0) the result covers every accepted sample since
// construction or Reset, and a sample equal to the kept extreme replaces it
// (-0.0 after +0.0 gives -0.0); a NaN never becomes the extreme.  With a
// window the result covers the most recent m_dwWindowLength accepted
// samples, kept in an ordered multiset beside their arrival order; among
// equal samples the minimum is the oldest and the maximum the newest (+0.0
// then -0.0 gives +0.0 and -0.0).  A NaN sample has no place in the order:
// it only holds its place in the arrival order and leaves the window in
// turn, and the result is the extreme of the window's other samples.
//
// Execute writes the result after an accepted sample and returns true while
// a result exists; a rejected sample writes nothing and returns whether one
// exists.  No result exists before the first accepted sample, nor while the
// window holds NaNs only; then nothing is written and Execute is false.
//
// Initialize takes at least two parameters (otherwise false, nothing
// changes): the lower and the upper limit, then optionally the window length
// as a 32-bit unsigned integer (absent: 0).  A call that changes the window
// length forgets every sample, as Reset does; Reset keeps the parameters.
//
// The plain classes treat an input at its marker as an ordinary sample (their
// CheckNoValue, the unary base's, is never called).  The twins CMinNV and
// CMaxNV take no sample from it and write the current result again.  The
// operation owns its window; the caller owns the cells.
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <set>
#include <type_traits>

#include "opcore/ArityBases.h"
#include "opcore/NoValueTwins.h"
#include "ops/statistics/Samples.h"

namespace Tarvano::Operation {

template <class T>
struct Smallest {
  static constexpr T kStart = std::numeric_limits<T>::max();
  static bool Replaces(T x, T kept) { return x <= kept; }
  static T Of(const std::multiset<T>& ordered) { return *ordered.begin(); }
};

template <class T>
struct Largest {
  static constexpr T kStart = std::numeric_limits<T>::lowest();
  static bool Replaces(T x, T kept) { return x >= kept; }
  static T Of(const std::multiset<T>& ordered) { return *ordered.rbegin(); }
};

template <class T, template <class> class Extreme>
class CWindowedExtreme : public CUnaryOperation<T, T>, protected SampleLimits<T> {
 public:
  using CUnaryOperation<T, T>::CUnaryOperation;

  bool Execute() override {
    const T x = **this->m_ppOperand;
    if (!this->Accepts(x)) return m_bHasValue;
    if (m_dwWindowLength == 0) {
      if (Extreme<T>::Replaces(x, m_CurrentExtreme)) {
        m_CurrentExtreme = x;
        m_bHasValue = true;
      }
    } else {
      Slide(x);
    }
    return WriteCurrent();
  }

  bool Initialize(const char* paramTypes, va_list args) override {
    ParameterReader parameters(paramTypes, args);
    if (parameters.Count() < 2) return false;
    this->ReadLimits(parameters);
    const std::uint32_t length = parameters.Count() >= 3 ? parameters.UInt32() : 0;
    if (length != m_dwWindowLength) Reset();
    m_dwWindowLength = length;
    return true;
  }

  void Reset() override {
    m_bHasValue = false;
    m_CurrentExtreme = Extreme<T>::kStart;
    m_bWindowFull = false;
    m_SortedWindow.clear();
    m_ArrivalOrder.clear();
  }

 protected:
  // Writes the current result, if one exists.
  bool WriteCurrent() {
    if (!m_bHasValue) return false;
    **this->m_ppResult = m_dwWindowLength == 0 ? m_CurrentExtreme : Extreme<T>::Of(m_SortedWindow);
    return true;
  }

 private:
  // Where a sample stands in the order; none for a NaN.
  using Position = std::optional<typename std::multiset<T>::iterator>;

  static bool IsNaN(T x) {
    if constexpr (std::is_floating_point_v<T>) {
      return std::isnan(x);
    } else {
      return false;
    }
  }

  void Slide(T x) {
    if (m_bWindowFull) {
      if (const Position& oldest = m_ArrivalOrder.front()) m_SortedWindow.erase(*oldest);
      m_ArrivalOrder.pop_front();
    }
    // insert() places x after the samples equal to it.
    m_ArrivalOrder.push_back(IsNaN(x) ? Position{} : Position{m_SortedWindow.insert(x)});
    if (m_ArrivalOrder.size() >= m_dwWindowLength) m_bWindowFull = true;
    m_bHasValue = !m_SortedWindow.empty();
  }

  bool m_bHasValue = false;
  T m_CurrentExtreme = Extreme<T>::kStart;  // without a window only
  std::uint32_t m_dwWindowLength = 0;
  bool m_bWindowFull = false;
  std::multiset<T> m_SortedWindow;    // the window's samples but NaNs, ascending
  std::deque<Position> m_ArrivalOrder;  // one entry per sample of the window, oldest first
};

template <class R, class A>
class CMin : public CWindowedExtreme<A, Smallest> {
  static_assert(std::is_same_v<R, A>, "the extreme keeps the input's type");

 public:
  using CWindowedExtreme<A, Smallest>::CWindowedExtreme;
};

template <class R, class A>
class CMax : public CWindowedExtreme<A, Largest> {
  static_assert(std::is_same_v<R, A>, "the extreme keeps the input's type");

 public:
  using CWindowedExtreme<A, Largest>::CWindowedExtreme;
};

TAV_NAMED_TWIN(CMin, RepeatingTwin);
TAV_NAMED_TWIN(CMax, RepeatingTwin);

}  // namespace Tarvano::Operation
