// Limit switches: a UInt16 switch state over a Float32 or Float64 value x.
//
//   "UpperLimit" (x, L)         CUpperLimit<T>:  on when x > L, off when x < L - h
//   "LowerLimit" (x, L)         CLowerLimit<T>:  on when x < L, off when x > L + h
//   "UpperLimit" (x, U, Lo)     CUpperLimit2<T>: as CUpperLimit with L = U
//   "LowerLimit" (x, U, Lo)     CLowerLimit2<T>: as CLowerLimit with L = Lo
//
// Initialize takes one parameter whose letter names the class's type ("f"/"F"
// or "d"/"D"): the hysteresis h, or for the three-operand switches a
// percentage of U - Lo from which UpdateHysteresis recomputes h at every
// sample while on, before the switch-off test.  Another count is refused
// silently, another letter with a level-2 message; a refused call changes
// nothing.  The comparisons are strict and run in double (L - h and L + h
// are not rounded to Float32), so equality and NaN never switch, and a
// sample switches at most once.
//
// The result cell is written at each transition.  When it may not show the
// state (after construction it holds the caller's content, after Reset a
// stale 1, after a no-value sample of a twin the marker), the next
// successful Execute writes the state once, transition or not.  A twin's
// no-value sample writes the result's marker and switches off.
#pragma once

#include "opcore/ArityBases.h"
#include "opcore/NoValueTwins.h"

namespace Tarvano::Operation {

// State of the two-operand switches (operand 1 the value, 2 the limit).
// Execute computes nothing; only the switch classes below are ever built.
template <class T>
class CLimit : public CBinaryOperation<UInt16, T, T> {
 public:
  using CBinaryOperation<UInt16, T, T>::CBinaryOperation;

  // The operands' test; a sample without value also switches off.
  bool CheckNoValue() override;
  bool Execute() override { return false; }
  bool Initialize(const char* paramTypes, va_list args) override;
  void Reset() override;

 protected:
  // One sample against `limit`; whileOn runs before the switch-off test.
  template <class Direction, class WhileOn>
  bool Switch(T limit, WhileOn whileOn);

  T m_Hysteresis = 0;
  SInt32 m_bOn = 0;
  bool m_bResultStale = true;  // the cell may not show m_bOn
};

// Adds the lower limit (operand 3) and the percentage hysteresis.
template <class T>
class CLimit2 : public CLimit<T> {
 public:
  CLimit2(UInt16** result, T** value, T** upper, T** lower);

  bool CheckNoValue() override;
  bool Initialize(const char* paramTypes, va_list args) override;
  // h = (U - Lo) * (percentage / 100), in double.
  virtual void UpdateHysteresis();

 protected:
  T** m_ppOperand3;
  bool m_bHasNoValue3;
  T m_Operand3NoValue;
  T m_Percent = 0;
};

struct UpperSwitch {
  static bool SwitchesOn(double x, double limit) { return x > limit; }
  static bool SwitchesOff(double x, double limit, double h) { return x < limit - h; }
};

struct LowerSwitch {
  static bool SwitchesOn(double x, double limit) { return x < limit; }
  static bool SwitchesOff(double x, double limit, double h) { return x > limit + h; }
};

template <class T>
template <class Direction, class WhileOn>
bool CLimit<T>::Switch(T limit, WhileOn whileOn) {
  const double x = **this->m_ppOperand1;
  const SInt32 before = m_bOn;
  if (m_bOn == 0) {
    if (Direction::SwitchesOn(x, limit)) m_bOn = 1;
  } else {
    whileOn();
    if (Direction::SwitchesOff(x, limit, m_Hysteresis)) m_bOn = 0;
  }
  if (m_bOn != before || m_bResultStale) {
    **this->m_ppResult = static_cast<UInt16>(m_bOn);
    m_bResultStale = false;
  }
  return true;
}

template <class T>
class CUpperLimit : public CLimit<T> {
 public:
  using CLimit<T>::CLimit;
  bool Execute() override { return this->template Switch<UpperSwitch>(**this->m_ppOperand2, [] {}); }
};

template <class T>
class CLowerLimit : public CLimit<T> {
 public:
  using CLimit<T>::CLimit;
  bool Execute() override { return this->template Switch<LowerSwitch>(**this->m_ppOperand2, [] {}); }
};

template <class T>
class CUpperLimit2 : public CLimit2<T> {
 public:
  using CLimit2<T>::CLimit2;
  bool Execute() override {
    return this->template Switch<UpperSwitch>(**this->m_ppOperand2, [this] { this->UpdateHysteresis(); });
  }
};

template <class T>
class CLowerLimit2 : public CLimit2<T> {
 public:
  using CLimit2<T>::CLimit2;
  bool Execute() override {
    return this->template Switch<LowerSwitch>(**this->m_ppOperand3, [this] { this->UpdateHysteresis(); });
  }
};

template <class T>
using CUpperLimitNV = NoValueTwin<CUpperLimit<T>>;
template <class T>
using CLowerLimitNV = NoValueTwin<CLowerLimit<T>>;
template <class T>
using CUpperLimit2NV = NoValueTwin<CUpperLimit2<T>>;
template <class T>
using CLowerLimit2NV = NoValueTwin<CLowerLimit2<T>>;

extern template class CLimit<Float32>;
extern template class CLimit<Float64>;
extern template class CLimit2<Float32>;
extern template class CLimit2<Float64>;

}  // namespace Tarvano::Operation
