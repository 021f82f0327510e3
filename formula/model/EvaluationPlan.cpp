#include "formula/model/EvaluationPlan.h"

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "TavFormulaWorkspace.h"
#include "formula/operands/Operands.h"
#include "formula/operands/VariableOperand.h"
#include "formula/operators/OperatorConversions.h"
#include "formula/operators/OperatorsCatalogue.h"
#include "ops/elementwise/Arithmetic.h"
#include "ops/elementwise/Comparison.h"
#include "ops/elementwise/Math.h"
#include "ops/elementwise/Selection.h"

namespace Tarvano::Formula {
namespace {

namespace op = Operation;

double NoValue() { return CFormulaWorkspace::m_dNoValueValue; }

// The no-value twin's test of a double operand against the captured marker.
bool Missing(double x, double marker) { return op::MatchesNoValue(x, marker); }

// An operation's result as the bound operator reports it: a double as it
// stands, an integer through its no-value test.
template <class R>
double ToDouble(R r) {
  if constexpr (std::is_same_v<R, double>) {
    return r;
  } else {
    return ResultToDouble(r);
  }
}

// One sample of an operation from its operand values: false when the twin
// refuses it or the operation yields no result.
using Compute = bool (*)(const double* const* x, double marker, double& result);

// The standard twin of an operation class whose Apply computes R from the
// double operands: every operand is tested in order, then Apply decides.
template <class Op, class R>
bool Unary(const double* const* x, double marker, double& result) {
  const double a = *x[0];
  if (Missing(a, marker)) return false;
  R r{};
  if (!Op::Apply(a, r)) return false;
  result = ToDouble(r);
  return true;
}

template <class Op, class R>
bool Binary(const double* const* x, double marker, double& result) {
  const double a = *x[0];
  const double b = *x[1];
  if (Missing(a, marker) || Missing(b, marker)) return false;
  R r{};
  if (!Op::Apply(a, b, r)) return false;
  result = ToDouble(r);
  return true;
}

template <Compute kCompute>
double RunCompute(PlanStep& step, double marker) {
  double result;
  return kCompute(step.operands, marker, result) ? result : NoValue();
}

double CallElement(PlanStep& step, double) { return step.element->Calculate(); }

// IF's twin: a condition without value gives none; otherwise the selected
// argument is computed (when the step runs it itself) and copied unless it
// has no value.  The condition converts as the bound operator converts it.
double RunIf(PlanStep& step, double marker) {
  const std::uint16_t condition = AsFlag<GreaterThanZero>::Convert(*step.operands[0]);
  if (condition == CFormulaWorkspace::m_wNoValueValue) return NoValue();
  PlanStep* const thenBegin = &step + 1;
  PlanStep* const elseBegin = thenBegin + step.thenCount;
  const bool takeThen = condition != 0;
  if (takeThen) {
    RunSteps(thenBegin, elseBegin, marker);
  } else {
    RunSteps(elseBegin, &step + 1 + step.skip, marker);
  }
  const double selected = *step.operands[takeThen ? 1 : 2];
  return Missing(selected, marker) ? NoValue() : selected;
}

// A built-in type the engine computes itself: the class its binding creates
// (named here by its function object), the slot of its first input and the
// number of inputs.
struct EngineOperation {
  Compute compute;  // null for IF
  StepFunction run;
  long firstSlot;
  int inputs;
};

template <class Op, class R = double>
constexpr EngineOperation Infix() {
  return {&Binary<Op, R>, &RunCompute<&Binary<Op, R>>, 0, 2};
}
template <class Op>
constexpr EngineOperation Function1() {
  return {&Unary<Op, double>, &RunCompute<&Unary<Op, double>>, 1, 1};
}
template <class Op>
constexpr EngineOperation Function2() {
  return {&Binary<Op, double>, &RunCompute<&Binary<Op, double>>, 1, 2};
}

// The types whose binding creates the standard no-value twin of a plain
// double operation ("ddd", "dd", or "Wdd" for the comparisons), and IF.
std::optional<EngineOperation> FindEngineOperation(long type) {
  using std::uint16_t;
  switch (type) {
    case kAdd: return Infix<op::arithmetic::Plus>();
    case kSubtract: return Infix<op::arithmetic::Minus>();
    case kMultiply: return Infix<op::arithmetic::Multiply>();
    case kDivide: return Infix<op::arithmetic::Divide>();
    case kModulo: return Infix<op::arithmetic::Modulo>();
    case kRaise: return Infix<op::math::Power>();
    case kEqual: return Infix<op::TruthOf<std::equal_to<>>, uint16_t>();
    case kUnequal: return Infix<op::TruthOf<std::not_equal_to<>>, uint16_t>();
    case kLess: return Infix<op::TruthOf<std::less<>>, uint16_t>();
    case kLessOrEqual: return Infix<op::TruthOf<std::less_equal<>>, uint16_t>();
    case kLarger: return Infix<op::TruthOf<std::greater<>>, uint16_t>();
    case kLargerOrEqual: return Infix<op::TruthOf<std::greater_equal<>>, uint16_t>();
    case kAbs: return Function1<op::ResultOf<op::math::Absolute>>();
    case kSign: return Function1<op::ResultOf<op::math::Signum>>();
    case kNegate: return Function1<op::ResultOf<op::math::Negated>>();
    case kSine: return Function1<op::math::Sin>();
    case kCosine: return Function1<op::math::Cos>();
    case kTangens: return Function1<op::math::Tan>();
    case kSineH: return Function1<op::math::Sinh>();
    case kCosineH: return Function1<op::math::Cosh>();
    case kTangensH: return Function1<op::math::Tanh>();
    case kASine: return Function1<op::math::ArcSin>();
    case kACosine: return Function1<op::math::ArcCos>();
    case kATangens: return Function1<op::math::ArcTan>();
    case kExp: return Function1<op::math::Exp>();
    case kLog: return Function1<op::math::Log>();
    case kLn: return Function1<op::math::Ln>();
    case kSqrt: return Function1<op::math::Sqrt>();
    case kFloor: return Function1<op::math::Floor>();
    case kCeil: return Function1<op::math::Ceil>();
    case kRound: return Function1<op::math::Round>();
    case kMinor: return Function2<op::ResultOf<op::selection::Smaller>>();
    case kMajor: return Function2<op::ResultOf<op::selection::Larger>>();
    case kAngle: return Function2<op::ResultOf<op::math::Direction>>();
    case kRadius: return Function2<op::ResultOf<op::math::Radius>>();
    case kIf: return EngineOperation{nullptr, &RunIf, 1, 3};
    default: return std::nullopt;
  }
}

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
      if (const std::optional<EngineOperation> engine = FindEngineOperation(op->GetOperatorType())) {
        return AddEngineOperation(*op, *engine);
      }
    }
    Node node;
    node.run = &CallElement;
    node.element = element;
    return AddNode(node);
  }

  // Lays the nodes out below `result` and resolves every source.
  void Finish(const Source& result, std::unique_ptr<PlanStep[]>& steps, std::uint32_t& stepCount,
              std::unique_ptr<double[]>& constants, const double*& resultCell) {
    if (result.kind == Source::Kind::Node) Layout(result.node);
    stepCount = static_cast<std::uint32_t>(m_Order.size());
    steps = std::make_unique<PlanStep[]>(stepCount);
    constants = std::make_unique<double[]>(m_nConstants);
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
    for (std::uint32_t i = 0; i < stepCount; ++i) {
      const Node& node = m_Nodes[m_Order[i]];
      PlanStep& step = steps[i];
      step.compute = node.run;
      for (int k = 0; k < 3; ++k) step.operands[k] = k < node.inputs ? resolve(node.operands[k]) : nullptr;
      step.element = node.element;
      step.thenCount = node.thenCount;
      step.skip = node.skip;
      step.value = 0.0;
    }
    resultCell = resolve(result);
  }

 private:
  struct Node {
    StepFunction run = nullptr;
    CElement* element = nullptr;
    Source operands[3];
    int inputs = 0;
    bool pure = true;  // only engine-computed steps below it: skipping it is unobservable
    bool isIf = false;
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
    node.pure = node.run != &CallElement;
    for (int k = 0; k < node.inputs; ++k) {
      if (node.operands[k].kind == Source::Kind::Node && !m_Nodes[node.operands[k].node].pure) node.pure = false;
    }
    m_Nodes.push_back(node);
    return Source{.kind = Source::Kind::Node, .node = static_cast<std::uint32_t>(m_Nodes.size() - 1)};
  }

  Source AddEngineOperation(COperator& op, const EngineOperation& engine) {
    Node node;
    node.run = engine.run;
    node.inputs = engine.inputs;
    node.isIf = engine.compute == nullptr;
    bool constant = true;
    for (int k = 0; k < engine.inputs; ++k) {
      node.operands[k] = Add(op.GetArgument(engine.firstSlot + k));
      constant = constant && node.operands[k].kind == Source::Kind::Constant;
    }
    if (!constant || node.isIf) return AddNode(node);
    // Over constants the operation's outcome is fixed: its value, or the
    // no-value, read live as the tree reads it.
    const double* values[3] = {};
    for (int k = 0; k < engine.inputs; ++k) {
      values[k] = &node.operands[k].constant;
      --m_nConstants;
    }
    double result;
    return engine.compute(values, m_dMarker, result) ? Constant(result) : LiveNoValue();
  }

  void Layout(std::uint32_t index) {
    Node& node = m_Nodes[index];
    const auto layoutOperand = [this](const Source& source) {
      if (source.kind == Source::Kind::Node) Layout(source.node);
    };
    if (!node.isIf) {
      for (int k = 0; k < node.inputs; ++k) layoutOperand(node.operands[k]);
      Place(index);
      return;
    }
    // The branches that only the IF reads and that hold only engine steps
    // follow it; it runs the selected one itself.
    const auto skippable = [this](const Source& source) {
      return source.kind == Source::Kind::Node && m_Nodes[source.node].pure;
    };
    layoutOperand(node.operands[0]);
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

CEvaluationPlan::CEvaluationPlan(CElement& start)
    : m_nSteps(0), m_pResult(nullptr), m_dMarker(CFormulaWorkspace::m_dNoValueValue) {
  PlanBuilder builder(m_dMarker);
  const PlanBuilder::Source result = builder.Add(&start);
  builder.Finish(result, m_pSteps, m_nSteps, m_pConstants, m_pResult);
}

}  // namespace Tarvano::Formula
