// The plans of representative formulas, step by step: which operations the
// engine computes inside one step, where each operand comes from, what
// calls its element; and for every pair of step kinds whether the one
// computes the other inside.  A change that stops fusing an operand, fuses
// one the fusion rule excludes or reads an operand from elsewhere changes a
// listing here; its results stay the tree's (EvaluationPlanTest.cpp).
#include <gtest/gtest.h>

#include <string>

#include "TavFormulaFormula.h"
#include "TavFormulaWorkspace.h"
#include "formula/model/EngineTables.h"
#include "formula/model/EvaluationPlan.h"
#include "formula/model/PlanListing.h"
#include "formula/model/PlanSteps.h"
#include "tests/formula/external/ExternalOperationSupport.h"

namespace Tarvano::Formula {
namespace {

// The variables x and y of the external operations' workspace.
class PlanListingTest : public Testing::ExternalOperationTest {
 protected:
  // The listing of a plan built for the parsed tree, as the parse builds it.
  std::string Listing(const wchar_t* text) {
    EXPECT_EQ(Parse(text), Result::kOk);
    CElement* start = g_Formulas.GetAt(m_lFormula)->GetStartElement();
    return start != nullptr ? ListPlan(*CEvaluationPlan::Build(*start), *start) : "not parsed";
  }
};

TEST_F(PlanListingTest, ListsEachStepWithItsOperands) {
  const struct {
    const wchar_t* text;
    const char* listing;
  } cases[] = {
      // An operation and its operand's operation in one step.
      {L"\"x\"*2+1",
       "0: Add(Mul(\"x\", constant 2), constant 1)\n"
       "result: the last step\n"},
      // Horner's form: each step computes a product of the step before's sum.
      {L"(((\"x\"+1)*\"x\"+2)*\"x\"+3)*\"x\"+4",
       "0: Mul(Add(\"x\", constant 1), \"x\")\n"
       "1: Mul(Add(previous, constant 2), \"x\")\n"
       "2: Mul(Add(previous, constant 3), \"x\")\n"
       "3: Add(previous, constant 4)\n"
       "result: the last step\n"},
      // Both operands computed inside; a function of one argument reads a
      // step that computes both (one level deep).
      {L"SQRT(\"x\"*\"x\"+\"y\"*\"y\")",
       "0: Add(Mul(\"x\", \"x\"), Mul(\"y\", \"y\"))\n"
       "1: SQRT(previous)\n"
       "result: the last step\n"},
      // A power computed inside arithmetic, on either side or both, and
      // inside a function.
      {L"\"x\"^2-\"y\"",
       "0: Sub(Raise(\"x\", constant 2), \"y\")\n"
       "result: the last step\n"},
      {L"(\"x\"-1)/\"y\"^2",
       "0: Div(Sub(\"x\", constant 1), Raise(\"y\", constant 2))\n"
       "result: the last step\n"},
      {L"\"x\"^2*\"y\"^3",
       "0: Mul(Raise(\"x\", constant 2), Raise(\"y\", constant 3))\n"
       "result: the last step\n"},
      {L"SIN(\"x\"^2)+EXP(PREV(\"y\")/2)",
       "0: SIN(Raise(\"x\", constant 2))\n"
       "1: calls PREV\n"
       "2: EXP(Div(previous, constant 2))\n"
       "3: Add(step 0, previous)\n"
       "result: the last step\n"},
      // An IF computes its comparison and runs a branch of engine steps only
      // when it selects it.
      {L"IF(\"x\">0;\"y\"*2;\"y\"+SQRT(\"x\"*3))",
       "0: IF(Larger(\"x\", constant 0), runs step 1, runs steps 2-3)\n"
       "1: Mul(\"y\", constant 2)\n"
       "2: SQRT(Mul(\"x\", constant 3))\n"
       "3: Add(\"y\", previous)\n"
       "result: the last step\n"},
      {L"IF(\"x\">0;\"y\";1)",
       "0: IF(Larger(\"x\", constant 0), \"y\", constant 1)\n"
       "result: the last step\n"},
      // Four slots: the comparison's operand from its cell.
      {L"IF(PREV(\"x\")<=\"y\";1;2)",
       "0: calls PREV\n"
       "1: IF(LessOrEqual(step 0, \"y\"), constant 1, constant 2)\n"
       "result: the last step\n"},
      // A stateful branch is computed at every sample, before the IF.
      {L"IF(\"x\"<\"y\";PREV(\"x\");\"y\"/2)",
       "0: calls PREV\n"
       "1: IF(Less(\"x\", \"y\"), step 0, runs step 2)\n"
       "2: Div(\"y\", constant 2)\n"
       "result: the last step\n"},
      // A stateful operator between engine steps, which read it as it comes
      // or, where a step computes both operands, from its cell.
      {L"SQRT(\"x\"*2)+PREV(\"y\")*3",
       "0: SQRT(Mul(\"x\", constant 2))\n"
       "1: calls PREV\n"
       "2: Add(step 0, Mul(previous, constant 3))\n"
       "result: the last step\n"},
      {L"PREV(\"x\")*2+\"y\"/3",
       "0: calls PREV\n"
       "1: Add(Mul(step 0, constant 2), Div(\"y\", constant 3))\n"
       "result: the last step\n"},
      // MOD and powers read their operands.
      {L"\"x\" MOD 2+\"y\"^(\"x\"+1)",
       "0: MOD(\"x\", constant 2)\n"
       "1: Add(\"x\", constant 1)\n"
       "2: Add(step 0, Raise(\"y\", previous))\n"
       "result: the last step\n"},
      // An IF computes neither branch inside: a comparison there is a step
      // of its own, before the IF where it holds state.
      {L"IF(\"x\";PREV(\"y\")>\"x\";\"y\"<>1)",
       "0: calls PREV\n"
       "1: Larger(previous, \"x\")\n"
       "2: IF(\"x\", previous, runs step 3)\n"
       "3: Unequal(\"y\", constant 1)\n"
       "result: the last step\n"},
      // An operand that computes one of its own operands is not computed
      // inside (one level deep).
      {L"(\"x\"*\"y\"+1)*2",
       "0: Add(Mul(\"x\", \"y\"), constant 1)\n"
       "1: Mul(previous, constant 2)\n"
       "result: the last step\n"},
      // Constants folded, a refused one read as the live no-value.
      {L"2*3+\"x\"-1/0",
       "0: Add(constant 6, Sub(\"x\", no-value))\n"
       "result: the last step\n"},
      {L"\"x\"", "result: \"x\"\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Listing(c.text), c.listing) << std::wstring(c.text);
  }
}

// A set of step kinds.
constexpr unsigned Kind(StepKind kind) { return 1U << static_cast<unsigned>(kind); }
constexpr unsigned kNone = 0;
constexpr unsigned kArithmeticOrPower = Kind(StepKind::kArithmetic) | Kind(StepKind::kPower);

// One operation of each step kind as a step: its text around the texts of
// its operands, its name in a listing, and the kinds of operand it computes
// inside, as the fusion rule admits them (every other operand is read from
// its own step).
struct HostSample {
  StepKind kind;
  int operands;  // n
  const wchar_t* open;
  const wchar_t* between;  // the operands' separator; null for one operand
  const wchar_t* close;
  const char* name;
  const char* listedAfter;  // what the listing shows after the operands
  unsigned computedInside[2];  // at operand 0 and 1
};

// One operation of each step kind as an operand over "x" and "y".
struct InnerSample {
  StepKind kind;
  const wchar_t* text;
  const char* listing;  // its own step's line, or its form inside a step
};

// Every operand position of every kind of step, over an operand of every
// kind: computed inside exactly where the fusion rule admits the pair, so
// that a pair lost or added fails here.
TEST_F(PlanListingTest, ComputesInsideExactlyTheAdmittedPairs) {
  // clang-format off
  const HostSample hosts[] = {
      // kind                    n  open       between     close     name     after                       computed inside at operand 0, 1
      {StepKind::kArithmetic,    2, L"(",      L")-(",     L")",     "Sub",   "",                         {kArithmeticOrPower, kArithmeticOrPower}},
      {StepKind::kPower,         2, L"(",      L")^(",     L")",     "Raise", "",                         {kNone, kNone}},
      {StepKind::kModulo,        2, L"(",      L") MOD (", L")",     "MOD",   "",                         {kNone, kNone}},
      {StepKind::kComparison,    2, L"(",      L")<(",     L")",     "Less",  "",                         {kNone, kNone}},
      {StepKind::kFunctionOfOne, 1, L"SQRT(",  nullptr,    L")",     "SQRT",  "",                         {kArithmeticOrPower, kNone}},
      {StepKind::kFunctionOfTwo, 2, L"MINOR(", L";",       L")",     "MINOR", "",                         {kNone, kNone}},
      {StepKind::kIf,            1, L"IF(",    nullptr,    L";1;2)", "IF",    ", constant 1, constant 2", {Kind(StepKind::kComparison), kNone}},
  };
  const InnerSample inners[] = {
      {StepKind::kArithmetic,    L"\"x\"*\"y\"",         "Mul(\"x\", \"y\")"},
      {StepKind::kPower,         L"\"x\"^\"y\"",         "Raise(\"x\", \"y\")"},
      {StepKind::kModulo,        L"\"x\" MOD \"y\"",     "MOD(\"x\", \"y\")"},
      {StepKind::kComparison,    L"\"x\">\"y\"",         "Larger(\"x\", \"y\")"},
      {StepKind::kFunctionOfOne, L"ABS(\"x\")",          "ABS(\"x\")"},
      {StepKind::kFunctionOfTwo, L"MAJOR(\"x\";\"y\")",  "MAJOR(\"x\", \"y\")"},
      {StepKind::kIf,            L"IF(\"x\";\"y\";3)",   "IF(\"x\", \"y\", constant 3)"},
      {StepKind::kCall,          L"PREV(\"x\")",         "calls PREV"},
  };
  // clang-format on
  for (const HostSample& host : hosts) {
    for (int k = 0; k < host.operands; ++k) {
      for (const InnerSample& inner : inners) {
        // The operand under test at k, "y" at the other.
        const auto text = [&](int j) { return j == k ? std::wstring(inner.text) : std::wstring(L"\"y\""); };
        std::wstring formula = host.open + text(0);
        if (host.operands == 2) formula += host.between + text(1);
        formula += host.close;
        const bool inside = (host.computedInside[k] & Kind(inner.kind)) != 0;
        const auto listed = [&](int j) {
          return j != k ? std::string("\"y\"") : inside ? std::string(inner.listing) : std::string("previous");
        };
        std::string step = std::string(host.name) + "(" + listed(0);
        if (host.operands == 2) step += ", " + listed(1);
        step += std::string(host.listedAfter) + ")\n";
        const std::string expected =
            (inside ? "0: " + step : "0: " + std::string(inner.listing) + "\n1: " + step) + "result: the last step\n";
        EXPECT_EQ(Listing(formula.c_str()), expected) << std::string(formula.begin(), formula.end());
      }
    }
  }
}

// Every pointer named by what it points at; one that a plan must not hold is
// named as such, never as a source it might be.
TEST_F(PlanListingTest, NamesEachPointerBySource) {
  ASSERT_EQ(Parse(L"\"x\"+\"y\"*\"x\""), Result::kOk);
  const CElement& start = *g_Formulas.GetAt(m_lFormula)->GetStartElement();
  const PlanStep steps[2] = {};
  const double constants[] = {2.5, -1.0};
  const double stray = 0.0;
  const PlanSources sources(steps, constants, start);
  const struct {
    const double* pointer;
    const char* name;
  } cases[] = {
      {&m_dX, "\"x\""},
      {&m_dY, "\"y\""},
      {&constants[1], "constant -1"},
      {&steps[1].value, "step 1"},
      {&CFormulaWorkspace::m_dNoValueValue, "no-value"},
      {nullptr, "null"},
      {&stray, "unknown"},
      {constants + 2, "unknown"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sources.NameOf(c.pointer), c.name) << c.name;
  }
}

}  // namespace
}  // namespace Tarvano::Formula
