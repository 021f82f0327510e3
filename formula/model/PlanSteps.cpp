#include "formula/model/PlanSteps.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "TavFormulaWorkspace.h"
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
// marker, for a NaN marker and for any other: each step's handler is made
// for the kind the plan was built with, so that it tests each operand with
// one comparison.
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

}  // namespace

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

std::optional<EngineShape> FindEngineOperation(long type) {
  std::optional<EngineShape> shape;
  VisitEngineOperation(type, [&]<class E>() {
    shape = EngineShape{type, E::kFirstSlot, E::kInputs, std::is_same_v<E, IfOperation>};
  });
  return shape;
}

bool ComputeConstant(long type, const double* x, double marker, double& result) {
  bool computed = false;
  VisitEngineOperation(type, [&]<class E>() {
    if constexpr (!std::is_same_v<E, IfOperation>) {
      computed = WithMarker(marker, [&](auto m) { return E::Compute(x, m, result); });
    }
  });
  return computed;
}

StepHandler CallElementHandler() { return &CallElement; }

}  // namespace Tarvano::Formula
