// The steps an evaluation plan (formula/model/EvaluationPlan.h) is made of,
// for its builder: which operations the engine computes itself, the kinds of
// their steps, the rule by which a step computes an operand itself, the
// handler of each step shape, and the outcome of an operation over constants.
//
// What the engine computes itself, and why.  A host calculates hundreds to
// thousands of formulas per sample, so CalculateFormula is the hot path.  The
// built-in operations that compute a double from this sample's doubles alone
// are computed inside the engine, without a call into the operation library,
// its virtual Execute and its operand cells: the kinds below.  Every other
// element (the stateful and time-dependent operators, the external
// operations, clocks, SYSTEMRATE, the logic, integer and bit operators, VALID,
// IS_NOVALUE) is a step that calls its element, which computes its arguments
// through the tree.  The engine computes with the function objects of the
// operation library's own classes (ops/elementwise/), under their no-value
// twin's rule: the list in PlanSteps.cpp names for each operation its binding
// (formula/operators/bindings/OperatorsStateless.h) and the class that
// binding creates, and refuses at compile time a binding that is not that
// class's parameterless no-value twin over the step's signature.  So the
// plan computes the tree walk's results bit for bit, and the differential
// test (tests/formula/model/EvaluationPlanTest.cpp) holds it to that.
//
// Step kinds (arguments: the operator's argument slots that hold the operands):
//   kind             operations                              arguments an operand it may compute itself
//   kArithmetic      + - * /                                 0, 1      either or both: + - * / ^
//   kPower           ^                                       0, 1      -
//   kModulo          MOD                                     0, 1      -
//   kComparison      = <> < <= > >=                          0, 1      -
//   kFunctionOfOne   ABS SIGN NEG SIN COS TAN SINH COSH      1         + - * / ^
//                    TANH ASIN ACOS ATAN EXP LOG LN SQRT
//                    FLOOR CEIL ROUND
//   kFunctionOfTwo   MINOR MAJOR ANGLE RADIUS                1, 2      -
//   kIf              IF                                      1, 2, 3   the condition: = <> < <= > >=
//   kCall            every other element                     -         - (its element computes them)
//
// Each engine step reads its operands through up to four slot pointers,
// resolved at build: a host variable's cell, a constant of the plan, the live
// double no-value or an earlier step's cell; an operand it computes itself
// takes two slots.  The value of the step run just before arrives in a
// register, except in a step of four slots (the four-slot rule of
// PlanSteps.cpp).  A step's handler is chosen at build, so
// it decides nothing per sample: one handler per operation, per way of
// obtaining each operand (read, or computed by which operation), per slot the
// step run just before feeds (none, or which) and per marker kind (NaN or
// not).  ListPlan (PlanListing.h) shows the shape of every step.
//
// Where to add a new fused shape: a row of kFusions below.  PlanSteps.cpp
// instantiates the handlers of every pair it admits, and the builder fuses
// every pair it admits; in tests/formula/model/PlanListingTest.cpp admit it
// in the table of every pair of kinds and pin a formula of the new shape,
// and add formulas of it to the differential test.  A new operation for the
// engine: a row in the list in PlanSteps.cpp; its name then goes into the
// table above and into the note on the bindings table
// (formula/operators/bindings/OperatorsStateless.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>

#include "formula/model/EvaluationPlan.h"

namespace Tarvano::Formula {

enum class StepKind : std::uint8_t {
  kArithmetic,
  kPower,
  kModulo,
  kComparison,
  kFunctionOfOne,
  kFunctionOfTwo,
  kIf,
  kCall,
};

// The fusion rule: a step of kind `host` computes its operand number
// `operand` (0: the first) itself, without a step of its own, where that
// operand is an operation of kind `inner` that computes none of its own
// operands itself (one level deep: a step has four slots, two for each
// operand it computes).  It computes it exactly as that operand's own step
// would: the same function object, the same no-value tests, with the
// operand's value never waiting in a cell.
//
// A pair is admitted where a formula measured beside muparser
// (bench/MuparserComparison.cpp) gains from it, since every pair adds
// handlers (about 1,300 in all now):
//   - + - * / and the functions of one argument compute an arithmetic
//     operand or a power themselves: sums of products, Horner's form,
//     polynomials of powers, "x"*"x"+"y"*"y", SIN(2*"x").
//   - An IF computes a comparison condition itself; its branches are steps it
//     runs itself or cells it reads (EvaluationPlan.h).
//   - A power reads its operands: in the measured formulas they are a
//     variable and a constant.
//   - MOD neither computes an operand itself nor is computed inside another
//     step.  fmod costs about what pow costs, so fusing it would gain what
//     fusing a power gains, but no measured formula has a MOD, and admitting
//     it as an inner operation alone would add some 270 handlers (a fifth).
//   - A comparison, MINOR, MAJOR, ANGLE and RADIUS read their operands, and
//     a comparison is computed inside an IF's condition only: no measured
//     formula computes their operands or takes their values into arithmetic.
//   - A function is not computed inside another step: an inner operation
//     reads two slots, one per operand, so one of one argument would be a
//     shape of its own, for a step saved beside a library call (sin, exp).
//
// What a pair needs of the step's handler, checked by the compiler where
// PlanSteps.cpp makes the pair's handlers (against the operations' own
// rows): the handler obtains that operand itself (an IF only its
// condition), the inner operation computes a double from its two operands
// alone, and the step's slots fit its four.  Below, the rows themselves are
// checked to name engine kinds, an operand a handler can obtain and no pair
// twice.
struct Fusion {
  StepKind host;
  int operand;
  StepKind inner;
};

// clang-format off
constexpr Fusion kFusions[] = {
    //  host                      operand  inner
    {StepKind::kArithmetic,       0,       StepKind::kArithmetic},
    {StepKind::kArithmetic,       0,       StepKind::kPower},
    {StepKind::kArithmetic,       1,       StepKind::kArithmetic},
    {StepKind::kArithmetic,       1,       StepKind::kPower},
    {StepKind::kFunctionOfOne,    0,       StepKind::kArithmetic},
    {StepKind::kFunctionOfOne,    0,       StepKind::kPower},
    {StepKind::kIf,               0,       StepKind::kComparison},
};
// clang-format on

constexpr bool FusionsAreWellFormed() {
  for (std::size_t i = 0; i < std::size(kFusions); ++i) {
    const Fusion& f = kFusions[i];
    // A step that calls its element computes nothing itself; a handler
    // obtains at most two operands (FindHandler's inner types).
    if (f.host == StepKind::kCall || f.inner == StepKind::kCall || f.operand < 0 || f.operand > 1) return false;
    for (std::size_t j = 0; j < i; ++j) {
      const Fusion& g = kFusions[j];
      if (g.host == f.host && g.operand == f.operand && g.inner == f.inner) return false;
    }
  }
  return true;
}
static_assert(FusionsAreWellFormed(), "engine kinds, operand 0 or 1, one row a pair");

// Whether the fusion rule admits the pair.
constexpr bool StepComputesOperand(StepKind host, int operand, StepKind inner) {
  for (const Fusion& f : kFusions) {
    if (f.host == host && f.operand == operand && f.inner == inner) return true;
  }
  return false;
}

// The code of a step that calls its element.
constexpr std::int16_t kCallElement = -1;
// The inner type of an operand a step reads from its slot.
constexpr long kReadOperand = -1;

// An operation the engine computes: its type, the argument slot of its first
// operand, their number, its kind.
struct EngineShape {
  long type;
  long firstSlot;
  int inputs;
  StepKind kind;
};

// The shape of a type the engine computes, or none for another type.
std::optional<EngineShape> FindEngineOperation(long type);

// The handler of an engine step of type `type` whose operands are read
// (kReadOperand) or computed by the inner types `inner`; previousSlot is the
// slot the step run just before feeds (-1: none).  Null where the rule does
// not let the type compute those inner types.
StepHandler FindHandler(long type, const long (&inner)[2], double marker, int previousSlot);

// The handler of a step that calls its element.
StepHandler CallElementHandler();

// The outcome of an engine type over constant operand values under
// `marker`: false for a refusal.
bool ComputeConstant(long type, const double* x, double marker, double& result);

}  // namespace Tarvano::Formula
