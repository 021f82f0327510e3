// The plans of representative formulas, step by step: which operations the
// engine computes inside one step, where each operand comes from, what
// calls its element.  A change that stops fusing an operand, or reads it
// from elsewhere, changes a listing here; its results stay the tree's
// (EvaluationPlanTest.cpp).
#include <gtest/gtest.h>

#include <string>

#include "TavFormulaFormula.h"
#include "TavFormulaWorkspace.h"
#include "formula/model/EngineTables.h"
#include "formula/model/EvaluationPlan.h"
#include "formula/model/PlanListing.h"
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
      // What the fusion rule excludes, each operand read from a step.  A
      // power and MOD read their operands, and MOD is computed by its own step.
      {L"(\"x\"+1)^(\"y\"*2)",
       "0: Add(\"x\", constant 1)\n"
       "1: Mul(\"y\", constant 2)\n"
       "2: Raise(step 0, previous)\n"
       "result: the last step\n"},
      {L"\"x\" MOD 2+\"y\"^(\"x\"+1)",
       "0: MOD(\"x\", constant 2)\n"
       "1: Add(\"x\", constant 1)\n"
       "2: Add(step 0, Raise(\"y\", previous))\n"
       "result: the last step\n"},
      {L"(\"x\"-1) MOD (\"y\"/2)",
       "0: Sub(\"x\", constant 1)\n"
       "1: Div(\"y\", constant 2)\n"
       "2: MOD(step 0, previous)\n"
       "result: the last step\n"},
      {L"2*ABS(\"y\" MOD 3)+\"x\" MOD 2",
       "0: MOD(\"y\", constant 3)\n"
       "1: ABS(previous)\n"
       "2: MOD(\"x\", constant 2)\n"
       "3: Add(Mul(constant 2, step 1), previous)\n"
       "result: the last step\n"},
      // Comparisons and the functions of two arguments read their operands;
      // a comparison is computed inside an IF's condition only, not inside
      // arithmetic, a function or a branch.
      {L"(\"x\"*2<\"y\"-1)+MINOR(\"x\"/2;\"y\"^2)",
       "0: Mul(\"x\", constant 2)\n"
       "1: Sub(\"y\", constant 1)\n"
       "2: Less(step 0, previous)\n"
       "3: Div(\"x\", constant 2)\n"
       "4: Raise(\"y\", constant 2)\n"
       "5: MINOR(step 3, previous)\n"
       "6: Add(step 2, previous)\n"
       "result: the last step\n"},
      {L"(\"x\">\"y\")*ABS(\"x\"=\"y\")",
       "0: Larger(\"x\", \"y\")\n"
       "1: Equal(\"x\", \"y\")\n"
       "2: ABS(previous)\n"
       "3: Mul(step 0, previous)\n"
       "result: the last step\n"},
      {L"IF(\"x\";PREV(\"y\")>\"x\";\"y\"<>1)",
       "0: calls PREV\n"
       "1: Larger(previous, \"x\")\n"
       "2: IF(\"x\", previous, runs step 3)\n"
       "3: Unequal(\"y\", constant 1)\n"
       "result: the last step\n"},
      // Functions and IFs are computed by their own steps; an IF computes
      // only a comparison condition; an operand that computes one of its own
      // operands is not computed inside.
      {L"SIN(\"x\")*2+\"y\"/MINOR(\"x\";1)",
       "0: SIN(\"x\")\n"
       "1: MINOR(\"x\", constant 1)\n"
       "2: Add(Mul(step 0, constant 2), Div(\"y\", step 1))\n"
       "result: the last step\n"},
      {L"SQRT(ABS(\"y\"))",
       "0: ABS(\"y\")\n"
       "1: SQRT(previous)\n"
       "result: the last step\n"},
      {L"IF(\"x\"*2;\"y\";1)*2",
       "0: Mul(\"x\", constant 2)\n"
       "1: IF(previous, \"y\", constant 1)\n"
       "2: Mul(previous, constant 2)\n"
       "result: the last step\n"},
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
