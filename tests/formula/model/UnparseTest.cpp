/*
 * Checks how a formula and its workspace come apart: the workspace deleted first, the formula
 * deleted first, the formula built again on another workspace, and both left to the end of the
 * process. The fixture puts a workspace with a system rate of 50 into the process-wide table, and
 * a small formula subclass joins it with one system-rate element instead of parsing text.
 * Calculate then shows the state: the workspace's rate while joined, the no-value once the
 * workspace is gone.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "TavFormulaFormula.h"
#include "formula/operands/Operands.h"
#include "tests/support/EngineState.h"

namespace Tarvano::Formula {
namespace {

using Testing::Bits;
using Testing::kNoValueBits;

// Stands in for a parse: joins a workspace with a one-element tree.
class HandBuiltFormula final : public CFormula {
 public:
  // BeginParse has to run before the element is added. When a formula is built twice, the earlier
  // element must be gone and the count must be 1, so the clearing may not hit the new element.
  void Build(CFormulaWorkspace* workspace, CElement* start) {
    BeginParse(workspace);
    start->SetWorkspace(workspace);
    start->SetUsed();
    m_Elements.Add(start);
    m_pStartElement = start;
  }
  unsigned short ElementCount() const { return m_Elements.GetSize(); }
  CFormulaWorkspace* Workspace() const { return m_pWorkspace; }
};

// A workspace in the process-wide table whose system rate a formula reads.
class UnparseTest : public Testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(AddWorkspace(&handle), Result::kOk);
    workspace = g_Workspaces.GetAt(handle);
    workspace->ChangeSystemRate(50.0);
  }
  void BuildRateFormula(HandBuiltFormula& formula) { formula.Build(workspace, new COperandSystemRate()); }

  long handle = -1;
  CFormulaWorkspace* workspace = nullptr;
};

TEST_F(UnparseTest, AFormulaWithoutParseCalculatesTheNoValue) {
  HandBuiltFormula formula;
  EXPECT_EQ(formula.GetStartElement(), nullptr);
  EXPECT_EQ(Bits(formula.Calculate()), kNoValueBits);
}

TEST_F(UnparseTest, DeletingTheWorkspaceUnparsesItsFormulas) {
  HandBuiltFormula first, second;
  BuildRateFormula(first);
  BuildRateFormula(second);
  // Proves that the formula really reads the workspace before the deletion; without it the
  // no-value below could come from a formula that was never joined.
  ASSERT_EQ(first.Calculate(), 50.0);
  EXPECT_EQ(DeleteWorkspace(handle), Result::kOk);
  for (HandBuiltFormula* formula : {&first, &second}) {
    EXPECT_EQ(formula->GetStartElement(), nullptr);
    EXPECT_EQ(formula->ElementCount(), 0);
    EXPECT_EQ(formula->Workspace(), nullptr);
    EXPECT_EQ(Bits(formula->Calculate()), kNoValueBits);  // reads nothing of the freed workspace
  }
}

TEST_F(UnparseTest, AFormulaInTheTableSurvivesItsWorkspace) {
  auto* formula = new HandBuiltFormula();
  long formulaHandle = -1;
  ASSERT_EQ(g_Formulas.Add(formula, &formulaHandle), Result::kOk);
  BuildRateFormula(*formula);
  ASSERT_EQ(DeleteWorkspace(handle), Result::kOk);
  // The handle still finds the formula: deleting a workspace empties its formulas but does not
  // take them out of their table.
  EXPECT_EQ(Bits(g_Formulas.GetAt(formulaHandle)->Calculate()), kNoValueBits);
  EXPECT_EQ(g_Formulas.DeleteAt(formulaHandle), Result::kOk);
}

TEST_F(UnparseTest, AFormulaDeletedFirstLeavesNothingBehindInItsWorkspace) {
  {
    HandBuiltFormula formula;
    BuildRateFormula(formula);
  }
  // The formula's lifetime has ended here, so the deletion must not reach back to it.
  EXPECT_EQ(DeleteWorkspace(handle), Result::kOk);
}

TEST_F(UnparseTest, AParseAgainstAnotherWorkspaceLeavesTheFirst) {
  long otherHandle = -1;
  ASSERT_EQ(AddWorkspace(&otherHandle), Result::kOk);
  CFormulaWorkspace* other = g_Workspaces.GetAt(otherHandle);
  other->ChangeSystemRate(8.0);
  HandBuiltFormula formula;
  BuildRateFormula(formula);
  formula.Build(other, new COperandSystemRate());
  EXPECT_EQ(formula.ElementCount(), 1);  // the earlier parse's element is gone
  // The formula now belongs to the other workspace, so this deletion must leave it alone: it still
  // calculates 8, not the no-value.
  ASSERT_EQ(DeleteWorkspace(handle), Result::kOk);
  EXPECT_EQ(formula.Calculate(), 8.0);
  ASSERT_EQ(DeleteWorkspace(otherHandle), Result::kOk);
  EXPECT_EQ(Bits(formula.Calculate()), kNoValueBits);
}

TEST_F(UnparseTest, UnloadDeletesFormulasAndWorkspacesCleanly) {
  // The block runs in a child process, so the exit ends that child and not the test run. At that
  // moment the fixture's workspace and the formula are both still in their tables, and exit code 0
  // shows that the tables' destructors got through in the order the process runs them.
  EXPECT_EXIT(
      {
        auto* formula = new HandBuiltFormula();
        long formulaHandle = -1;
        g_Formulas.Add(formula, &formulaHandle);
        BuildRateFormula(*formula);
        std::exit(0);  // runs the destructors of the process-wide tables
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Tarvano::Formula
