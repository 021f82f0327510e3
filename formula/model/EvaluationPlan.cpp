#include "formula/model/EvaluationPlan.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "TavFormulaWorkspace.h"
#include "formula/model/PlanSteps.h"
#include "formula/operands/Operands.h"
#include "formula/operands/VariableOperand.h"
#include "formula/operators/Operator.h"

namespace Tarvano::Formula {
namespace {

// The tree turned into steps: first as nodes that refer to each other by
// index, then laid out in run order and resolved into pointers.
class PlanBuilder {
 public:
  // Where an operand's value comes from.
  struct Source {
    enum class Kind : std::uint8_t { Constant, Cell, Node };
    Kind kind = Kind::Cell;
    double constant = 0.0;
    const double* cell = nullptr;
    std::uint32_t node = 0;
  };

  explicit PlanBuilder(double marker) : m_dMarker(marker) {}

  Source Add(CElement* element) {
    if (element == nullptr) return LiveNoValue();
    if (const COperandVariableDouble* variable = AsVariable(element)) {
      return variable->GetCell() != nullptr ? Cell(variable->GetCell()) : LiveNoValue();
    }
    if (dynamic_cast<COperandConstantDouble*>(element) != nullptr) return Constant(element->Calculate());
    COperator* op = AsOperator(element);
    if (op != nullptr && op->GetExternalKind() == ElementType::kBuiltInOperator) {
      if (const std::optional<EngineShape> engine = FindEngineOperation(op->GetOperatorType())) {
        return AddEngineOperation(*op, *engine);
      }
    }
    Node node;
    node.element = element;
    return AddNode(node);
  }

  // Lays the nodes out below `result`; the number of steps.
  std::uint32_t LayOutBelow(const Source& result) {
    if (result.kind == Source::Kind::Node) Layout(result.node);
    return static_cast<std::uint32_t>(m_Order.size());
  }
  std::uint32_t ConstantCount() const { return m_nConstants; }

  // Writes the laid-out steps and the constants and resolves every source;
  // the result's cell, and whether the result is the last step run.
  std::pair<const double*, bool> Finish(const Source& result, PlanStep* steps, double* constants) {
    const std::uint32_t stepCount = static_cast<std::uint32_t>(m_Order.size());
    std::vector<std::uint32_t> runBefore(stepCount, kNone);
    const std::uint32_t last = MarkRunBefore(0, stepCount, runBefore);
    std::uint32_t nextConstant = 0;
    auto resolve = [&](const Source& source) -> const double* {
      switch (source.kind) {
        case Source::Kind::Constant:
          constants[nextConstant] = source.constant;
          return &constants[nextConstant++];
        case Source::Kind::Cell: return source.cell;
        case Source::Kind::Node: return &steps[m_Nodes[source.node].position].value;
      }
      return nullptr;
    };
    for (std::uint32_t i = 0; i < m_Order.size(); ++i) {
      const Node& node = m_Nodes[m_Order[i]];
      PlanStep& step = *new (&steps[i]) PlanStep{};
      if (node.code == kCallElement) {
        step.run = CallElementHandler();
        step.element = node.element;
      } else {
        // The slots: each operand, or the two operands of an operand the
        // step computes itself.
        int slotCount = 0;
        int previousSlot = -1;
        long inner[2] = {kReadOperand, kReadOperand};
        const auto fill = [&](const Source& source) {
          if (source.kind == Source::Kind::Node && m_Nodes[source.node].position == runBefore[i]) {
            previousSlot = slotCount;
          }
          step.operands[slotCount++] = resolve(source);
        };
        for (int k = 0; k < node.inputs; ++k) {
          if (!node.ComputesOperand(k)) {
            fill(node.operands[k]);
            continue;
          }
          const Node& computed = m_Nodes[node.operands[k].node];
          inner[k] = computed.code;
          fill(computed.operands[0]);
          fill(computed.operands[1]);
        }
        step.run = FindHandler(node.code, inner, m_dMarker, previousSlot);
      }
      step.thenCount = static_cast<std::uint16_t>(node.thenCount);
      step.skip = static_cast<std::uint16_t>(node.skip);
      step.value = 0.0;
    }
    const bool resultIsLast = result.kind == Source::Kind::Node && m_Nodes[result.node].position == last;
    return {resolve(result), resultIsLast};
  }

 private:
  struct Node {
    std::int16_t code = kCallElement;
    CElement* element = nullptr;
    Source operands[3];
    int inputs = 0;
    StepKind kind = StepKind::kCall;
    bool pure = true;  // only engine-computed steps below it: skipping it is unobservable
    std::uint8_t inside = 0;  // bit k: this node's step computes operand k's operation itself
    bool ComputesOperand(int k) const { return (inside >> k & 1) != 0; }
    std::uint32_t position = 0;
    std::uint32_t thenCount = 0;
    std::uint32_t skip = 0;
  };

  static Source LiveNoValue() { return Cell(&CFormulaWorkspace::m_dNoValueValue); }
  static Source Cell(const double* cell) { return Source{.kind = Source::Kind::Cell, .cell = cell}; }
  Source Constant(double value) {
    ++m_nConstants;
    return Source{.kind = Source::Kind::Constant, .constant = value};
  }

  Source AddNode(Node node) {
    node.pure = node.code != kCallElement;
    for (int k = 0; k < node.inputs; ++k) {
      if (node.operands[k].kind == Source::Kind::Node && !m_Nodes[node.operands[k].node].pure) node.pure = false;
    }
    m_Nodes.push_back(node);
    return Source{.kind = Source::Kind::Node, .node = static_cast<std::uint32_t>(m_Nodes.size() - 1)};
  }

  Source AddEngineOperation(COperator& op, const EngineShape& engine) {
    Node node;
    node.code = static_cast<std::int16_t>(engine.type);
    node.inputs = engine.inputs;
    node.kind = engine.kind;
    bool constant = true;
    for (int k = 0; k < engine.inputs; ++k) {
      node.operands[k] = Add(op.GetArgument(engine.firstSlot + k));
      constant = constant && node.operands[k].kind == Source::Kind::Constant;
    }
    if (!constant || node.kind == StepKind::kIf) {
      node.inside = OperandsComputedInside(node);
      return AddNode(node);
    }
    // Over constants the operation's outcome is fixed: its value, or the
    // no-value, read live as the tree reads it.
    double values[3] = {};
    for (int k = 0; k < engine.inputs; ++k) {
      values[k] = node.operands[k].constant;
      --m_nConstants;
    }
    double result;
    return ComputeConstant(engine.type, values, m_dMarker, result) ? Constant(result) : LiveNoValue();
  }

  // The operands of `node` whose operations its step computes itself, by
  // the fusion rule (PlanSteps.h): operations that compute none themselves.
  std::uint8_t OperandsComputedInside(const Node& node) const {
    std::uint8_t inside = 0;
    for (int k = 0; k < std::min(node.inputs, 2); ++k) {
      if (node.operands[k].kind != Source::Kind::Node) continue;
      const Node& operand = m_Nodes[node.operands[k].node];
      if (operand.inside == 0 && StepComputesOperand(node.kind, k, operand.kind)) inside |= 1U << k;
    }
    return inside;
  }

  // Lays out what operand k of `node` needs: its steps or, where the node's
  // step computes the operand's operation itself, its operands' steps.
  void LayOutOperandOf(const Node& node, int k) {
    const Source& source = node.operands[k];
    if (source.kind != Source::Kind::Node) return;
    if (!node.ComputesOperand(k)) {
      Layout(source.node);
      return;
    }
    const Node& inner = m_Nodes[source.node];
    for (int j = 0; j < inner.inputs; ++j) LayOutOperandOf(inner, j);
  }

  void Layout(std::uint32_t index) {
    Node& node = m_Nodes[index];
    const auto layoutOperand = [this](const Source& source) {
      if (source.kind == Source::Kind::Node) Layout(source.node);
    };
    if (node.kind != StepKind::kIf) {
      for (int k = 0; k < node.inputs; ++k) LayOutOperandOf(node, k);
      Place(index);
      return;
    }
    // The branches that only the IF reads and that hold only engine steps
    // follow it; it runs the selected one itself.
    const auto skippable = [this](const Source& source) {
      return source.kind == Source::Kind::Node && m_Nodes[source.node].pure;
    };
    LayOutOperandOf(node, 0);
    for (int k = 1; k < 3; ++k) {
      if (!skippable(m_Nodes[index].operands[k])) layoutOperand(m_Nodes[index].operands[k]);
    }
    Place(index);
    const auto begin = m_Order.size();
    if (skippable(m_Nodes[index].operands[1])) Layout(m_Nodes[index].operands[1].node);
    m_Nodes[index].thenCount = static_cast<std::uint32_t>(m_Order.size() - begin);
    if (skippable(m_Nodes[index].operands[2])) Layout(m_Nodes[index].operands[2].node);
    m_Nodes[index].skip = static_cast<std::uint32_t>(m_Order.size() - begin);
  }

  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

  // Records for each laid-out step from `begin` to `end` the step run just
  // before it in the same loop (kNone for a loop's first), as RunSteps runs
  // them; the last step of the loop.
  std::uint32_t MarkRunBefore(std::uint32_t begin, std::uint32_t end, std::vector<std::uint32_t>& runBefore) const {
    std::uint32_t previous = kNone;
    for (std::uint32_t i = begin; i < end; i += 1 + m_Nodes[m_Order[i]].skip) {
      runBefore[i] = previous;
      previous = i;
      const Node& node = m_Nodes[m_Order[i]];
      MarkRunBefore(i + 1, i + 1 + node.thenCount, runBefore);
      MarkRunBefore(i + 1 + node.thenCount, i + 1 + node.skip, runBefore);
    }
    return previous;
  }

  void Place(std::uint32_t index) {
    m_Nodes[index].position = static_cast<std::uint32_t>(m_Order.size());
    m_Order.push_back(index);
  }

  double m_dMarker;
  std::vector<Node> m_Nodes;
  std::vector<std::uint32_t> m_Order;
  std::uint32_t m_nConstants = 0;
};

}  // namespace

std::unique_ptr<CEvaluationPlan> CEvaluationPlan::Build(CElement& start) {
  static_assert(sizeof(CEvaluationPlan) % alignof(PlanStep) == 0 && alignof(PlanStep) == alignof(double));
  static_assert(CElementArray::kMaxSize <= std::numeric_limits<decltype(m_nConstants)>::max());
  const double marker = CFormulaWorkspace::m_dNoValueValue;
  PlanBuilder builder(marker);
  const PlanBuilder::Source result = builder.Add(&start);
  const std::uint32_t stepCount = builder.LayOutBelow(result);
  const auto constantCount = static_cast<std::uint16_t>(builder.ConstantCount());
  void* block =
      ::operator new(sizeof(CEvaluationPlan) + stepCount * sizeof(PlanStep) + constantCount * sizeof(double));
  std::unique_ptr<CEvaluationPlan> plan(new (block) CEvaluationPlan(stepCount, constantCount, marker));
  PlanStep* const steps = plan->Steps();
  double* const constants = reinterpret_cast<double*>(steps + stepCount);
  std::tie(plan->m_pResult, plan->m_bResultIsLast) = builder.Finish(result, steps, constants);
  return plan;
}

}  // namespace Tarvano::Formula
