/*
 * Tests a formula from parsing to calculation against a small workspace whose variables are bound
 * to doubles of the fixture. Most tests parse a text and then ask the formula about the result:
 * whether it is constant, whether it passes on a missing value, which variables and elements it
 * holds. Others cover the parse that collects unknown names, the translation of ids into visible
 * names, and a workspace destroyed before its formula.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TavFormulaFormula.h"
#include "formula/operands/Operands.h"
#include "formula/operators/OperatorsCatalogue.h"
#include "tests/support/EngineState.h"

namespace Tarvano::Formula {
namespace {

using Testing::Bits;
using Testing::kNoValueBits;

// A workspace with x (id 12, 2.0) and a (id 1, 8.0), speed (id 3).
class FormulaTest : public Testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    workspace.SetVariableDouble(12, L"x", nullptr, &x, 1.0, nullptr);
    workspace.SetVariableDouble(1, L"a", nullptr, &a, 1.0, nullptr);
    // Shares its cell with variable a, so both names read 8.0.
    workspace.SetVariableDouble(3, L"speed", nullptr, &a, 1.0, nullptr);
  }

  long Parse(const wchar_t* text) { return formula.Parse(&workspace, text, nullptr); }

  double x = 2.0, a = 8.0;
  CFormulaWorkspace workspace;
  // Declared after the workspace and therefore destroyed before it.
  CFormula formula;
};

// A formula whose tree a test builds by hand: one operator over a constant.
class HandBuiltFormula final : public CFormula {
 public:
  // Takes the steps of a parse by hand: start on the workspace, store both elements, link the
  // operator to its argument, mark it used and make it the start element. The type chooses the
  // operator, so one stateful and one stateless operator can be compared over the same constant.
  void Build(CFormulaWorkspace* workspace, long type, double argument) {
    BeginParse(workspace);
    COperator* op = NewOperator(type);
    auto* constant = new COperandConstantDouble(argument);
    m_Elements.Add(op);
    m_Elements.Add(constant);
    op->SetNextElement(constant);
    op->SetUsed();
    m_pStartElement = op;
  }
};

// Constancy looks at every element, not at the branch taken: IF(1;2;@12@) always yields 2, yet its
// unused variable makes it not constant. An empty text counts as constant.
TEST_F(FormulaTest, Constancy) {
  EXPECT_EQ(formula.IsConstant(), 1);  // never parsed
  const struct {
    const wchar_t* text;
    int constant;
  } cases[] = {
      {L"1+2", 1}, {L"PI*SIN(2)", 1}, {L"\"x\"+1", 0}, {L"LOCALTIME", 0}, {L"IF(1;2;@12@)", 0}, {L"", 1},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Parse(c.text), Result::kOk) << std::wstring(c.text);
    EXPECT_EQ(formula.IsConstant(), c.constant) << std::wstring(c.text);
  }
}

TEST_F(FormulaTest, AStatefulOperatorIsNeverConstant) {
  HandBuiltFormula integral;
  integral.Build(&workspace, kIntegral, 1.0);
  EXPECT_EQ(integral.IsConstant(), 0);
  HandBuiltFormula absolute;
  absolute.Build(&workspace, kAbs, 1.0);
  EXPECT_EQ(absolute.IsConstant(), 1);
}

// One element that can turn a missing value into a real one is enough to make the whole formula
// answer 0, as the IF inside 1+IF(1;2;"x") shows.
TEST_F(FormulaTest, NoValuePassing) {
  EXPECT_EQ(formula.NoValueReturnsNoValue(), 1);
  const struct {
    const wchar_t* text;
    int passes;
  } cases[] = {
      {L"\"x\"+1", 1},         {L"ABS(\"x\")*2", 1}, {L"IF(\"x\";1;2)", 0},
      {L"1+IF(1;2;\"x\")", 0}, {L"\"x\" OR 1", 0},   {L"\"x\" AND 1", 0},  // no value AND 0 is 0
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Parse(c.text), Result::kOk) << std::wstring(c.text);
    EXPECT_EQ(formula.NoValueReturnsNoValue(), c.passes) << std::wstring(c.text);
  }
}

// Each mention counts, so "x" and @12@, the same variable by name and by id, fill two places. An
// index past the last gives -1.
TEST_F(FormulaTest, VariablesInTextOrder) {
  ASSERT_EQ(Parse(L"\"x\"+@12@*\"a\""), Result::kOk);
  ASSERT_EQ(formula.GetVariableDoubleCount(), 3);
  EXPECT_EQ(formula.GetVariableDoubleId(0), 12);
  EXPECT_EQ(formula.GetVariableDoubleId(1), 12);
  EXPECT_EQ(formula.GetVariableDoubleId(2), 1);
  EXPECT_EQ(formula.GetVariableDoubleId(3), -1);
}

TEST_F(FormulaTest, ElementsByIndex) {
  ASSERT_EQ(Parse(L"1+2"), Result::kOk);
  // The text 1+2 yields five elements, indexes 0 to 4, and the start element is the one at 2, not
  // the first.
  EXPECT_EQ(formula.GetElementIndex(formula.GetStartElement()), 2);
  EXPECT_EQ(formula.GetElement(4), formula.GetElement(4));
  EXPECT_NE(formula.GetElement(4), nullptr);
  EXPECT_EQ(formula.GetElement(5), nullptr);
  EXPECT_EQ(formula.GetElement(-1), nullptr);
  // Cut to 16 bits this index would be 2, a valid element, so the range check has to come before
  // any narrowing.
  EXPECT_EQ(formula.GetElement(0x10002), nullptr);  // not taken modulo 2^16
  const COperandConstantDouble foreign(1.0);
  EXPECT_EQ(formula.GetElementIndex(&foreign), -1);
}

TEST_F(FormulaTest, PrepareAndResetOfBuiltInElements) {
  ASSERT_EQ(Parse(L"ABS(\"x\")+1"), Result::kOk);
  EXPECT_EQ(formula.Prepare(), Result::kOk);
  EXPECT_EQ(formula.Reset(), Result::kOk);
  EXPECT_EQ(formula.Calculate(), 3.0);
}

TEST_F(FormulaTest, ParseForVariablesCollectsUnknownNames) {
  unsigned short count = 0;
  // The unknown names are counted (nope and other, but not x) and reported through the result,
  // while the formula itself remains usable.
  EXPECT_EQ(formula.ParseForVariables(&workspace, L"\"nope\"+\"x\"*\"other\"", nullptr, &count, nullptr),
            Result::kUnknownVariable);
  EXPECT_EQ(count, 2);
  ASSERT_NE(formula.GetStartElement(), nullptr);  // the formula stays parsed
  EXPECT_EQ(formula.GetVariableDoubleId(0), -1);
  EXPECT_EQ(Bits(formula.Calculate()), kNoValueBits);  // unknown names have no cell
  EXPECT_EQ(workspace.GetVariableDoubleCount(), 3u);

  // The 7 is a marker: the count is left unwritten both when no name is unknown and when the parse
  // fails.
  count = 7;
  EXPECT_EQ(formula.ParseForVariables(&workspace, L"\"x\"*2", nullptr, &count, nullptr), Result::kOk);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(formula.ParseForVariables(&workspace, L"\"nope\"+@99@", nullptr, &count, nullptr),
            Result::kUnknownVariable);  // the unknown id fails the parse itself
  EXPECT_EQ(count, 7);
  EXPECT_EQ(formula.GetStartElement(), nullptr);
  // The count pointer may be null.
  EXPECT_EQ(formula.ParseForVariables(&workspace, L"\"nope\"", nullptr, nullptr, nullptr), Result::kUnknownVariable);
}

TEST_F(FormulaTest, AutomaticAddingMakesEveryNameKnown) {
  workspace.SetAddUnknownVariables(true);
  unsigned short count = 0;
  EXPECT_EQ(formula.ParseForVariables(&workspace, L"\"new\"+1", nullptr, &count, nullptr), Result::kOk);
  EXPECT_EQ(workspace.GetVariableDoubleCount(), 4u);  // even a checking parse adds it
}

TEST_F(FormulaTest, TheParsedTextIsCutToItsBuffer) {
  std::wstring sum = L"1";
  // The 201 ones, printed with eight characters each, already need 1608, more than the 1023 that
  // are kept. Only the text is cut; the parse succeeds.
  for (int i = 0; i < 200; ++i) sum += L"+1";
  ASSERT_EQ(Parse(sum.c_str()), Result::kOk);
  const std::wstring parsed = formula.GetParsedFormula();
  EXPECT_EQ(parsed.size(), 1023u);
  EXPECT_EQ(parsed.substr(0, 13), L"(1.000000Add(");
}

// The length includes the terminator: "speed"*2 with its quotes has 9 characters and needs 10. One
// less gives an empty string, and a length of 0 writes nothing at all. An unknown numeric id
// becomes an empty name and succeeds, whereas an id that is not a number fails.
TEST_F(FormulaTest, VisibleFormula) {
  const struct {
    const wchar_t* source;
    unsigned long length;
    long result;
    const wchar_t* visible;
  } cases[] = {
      {L"@3@*2", 32, Result::kOk, L"\"speed\"*2"},
      {L"@99@+1", 32, Result::kOk, L"\"\"+1"},
      {L"1+@3", 32, Result::kOk, L"1+\"speed\""},  // a reference may run to the end
      {L"@00000000000000000003@", 32, Result::kOk, L"\"speed\""},
      {L"no ids", 32, Result::kOk, L"no ids"},
      {L"@3@*2", 10, Result::kOk, L"\"speed\"*2"},  // exact fit
      {L"@3@*2", 9, Result::kDestinationTooSmall, L""},
      {L"@3@*2", 0, Result::kDestinationTooSmall, L"untouched"},
      {L"@abc@", 32, Result::kUnknownVariable, L"untouched"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "source " << std::wstring(c.source) << " length " << c.length);
    // Prefilled so that a destination never written can be told from one set to an empty string.
    wchar_t destination[32] = L"untouched";
    EXPECT_EQ(CFormula::GetVisibleFormulaFromFormula(&workspace, c.source, destination, c.length), c.result);
    EXPECT_STREQ(destination, c.visible);
  }
  wchar_t destination[8];
  EXPECT_EQ(CFormula::GetVisibleFormulaFromFormula(nullptr, L"@3@", destination, 8), Result::kInvalidHandle);
}

TEST_F(FormulaTest, AWorkspaceDeletedUnderAParsedFormula) {
  auto doomed = std::make_unique<CFormulaWorkspace>();
  doomed->SetVariableDouble(1, L"a", nullptr, &a, 1.0, nullptr);
  ASSERT_EQ(formula.Parse(doomed.get(), L"\"a\"*SIN(\"a\")+PI", nullptr), Result::kOk);
  // Shows a real value first, so the no-value below can only come from losing the workspace.
  ASSERT_NE(Bits(formula.Calculate()), kNoValueBits);
  // Destroying the workspace also empties the formulas parsed against it; otherwise their elements
  // would go on using a workspace that is gone.
  doomed.reset();
  EXPECT_EQ(formula.GetStartElement(), nullptr);
  EXPECT_EQ(formula.GetElement(0), nullptr);
  EXPECT_EQ(Bits(formula.Calculate()), kNoValueBits);
  ASSERT_EQ(Parse(L"\"x\"+1"), Result::kOk);  // and it can be parsed again
  EXPECT_EQ(formula.Calculate(), 3.0);
}

}  // namespace
}  // namespace Tarvano::Formula
