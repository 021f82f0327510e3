#include "formula/model/EvaluationPlan.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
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

constexpr std::int16_t kCallElement = -1;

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
  static bool Compute(const double* in, M marker, double& result) {
    const double a = in[0];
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
  static bool Compute(const double* in, M marker, double& result) {
    const double a = in[0];
    const double b = in[1];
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

// A step of an infix arithmetic operation or of a function of one argument
// may compute an operand itself (or both) where that operand is an
// arithmetic operation or a power that computes no operand itself, and an
// IF its condition where that is such a comparison: one step less, and the
// inner value never waits in a cell.
template <class E, class... Ops>
constexpr bool kIsOneOf = (std::is_same_v<E, Infix<Ops>> || ...);
template <class E>
constexpr bool kIsArithmetic =
    kIsOneOf<E, op::arithmetic::Plus, op::arithmetic::Minus, op::arithmetic::Multiply, op::arithmetic::Divide>;
template <class E>
constexpr bool kFusesOperand = kIsArithmetic<E> || E::kInputs == 1;
template <class E>
struct FusesIntoStep : std::bool_constant<kIsArithmetic<E> || kIsOneOf<E, op::math::Power>> {};
template <class E>
constexpr bool kIsComparison = false;
template <class Compare>
constexpr bool kIsComparison<Infix<op::TruthOf<Compare>, std::uint16_t>> = true;
template <class E>
struct FusesIntoCondition : std::bool_constant<kIsComparison<E>> {};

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

// Slot `slot` of a step: *operands[slot], or `previous` where the slot is
// kPrevious, the one that the step run just before feeds (-1: none; the
// tree feeds a step once).
template <int kPrevious>
double Slot(const PlanStep& step, int slot, double previous) {
  return slot == kPrevious ? previous : *step.operands[slot];
}

// How a step obtains an operand of its operation: read from a slot, or
// computed from two slots by an inner operation, as that operation's own
// step would compute it.
struct Read {
  static constexpr int kSlots = 1;
  template <int kPrevious, int kSlot, class M>
  static double Obtain(const PlanStep& step, double previous, M) {
    return Slot<kPrevious>(step, kSlot, previous);
  }
};

template <class Inner>
struct ComputedBy {
  static constexpr int kSlots = 2;
  template <int kPrevious, int kSlot, class M>
  static double Obtain(const PlanStep& step, double previous, M marker) {
    const double in[2] = {Slot<kPrevious>(step, kSlot, previous), Slot<kPrevious>(step, kSlot + 1, previous)};
    double result;
    return Inner::Compute(in, marker, result) ? result : NoValue();
  }
};

// IF's twin: a condition without value gives none; otherwise the selected
// argument is computed (when the step runs it itself) and copied unless it
// has no value.  The condition converts as the bound operator converts it.
template <class M, int kPrevious, class Condition>
double RunIf(PlanStep& step, double previous, M marker) {
  const double conditionValue = Condition::template Obtain<kPrevious, 0>(step, previous, marker);
  const std::uint16_t condition = AsFlag<GreaterThanZero>::Convert(conditionValue);
  if (condition == CFormulaWorkspace::m_wNoValueValue) return NoValue();
  PlanStep* const thenBegin = &step + 1;
  PlanStep* const elseBegin = thenBegin + step.thenCount;
  PlanStep* const elseEnd = &step + 1 + step.skip;
  const bool takeThen = condition != 0;
  // A branch the IF runs itself ends with its result.
  PlanStep* const begin = takeThen ? thenBegin : elseBegin;
  PlanStep* const end = takeThen ? elseBegin : elseEnd;
  const double selected =
      begin != end ? RunSteps(begin, end, marker.value)
                   : Slot<kPrevious>(step, Condition::kSlots + (takeThen ? 0 : 1), previous);
  return marker.Missing(selected) ? NoValue() : selected;
}

// The handler of an engine step: E under marker kind M, its first operand
// obtained as A0 from the first slots, its second as A1 from the next.
template <class E, class M, int kPrevious, class A0, class A1>
StepOutcome RunEngineStep(PlanStep* step, double previous, double marker) {
  double value;
  PlanStep* next = step + 1;
  if constexpr (std::is_same_v<E, IfOperation>) {
    value = RunIf<M, kPrevious, A0>(*step, previous, M{marker});
    next += step->skip;
  } else {
    double in[E::kInputs];
    in[0] = A0::template Obtain<kPrevious, 0>(*step, previous, M{marker});
    if constexpr (E::kInputs == 2) in[1] = A1::template Obtain<kPrevious, A0::kSlots>(*step, previous, M{marker});
    double result;
    value = E::Compute(in, M{marker}, result) ? result : NoValue();
  }
  step->value = value;
  return {next, value};
}

StepOutcome CallElement(PlanStep* step, double, double) {
  const double value = step->element->Calculate();
  step->value = value;
  return {step + 1, value};
}

// The handlers of one step shape, by the slot the step before feeds, plus one.
template <class E, class M, class A0, class A1, int... kChoice>
constexpr StepHandler kHandlers[] = {&RunEngineStep<E, M, kChoice - 1, A0, A1>...};

template <class E, class M, class A0, class A1, int... kChoice>
StepHandler HandlerAt(int previousSlot, std::integer_sequence<int, kChoice...>) {
  return kHandlers<E, M, A0, A1, kChoice...>[previousSlot + 1];
}

template <class E, class A0, class A1>
constexpr int kSlotCount = A0::kSlots + (E::kInputs == 3 ? 2 : E::kInputs == 2 ? A1::kSlots : 0);

// A step that computes both operands reads all four slots from their cells.
template <class E, class A0, class A1>
constexpr int kPreviousChoices = kSlotCount<E, A0, A1> == 4 ? 1 : kSlotCount<E, A0, A1> + 1;

// Calls visit.template operator()<A>() with A how a step obtains an operand
// of type `inner`: Read for kReadOperand, ComputedBy for a type that Fuses;
// false for another type.
constexpr long kReadOperand = -1;

template <template <class> class Fuses, class Visit>
bool VisitOperandKind(long inner, Visit&& visit) {
  if (inner == kReadOperand) {
    visit.template operator()<Read>();
    return true;
  }
  bool found = false;
  VisitEngineOperation(inner, [&]<class I>() {
    if constexpr (Fuses<I>::value) {
      visit.template operator()<ComputedBy<I>>();
      found = true;
    }
  });
  return found;
}

// The handler of an engine step of type `type` whose operands are read
// (kReadOperand) or computed by the inner types `inner`, or null where
// those do not fuse into it.
StepHandler FindHandler(long type, const long (&inner)[2], double marker, int previousSlot) {
  StepHandler handler = nullptr;
  const auto choose = [&]<class E, class A0, class A1>() {
    const auto choices = std::make_integer_sequence<int, kPreviousChoices<E, A0, A1>>{};
    handler = WithMarker(marker, [&](auto m) { return HandlerAt<E, decltype(m), A0, A1>(previousSlot, choices); });
  };
  VisitEngineOperation(type, [&]<class E>() {
    if constexpr (std::is_same_v<E, IfOperation>) {
      if (inner[1] == kReadOperand) {
        VisitOperandKind<FusesIntoCondition>(inner[0], [&]<class A0>() { choose.template operator()<E, A0, Read>(); });
      }
    } else if constexpr (!kFusesOperand<E>) {
      if (inner[0] == kReadOperand && inner[1] == kReadOperand) choose.template operator()<E, Read, Read>();
    } else if constexpr (E::kInputs == 1) {
      if (inner[1] == kReadOperand) {
        VisitOperandKind<FusesIntoStep>(inner[0], [&]<class A0>() { choose.template operator()<E, A0, Read>(); });
      }
    } else {
      VisitOperandKind<FusesIntoStep>(inner[0], [&]<class A0>() {
        VisitOperandKind<FusesIntoStep>(inner[1], [&]<class A1>() { choose.template operator()<E, A0, A1>(); });
      });
    }
  });
  return handler;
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
bool ComputeConstant(long type, const double* x, double marker, double& result) {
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
        step.run = &CallElement;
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
          if (!node.Fuses(k)) {
            fill(node.operands[k]);
            continue;
          }
          const Node& computed = m_Nodes[node.operands[k].node];
          inner[k] = computed.code;
          fill(computed.operands[0]);
          fill(computed.operands[1]);
        }
        if (slotCount == 4) previousSlot = -1;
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
    bool pure = true;  // only engine-computed steps below it: skipping it is unobservable
    bool isIf = false;
    std::uint8_t fused = 0;  // bit k: this node's step computes operand k's operation itself
    bool Fuses(int k) const { return (fused >> k & 1) != 0; }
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
    node.isIf = engine.isIf;
    bool constant = true;
    for (int k = 0; k < engine.inputs; ++k) {
      node.operands[k] = Add(op.GetArgument(engine.firstSlot + k));
      constant = constant && node.operands[k].kind == Source::Kind::Constant;
    }
    if (!constant || node.isIf) {
      node.fused = OperandsToFuse(node);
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

  // The operands of `node` whose operations its step can compute itself:
  // engine operations of two operands that compute none themselves; both
  // where they can, else the second, else the first (an IF's condition
  // only).
  std::uint8_t OperandsToFuse(const Node& node) const {
    long inner[2] = {kReadOperand, kReadOperand};
    for (int k = 0; k < std::min(node.inputs, node.isIf ? 1 : 2); ++k) {
      if (node.operands[k].kind != Source::Kind::Node) continue;
      const Node& operand = m_Nodes[node.operands[k].node];
      if (operand.code != kCallElement && operand.inputs == 2 && operand.fused == 0) inner[k] = operand.code;
    }
    const auto fuses = [&](long first, long second) {
      return FindHandler(node.code, {first, second}, m_dMarker, -1) != nullptr;
    };
    if (inner[0] != kReadOperand && inner[1] != kReadOperand && fuses(inner[0], inner[1])) return 3;
    if (inner[1] != kReadOperand && fuses(kReadOperand, inner[1])) return 2;
    if (inner[0] != kReadOperand && fuses(inner[0], kReadOperand)) return 1;
    return 0;
  }

  // Lays out what operand k of `node` needs: its steps or, where the node's
  // step computes the operand's operation itself, its operands' steps.
  void LayOutOperandOf(const Node& node, int k) {
    const Source& source = node.operands[k];
    if (source.kind != Source::Kind::Node) return;
    if (!node.Fuses(k)) {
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
    if (!node.isIf) {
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

namespace {

}  // namespace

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
  std::tie(plan->m_pResult, plan->m_bResultIsLast) = builder.Finish(result, steps, constants);
  return plan;
}

}  // namespace Tarvano::Formula
