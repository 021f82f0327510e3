/*
 * Turns a built plan back into text by looking up what its pointers stand for. ListPlan first has
 * PlanSources walk the tree to pair host cells with variable names, then goes through the steps in
 * array order. A step's handler is identified by a reverse table, filled by asking FindHandler for
 * each combination of operation, inner operations and previous slot. The operand pointers are then
 * named by address, so the plan, its steps and the tree must stay alive meanwhile.
 */
#include "formula/model/PlanListing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "TavFormulaWorkspace.h"
#include "formula/model/PlanSteps.h"
#include "formula/operands/VariableOperand.h"
#include "formula/operators/Operator.h"
#include "formula/operators/OperatorsCatalogue.h"

namespace Tarvano::Formula {
namespace {

// What FindHandler chose a handler for.
struct HandlerShape {
  long type;
  // For each of the first two operands, the type of the operation the step computes itself, or
  // kReadOperand.
  long inner[2];
  // The slot fed by the step run just before, or -1 if none is.
  int previousSlot;
};

// The slots of an engine step of `shape` whose operands are obtained as
// `inner` says: one an operand it reads, two an operand it computes.
int SlotCount(const EngineShape& shape, const long (&inner)[2]) {
  const auto slots = [&](int k) { return inner[k] == kReadOperand ? 1 : 2; };
  // An IF computes at most its condition itself, so its two branches take one slot each. For a
  // two-input operation that computes its first operand and reads its second, the count is 2 + 1 =
  // 3.
  if (shape.kind == StepKind::kIf) return slots(0) + 2;
  return shape.inputs == 1 ? slots(0) : slots(0) + slots(1);
}

// Every engine handler made for the kind of `marker`, by what FindHandler
// chooses it for; a handler chosen for several slots of the step before
// (one that reads every slot from its cell) shows none.
std::map<StepHandler, HandlerShape> CollectHandlers(double marker) {
  std::vector<long> types;
  for (long type = 0; type < kBuiltInOperatorTypeCount; ++type) {
    if (FindEngineOperation(type)) types.push_back(type);
  }
  // Plain reading heads the list, so it is tried before any inner operation and wins where one
  // handler serves both.
  std::vector<long> inners{kReadOperand};
  inners.insert(inners.end(), types.begin(), types.end());
  std::map<StepHandler, HandlerShape> shapes;
  for (const long type : types) {
    const EngineShape shape = *FindEngineOperation(type);
    for (const long first : inners) {
      for (const long second : inners) {
        const long inner[2] = {first, second};
        for (int previous = -1; previous < SlotCount(shape, inner); ++previous) {
          if (const StepHandler handler = FindHandler(type, inner, marker, previous)) {
            // emplace keeps the first shape entered for a handler. Since previous starts at -1, a
            // handler that is also returned for later slots stays listed as taking none.
            // Combinations without a handler were skipped above.
            shapes.emplace(handler, HandlerShape{type, {first, second}, previous});
          }
        }
      }
    }
  }
  return shapes;
}

const HandlerShape& ShapeOf(StepHandler handler, double marker) {
  // Both tables are built once, at the first call. A handler depends only on whether the marker is
  // a NaN, so 0.0 stands for every numeric marker. The lookup throws for a handler not in the
  // table, including the one that calls elements, which ListPlan must sort out first.
  static const std::map<StepHandler, HandlerShape> nanKind = CollectHandlers(std::numeric_limits<double>::quiet_NaN());
  static const std::map<StepHandler, HandlerShape> numberKind = CollectHandlers(0.0);
  return (std::isnan(marker) ? nanKind : numberKind).at(handler);
}

// An element's tree name in ASCII, '?' for any other character.
std::string Narrow(const wchar_t* text) {
  std::string narrow;
  for (; *text != L'\0'; ++text) narrow.push_back(*text >= 0x20 && *text < 0x7F ? static_cast<char>(*text) : '?');
  return narrow;
}

std::string TypeName(long type) {
  const OperatorTypeRow& row = OperatorTypeRowOf(type);
  return Narrow(row.treeName != nullptr ? row.treeName : row.symbol);
}

}  // namespace

PlanSources::PlanSources(std::span<const PlanStep> steps, std::span<const double> constants, const CElement& start)
    : m_Steps(steps), m_Constants(constants) {
  std::vector<const CElement*> pending{&start};
  while (!pending.empty()) {
    const CElement* element = pending.back();
    pending.pop_back();
    if (const COperandVariableDouble* variable = AsVariable(element)) {
      const double* cell = variable->GetCell();
      const auto known = [cell](const auto& entry) { return entry.first == cell; };
      // When several variables share a cell, the first one reached gives the name. A variable
      // without a cell is left out, because the plan reads the live no-value in its place.
      if (cell != nullptr && std::none_of(m_Variables.begin(), m_Variables.end(), known)) {
        m_Variables.emplace_back(cell, variable->GetName());
      }
    } else if (const COperator* op = AsOperator(element)) {
      // Slot 0 is read first: it is pushed last.
      for (long slot = op->GetOperandCount(); slot >= 0; --slot) {
        if (const CElement* argument = op->GetArgument(slot)) pending.push_back(argument);
      }
    }
  }
}

std::string PlanSources::NameOf(const double* cell) const {
  if (cell == nullptr) return "null";
  if (cell == &CFormulaWorkspace::m_dNoValueValue) return "no-value";
  std::ostringstream text;
  // The loop variable must be a reference: the match is by address, and a copy would never equal
  // the cell. Equal constants therefore remain distinct. The stream's default precision shows six
  // significant digits, so 0.123456789 lists as 0.123457.
  for (const double& constant : m_Constants) {
    if (cell == &constant) {
      text << "constant " << constant;
      return text.str();
    }
  }
  for (std::size_t j = 0; j < m_Steps.size(); ++j) {
    if (cell == &m_Steps[j].value) {
      text << "step " << j;
      return text.str();
    }
  }
  for (const auto& [variableCell, name] : m_Variables) {
    if (cell == variableCell) return '"' + Narrow(name) + '"';
  }
  return "unknown";
}

std::string ListPlan(const CEvaluationPlan& plan, const CElement& start) {
  const PlanStep* const steps = plan.Steps();
  const std::uint32_t stepCount = plan.m_nSteps;
  // The constants begin right after the last step, as Build lays out the block.
  const auto* const constants = reinterpret_cast<const double*>(steps + stepCount);
  const PlanSources sources({steps, stepCount}, {constants, plan.m_nConstants}, start);
  std::ostringstream out;
  for (std::uint32_t i = 0; i < stepCount; ++i) {
    const PlanStep& step = steps[i];
    out << i << ": ";
    // Handled first because such a step holds an element in the union, not operand pointers.
    if (step.run == CallElementHandler()) {
      out << "calls " << Narrow(step.element->GetTreeName()) << '\n';
      continue;
    }
    const HandlerShape& handler = ShapeOf(step.run, plan.m_dMarker);
    const EngineShape shape = *FindEngineOperation(handler.type);
    // read and branch share this counter, so operands must be described in slot order.
    int slot = 0;
    const auto read = [&] {
      const int k = slot++;
      return k == handler.previousSlot ? std::string("previous") : sources.NameOf(step.operands[k]);
    };
    const auto operand = [&](int k) {
      if (handler.inner[k] == kReadOperand) return read();
      // Two statements fix the order; inside one + expression the second slot could be read first.
      const std::string first = read();
      const std::string second = read();
      return TypeName(handler.inner[k]) + "(" + first + ", " + second + ")";
    };
    // A branch the IF runs itself, or its operand.
    const auto branch = [&](std::uint32_t begin, std::uint32_t count) {
      if (count == 0) return read();
      // The branch still occupies its slot, so the counter must pass it for the next branch to
      // read the right one. For an IF at step 2 with thenCount 2 and skip 3, the first branch
      // lists as steps 3-4 and the second as step 5.
      ++slot;
      std::ostringstream text;
      text << "runs " << (count == 1 ? "step " : "steps ") << i + 1 + begin;
      if (count > 1) text << "-" << i + begin + count;
      return text.str();
    };
    out << TypeName(handler.type) << "(" << operand(0);
    if (shape.kind == StepKind::kIf) {
      out << ", " << branch(0, step.thenCount);
      out << ", " << branch(step.thenCount, step.skip - step.thenCount);
    } else if (shape.inputs == 2) {
      out << ", " << operand(1);
    }
    out << ")\n";
  }
  out << "result: " << (plan.m_bResultIsLast ? std::string("the last step") : sources.NameOf(plan.m_pResult)) << '\n';
  return out.str();
}

}  // namespace Tarvano::Formula
