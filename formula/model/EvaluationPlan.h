// CEvaluationPlan: the flat form of a formula's linked tree that
// CFormula::Calculate runs; built once at the end of a successful parse.
//
// A plan computes every sample bit for bit as the start element's own
// Calculate would: the tree stays what the inspection exports see, and its
// walk remains the reference the plan is tested against.
//
// Steps lie in one array in post-order; each writes its value into its own
// cell and reads its operands through pointers resolved at build: a host
// variable's cell, a constant of the plan, the live double no-value (an
// empty slot, a variable without cell, a constant subtree the operation
// refuses) or an earlier step's cell.  An operand that is the value of the
// step run just before is taken from that step's result as it comes, not
// from its cell: the next step need not wait for the store.  Each step has
// its handler, a function chosen at build for its operation, the marker's
// kind and where its operands come from, so a step decides nothing of that
// per sample.
//   - The built-in stateless double operations compute inside the engine
//     with the function objects of the operation library's classes, under
//     their no-value twin's rule, with the marker captured when the plan is
//     built: the moment at which the operations captured theirs.
//   - Every other element (the stateful and time-dependent operators, the
//     external operations, the clocks, SYSTEMRATE, ...) is a step that calls
//     the element, which computes its arguments through the tree as before.
//     Those steps keep their order, so every element with an effect runs
//     once per sample and in the same order as in the tree walk.
//   - A subtree of such operations over constants is computed once.
//   - A step computes an operand's operation itself, as that operand's own
//     step would, without a step of its own, where the fusion rule admits
//     the pair (kFusions in formula/model/PlanSteps.h, which also tables
//     the kinds of step).
//   - An IF computes a branch that holds only engine-computed steps only
//     when it selects it; any other branch is computed at every sample, as
//     the tree does.
//
// A plan is one block: its header, then its steps, then its constants.  It
// points at the formula's elements and at the host's cells: it must
// not outlive the parse it was built from.  Run allocates nothing.
//
// ListPlan (formula/model/PlanListing.h) shows a plan step by step, for the
// tests and for debugging.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "TavFormulaElement.h"

namespace Tarvano::Formula {

struct PlanStep;

// What a step's handler returns: the step to run next and the value it wrote.
struct StepOutcome {
  PlanStep* next;
  double value;
};

// Runs one step; `previous` is the value of the step run just before,
// `marker` the double no-value marker the operations captured.
using StepHandler = StepOutcome (*)(PlanStep* step, double previous, double marker);

// One step of a plan: an operation the engine computes, its handler chosen
// by its type, by the operands it computes itself and by the slot the step
// before feeds, or an element it calls.
struct PlanStep {
  StepHandler run;
  std::uint16_t thenCount;  // IF: the steps after this one that compute its second argument
  std::uint16_t skip;       // IF: all the steps after this one that it runs itself
  union {
    const double* operands[4];  // the slots its handler reads
    CElement* element;          // the element a kCallElement step calls
  };
  double value;
};

// Runs the steps from `step` to `end`, each IF running the branch it
// selects; `marker` is the double no-value marker the operations captured.
// The value of the last step run.
inline double RunSteps(PlanStep* step, PlanStep* end, double marker) {
  double previous = 0.0;
  while (step != end) {
    const StepOutcome outcome = step->run(step, previous, marker);
    step = outcome.next;
    previous = outcome.value;
  }
  return previous;
}

class CEvaluationPlan {
 public:
  static std::unique_ptr<CEvaluationPlan> Build(CElement& start);
  CEvaluationPlan(const CEvaluationPlan&) = delete;
  CEvaluationPlan& operator=(const CEvaluationPlan&) = delete;
  static void operator delete(void* block) { ::operator delete(block); }

  // Where the result is the last step's value, it is taken as that step
  // returns it: reading it from the step's cell instead measured about 2 %
  // slower over the comparison's formulas.
  double Run() {
    const double last = RunSteps(Steps(), Steps() + m_nSteps, m_dMarker);
    return m_bResultIsLast ? last : *m_pResult;
  }

  friend std::string ListPlan(const CEvaluationPlan& plan, const CElement& start);

 private:
  CEvaluationPlan(std::uint32_t stepCount, std::uint16_t constantCount, double marker)
      : m_nSteps(stepCount),
        m_bResultIsLast(false),
        m_nConstants(constantCount),
        m_pResult(nullptr),
        m_dMarker(marker) {}

  PlanStep* Steps() { return reinterpret_cast<PlanStep*>(this + 1); }
  const PlanStep* Steps() const { return reinterpret_cast<const PlanStep*>(this + 1); }

  std::uint32_t m_nSteps;
  bool m_bResultIsLast;  // the result is the last step's value, else the cell m_pResult
  std::uint16_t m_nConstants;  // at most one a constant element of the formula; read by ListPlan
  const double* m_pResult;
  double m_dMarker;
};

}  // namespace Tarvano::Formula
