// The samples of a Float32 or Float64 mean (RunningMean.h): the window's in
// a SlidingSum, those that never leave (no window) in one WideSum, and the
// NaNs and infinities among all of them counted apart, since no finite sum
// can hold them and a count can let them go again.
//
// Mean(count) is the mean of the finite samples (WideSum::Mean), unless a
// NaN, or both infinities, are among the samples (a NaN then), or one
// infinity (that infinity).  A window of finite samples whose mean is a
// finite double thus gives it: no sum overflows.
//
// Grow, Slide and Enter take a sample into the window, into the full window
// in place of its oldest, or into the sum without a window; EndWindow()
// moves the window's sum to the latter for good, as its samples will never
// leave.  Every call costs the same however long the window.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "ops/statistics/SlidingSum.h"
#include "ops/statistics/WideSum.h"

namespace Tarvano::Operation {

class NonFiniteCounts {
 public:
  void Enter(double x) {
    if (std::isfinite(x)) [[likely]] return;
    ++Count(x);
    ++m_ddwAll;
  }
  void Leave(double x) {
    if (std::isfinite(x)) [[likely]] return;
    --Count(x);
    --m_ddwAll;
  }
  bool Any() const { return m_ddwAll != 0; }

  // Only while Any().
  double Value() const {
    if (m_ddwNaNs != 0 || (m_ddwPlusInfinities != 0 && m_ddwMinusInfinities != 0)) {
      return std::numeric_limits<double>::quiet_NaN();
    }
    return m_ddwPlusInfinities != 0 ? std::numeric_limits<double>::infinity()
                                    : -std::numeric_limits<double>::infinity();
  }

 private:
  std::uint64_t& Count(double x) {
    if (std::isnan(x)) return m_ddwNaNs;
    return x > 0 ? m_ddwPlusInfinities : m_ddwMinusInfinities;
  }

  std::uint64_t m_ddwNaNs = 0;
  std::uint64_t m_ddwPlusInfinities = 0;
  std::uint64_t m_ddwMinusInfinities = 0;
  std::uint64_t m_ddwAll = 0;  // of the three
};

template <class T>
class FloatSamples {
 public:
  void Reserve(std::uint64_t capacity) { m_Window.Reserve(capacity); }

  void Grow(T x) {
    m_NonFinite.Enter(x);
    m_Window.Grow(x);
  }
  void Slide(T x) {
    m_NonFinite.Enter(x);
    m_NonFinite.Leave(m_Window.Slide(x));
  }
  void Enter(T x) {
    m_NonFinite.Enter(x);
    m_Unwindowed = Plus(m_Unwindowed, SlidingSum<T>::Finite(x));
    if ((++m_dwEntered & (kNormalizingPeriod - 1)) == 0) m_Unwindowed = Normalized(m_Unwindowed);
  }

  void EndWindow() {
    m_Unwindowed = Plus(m_Unwindowed, m_Window.Sum());
    m_Window.Clear();
  }

  // `windowed`: while a window is set (its samples are then all there are).
  double Mean(std::uint64_t count, bool windowed) const {
    if (m_NonFinite.Any()) return m_NonFinite.Value();
    return (windowed ? m_Window.Sum() : m_Unwindowed).Mean(count);
  }

  void Clear() { *this = FloatSamples{}; }

 private:
  NonFiniteCounts m_NonFinite;
  WideSum m_Unwindowed;           // no sample in it ever leaves
  std::uint32_t m_dwEntered = 0;  // into m_Unwindowed, modulo 2^32
  SlidingSum<T> m_Window;
};

}  // namespace Tarvano::Operation
