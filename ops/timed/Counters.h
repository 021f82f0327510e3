// Counters and time measurement on boolean (UInt16) inputs, with a Float32
// or Float64 result R:
//
//   "Count"     CCount<R,UInt16,UInt16>        events of the count input; an
//                                              event of the reset input sets
//                                              the count back to 0 (written
//                                              every step)
//   "TimeDiff"  CTimeDiff<R,UInt16,UInt16>     from a start event to a stop
//                                              event, steps times a sample time
//   "TimeDiff"  CTimeDiff2<R,UInt16,UInt16,R>  the same on a time operand
//   "Time"      CCondTime<R,UInt16>            how long the condition has held,
//                                              steps times a sample time
//   "Time"      CCondTime2<R,UInt16,R>         the same on a time operand
// and, with a UInt16 result:
//   "IsTic"         CIsTic<UInt16,A>         1 on the N-th step, N the integer
//                                            operand; the step counter stops at
//                                            A's largest value
//   "NoValueAlarm"  CNoValueAlarm<UInt16,A>  1 once the operand has been without
//                                            value for longer than a limit
//
// Events follow the EventLatch rule, except that the stop input of CTimeDiff
// arms its latch only while a measurement runs.  The time differences write
// their result marker at the first step after construction or Reset and then
// only when a measurement ends; in between the cell keeps its value (their
// twins put it back after a gap: HoldingTwin).  Sample times ("Time",
// "TimeDiff": exactly one double, SampleTime.h) and the alarm's sample time
// and limit (exactly a double in seconds and a 4-byte count of milliseconds)
// come from Initialize, which refuses any other count; the other classes
// accept any.
// Float32 instances keep their values as floats and round each stored value.
// Reset clears the run-time state and keeps the parameters; previous inputs
// return to 0, so an input already nonzero is an event at the next step.
//
// The twins skip a sample without value (marker, false, no state change).
// CNoValueAlarm's plain class does nothing and returns false; its twin holds
// the logic and never writes the marker.  An operand whose holder was null
// at Create always has a value.  The alarm compares the elapsed milliseconds,
// truncated, with the limit in double, so a NaN or negative sample time never
// raises it.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

#include "opcore/ArityBases.h"
#include "opcore/Conversions.h"
#include "opcore/NoValueTwins.h"
#include "opcore/Parameters.h"
#include "ops/timed/EventLatch.h"
#include "ops/timed/SampleTime.h"

namespace Tarvano::Operation {

namespace counters {

template <class R>
R PlusOne(R value) {
  return CastValue<R>(static_cast<double>(value) + 1.0);
}

template <class R>
R Difference(R later, R earlier) {
  return CastValue<R>(static_cast<double>(later) - static_cast<double>(earlier));
}

}  // namespace counters

template <class R, class A, class B>
class CCount : public CBinaryOperation<R, A, B> {
  static_assert(std::is_floating_point_v<R> && std::is_same_v<A, UInt16> && std::is_same_v<B, UInt16>);

 public:
  using CBinaryOperation<R, A, B>::CBinaryOperation;

  bool Execute() override {
    if (m_CountInput.Step(**this->m_ppOperand1)) m_Count = counters::PlusOne(m_Count);
    if (m_ResetInput.Step(**this->m_ppOperand2)) m_Count = R{0};
    **this->m_ppResult = m_Count;
    return true;
  }

  void Reset() override {
    m_Count = R{0};
    m_CountInput.Clear();
    m_ResetInput.Clear();
  }

 private:
  R m_Count{};
  EventLatch<UInt16> m_CountInput;
  EventLatch<UInt16> m_ResetInput;
};

template <class R, class A, class B>
using CCountNV = NoValueTwin<CCount<R, A, B>>;

// What the time differences share: start and stop latches, whether a
// measurement runs, and the result marker owed to the first step after
// construction or Reset.  Base is the arity base with their holders.
template <class Base, class R>
class CStartStopMeasurement : public Base {
 public:
  using Base::Base;

  void Reset() override {
    m_Start.Clear();
    m_Stop.Clear();
    m_bRunning = false;
    m_bPendingNoValue = true;
  }

 protected:
  void WritePendingNoValue() {
    if (!m_bPendingNoValue) return;
    m_Output.Write(this->m_ppResult, this->m_ResultNoValue);
    m_bPendingNoValue = false;
  }

  HeldResult<R> m_Output{this->m_ResultNoValue};
  EventLatch<UInt16> m_Start;
  EventLatch<UInt16> m_Stop;
  bool m_bRunning = false;

 private:
  bool m_bPendingNoValue = true;
};

// Holders: result, start, stop.
template <class R, class A, class B>
class CTimeDiff : public CStartStopMeasurement<CBinaryOperation<R, A, B>, R> {
  static_assert(std::is_floating_point_v<R> && std::is_same_v<A, UInt16> && std::is_same_v<B, UInt16>);
  using Measurement = CStartStopMeasurement<CBinaryOperation<R, A, B>, R>;

 public:
  using Measurement::Measurement;

  bool Initialize(const char* paramTypes, va_list args) override {
    return InitializeSampleTime(paramTypes, args, m_SampleTime);
  }

  bool Execute() override {
    this->WritePendingNoValue();
    if (this->m_bRunning) m_Steps = counters::PlusOne(m_Steps);
    if (this->m_Start.Step(**this->m_ppOperand1)) this->m_bRunning = true;
    // A stop while idle leaves its latch clear.
    if (this->m_Stop.StepIf(**this->m_ppOperand2, this->m_bRunning)) {
      const double duration = static_cast<double>(m_SampleTime) * static_cast<double>(m_Steps);
      this->m_Output.Write(this->m_ppResult, CastValue<R>(duration));
      m_Steps = R{0};
      this->m_bRunning = false;
    }
    return true;
  }

  void Reset() override {
    Measurement::Reset();
    m_Steps = R{0};
  }

 private:
  R m_Steps{};
  R m_SampleTime{};
};

// Holders: result, start, stop, time.
template <class R, class A, class B, class T>
class CTimeDiff2 : public CStartStopMeasurement<CTernaryOperation<R, A, B, T>, R> {
  static_assert(std::is_floating_point_v<R> && std::is_same_v<A, UInt16> && std::is_same_v<B, UInt16> &&
                std::is_same_v<T, R>);
  using Measurement = CStartStopMeasurement<CTernaryOperation<R, A, B, T>, R>;

 public:
  using Measurement::Measurement;

  bool Execute() override {
    this->WritePendingNoValue();
    if (this->m_Start.Step(**this->m_ppOperand1) && !this->m_bRunning) {
      m_StartTime = **this->m_ppOperand3;
      this->m_bRunning = true;
    }
    if (this->m_Stop.Step(**this->m_ppOperand2) && this->m_bRunning) {
      this->m_Output.Write(this->m_ppResult, counters::Difference(**this->m_ppOperand3, m_StartTime));
      this->m_bRunning = false;
    }
    return true;
  }

 private:
  R m_StartTime{};  // read only while running
};

TAV_NAMED_TWIN(CTimeDiff, HoldingTwin);
TAV_NAMED_TWIN(CTimeDiff2, HoldingTwin);

template <class R, class A>
class CCondTime : public CUnaryOperation<R, A> {
  static_assert(std::is_floating_point_v<R> && std::is_same_v<A, UInt16>);

 public:
  using CUnaryOperation<R, A>::CUnaryOperation;

  bool Initialize(const char* paramTypes, va_list args) override {
    return InitializeSampleTime(paramTypes, args, m_SampleTime);
  }

  bool Execute() override {
    m_ddwCount = **this->m_ppOperand != 0 ? m_ddwCount + 1 : 0;
    const double steps = static_cast<double>(CastValue<R>(m_ddwCount));
    **this->m_ppResult = CastValue<R>(steps * static_cast<double>(m_SampleTime));
    return true;
  }

  void Reset() override { m_ddwCount = 0; }

 private:
  R m_SampleTime{};
  UInt64 m_ddwCount = 0;
};

template <class R, class A>
using CCondTimeNV = NoValueTwin<CCondTime<R, A>>;

// Holders: result, condition, time.
template <class R, class A, class B>
class CCondTime2 : public CBinaryOperation<R, A, B> {
  static_assert(std::is_floating_point_v<R> && std::is_same_v<A, UInt16> && std::is_same_v<B, R>);

 public:
  using CBinaryOperation<R, A, B>::CBinaryOperation;

  bool Execute() override {
    const bool holds = **this->m_ppOperand1 != 0;
    const R t = **this->m_ppOperand2;
    if (m_bActive) {
      // The step on which the condition drops still shows the duration.
      m_bActive = holds;
      **this->m_ppResult = counters::Difference(t, m_StartTime);
    } else {
      if (holds) {
        m_bActive = true;
        m_StartTime = t;
      }
      **this->m_ppResult = R{0};
    }
    return true;
  }

  void Reset() override {
    m_StartTime = R{0};
    m_bActive = false;
  }

 private:
  R m_StartTime{};
  bool m_bActive = false;
};

template <class R, class A, class B>
using CCondTime2NV = NoValueTwin<CCondTime2<R, A, B>>;

template <class R, class A>
class CIsTic : public CUnaryOperation<R, A> {
  static_assert(std::is_same_v<R, UInt16> && std::is_integral_v<A>);

 public:
  using CUnaryOperation<R, A>::CUnaryOperation;

  bool Execute() override {
    if (m_Counter < std::numeric_limits<A>::max()) ++m_Counter;
    **this->m_ppResult = m_Counter == **this->m_ppOperand ? R{1} : R{0};
    return true;
  }

  void Reset() override { m_Counter = 0; }

 private:
  A m_Counter = 0;
};

template <class R, class A>
using CIsTicNV = NoValueTwin<CIsTic<R, A>>;

template <class R, class A>
class CNoValueAlarm : public CUnaryOperation<R, A> {
  static_assert(std::is_same_v<R, UInt16>);

 public:
  using CUnaryOperation<R, A>::CUnaryOperation;

  // Exactly two parameters: the sample time in seconds, the limit in ms.
  bool Initialize(const char* paramTypes, va_list args) override {
    ParameterReader parameters(paramTypes, args);
    if (parameters.Count() != 2) return false;
    m_dMsPerSample = parameters.Double() * 1000.0;
    m_dwLimitMs = parameters.UInt32();
    return true;
  }

  // Only the twin watches the operand.
  bool Execute() override { return false; }

  void Reset() override {
    m_dwCount = 0;
    m_bAlarm = false;
  }

 protected:
  double m_dMsPerSample = 0.0;
  UInt32 m_dwLimitMs = 0;
  UInt32 m_dwCount = 0;
  bool m_bAlarm = false;
};

template <class R, class A>
class CNoValueAlarmNV final : public CNoValueAlarm<R, A> {
 public:
  using CNoValueAlarm<R, A>::CNoValueAlarm;

  bool Execute() override {
    if (!this->OperandIsNoValue()) {
      this->Reset();
    } else if (!this->m_bAlarm) {
      ++this->m_dwCount;
      const double elapsedMs = static_cast<double>(this->m_dwCount) * this->m_dMsPerSample;
      this->m_bAlarm = std::trunc(elapsedMs) > static_cast<double>(this->m_dwLimitMs);
    }
    **this->m_ppResult = this->m_bAlarm ? R{1} : R{0};
    return true;
  }
};

}  // namespace Tarvano::Operation
