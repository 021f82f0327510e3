// ListPlan: an evaluation plan as text, for the tests and for debugging.  It
// is built into the tests (the object library tav_formula_listing), not into
// libTavFormula.so.
//
// One line per step: its index, then "calls" and the element's tree name for
// a step that calls its element, or the operation's tree name with its
// operands: "cell" (a host variable's), "constant" and its value, "no-value"
// (the live one), "step" and the index of an earlier step whose cell it
// reads, "previous" (the value of the step run just before, as it comes), an
// operation the step computes itself with its own operands, and for an IF
// each branch as the steps it runs itself or as its operand.  A last line
// tells where the result comes from.  "x"*2+1 lists as
//   0: Add(Mul(cell, constant 2), constant 1)
//   result: the last step
// It reads the plan as built: an engine step's handler is named by the
// arguments for which FindHandler (formula/model/PlanSteps.h) chooses it, so
// the listing shows what the step runs, not what the builder meant.
#pragma once

#include <string>

#include "formula/model/EvaluationPlan.h"

namespace Tarvano::Formula {

std::string ListPlan(const CEvaluationPlan& plan);

}  // namespace Tarvano::Formula
