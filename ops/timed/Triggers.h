// Start/stop triggers: a boolean state that one UInt16 input sets and another
// input (or the same one) clears, written as 0 or 1 into the UInt16 result at
// every sample.  An input counts when it is nonzero.
//
//   "StartOnlyTrigger" (x)         CStartOnlyTrigger:  set by the first nonzero x
//   "StopOnlyTrigger" (x)          CStopOnlyTrigger:   starts set, cleared by the
//                                                      first nonzero x
//   "StartStopTrigger" (s, p)      CStartStopTrigger:  set by s, cleared by p
//   "StartNotStopTrigger" (s, h)   CStartNotStopTrigger: set by s, cleared by h == 0
//   "StartNotStopTriggerPuls" (x)  CStartNotStopTriggerPuls: one pulse, see below
//
// The one-shot triggers keep their flipped state until Reset.  The start/stop
// triggers clear after writing, so the sample that stops them still shows 1.
// Reset returns every trigger to its constructed state and writes nothing.
//
// Twins: CStartOnlyTriggerNV tests its input only until it has started;
// CStopOnlyTriggerNV never yields no value (a marker input just cannot stop
// it); the others are the standard twin.  Only the pulse trigger reads a
// clock, the millisecond tick counter; the others count Execute calls only.
#pragma once

#include "opcore/ArityBases.h"
#include "opcore/NoValueTwins.h"
#include "opcore/Parameters.h"
#include "platform/TickCounter.h"

namespace Tarvano::Operation {

// A trigger over one input whose state flips once from kInitial, at the
// first nonzero input.
template <class R, class A, bool kInitial>
class COneShotTrigger : public CUnaryOperation<R, A> {
 public:
  using CUnaryOperation<R, A>::CUnaryOperation;

  bool Execute() override {
    Step(true);
    return true;
  }
  void Reset() override { m_bState = kInitial; }

 protected:
  // Flips the state when the input may count and is nonzero, then writes it.
  void Step(bool inputCounts) {
    if (inputCounts && m_bState == kInitial && **this->m_ppOperand != 0) m_bState = !kInitial;
    **this->m_ppResult = static_cast<R>(m_bState);
  }

  bool m_bState = kInitial;
};

template <class R, class A>
class CStartOnlyTrigger : public COneShotTrigger<R, A, false> {
 public:
  using COneShotTrigger<R, A, false>::COneShotTrigger;
};

// Once started the input no longer matters, so it is not tested.
template <class R, class A>
class CStartOnlyTriggerNV : public NoValueTwin<CStartOnlyTrigger<R, A>> {
 public:
  using NoValueTwin<CStartOnlyTrigger<R, A>>::NoValueTwin;

  bool CheckNoValue() override {
    return this->m_bState || CUnaryOperation<R, A>::CheckNoValue();
  }
};

template <class R, class A>
class CStopOnlyTrigger : public COneShotTrigger<R, A, true> {
 public:
  using COneShotTrigger<R, A, true>::COneShotTrigger;
};

// A marker input cannot stop the trigger; the state replaces the marker.
template <class R, class A>
class CStopOnlyTriggerNV : public CStopOnlyTrigger<R, A> {
 public:
  using CStopOnlyTrigger<R, A>::CStopOnlyTrigger;

  bool Execute() override {
    this->Step(this->CheckNoValue());
    return true;
  }
};

// Operand 1 sets the state; after the state has been written, operand 2
// clears it when it is nonzero (kClearsOnZero false) or zero (true).
template <class R, class A, class B, bool kClearsOnZero>
class CStartClearTrigger : public CBinaryOperation<R, A, B> {
 public:
  using CBinaryOperation<R, A, B>::CBinaryOperation;

  bool Execute() override {
    const bool clears = (**this->m_ppOperand2 == 0) == kClearsOnZero;
    if (**this->m_ppOperand1 != 0) m_bState = true;
    **this->m_ppResult = static_cast<R>(m_bState);
    if (clears) m_bState = false;
    return true;
  }
  void Reset() override { m_bState = false; }

 protected:
  bool m_bState = false;
};

template <class R, class A, class B>
class CStartStopTrigger : public CStartClearTrigger<R, A, B, false> {
 public:
  using CStartClearTrigger<R, A, B, false>::CStartClearTrigger;
};

template <class R, class A, class B>
class CStartNotStopTrigger : public CStartClearTrigger<R, A, B, true> {
 public:
  using CStartClearTrigger<R, A, B, true>::CStartClearTrigger;
};

template <class R, class A, class B>
using CStartStopTriggerNV = NoValueTwin<CStartStopTrigger<R, A, B>>;
template <class R, class A, class B>
using CStartNotStopTriggerNV = NoValueTwin<CStartNotStopTrigger<R, A, B>>;

// One pulse per Reset: the output rises at the first nonzero input and falls
// at the first zero input after a nonzero input seen more than the duration
// (seconds, default 2.0, from Initialize "d") after the rise.  The time is
// examined only in nonzero samples after the rising one; tick differences
// are unsigned 32-bit, so the counter's wrap does no harm, and a NaN
// duration never expires.  After its fall the output stays 0.
template <class R, class A>
class CStartNotStopTriggerPuls : public CUnaryOperation<R, A> {
 public:
  using CUnaryOperation<R, A>::CUnaryOperation;

  bool Execute() override {
    if (**this->m_ppOperand != 0) {
      if (!m_bStarted) {
        m_dwStartTick = Platform::GetTickCount();
        m_bOutput = true;
        m_bStarted = true;
      } else if (m_bArmed && ElapsedSeconds() > m_dDuration) {
        m_bArmed = false;
      }
    } else if (m_bStarted && !m_bArmed) {
      m_bOutput = false;
      m_bArmed = true;
    }
    **this->m_ppResult = static_cast<R>(m_bOutput);
    return true;
  }

  // The duration, not validated; without parameters false and unchanged.
  bool Initialize(const char* paramTypes, va_list args) override {
    ParameterReader parameters(paramTypes, args);
    if (parameters.Count() == 0) return false;
    m_dDuration = parameters.Double();
    return true;
  }

  void Reset() override {
    m_bOutput = false;
    m_bStarted = false;
    m_bArmed = true;
  }

 private:
  double ElapsedSeconds() const {
    return static_cast<double>(Platform::TicksSince(m_dwStartTick)) / 1000.0;
  }

  bool m_bOutput = false;
  bool m_bStarted = false;
  bool m_bArmed = true;  // the duration has not yet been seen to pass
  UInt32 m_dwStartTick = 0;
  double m_dDuration = 2.0;
};

template <class R, class A>
using CStartNotStopTriggerPulsNV = NoValueTwin<CStartNotStopTriggerPuls<R, A>>;

}  // namespace Tarvano::Operation
