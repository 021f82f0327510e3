// Previous values: "GetOldValue" delays its operand by one sample,
// "GetOldValueN" by N samples (CGetOldValue<T,T>, CGetOldValueN<T,T>, T any
// of the ten data types).  Values are copied unchanged; one Execute is one
// sample, whatever the time between calls.
//
// CGetOldValue outputs an initial value first (0 unless Initialize gives
// one), then the operand of the step before.  An Initialize without
// parameters switches it to take that first output from the result cell
// instead; later calls with a value do not switch it back.
//
// CGetOldValueN outputs its initial value while its history fills, then the
// operand of N steps earlier.  The depth is 1 until Initialize gives one
// (0 counts as 1); a raised depth fills the history again with initial
// values, a lowered one drops the oldest entries at once, so the history
// never holds more than the depth.  The operation owns its history, which
// grows on the heap up to the depth (allocation failure throws).
//
// Initialize's values travel in the operand type's argument width
// (ParameterReader::Value); it never fails and leaves the run-time state alone.
// Reset restarts the delay and keeps the parameters.  The twins skip a
// sample without value: the result cell gets the marker, Execute returns
// false and the state stays as it was, so the next valid sample outputs the
// value from before the gap.
#pragma once

#include <cstddef>
#include <deque>
#include <type_traits>

#include "opcore/ArityBases.h"
#include "opcore/NoValueTwins.h"
#include "opcore/Parameters.h"

namespace Tarvano::Operation {

template <class R, class A>
class CGetOldValue : public CUnaryOperation<R, A> {
  static_assert(std::is_same_v<R, A>);

 public:
  using CUnaryOperation<R, A>::CUnaryOperation;

  bool Initialize(const char* paramTypes, va_list args) override {
    ParameterReader parameters(paramTypes, args);
    if (parameters.Count() == 0) {
      m_bNoInitValue = true;
    } else {
      m_Init = parameters.Value<R>();
    }
    return true;
  }

  bool Execute() override {
    const A x = **this->m_ppOperand;
    if (!m_bFirst) {
      **this->m_ppResult = m_Prev;
      m_Prev = x;
      return true;
    }
    if (m_bNoInitValue) m_Init = **this->m_ppResult;
    m_Prev = x;
    m_bFirst = false;
    **this->m_ppResult = m_Init;
    return true;
  }

  void Reset() override { m_bFirst = true; }

 private:
  bool m_bFirst = true;
  bool m_bNoInitValue = false;
  R m_Prev{};
  R m_Init{};
};

template <class R, class A>
using CGetOldValueNV = NoValueTwin<CGetOldValue<R, A>>;

template <class R, class A>
class CGetOldValueN : public CUnaryOperation<R, A> {
  static_assert(std::is_same_v<R, A>);

 public:
  using CUnaryOperation<R, A>::CUnaryOperation;

  bool Initialize(const char* paramTypes, va_list args) override {
    ParameterReader parameters(paramTypes, args);
    const std::size_t count = parameters.Count();
    const UInt32 depth = count >= 1 ? parameters.UInt32() : 1;
    m_Init = count >= 2 ? parameters.Value<R>() : R{};
    m_dwDepth = depth == 0 ? 1 : depth;
    while (m_History.size() > m_dwDepth) m_History.pop_front();
    return true;
  }

  bool Execute() override {
    const A x = **this->m_ppOperand;
    if (m_History.size() < m_dwDepth) {
      m_History.push_back(x);
      **this->m_ppResult = m_Init;
      return true;
    }
    **this->m_ppResult = m_History.front();
    m_History.pop_front();
    m_History.push_back(x);
    return true;
  }

  void Reset() override { m_History.clear(); }

 private:
  std::deque<R> m_History;  // oldest value at the front
  R m_Init{};
  UInt32 m_dwDepth = 1;
};

template <class R, class A>
using CGetOldValueNNV = NoValueTwin<CGetOldValueN<R, A>>;

}  // namespace Tarvano::Operation
