// No-value tests: operations whose subject is the no-value convention.
//
//   "IsNoValue", one operand     CIsNoValue<UInt16,T>, all ten T: 1 once the
//       operand has had no value for longer than a delay on the millisecond
//       tick counter, else 0.
//   "IsNoValue", value and time  CIsNoValue2<UInt16,T,T>, T floating: the
//       same with a duration measured on the time operand, in seconds.
//   "Valid", one operand         CValidNV<UInt16,T>: 1 when the operand has
//       a value, else 0.
//   "Valid", two operands        CValid2NV<T,T,T>: the first operand that has
//       a value; false with the result's marker when neither has one.
//
// These classes do not follow the standard twin, and no Execute here runs
// CheckNoValue.  CIsNoValue and CIsNoValueNV share one Execute; the other
// class of each pair (CIsNoValue2NV, CValid, CValid2) computes nothing: its
// Execute returns false and writes nothing.  An operand whose holder was
// null at construction always has a value.
#pragma once

#include "opcore/ArityBases.h"
#include "opcore/Conversions.h"
#include "opcore/Parameters.h"
#include "platform/TickCounter.h"

namespace Tarvano::Operation {

// Initialize takes one optional double, the delay in seconds; it becomes
// whole milliseconds truncated toward zero (a NaN gives 0), of which the low
// 32 bits count, so a negative delay is a very long one.  No parameter sets
// the delay to 0.  Elapsed time is the wrapping 32-bit difference of two
// ticks; a run yields 1 only once its elapsed time exceeds the delay, and
// the timer keeps running after that.  Initialize changes only the delay, so
// a run being timed continues against the new one; Reset stops the timer.
template <class R, class A>
class CIsNoValue : public CUnaryOperation<R, A> {
 public:
  using CUnaryOperation<R, A>::CUnaryOperation;

  bool Initialize(const char* paramTypes, va_list args) override {
    ParameterReader parameters(paramTypes, args);
    m_dwDelay = 0;
    if (parameters.Count() >= 1) {
      m_dwDelay = static_cast<UInt32>(TruncateToInt64(parameters.Double() * 1000.0));
    }
    return true;
  }

  bool Execute() override {
    if (!this->OperandIsNoValue()) {
      m_bTimerRunning = false;
      **this->m_ppResult = 0;
    } else if (m_dwDelay == 0) {
      **this->m_ppResult = 1;
    } else if (!m_bTimerRunning) {
      m_dwStartTick = Platform::GetTickCount();
      m_bTimerRunning = true;
      **this->m_ppResult = 0;
    } else if (Platform::TicksSince(m_dwStartTick) > m_dwDelay) {
      **this->m_ppResult = 1;
    }
    return true;
  }

  void Reset() override { m_bTimerRunning = false; }

 private:
  bool m_bTimerRunning = false;
  UInt32 m_dwStartTick = 0;
  UInt32 m_dwDelay = 0;  // milliseconds
};

template <class R, class A>
class CIsNoValueNV : public CIsNoValue<R, A> {
 public:
  using CIsNoValue<R, A>::CIsNoValue;
};

// Initialize takes one optional double, the duration in seconds (none sets
// it to 0).  The reference time follows the time operand at every sample at
// which the value has one, and at the first sample after construction or
// Reset.  A no-value sample yields 1 when the duration is not positive, else
// 1 exactly when time - reference exceeds the duration; the time operand's
// own marker is never consulted.
template <class R, class A, class B>
class CIsNoValue2 : public CBinaryOperation<R, A, B> {
 public:
  using CBinaryOperation<R, A, B>::CBinaryOperation;

  bool Initialize(const char* paramTypes, va_list args) override {
    ParameterReader parameters(paramTypes, args);
    m_Duration = parameters.Count() >= 1 ? CastValue<B>(parameters.Double()) : B{0};
    return true;
  }

  bool Execute() override {
    const B time = **this->m_ppOperand2;
    if (m_bFirstSample) {
      m_ReferenceTime = time;
      m_bFirstSample = false;
    }
    if (!this->Operand1IsNoValue()) {
      m_ReferenceTime = time;
      **this->m_ppResult = 0;
    } else if (!(m_Duration > 0)) {
      **this->m_ppResult = 1;
    } else {
      const double elapsed = static_cast<double>(time) - static_cast<double>(m_ReferenceTime);
      **this->m_ppResult = elapsed > static_cast<double>(m_Duration) ? 1 : 0;
    }
    return true;
  }

  void Reset() override { m_bFirstSample = true; }

 private:
  bool m_bFirstSample = true;
  B m_ReferenceTime = 0;  // seconds
  B m_Duration = 0;       // seconds
};

template <class R, class A, class B>
class CIsNoValue2NV : public CIsNoValue2<R, A, B> {
 public:
  using CIsNoValue2<R, A, B>::CIsNoValue2;
  bool Execute() override { return false; }
};

template <class R, class A>
class CValid : public CUnaryOperation<R, A> {
 public:
  using CUnaryOperation<R, A>::CUnaryOperation;
  bool Execute() override { return false; }
};

template <class R, class A>
class CValidNV : public CValid<R, A> {
 public:
  using CValid<R, A>::CValid;

  bool Execute() override {
    const bool missing =
        this->OperandIsNoValue();
    **this->m_ppResult = missing ? 0 : 1;
    return true;
  }
};

template <class R, class A, class B>
class CValid2 : public CBinaryOperation<R, A, B> {
 public:
  using CBinaryOperation<R, A, B>::CBinaryOperation;
  bool Execute() override { return false; }
};

// Operand 2 is read only when operand 1 has no value; the chosen operand is
// written unchanged (a -0.0 stays -0.0).
template <class R, class A, class B>
class CValid2NV : public CValid2<R, A, B> {
 public:
  using CValid2<R, A, B>::CValid2;

  bool Execute() override {
    if (!this->Operand1IsNoValue()) {
      **this->m_ppResult = **this->m_ppOperand1;
      return true;
    }
    if (!this->Operand2IsNoValue()) {
      **this->m_ppResult = **this->m_ppOperand2;
      return true;
    }
    **this->m_ppResult = this->m_ResultNoValue;
    return false;
  }
};

}  // namespace Tarvano::Operation
