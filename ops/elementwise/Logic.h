// Logical operations: "LogicalAnd", "LogicalOr", "LogicalXOr" over two
// operands of one integer type, and "LogicalNot" of a UInt16.
//
// Every operand is a truth value, false when all its bits are zero; the
// result is 1 or 0 in the operands' type.  The twins of And and Or evaluate
// a three-valued logic: an operand holding the deciding value (false for
// And, true for Or) settles the result even when the other operand has no
// value; otherwise an operand without value gives no value.  The twins of
// XOr and Not refuse any operand without value.
#pragma once

#include <functional>

#include "ops/elementwise/Functions.h"

namespace Tarvano::Operation {

namespace logic {

struct ExactlyOneTrue {
  template <class T>
  bool operator()(T a, T b) const { return (a != 0) != (b != 0); }
};

// The twin of And (kDecider false) and Or (kDecider true).  An operand at
// its marker has no value even when the marker is 0 or 1: the marker is
// tested before the truth value.  Operand 2 is not read when operand 1
// decides.
template <class R, class A, class B, bool kDecider, template <class, class, class> class Plain>
class CThreeValuedTwin : public Plain<R, A, B> {
  using Base = Plain<R, A, B>;

 public:
  using Base::Base;

  bool Execute() override {
    const bool hasValue1 =
        !this->Operand1IsNoValue();
    if (hasValue1 && (**this->m_ppOperand1 != 0) == kDecider) return Write(kDecider);
    const bool hasValue2 =
        !this->Operand2IsNoValue();
    if (hasValue2 && (**this->m_ppOperand2 != 0) == kDecider) return Write(kDecider);
    if (!hasValue1 || !hasValue2) {
      **this->m_ppResult = this->m_ResultNoValue;
      return false;
    }
    return Write(!kDecider);
  }

 private:
  bool Write(bool truth) {
    **this->m_ppResult = truth ? R(1) : R(0);
    return true;
  }
};

}  // namespace logic

TAV_BINARY_CLASS(CLogicalAnd, TruthOf<std::logical_and<>>);
TAV_BINARY_CLASS(CLogicalOr, TruthOf<std::logical_or<>>);
TAV_BINARY_OPERATION(CLogicalXOr, TruthOf<logic::ExactlyOneTrue>);
TAV_UNARY_OPERATION(CLogicalNot, TruthOf<std::logical_not<>>);

template <class R, class A, class B>
class CLogicalAndNV : public logic::CThreeValuedTwin<R, A, B, false, CLogicalAnd> {
 public:
  using logic::CThreeValuedTwin<R, A, B, false, CLogicalAnd>::CThreeValuedTwin;
};

template <class R, class A, class B>
class CLogicalOrNV : public logic::CThreeValuedTwin<R, A, B, true, CLogicalOr> {
 public:
  using logic::CThreeValuedTwin<R, A, B, true, CLogicalOr>::CThreeValuedTwin;
};

}  // namespace Tarvano::Operation
