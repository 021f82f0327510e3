// The argument checks of the built-in operator types, run once by the parser
// after linking (COperator::CheckParameters).  Each answers 0 or the code
// that ends the parse; the steps run in order and the first failure decides:
//   Result::kMissingArgument   a required argument slot is empty
//   Result::kInvalidArgument   an argument is not a constant element
//                              (IsConstant) or its value is out of range
//   Result::kSurplusArgument   an argument too many or a list incomplete
// A constant's value is its element's Calculate.
#pragma once

#include "TavFormula.h"
#include "formula/operators/Operator.h"

namespace Tarvano::Formula {

using ArgumentCheck = long (*)(const COperator&);

long NoArgumentCheck(const COperator& op);

// Slots 1 to N must all be filled.
template <long N>
long RequireArguments(const COperator& op) {
  for (long slot = 1; slot <= N; ++slot) {
    if (op.GetArgument(slot) == nullptr) return Result::kMissingArgument;
  }
  return Result::kOk;
}

// TESTMASK: the value is required; the mask may be left out, else it is a
// constant that a UInt64 holds exactly.
long CheckTestMask(const COperator& op);
// PREV, MEAN: the value and nothing else.
long CheckSingleArgument(const COperator& op);
// PREVN: the value, a constant depth that is a UInt32 of at least 1, and an
// optional constant initial value.
long CheckDelayDepth(const COperator& op);
// MIN, MAX: the value and an optional constant window that a UInt32 holds.
long CheckWindow(const COperator& op);
// EDGE_POS, EDGE_NEG: the value, then an optional constant threshold and
// initial value.
long CheckEdge(const COperator& op);
// MF: the value, a constant duration and an optional constant retrigger
// flag of 0 or 1.
long CheckMonoFlop(const COperator& op);
// IS_NOVALUE: the value and an optional constant delay; a third argument
// is ignored.
long CheckNoValueDelay(const COperator& op);
// LIN: the value, then 2 to 16 points x;y, each coordinate a constant.
long CheckTable(const COperator& op);

}  // namespace Tarvano::Formula
