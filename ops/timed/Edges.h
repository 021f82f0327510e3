// Edges and flip-flops over the sequence of Execute calls; no clock is read.
//
//   "PosEdge"  CPosEdge<UInt16,A>  1 in the step in which the input rises
//                                  through the threshold (previous <=
//                                  threshold < input), else 0
//   "NegEdge"  CNegEdge<UInt16,A>  1 when it falls through it (input <
//                                  threshold <= previous), else 0
//   "TFF"      CTFF<UInt16,A>      each event of the input toggles a bit
//   "DFF"      CDFF<R,C,R>         each event of the clock C copies the data
//                                  (operand 2) into the result unchanged
// A is any of the ten data types, and so are R and C, but for a UInt16
// clock the data must be UInt16 too (the factory builds the other 91 pairs).
//
// The edges compare in A's own type (a NaN compares false, so it yields 0
// and so does the step after it) and write every step.  Their Initialize
// takes the threshold and the initial previous value, in A's argument width
// (ParameterReader::Value): no parameter restores the default threshold (0 rising,
// 1 falling), the previous value is read only from a call with exactly two,
// else it is 0; each call restarts from it, and so does Reset.
//
// The flip-flops follow the EventLatch rule and write only on an event; the
// other steps return true as well and leave the cell as it is.  Reset
// returns the latch (and the toggle's bit) to the start without writing, so
// an input already active at the next step is an event.  Their Initialize
// accepts anything.  The twins skip a sample without value (marker, false,
// no state change; DFF tests the clock first, then the data); the
// flip-flops' twins then rewrite their last output at the next valid step
// without event (HoldingTwin).
#pragma once

#include <cstddef>
#include <type_traits>

#include "opcore/ArityBases.h"
#include "opcore/NoValueTwins.h"
#include "opcore/Parameters.h"
#include "ops/timed/EventLatch.h"

namespace Tarvano::Operation {

namespace edges {

struct Rising {
  static constexpr int kDefaultThreshold = 0;
  template <class A>
  static bool Crosses(A previous, A threshold, A x) {
    return previous <= threshold && threshold < x;
  }
};

struct Falling {
  static constexpr int kDefaultThreshold = 1;
  template <class A>
  static bool Crosses(A previous, A threshold, A x) {
    return previous >= threshold && x < threshold;
  }
};

}  // namespace edges

template <class R, class A, class Crossing>
class CThresholdEdge : public CUnaryOperation<R, A> {
  static_assert(std::is_same_v<R, UInt16>);

 public:
  using CUnaryOperation<R, A>::CUnaryOperation;

  bool Initialize(const char* paramTypes, va_list args) override {
    ParameterReader parameters(paramTypes, args);
    const std::size_t count = parameters.Count();
    m_Threshold = count >= 1 ? parameters.Value<A>() : kDefaultThreshold;
    m_InitPrev = count == 2 ? parameters.Value<A>() : A{};
    m_Prev = m_InitPrev;
    return true;
  }

  bool Execute() override {
    const A x = **this->m_ppOperand;
    **this->m_ppResult = Crossing::Crosses(m_Prev, m_Threshold, x) ? R{1} : R{0};
    m_Prev = x;
    return true;
  }

  void Reset() override { m_Prev = m_InitPrev; }

 private:
  static constexpr A kDefaultThreshold = static_cast<A>(Crossing::kDefaultThreshold);

  A m_Prev{};
  A m_Threshold = kDefaultThreshold;
  A m_InitPrev{};
};

template <class R, class A>
class CPosEdge : public CThresholdEdge<R, A, edges::Rising> {
 public:
  using CThresholdEdge<R, A, edges::Rising>::CThresholdEdge;
};

template <class R, class A>
class CNegEdge : public CThresholdEdge<R, A, edges::Falling> {
 public:
  using CThresholdEdge<R, A, edges::Falling>::CThresholdEdge;
};

template <class R, class A>
using CPosEdgeNV = NoValueTwin<CPosEdge<R, A>>;
template <class R, class A>
using CNegEdgeNV = NoValueTwin<CNegEdge<R, A>>;

template <class R, class A>
class CTFF : public CUnaryOperation<R, A> {
  static_assert(std::is_same_v<R, UInt16>);

 public:
  using CUnaryOperation<R, A>::CUnaryOperation;

  bool Execute() override {
    if (m_Input.Step(**this->m_ppOperand)) {
      m_wState = m_wState == 0 ? 1 : 0;
      m_Output.Write(this->m_ppResult, m_wState);
    }
    return true;
  }

  void Reset() override {
    m_wState = 0;
    m_Input.Clear();
  }

 protected:
  HeldResult<R> m_Output{this->m_ResultNoValue};

 private:
  UInt16 m_wState = 0;
  EventLatch<A> m_Input;
};

// Holders: result, clock (C), data (D = R).
template <class R, class C, class D>
class CDFF : public CBinaryOperation<R, C, D> {
  static_assert(std::is_same_v<R, D>);

 public:
  using CBinaryOperation<R, C, D>::CBinaryOperation;

  bool Execute() override {
    if (m_Clock.Step(**this->m_ppOperand1)) m_Output.Write(this->m_ppResult, **this->m_ppOperand2);
    return true;
  }

  void Reset() override { m_Clock.Clear(); }

 protected:
  HeldResult<R> m_Output{this->m_ResultNoValue};

 private:
  EventLatch<C> m_Clock;
};

TAV_NAMED_TWIN(CTFF, HoldingTwin);
TAV_NAMED_TWIN(CDFF, HoldingTwin);

}  // namespace Tarvano::Operation
