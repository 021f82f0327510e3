// ListPlan: an evaluation plan as text, for the tests and for debugging.  It
// is built into the tests (the object library tav_formula_listing), not into
// libTavFormula.so.
//
// One line per step: its index, then "calls" and the element's tree name for
// a step that calls its element, or the operation's tree name with its
// operands, each by its source as PlanSources names it below, or as
// "previous" (the value of the step run just before, as it comes), or as an
// operation the step computes itself with its own operands; for an IF each
// branch as the steps it runs itself or as its operand.  A last line tells
// where the result comes from.  "x"*2+1 lists as
//   0: Add(Mul("x", constant 2), constant 1)
//   result: the last step
// It reads the plan as built: an engine step's handler is named by the
// arguments for which FindHandler (formula/model/PlanSteps.h) chooses it, so
// the listing shows what the step runs, not what the builder meant.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "TavFormulaElement.h"
#include "formula/model/EvaluationPlan.h"

namespace Tarvano::Formula {

// `start` is the tree the plan was built from: its variables name the host
// cells.
std::string ListPlan(const CEvaluationPlan& plan, const CElement& start);

// What a pointer of a plan points at, by name: a variable's cell by the
// quoted name of the first variable under `start` that reads it ("x"), one
// of `constants` as "constant" and its value, the live double no-value as
// "no-value", the cell of one of `steps` as "step" and its index.  A null
// pointer is "null", any other "unknown": a plan that has one reads what it
// must not.  The plan and the tree must outlive it.
class PlanSources {
 public:
  PlanSources(std::span<const PlanStep> steps, std::span<const double> constants, const CElement& start);
  std::string NameOf(const double* cell) const;

 private:
  std::span<const PlanStep> m_Steps;
  std::span<const double> m_Constants;
  std::vector<std::pair<const double*, const wchar_t*>> m_Variables;  // cell and name, first reader first
};

}  // namespace Tarvano::Formula
