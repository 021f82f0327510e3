/*
 * Runs whole formula texts through CFormula::Parse and checks the result code, the reported
 * position, the calculated value and the element tree behind it. Within a test the one fixture
 * formula is parsed again for each text, so a result must not depend on the text before. The table
 * covers priorities, grouping and errors; the later tests cover the tree, failed parses and the
 * limits on nesting, text length and elements. Variables are bound by address, so Calculate reads
 * the fixture's doubles.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TavFormulaFormula.h"
#include "formula/operators/Operator.h"
#include "tests/support/EngineState.h"

namespace Tarvano::Formula {
namespace {

using Testing::Bits;
using Testing::kNoValueBits;

// Reported when there is no position to give: after a success, and for errors of the text as a
// whole, such as a missing closing bracket or a limit exceeded.
constexpr unsigned short kNoPosition = 0xFFFF;

// A workspace with the variables a = 8, b = 4, c = 3, x = 2 and the id 12 for x.
class ParserTest : public Testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    workspace.SetVariableDouble(1, L"a", nullptr, &a, 1.0, nullptr);
    workspace.SetVariableDouble(2, L"b", nullptr, &b, 1.0, nullptr);
    workspace.SetVariableDouble(3, L"c", nullptr, &c, 1.0, nullptr);
    workspace.SetVariableDouble(12, L"x", nullptr, &x, 1.0, nullptr);
  }

  long Parse(const std::wstring& text) { return formula.Parse(&workspace, text.c_str(), &position); }

  double a = 8.0, b = 4.0, c = 3.0, x = 2.0;
  CFormulaWorkspace workspace;
  CFormula formula;
  unsigned short position = 0;
};

struct ParseCase {
  const wchar_t* text;
  long code;
  // What is counted depends on the error. A token that cannot be read gives the offset where it
  // starts: 2 for the unknown name in 1+"nope". A token in the wrong place gives the offset just
  // after it: 3 for the second number of 1 2. A failed argument check gives the index of an
  // element, counting the outer bracket the parse adds as element 0: 1 for IF(1;2).
  unsigned short position;
  std::optional<double> value;  // after a successful parse; none: the no-value
};

constexpr long kOk = Result::kOk;

// Texts and what they give: a value, or a code with its error position.
const ParseCase kCases[] = {
    {L"1+2*3", kOk, kNoPosition, 7},
    {L"(1+2)*3", kOk, kNoPosition, 9},
    {L"10-4-3", kOk, kNoPosition, 3},
    {L"10-4+3", kOk, kNoPosition, 9},
    {L"100/10/5", kOk, kNoPosition, 2},
    {L"100/10*5", kOk, kNoPosition, 50},
    {L"2^3^2", kOk, kNoPosition, 512},  // "^" groups from the right
    {L"1-2<3+4", kOk, kNoPosition, 1},  // the comparison ends the minus run
    {L"2-8/4+3*5", kOk, kNoPosition, 15},
    {L"8/2^2*3", kOk, kNoPosition, 6},                   // "^" binds tighter than "/": the divide run goes on
    {L"\"a\"/SQRT(\"b\")*\"c\"", kOk, kNoPosition, 12},  // so does a function
    {L"MINOR(10-4;1+2)", kOk, kNoPosition, 3},           // ";" ends the minus run
    {L"MAJOR(8/2;3*2)", kOk, kNoPosition, 6},            // and the divide run
    {L"1-2+3-4+5", kOk, kNoPosition, 3},
    {L"64/4/2/2", kOk, kNoPosition, 4},
    {L"12/3*2/4", kOk, kNoPosition, 2},
    {L"2*3+4*5", kOk, kNoPosition, 26},
    {L"10-2*3-1", kOk, kNoPosition, 3},
    {L"1+2*3-4/2", kOk, kNoPosition, 5},
    {L"1<2 AND 3<4", kOk, kNoPosition, 1},
    {L"1 OR 0 AND 0", kOk, kNoPosition, 1},  // AND first
    {L"SIN(0)+1", kOk, kNoPosition, 1},
    {L"2*SIN(0)+1", kOk, kNoPosition, 1},
    {L"2*(1+3)+4", kOk, kNoPosition, 12},
    {L"\"a\"+(1+2)*3", kOk, kNoPosition, 17},
    {L"2*MAJOR(1;3)-1", kOk, kNoPosition, 5},
    {L"IF(1>0;10;20)", kOk, kNoPosition, 10},
    {L"IF(1<0;10;20)+1", kOk, kNoPosition, 21},
    {L"-1+2", kOk, kNoPosition, 1},  // "-1" is a number
    {L"2*-3", kOk, kNoPosition, -6},
    {L"-2^2", kOk, kNoPosition, 4},  // no sign operator: the number -2 squared
    {L"5 MOD 3", kOk, kNoPosition, 2},
    {L"8 MOD 5*2", kOk, kNoPosition, 8},  // other equal priorities group from the right
    {L"7%4", kOk, kNoPosition, 3},
    {L"1 SHL 3", kOk, kNoPosition, 8},
    {L"1==1", kOk, kNoPosition, 1},
    {L"1!=1", kOk, kNoPosition, 0},
    {L"PI", kOk, kNoPosition, 3.141},
    {L"((((1))))", kOk, kNoPosition, 1},
    {L"\"x\"*2.5+1", kOk, kNoPosition, 6},
    {L"@12@*2", kOk, kNoPosition, 4},
    {L" 1 #one# + 2\r\n", kOk, kNoPosition, 3},
    {L"", kOk, kNoPosition, std::nullopt},
    {L"  #only a comment#  ", kOk, kNoPosition, std::nullopt},
    {L"(1", Result::kMissingBracketClose, kNoPosition, std::nullopt},
    {L"1)", Result::kSurplusBracketClose, kNoPosition, std::nullopt},
    {L"1)+(2", Result::kSurplusBracketClose, kNoPosition, std::nullopt},  // balanced, but ")" comes first
    {L"(1))+((2)", Result::kSurplusBracketClose, kNoPosition, std::nullopt},
    {L"1 2", Result::kOperandAfterOperand, 3, std::nullopt},
    {L"+1", Result::kOperatorWithoutLeftOperand, 1, std::nullopt},
    {L")", Result::kBracketCloseAtStart, 1, std::nullopt},
    {L"()", Result::kBracketCloseAfterBracketOpen, 2, std::nullopt},
    {L"1+)", Result::kBracketCloseAfterOperator, 3, std::nullopt},
    {L"1(", Result::kBracketOpenAfterOperand, 2, std::nullopt},
    {L"(1)(2)", Result::kBracketOpenAfterBracketClose, 4, std::nullopt},
    {L"(1)2", Result::kOperandAfterBracketClose, 4, std::nullopt},
    {L"SIN1", Result::kNoBracketAfterFunction, 4, std::nullopt},
    {L"SIN SIN(1)", Result::kNoBracketAfterFunction, 7, std::nullopt},
    {L"1 SIN(1)", Result::kOperatorAfterOperator, 5, std::nullopt},
    {L"(1)SIN(1)", Result::kOperatorWithoutLeftOperand, 6, std::nullopt},
    {L"1+*2", Result::kOperatorAfterOperator, 3, std::nullopt},
    {L"2*-(1)", Result::kOperatorAfterOperator, 3, std::nullopt},
    {L";1", Result::kStructure, 1, std::nullopt},
    {L"TIMEX", Result::kUnknownToken, 4, std::nullopt},
    {L"sin(1)", Result::kUnknownToken, 0, std::nullopt},
    {L"1+\"nope\"", Result::kUnknownVariable, 2, std::nullopt},
    {L"\"abc", Result::kUnknownVariable, 0, std::nullopt},
    {L"@12abc@", Result::kUnknownVariable, 0, std::nullopt},
    {L"1E5.5", Result::kMalformedNumber, 0, std::nullopt},
    {L"1+#x", Result::kUnclosedComment, 2, std::nullopt},
    {L"IF(1;2)", Result::kMissingArgument, 1, std::nullopt},
    {L"1+IF(1;2)", Result::kFail, 2, std::nullopt},              // an argument's own error is masked
    {L"MINOR(1,5)", Result::kMissingArgument, 1, std::nullopt},  // "," is a decimal point
    {L"TESTMASK(1;0.5)", Result::kInvalidArgument, 1, std::nullopt},
    {L"SIN(1;2)", Result::kStructure, kNoPosition, std::nullopt},  // the 2 is never linked
    {L"1;2", Result::kStructure, kNoPosition, std::nullopt},
    {L"MF(1;-1)", Result::kStructure, kNoPosition, std::nullopt},  // the operation refuses the duration
};

TEST_F(ParserTest, TextsGiveTheirValueOrTheirError) {
  for (const ParseCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "text " << std::wstring(c.text));
    // Cleared so that an expected 0xFFFF must come from this parse and not from the previous case.
    position = 0;
    EXPECT_EQ(Parse(c.text), c.code);
    EXPECT_EQ(position, c.position);
    if (c.value) {
      EXPECT_DOUBLE_EQ(formula.Calculate(), *c.value);
    } else {
      // Covers the errors and also the empty texts, which parse with kOk but make no tree; both
      // then calculate the no-value.
      EXPECT_EQ(formula.GetStartElement(), nullptr);
      EXPECT_EQ(Bits(formula.Calculate()), kNoValueBits);
    }
  }
}

TEST_F(ParserTest, TheTreeOfASum) {
  ASSERT_EQ(Parse(L"1+2*3"), kOk);
  // With the brackets added the elements are ( 1 + ( 2 * 3 ) ), numbered from 0, so the sum is
  // element 2 and the product element 5.
  EXPECT_STREQ(formula.GetParsedFormula(), L"(1.000000Add(2.000000Mul3.000000))");
  auto* sum = static_cast<COperator*>(formula.GetStartElement());
  ASSERT_EQ(sum, formula.GetElement(2));
  EXPECT_EQ(sum->GetArgument(0), formula.GetElement(1));
  auto* product = static_cast<COperator*>(sum->GetArgument(1));
  ASSERT_EQ(product, formula.GetElement(5));
  EXPECT_EQ(product->GetArgument(0), formula.GetElement(4));
  EXPECT_EQ(product->GetArgument(1), formula.GetElement(6));
}

TEST_F(ParserTest, TheParsedTextShowsTheRewrittenOperators) {
  ASSERT_EQ(Parse(L"\"a\"-\"b\"+\"c\""), kOk);
  // Groups nest to the right, so the plus after a minus has to become a minus: 8-4+3 is calculated
  // as 8-(4-3), which is 7 both ways. Left as a plus it would give 8-(4+3) = 1.
  EXPECT_STREQ(formula.GetParsedFormula(), L"(aSub(bSubc))");
  ASSERT_EQ(Parse(L"SIN(\"x\")"), kOk);
  EXPECT_STREQ(formula.GetParsedFormula(), L"(SIN(x))");
}

TEST_F(ParserTest, AFailedParseKeepsTheElementsMadeBeforeTheError) {
  ASSERT_EQ(Parse(L"1+\"nope\"*2"), Result::kUnknownVariable);
  // No brackets appear because the parse failed before any were added, and nothing after the
  // unknown name became an element.
  EXPECT_STREQ(formula.GetParsedFormula(), L"1.000000Add");
}

TEST_F(ParserTest, AParseReplacesThePreviousOneAndAMissingWorkspaceChangesNothing) {
  ASSERT_EQ(Parse(L"1+1"), kOk);
  EXPECT_EQ(formula.Parse(nullptr, L"5", &position), Result::kInvalidHandle);
  // Even a refused call writes the position, while the formula keeps the tree of 1+1 and still
  // gives 2.
  EXPECT_EQ(position, kNoPosition);
  EXPECT_EQ(formula.Calculate(), 2.0);
  ASSERT_EQ(Parse(L"5"), kOk);
  EXPECT_STREQ(formula.GetParsedFormula(), L"(5.000000)");
  EXPECT_EQ(formula.Parse(&workspace, nullptr, nullptr), kOk);  // a null text is empty
  EXPECT_EQ(formula.GetElement(0), nullptr);
}

TEST_F(ParserTest, NestingUpToTheLimit) {
  const auto nested = [](int depth) { return std::wstring(depth, L'(') + L"1" + std::wstring(depth, L')'); };
  EXPECT_EQ(Parse(nested(1000)), kOk);
  EXPECT_EQ(formula.Calculate(), 1.0);
  EXPECT_EQ(Parse(nested(1001)), Result::kTooManyElements);
  EXPECT_EQ(position, kNoPosition);
  // The bracket of a function call counts as a level like any other: 1 + 999 reaches the limit of
  // 1000, 1 + 1000 passes it.
  EXPECT_EQ(Parse(L"ABS(" + nested(999) + L")"), kOk);
  EXPECT_EQ(Parse(L"ABS(" + nested(1000) + L")"), Result::kTooManyElements);
}

// The grouping the parser adds counts: a long chain of sums nests deeply.
TEST_F(ParserTest, LongChainsNestTheirGroups) {
  // Each plus opens one more group, so 500 ones nest 499 deep and are accepted, while 2000 ones
  // would nest 1999 deep, beyond the limit of 1000.
  std::wstring chain = L"1";
  for (int i = 1; i < 500; ++i) chain += L"+1";
  ASSERT_EQ(Parse(chain), kOk);
  EXPECT_EQ(formula.Calculate(), 500.0);
  for (int i = 500; i < 2000; ++i) chain += L"+1";
  EXPECT_EQ(Parse(chain), Result::kTooManyElements);
  // The failed parse has also dropped the tree of the shorter chain.
  EXPECT_EQ(formula.GetStartElement(), nullptr);
}

TEST_F(ParserTest, TextLengthLimit) {
  // 0xFFFE blanks and a digit make 0xFFFF characters, the longest text accepted; one more is
  // refused without a position.
  EXPECT_EQ(Parse(std::wstring(0xFFFE, L' ') + L"1"), kOk);
  EXPECT_EQ(Parse(std::wstring(0xFFFF, L' ') + L"1"), Result::kTooManyElements);
  EXPECT_EQ(position, kNoPosition);
  // Positions near the end of the longest text do not wrap.
  EXPECT_EQ(Parse(std::wstring(0xFFFC, L' ') + L"+1"), Result::kOperatorWithoutLeftOperand);
  EXPECT_EQ(position, 0xFFFD);
}

// A sum of `leaves` ones, bracketed as a balanced tree: 4 * leaves - 3
// tokens, each group already holding a single operator.
std::wstring BalancedSum(int leaves) {
  // Halving keeps the nesting low, 14 levels for 16384 leaves, so the test meets the element limit
  // and not the nesting limit. The count must be at least 1, as 0 would recurse without end.
  if (leaves == 1) return L"1";
  return L"(" + BalancedSum(leaves / 2) + L"+" + BalancedSum(leaves - leaves / 2) + L")";
}

TEST_F(ParserTest, ElementLimitCountsTheAddedBrackets) {
  ASSERT_EQ(Parse(BalancedSum(16384)), kOk);  // 65533 tokens and the outer brackets
  EXPECT_EQ(formula.Calculate(), 16384.0);
  // Two more tokens make 65537 elements with the outer brackets, over the limit of 65535.
  EXPECT_EQ(Parse(BalancedSum(16384) + L"*1"), Result::kTooManyElements);
  EXPECT_EQ(position, kNoPosition);
  // "*1+1" needs a pair of brackets of its own.
  ASSERT_EQ(Parse(BalancedSum(16382) + L"*1+1"), kOk);
  EXPECT_EQ(formula.Calculate(), 16383.0);
  // 65529 tokens for the sum, 4 for *1+1 and 2 outer brackets make exactly 65535, so it is the
  // added pair that goes over the limit. With 16382 leaves the same count ends at 65533.
  EXPECT_EQ(Parse(BalancedSum(16383) + L"*1+1"), Result::kTooManyElements);
  EXPECT_EQ(formula.GetStartElement(), nullptr);
}

}  // namespace
}  // namespace Tarvano::Formula
