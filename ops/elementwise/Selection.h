// Selection: "Min" and "Max" of two operands of one type, and "If", which
// copies operand 2 when its UInt16 condition is nonzero and operand 3 when
// it is zero; for all ten data types.  The selected value is copied
// unchanged.
//
// "Min" and "Max" compare in the type's own order; on a tie, and when either
// operand is a NaN, both yield operand 1 (so of +0.0 and -0.0, operand 1's
// zero).  Plain "If" reads only the operand it selects.  Its twin tests the
// condition and then only the selected operand: the other may hold its
// marker without effect.
#pragma once

#include <algorithm>

#include "ops/elementwise/Functions.h"

namespace Tarvano::Operation {

namespace selection {

// std::min and std::max keep their first argument unless the second is
// strictly smaller or larger, which is the rule for ties and NaNs.
struct Smaller {
  template <class T>
  T operator()(T a, T b) const { return std::min(a, b); }
};

struct Larger {
  template <class T>
  T operator()(T a, T b) const { return std::max(a, b); }
};

}  // namespace selection

TAV_BINARY_OPERATION_OF_ONE(CMin2, ResultOf<selection::Smaller>);
TAV_BINARY_OPERATION_OF_ONE(CMax2, ResultOf<selection::Larger>);

// Instantiated as CIfThenElse<T,UInt16,T,T>: result, condition, operand 2
// (taken when the condition is nonzero), operand 3 (taken when it is zero).
template <class R, class A, class B, class C>
class CIfThenElse : public CTernaryOperation<R, A, B, C> {
 public:
  using CTernaryOperation<R, A, B, C>::CTernaryOperation;

  bool Execute() override {
    **this->m_ppResult = **this->m_ppOperand1 != 0 ? **this->m_ppOperand2 : **this->m_ppOperand3;
    return true;
  }
};

// Tests what the sample needs and nothing more, without CheckNoValue.
template <class R, class A, class B, class C>
class CIfThenElseNV : public CIfThenElse<R, A, B, C> {
 public:
  using CIfThenElse<R, A, B, C>::CIfThenElse;

  bool Execute() override {
    if (this->Operand1IsNoValue()) return WriteNoValue();
    return **this->m_ppOperand1 != 0 ? CopySelected(this->Operand2IsNoValue(), this->m_ppOperand2)
                                     : CopySelected(this->Operand3IsNoValue(), this->m_ppOperand3);
  }

 private:
  template <class T>
  bool CopySelected(bool noValue, T** holder) {
    if (noValue) return WriteNoValue();
    **this->m_ppResult = **holder;
    return true;
  }
  bool WriteNoValue() {
    **this->m_ppResult = this->m_ResultNoValue;
    return false;
  }
};

}  // namespace Tarvano::Operation
