#include "formula/model/PlanSteps.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "TavFormulaWorkspace.h"
#include "formula/operators/OperatorConversions.h"
#include "formula/operators/OperatorsBound.h"
#include "formula/operators/bindings/OperatorsStateless.h"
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

// How the bound operator reports a result cell of type R as a double.
template <class R>
struct ReportedAs;
template <>
struct ReportedAs<double> {
  using Rule = DoubleResult;
};
template <>
struct ReportedAs<std::uint16_t> {
  using Rule = BooleanResult;
};

// What a step computes: the result and operand cells of its signature, with
// the input rules and result rule by which the binding converts them.
// kIsBoundBy<Binding>: whether that binding creates its operation's no-value
// twin without parameters over these cells, converting them so.
template <class InputList, class ResultRule, class... Cells>
struct StepSignature {
  static constexpr int kInputs = sizeof...(Cells) - 1;
  template <class Binding>
  static constexpr bool kIsBoundBy = BindingParts<Binding>::kIsParameterlessTwin &&
                                     BindingParts<Binding>::template kSignatureNames<Cells...> &&
                                     std::is_same_v<typename BindingParts<Binding>::InputRules, InputList> &&
                                     std::is_same_v<typename BindingParts<Binding>::ResultRule, ResultRule>;
};

// The rule of the standard no-value twin (NoValueTwin, opcore/Operation.h)
// of an operation class made of the function object Op over the result cell
// R and double inputs: every operand is tested in order, then Op decides.
// Compute is one sample from the operand values: false when the twin refuses
// it or Op yields no result.
template <class Op, class R, class... A>
struct StandardTwinRule;

template <class Op, class R>
struct StandardTwinRule<Op, R, double>
    : StepSignature<Inputs<in::D>, typename ReportedAs<R>::Rule, R, double> {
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

template <class Op, class R>
struct StandardTwinRule<Op, R, double, double>
    : StepSignature<Inputs<in::D, in::D>, typename ReportedAs<R>::Rule, R, double, double> {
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

// IF's twin tests the condition, then only the selected argument (RunIf).
struct IfRule : StepSignature<Inputs<in::WGreaterThanZero, in::D, in::D>, DoubleResult, double, std::uint16_t,
                              double, double> {};

// The rule of an operation class of the library, from the function class it
// is the twin of.
template <class R, class A, class Op>
StandardTwinRule<Op, R, A> RuleOfFunction(const op::CUnaryFunction<R, A, Op>*);
template <class R, class A, class B, class Op>
StandardTwinRule<Op, R, A, B> RuleOfFunction(const op::CBinaryFunction<R, A, B, Op>*);

template <class Class>
struct RuleOf {
  static_assert(sizeof(Class) == 0, "the engine computes only operation classes whose no-value rule it knows");
};
template <class Plain>
struct RuleOf<op::NoValueTwin<Plain>> {
  using Rule = decltype(RuleOfFunction(static_cast<const Plain*>(nullptr)));
};
template <>
struct RuleOf<op::CIfThenElseNV<double, std::uint16_t, double, double>> {
  using Rule = IfRule;
};

// An operation the engine computes: its kind, the binding whose element its
// step stands in for, and the class of the operation library that binding
// creates (its no-value twin over the binding's signature).
template <StepKind kRowKind, class Binding, class Class>
struct Row : RuleOf<Class>::Rule {
  static constexpr StepKind kKind = kRowKind;
  static constexpr long kType = BindingParts<Binding>::kType;
  static constexpr long kFirstSlot = BindingParts<Binding>::kFirstSlot;
  static_assert(RuleOf<Class>::Rule::template kIsBoundBy<Binding>,
                "the binding must create this class as its no-value twin, without parameters, over the cells the "
                "step computes, reading and reporting them as the step does");
};

template <class... Rows>
struct OperationList {
  static constexpr bool TypesAreDistinct() {
    const long types[] = {Rows::kType...};
    for (std::size_t i = 0; i < sizeof...(Rows); ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        if (types[i] == types[j]) return false;
      }
    }
    return true;
  }
  static_assert(TypesAreDistinct(), "one row a type");

  // Calls visit.template operator()<E>() with the row E of `type`; false
  // for a type without row.
  template <class Visitor>
  static bool Visit(long type, Visitor&& visit) {
    return ((type == Rows::kType && (visit.template operator()<Rows>(), true)) || ...);
  }
};

using d = double;
using W = std::uint16_t;

// The operations the engine computes itself (the kinds of PlanSteps.h).  The
// one list serves the build, the handlers and the folding of constants.
// clang-format off
using EngineOperations = OperationList<
    //  kind                      binding                   class the binding creates
    Row<StepKind::kArithmetic,    COperatorAdd,             op::CPlusNV<d, d, d>>,
    Row<StepKind::kArithmetic,    COperatorSubtract,        op::CMinusNV<d, d, d>>,
    Row<StepKind::kArithmetic,    COperatorMultiply,        op::CMultiplyNV<d, d, d>>,
    Row<StepKind::kArithmetic,    COperatorDivide,          op::CDivideNV<d, d, d>>,
    Row<StepKind::kModulo,        COperatorModulo,          op::CModuloNV<d, d, d>>,
    Row<StepKind::kPower,         COperatorRaise,           op::CPowerNV<d>>,
    Row<StepKind::kComparison,    COperatorEqual,           op::CEqualNV<W, d, d>>,
    Row<StepKind::kComparison,    COperatorUnequal,         op::CUnequalNV<W, d, d>>,
    Row<StepKind::kComparison,    COperatorLess,            op::CLessThanNV<W, d, d>>,
    Row<StepKind::kComparison,    COperatorLessOrEqual,     op::CLessThanOrEqualNV<W, d, d>>,
    Row<StepKind::kComparison,    COperatorLarger,          op::CGreaterThanNV<W, d, d>>,
    Row<StepKind::kComparison,    COperatorLargerOrEqual,   op::CGreaterThanOrEqualNV<W, d, d>>,
    Row<StepKind::kFunctionOfOne, COperatorAbs,             op::CAbsNV<d, d>>,
    Row<StepKind::kFunctionOfOne, COperatorSign,            op::CSignNV<d, d>>,
    Row<StepKind::kFunctionOfOne, COperatorNegate,          op::CNegateNV<d, d>>,
    Row<StepKind::kFunctionOfOne, COperatorSine,            op::CSinNV<d, d>>,
    Row<StepKind::kFunctionOfOne, COperatorCosine,          op::CCosNV<d, d>>,
    Row<StepKind::kFunctionOfOne, COperatorTangens,         op::CTanNV<d, d>>,
    Row<StepKind::kFunctionOfOne, COperatorSineH,           op::CSinhNV<d, d>>,
    Row<StepKind::kFunctionOfOne, COperatorCosineH,         op::CCoshNV<d, d>>,
    Row<StepKind::kFunctionOfOne, COperatorTangensH,        op::CTanhNV<d, d>>,
    Row<StepKind::kFunctionOfOne, COperatorASine,           op::CArcSinNV<d, d>>,
    Row<StepKind::kFunctionOfOne, COperatorACosine,         op::CArcCosNV<d, d>>,
    Row<StepKind::kFunctionOfOne, COperatorATangens,        op::CArcTanNV<d, d>>,
    Row<StepKind::kFunctionOfOne, COperatorExp,             op::CExpNV<d, d>>,
    Row<StepKind::kFunctionOfOne, COperatorLog,             op::CLogNV<d, d>>,
    Row<StepKind::kFunctionOfOne, COperatorLn,              op::CLnNV<d, d>>,
    Row<StepKind::kFunctionOfOne, COperatorSqrt,            op::CSqrtNV<d, d>>,
    Row<StepKind::kFunctionOfOne, COperatorFloor,           op::CFloorNV<d, d>>,
    Row<StepKind::kFunctionOfOne, COperatorCeil,            op::CCeilNV<d, d>>,
    Row<StepKind::kFunctionOfOne, COperatorRound,           op::CRoundNV<d>>,
    Row<StepKind::kFunctionOfTwo, COperatorMinor,           op::CMin2NV<d>>,
    Row<StepKind::kFunctionOfTwo, COperatorMajor,           op::CMax2NV<d>>,
    Row<StepKind::kFunctionOfTwo, COperatorAngle,           op::CAngleNV<d, d, d>>,
    Row<StepKind::kFunctionOfTwo, COperatorRadius,          op::CRadiusNV<d, d, d>>,
    Row<StepKind::kIf,            COperatorIf,              op::CIfThenElseNV<d, W, d, d>>>;
// clang-format on

template <class Visit>
bool VisitEngineOperation(long type, Visit&& visit) {
  return EngineOperations::Visit(type, visit);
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
  static_assert(Inner::kInputs == 2 && Inner::kKind != StepKind::kIf,
                "an operation computed inside a step computes a double from two slots, one per operand");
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

// The operands a step of E obtains itself, read or computed: an IF only its
// condition (its branches are steps it runs or cells it reads), any other
// step each operand.
template <class E>
constexpr int kObtainedOperands = E::kKind == StepKind::kIf ? 1 : E::kInputs;

// The handler of an engine step: E under marker kind M, its first operand
// obtained as A0 from the first slots, its second as A1 from the next.
template <class E, class M, int kPrevious, class A0, class A1>
StepOutcome RunEngineStep(PlanStep* step, double previous, double marker) {
  double value;
  PlanStep* next = step + 1;
  if constexpr (E::kKind == StepKind::kIf) {
    value = RunIf<M, kPrevious, A0>(*step, previous, M{marker});
    next += step->skip;
  } else {
    double in[E::kInputs];
    in[0] = A0::template Obtain<kPrevious, 0>(*step, previous, M{marker});
    if constexpr (kObtainedOperands<E> == 2) {
      in[1] = A1::template Obtain<kPrevious, A0::kSlots>(*step, previous, M{marker});
    }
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

// The slots of a step: those of the operands it obtains, one for each other
// operand (an IF's branch).
template <class E, class A0, class A1>
constexpr int kSlotCount = A0::kSlots + (kObtainedOperands<E> == 2 ? A1::kSlots : 0) + E::kInputs -
                           kObtainedOperands<E>;

// The four-slot rule: a step of four slots (one that computes both operands
// itself, an IF that computes its condition) reads them all from their
// cells, the one the step run just before feeds included (that step has
// written its cell too).  So each of these shapes has one handler per marker
// kind instead of five.
template <class E, class A0, class A1>
constexpr bool kTakesPrevious = kSlotCount<E, A0, A1> < 4;

// The handlers of one step shape, by the slot the step before feeds, plus one.
template <class E, class M, class A0, class A1, int... kChoice>
constexpr StepHandler kHandlers[] = {&RunEngineStep<E, M, kChoice - 1, A0, A1>...};

template <class E, class M, class A0, class A1, int... kChoice>
StepHandler HandlerAt(int previousSlot, std::integer_sequence<int, kChoice...>) {
  return kHandlers<E, M, A0, A1, kChoice...>[previousSlot + 1];
}

template <class E, class M, class A0, class A1>
StepHandler HandlerOf(int previousSlot) {
  static_assert(kSlotCount<E, A0, A1> <= static_cast<int>(std::extent_v<decltype(PlanStep::operands)>),
                "a step's slots fit its four");
  if constexpr (kTakesPrevious<E, A0, A1>) {
    return HandlerAt<E, M, A0, A1>(previousSlot, std::make_integer_sequence<int, kSlotCount<E, A0, A1> + 1>{});
  } else {
    return &RunEngineStep<E, M, -1, A0, A1>;
  }
}

// Calls visit.template operator()<A>() with A how a step of E obtains its
// operand number kOperand where that operand's inner type is `inner`: Read
// for kReadOperand, ComputedBy<I> where the fusion rule lets E's step compute
// I's operation; false otherwise.
template <class E, int kOperand, class Visit>
bool VisitOperandSource(long inner, Visit&& visit) {
  if (inner == kReadOperand) {
    visit.template operator()<Read>();
    return true;
  }
  bool found = false;
  VisitEngineOperation(inner, [&]<class I>() {
    if constexpr (StepComputesOperand(E::kKind, kOperand, I::kKind)) {
      static_assert(kOperand < kObtainedOperands<E>, "the step's handler obtains this operand itself");
      visit.template operator()<ComputedBy<I>>();
      found = true;
    }
  });
  return found;
}

}  // namespace

StepHandler FindHandler(long type, const long (&inner)[2], double marker, int previousSlot) {
  StepHandler handler = nullptr;
  VisitEngineOperation(type, [&]<class E>() {
    VisitOperandSource<E, 0>(inner[0], [&]<class A0>() {
      VisitOperandSource<E, 1>(inner[1], [&]<class A1>() {
        handler = WithMarker(marker, [&](auto m) { return HandlerOf<E, decltype(m), A0, A1>(previousSlot); });
      });
    });
  });
  return handler;
}

std::optional<EngineShape> FindEngineOperation(long type) {
  std::optional<EngineShape> shape;
  VisitEngineOperation(type, [&]<class E>() {
    shape = EngineShape{type, E::kFirstSlot, E::kInputs, E::kKind};
  });
  return shape;
}

bool ComputeConstant(long type, const double* x, double marker, double& result) {
  bool computed = false;
  VisitEngineOperation(type, [&]<class E>() {
    if constexpr (E::kKind != StepKind::kIf) {
      computed = WithMarker(marker, [&](auto m) { return E::Compute(x, m, result); });
    }
  });
  return computed;
}

StepHandler CallElementHandler() { return &CallElement; }

}  // namespace Tarvano::Formula
