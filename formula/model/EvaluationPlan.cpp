#include "formula/model/EvaluationPlan.h"

#include <cmath>
#include <functional>
#include <limits>
#include <new>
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

// The no-value twin's test of a double operand against the captured
// marker, for a NaN marker and for any other: the plan picks one of the two
// when it starts, so that a step tests each operand with one comparison.
template <bool kNaN>
struct Marker {
  double value;
  bool Missing(double x) const {
    if constexpr (kNaN) {
      return op::MatchesNoValue(x, std::numeric_limits<double>::quiet_NaN());
    } else {
      if (std::isnan(value)) __builtin_unreachable();
      return op::MatchesNoValue(x, value);
    }
  }
};

// Calls run(Marker<...>{marker}) with the marker's kind.
template <class Run>
decltype(auto) WithMarker(double marker, Run run) {
  return std::isnan(marker) ? run(Marker<true>{marker}) : run(Marker<false>{marker});
}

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

// The built-in types the engine computes itself.  Each names the class
// its binding creates by its function object and says where its inputs
// are: the slot of the first and their number.  Compute is one sample from
// the operand values under the no-value twin's rule: false when the twin
// refuses it or the operation yields no result.

// The standard twin of an operation class whose Apply computes R from the
// double operands: every operand is tested in order, then Apply decides.
template <class Op, class R>
struct Unary {
  static constexpr long kFirstSlot = 1;
  static constexpr int kInputs = 1;
  template <class M>
  static bool Compute(const double* const* x, M marker, double& result) {
    const double a = *x[0];
    if (marker.Missing(a)) return false;
    R r{};
    if (!Op::Apply(a, r)) return false;
    result = ToDouble(r);
    return true;
  }
};

template <class Op, class R, long kFirst>
struct Binary {
  static constexpr long kFirstSlot = kFirst;
  static constexpr int kInputs = 2;
  template <class M>
  static bool Compute(const double* const* x, M marker, double& result) {
    const double a = *x[0];
    const double b = *x[1];
    if (marker.Missing(a) || marker.Missing(b)) return false;
    R r{};
    if (!Op::Apply(a, b, r)) return false;
    result = ToDouble(r);
    return true;
  }
};

template <class Op, class R = double>
using Infix = Binary<Op, R, 0>;
template <class Op>
using Function1 = Unary<Op, double>;
template <class Op>
using Function2 = Binary<Op, double, 1>;

// IF: condition, then and else from slot 1; never folded, it runs the
// branches it owns itself (RunIf).
struct IfOperation {
  static constexpr long kFirstSlot = 1;
  static constexpr int kInputs = 3;
};

// Calls visit.template operator()<E>() with E the engine's class for the
// types whose binding creates the standard no-value twin of a plain double
// operation ("ddd", "dd", or "Wdd" for the comparisons), and for IF; false
// for every other type.  The one list serves the build and every step.
template <class Visit>
inline __attribute__((always_inline)) bool VisitEngineOperation(long type, Visit&& visit) {
  using std::uint16_t;
  switch (type) {
    case kAdd: visit.template operator()<Infix<op::arithmetic::Plus>>(); return true;
    case kSubtract: visit.template operator()<Infix<op::arithmetic::Minus>>(); return true;
    case kMultiply: visit.template operator()<Infix<op::arithmetic::Multiply>>(); return true;
    case kDivide: visit.template operator()<Infix<op::arithmetic::Divide>>(); return true;
    case kModulo: visit.template operator()<Infix<op::arithmetic::Modulo>>(); return true;
    case kRaise: visit.template operator()<Infix<op::math::Power>>(); return true;
    case kEqual: visit.template operator()<Infix<op::TruthOf<std::equal_to<>>, uint16_t>>(); return true;
    case kUnequal: visit.template operator()<Infix<op::TruthOf<std::not_equal_to<>>, uint16_t>>(); return true;
    case kLess: visit.template operator()<Infix<op::TruthOf<std::less<>>, uint16_t>>(); return true;
    case kLessOrEqual: visit.template operator()<Infix<op::TruthOf<std::less_equal<>>, uint16_t>>(); return true;
    case kLarger: visit.template operator()<Infix<op::TruthOf<std::greater<>>, uint16_t>>(); return true;
    case kLargerOrEqual: visit.template operator()<Infix<op::TruthOf<std::greater_equal<>>, uint16_t>>(); return true;
    case kAbs: visit.template operator()<Function1<op::ResultOf<op::math::Absolute>>>(); return true;
    case kSign: visit.template operator()<Function1<op::ResultOf<op::math::Signum>>>(); return true;
    case kNegate: visit.template operator()<Function1<op::ResultOf<op::math::Negated>>>(); return true;
    case kSine: visit.template operator()<Function1<op::math::Sin>>(); return true;
    case kCosine: visit.template operator()<Function1<op::math::Cos>>(); return true;
    case kTangens: visit.template operator()<Function1<op::math::Tan>>(); return true;
    case kSineH: visit.template operator()<Function1<op::math::Sinh>>(); return true;
    case kCosineH: visit.template operator()<Function1<op::math::Cosh>>(); return true;
    case kTangensH: visit.template operator()<Function1<op::math::Tanh>>(); return true;
    case kASine: visit.template operator()<Function1<op::math::ArcSin>>(); return true;
    case kACosine: visit.template operator()<Function1<op::math::ArcCos>>(); return true;
    case kATangens: visit.template operator()<Function1<op::math::ArcTan>>(); return true;
    case kExp: visit.template operator()<Function1<op::math::Exp>>(); return true;
    case kLog: visit.template operator()<Function1<op::math::Log>>(); return true;
    case kLn: visit.template operator()<Function1<op::math::Ln>>(); return true;
    case kSqrt: visit.template operator()<Function1<op::math::Sqrt>>(); return true;
    case kFloor: visit.template operator()<Function1<op::math::Floor>>(); return true;
    case kCeil: visit.template operator()<Function1<op::math::Ceil>>(); return true;
    case kRound: visit.template operator()<Function1<op::math::Round>>(); return true;
    case kMinor: visit.template operator()<Function2<op::ResultOf<op::selection::Smaller>>>(); return true;
    case kMajor: visit.template operator()<Function2<op::ResultOf<op::selection::Larger>>>(); return true;
    case kAngle: visit.template operator()<Function2<op::ResultOf<op::math::Direction>>>(); return true;
    case kRadius: visit.template operator()<Function2<op::ResultOf<op::math::Radius>>>(); return true;
    case kIf: visit.template operator()<IfOperation>(); return true;
    default: return false;
  }
}

// IF's twin: a condition without value gives none; otherwise the selected
// argument is computed (when the step runs it itself) and copied unless it
// has no value.  The condition converts as the bound operator converts it.
template <class M>
void RunStepsWith(PlanStep* step, PlanStep* end, M marker);

template <class M>
double RunIf(PlanStep& step, M marker) {
  const std::uint16_t condition = AsFlag<GreaterThanZero>::Convert(*step.operands[0]);
  if (condition == CFormulaWorkspace::m_wNoValueValue) return NoValue();
  PlanStep* const thenBegin = &step + 1;
  PlanStep* const elseBegin = thenBegin + step.thenCount;
  const bool takeThen = condition != 0;
  if (takeThen) {
    RunStepsWith(thenBegin, elseBegin, marker);
  } else {
    RunStepsWith(elseBegin, &step + 1 + step.skip, marker);
  }
  const double selected = *step.operands[takeThen ? 1 : 2];
  return marker.Missing(selected) ? NoValue() : selected;
}

// One step's value for this sample.
template <class M>
inline __attribute__((always_inline)) double StepValue(PlanStep& step, M marker) {
  double value;
  const bool computed = VisitEngineOperation(step.code, [&]<class E>() {
    if constexpr (std::is_same_v<E, IfOperation>) {
      value = RunIf(step, marker);
    } else {
      double result;
      value = E::Compute(step.operands, marker, result) ? result : NoValue();
    }
  });
  return computed ? value : step.element->Calculate();
}

// The shape of an engine type, for the build.
struct EngineShape {
  long type;
  long firstSlot;
  int inputs;
  bool isIf;
};

std::optional<EngineShape> FindEngineOperation(long type) {
  std::optional<EngineShape> shape;
  VisitEngineOperation(type, [&]<class E>() {
    shape = EngineShape{type, E::kFirstSlot, E::kInputs, std::is_same_v<E, IfOperation>};
  });
  return shape;
}

// The outcome of an engine type over constant operand values.
bool ComputeConstant(long type, const double* const* x, double marker, double& result) {
  bool computed = false;
  VisitEngineOperation(type, [&]<class E>() {
    if constexpr (!std::is_same_v<E, IfOperation>) {
      computed = WithMarker(marker, [&](auto m) { return E::Compute(x, m, result); });
    }
  });
  return computed;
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
  // the result's cell.
  const double* Finish(const Source& result, PlanStep* steps, double* constants) {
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
      step.code = node.code;
      if (node.code == PlanStep::kCallElement) {
        step.element = node.element;
      } else {
        for (int k = 0; k < 3; ++k) step.operands[k] = k < node.inputs ? resolve(node.operands[k]) : nullptr;
      }
      step.thenCount = static_cast<std::uint16_t>(node.thenCount);
      step.skip = static_cast<std::uint16_t>(node.skip);
      step.value = 0.0;
    }
    return resolve(result);
  }

 private:
  struct Node {
    std::int16_t code = PlanStep::kCallElement;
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
    node.pure = node.code != PlanStep::kCallElement;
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
    node.isIf = engine.isIf;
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
    return ComputeConstant(engine.type, values, m_dMarker, result) ? Constant(result) : LiveNoValue();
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

namespace {

template <class M>
void RunStepsWith(PlanStep* step, PlanStep* end, M marker) {
  while (step != end) {
    step->value = StepValue(*step, marker);
    step += 1 + step->skip;
  }
}

}  // namespace

void RunSteps(PlanStep* step, PlanStep* end, double marker) {
  WithMarker(marker, [&](auto m) { RunStepsWith(step, end, m); });
}

std::unique_ptr<CEvaluationPlan> CEvaluationPlan::Build(CElement& start) {
  static_assert(sizeof(CEvaluationPlan) % alignof(PlanStep) == 0 && alignof(PlanStep) == alignof(double));
  const double marker = CFormulaWorkspace::m_dNoValueValue;
  PlanBuilder builder(marker);
  const PlanBuilder::Source result = builder.Add(&start);
  const std::uint32_t stepCount = builder.LayOutBelow(result);
  void* block = ::operator new(sizeof(CEvaluationPlan) + stepCount * sizeof(PlanStep) +
                               builder.ConstantCount() * sizeof(double));
  std::unique_ptr<CEvaluationPlan> plan(new (block) CEvaluationPlan(stepCount, marker));
  PlanStep* const steps = plan->Steps();
  double* const constants = reinterpret_cast<double*>(steps + stepCount);
  plan->m_pResult = builder.Finish(result, steps, constants);
  return plan;
}

}  // namespace Tarvano::Formula
