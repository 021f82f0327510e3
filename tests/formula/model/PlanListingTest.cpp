// The plans of representative formulas, step by step: which operations the
// engine computes inside one step, where each operand comes from, what
// calls its element.  A change that stops fusing an operand, or reads it
// from elsewhere, changes a listing here; its results stay the tree's
// (EvaluationPlanTest.cpp).
#include <gtest/gtest.h>

#include <string>

#include "TavFormulaFormula.h"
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
    return start != nullptr ? ListPlan(*CEvaluationPlan::Build(*start)) : "not parsed";
  }
};

TEST_F(PlanListingTest, ListsEachStepWithItsOperands) {
  const struct {
    const wchar_t* text;
    const char* listing;
  } cases[] = {
      // An operation and its operand's operation in one step.
      {L"\"x\"*2+1",
       "0: Add(Mul(cell, constant 2), constant 1)\n"
       "result: the last step\n"},
      // Horner's form: each step computes a product of the step before's sum.
      {L"(((\"x\"+1)*\"x\"+2)*\"x\"+3)*\"x\"+4",
       "0: Mul(Add(cell, constant 1), cell)\n"
       "1: Mul(Add(previous, constant 2), cell)\n"
       "2: Mul(Add(previous, constant 3), cell)\n"
       "3: Add(previous, constant 4)\n"
       "result: the last step\n"},
      // Both operands computed inside; a function of one argument reads a
      // step that computes both (one level deep).
      {L"SQRT(\"x\"*\"x\"+\"y\"*\"y\")",
       "0: Add(Mul(cell, cell), Mul(cell, cell))\n"
       "1: SQRT(previous)\n"
       "result: the last step\n"},
      // An IF computes its comparison and runs a branch of engine steps only
      // when it selects it.
      {L"IF(\"x\">0;\"y\"*2;\"y\"+SQRT(\"x\"*3))",
       "0: IF(Larger(cell, constant 0), runs step 1, runs steps 2-3)\n"
       "1: Mul(cell, constant 2)\n"
       "2: SQRT(Mul(cell, constant 3))\n"
       "3: Add(cell, previous)\n"
       "result: the last step\n"},
      {L"IF(\"x\">0;\"y\";1)",
       "0: IF(Larger(cell, constant 0), cell, constant 1)\n"
       "result: the last step\n"},
      // A stateful branch is computed at every sample, before the IF.
      {L"IF(\"x\"<\"y\";PREV(\"x\");\"y\"/2)",
       "0: calls PREV\n"
       "1: IF(Less(cell, cell), step 0, runs step 2)\n"
       "2: Div(cell, constant 2)\n"
       "result: the last step\n"},
      // A stateful operator between engine steps, which read it as it comes
      // or, where a step computes both operands, from its cell.
      {L"SQRT(\"x\"*2)+PREV(\"y\")*3",
       "0: SQRT(Mul(cell, constant 2))\n"
       "1: calls PREV\n"
       "2: Add(step 0, Mul(previous, constant 3))\n"
       "result: the last step\n"},
      {L"PREV(\"x\")*2+\"y\"/3",
       "0: calls PREV\n"
       "1: Add(Mul(step 0, constant 2), Div(cell, constant 3))\n"
       "result: the last step\n"},
      // MOD and powers read their operands.
      {L"\"x\" MOD 2+\"y\"^(\"x\"+1)",
       "0: MOD(cell, constant 2)\n"
       "1: Add(cell, constant 1)\n"
       "2: Add(step 0, Raise(cell, previous))\n"
       "result: the last step\n"},
      // Constants folded, a refused one read as the live no-value.
      {L"2*3+\"x\"-1/0",
       "0: Add(constant 6, Sub(cell, no-value))\n"
       "result: the last step\n"},
      {L"\"x\"", "result: cell\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Listing(c.text), c.listing) << std::wstring(c.text);
  }
}

}  // namespace
}  // namespace Tarvano::Formula
