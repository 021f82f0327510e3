// Arity bases: the result and operand holders of an operation, with the
// no-value markers captured at construction and the default no-value test.
//
// Every holder address is followed anew at each call, so the caller may
// re-point a holder between samples.  The result holder must point at a
// cell at construction, for its marker is read there (Create refuses one
// that does not); an operand whose holder is null then has no marker, for
// ever.  The default CheckNoValue tests the
// operands in order, stops at the first without value (a later holder is
// not read), writes the result's marker and returns false.  The accessors
// Operand...IsNoValue tell whether an operand has no value now, for the
// operations that test their operands their own way.
#pragma once

#include "opcore/Operation.h"

namespace Tarvano::Operation {

// A marker captured from a holder: present only when the holder was non-null.
template <class T>
struct NoValueMarker {
  bool has;
  T value;

  static NoValueMarker Capture(T** holder) {
    if (*holder == nullptr) return {false, T{}};
    return {true, **holder};
  }
  bool Matches(T** holder) const { return has && MatchesNoValue(**holder, value); }
};

// Accepts any parameters and reads none.
class CParameterlessOperation : public COperation {
 public:
  bool Initialize(const char*, va_list) override { return true; }
};

template <class R>
class CConstOperation : public CParameterlessOperation {
 public:
  explicit CConstOperation(R** result) : m_ppResult(result), m_ResultNoValue(**result) {}
  bool CheckNoValue() override { return true; }

 protected:
  R** m_ppResult;
  R m_ResultNoValue;
};

template <class R, class A>
class CUnaryOperation : public CParameterlessOperation {
 public:
  CUnaryOperation(R** result, A** operand)
      : m_ppResult(result),
        m_ppOperand(operand),
        m_bHasNoValue(NoValueMarker<A>::Capture(operand).has),
        m_ResultNoValue(**result),
        m_OperandNoValue(NoValueMarker<A>::Capture(operand).value) {}

  bool CheckNoValue() override {
    if (OperandIsNoValue()) {
      **m_ppResult = m_ResultNoValue;
      return false;
    }
    return true;
  }

 protected:
  bool OperandIsNoValue() const {
    return NoValueMarker<A>{m_bHasNoValue, m_OperandNoValue}.Matches(m_ppOperand);
  }

  R** m_ppResult;
  A** m_ppOperand;
  bool m_bHasNoValue;
  R m_ResultNoValue;
  A m_OperandNoValue;
};

template <class R, class A, class B>
class CBinaryOperation : public CParameterlessOperation {
 public:
  CBinaryOperation(R** result, A** operand1, B** operand2)
      : m_ppResult(result),
        m_ppOperand1(operand1),
        m_ppOperand2(operand2),
        m_bHasNoValue1(NoValueMarker<A>::Capture(operand1).has),
        m_bHasNoValue2(NoValueMarker<B>::Capture(operand2).has),
        m_ResultNoValue(**result),
        m_Operand1NoValue(NoValueMarker<A>::Capture(operand1).value),
        m_Operand2NoValue(NoValueMarker<B>::Capture(operand2).value) {}

  bool CheckNoValue() override {
    if (Operand1IsNoValue() || Operand2IsNoValue()) {
      **m_ppResult = m_ResultNoValue;
      return false;
    }
    return true;
  }

 protected:
  bool Operand1IsNoValue() const {
    return NoValueMarker<A>{m_bHasNoValue1, m_Operand1NoValue}.Matches(m_ppOperand1);
  }
  bool Operand2IsNoValue() const {
    return NoValueMarker<B>{m_bHasNoValue2, m_Operand2NoValue}.Matches(m_ppOperand2);
  }

  R** m_ppResult;
  A** m_ppOperand1;
  B** m_ppOperand2;
  bool m_bHasNoValue1;
  bool m_bHasNoValue2;
  R m_ResultNoValue;
  A m_Operand1NoValue;
  B m_Operand2NoValue;
};

template <class R, class A, class B, class C>
class CTernaryOperation : public CParameterlessOperation {
 public:
  CTernaryOperation(R** result, A** operand1, B** operand2, C** operand3)
      : m_ppResult(result),
        m_ppOperand1(operand1),
        m_ppOperand2(operand2),
        m_ppOperand3(operand3),
        m_bHasNoValue1(NoValueMarker<A>::Capture(operand1).has),
        m_bHasNoValue2(NoValueMarker<B>::Capture(operand2).has),
        m_bHasNoValue3(NoValueMarker<C>::Capture(operand3).has),
        m_ResultNoValue(**result),
        m_Operand1NoValue(NoValueMarker<A>::Capture(operand1).value),
        m_Operand2NoValue(NoValueMarker<B>::Capture(operand2).value),
        m_Operand3NoValue(NoValueMarker<C>::Capture(operand3).value) {}

  bool CheckNoValue() override {
    if (Operand1IsNoValue() || Operand2IsNoValue() || Operand3IsNoValue()) {
      **m_ppResult = m_ResultNoValue;
      return false;
    }
    return true;
  }

 protected:
  bool Operand1IsNoValue() const {
    return NoValueMarker<A>{m_bHasNoValue1, m_Operand1NoValue}.Matches(m_ppOperand1);
  }
  bool Operand2IsNoValue() const {
    return NoValueMarker<B>{m_bHasNoValue2, m_Operand2NoValue}.Matches(m_ppOperand2);
  }
  bool Operand3IsNoValue() const {
    return NoValueMarker<C>{m_bHasNoValue3, m_Operand3NoValue}.Matches(m_ppOperand3);
  }

  R** m_ppResult;
  A** m_ppOperand1;
  B** m_ppOperand2;
  C** m_ppOperand3;
  bool m_bHasNoValue1;
  bool m_bHasNoValue2;
  bool m_bHasNoValue3;
  R m_ResultNoValue;
  A m_Operand1NoValue;
  B m_Operand2NoValue;
  C m_Operand3NoValue;
};

}  // namespace Tarvano::Operation
