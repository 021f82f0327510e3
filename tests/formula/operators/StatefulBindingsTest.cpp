// The operators whose value depends on earlier samples or on time, through
// the exported functions: formulas over a host variable x (and y), sample by
// sample with explicit workspace time stamps; the calendar fields, which no
// formula text makes, as elements built directly.
#include <gtest/gtest.h>

#include <bit>
#include <cwchar>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "TavFormula.h"
#include "TavFormulaFormula.h"
#include "tests/support/EngineState.h"
#include "tests/support/OperatorTree.h"

namespace Tarvano::Formula {
namespace {

using Testing::Bits;
using Testing::kNoValueBits;

const double kNV = std::bit_cast<double>(kNoValueBits);
const std::optional<double> none;   // an expected no-value
const std::optional<double> unset;  // a sample that leaves the time stamp alone

// One sample: the time stamp to set (or none), the inputs, the expected
// result (none: the no-value); `reset` resets the formula before it.
struct Sample {
  std::optional<double> time;
  double x;
  std::optional<double> expected;
  double y = 0.0;
  bool reset = false;
};

struct SequenceCase {
  const wchar_t* text;
  std::vector<Sample> samples;
};

class StatefulBindingsTest : public Testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(AddWorkspace(&m_lWorkspace), Result::kOk);
    ASSERT_EQ(SetVariableDoubleInWorkspaceEx(m_lWorkspace, 1, L"x", nullptr, 100.0, &m_dX), Result::kOk);
    ASSERT_EQ(SetVariableDoubleInWorkspaceEx(m_lWorkspace, 2, L"y", nullptr, 100.0, &m_dY), Result::kOk);
    ASSERT_EQ(AddFormula(&m_lFormula), Result::kOk);
  }

  long Parse(const std::wstring& text) {
    unsigned short position = 0;
    return ParseFormula(m_lFormula, m_lWorkspace, text.c_str(), &position);
  }

  // The formula's value for one sample; none for the no-value.
  std::optional<double> Calculate(const Sample& sample) {
    if (sample.reset) {
      EXPECT_EQ(ResetFormula(m_lFormula), Result::kOk);
    }
    if (sample.time) {
      EXPECT_EQ(SetTimeStampOfWorkspace(m_lWorkspace, *sample.time), Result::kOk);
    }
    m_dX = sample.x;
    m_dY = sample.y;
    double value = 0.0;
    EXPECT_EQ(CalculateFormula(m_lFormula, &value), Result::kOk);
    if (Bits(value) == Bits(CFormulaWorkspace::m_dNoValueValue)) return std::nullopt;
    return value;
  }

  // A sequence in a workspace of its own, whose time stamp starts unset.
  void Run(const SequenceCase& c) {
    SCOPED_TRACE(::testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)));
    SetUp();  // empties the engine's tables first
    ASSERT_EQ(Parse(c.text), Result::kOk);
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
      EXPECT_EQ(Calculate(c.samples[i]), c.samples[i].expected) << "sample " << i + 1;
    }
  }

  double m_dX = 0.0;
  double m_dY = 0.0;
  long m_lWorkspace = -1;
  long m_lFormula = -1;
};

TEST_F(StatefulBindingsTest, Sequences) {
  const SequenceCase cases[] = {
      // The initial value is the no-value; a gap keeps the value from before it.
      {L"PREV(\"x\")", {{0, 1, none}, {1, 2, 1}, {2, kNV, none}, {3, 3, 2}, {4, 5, none, 0, true}, {5, 6, 5}}},
      {L"MIN(\"x\";5)", {{0, 5, 5}, {1, 3, 3}, {2, 4, 3}, {3, 6, 3}, {4, 7, 3}, {5, 8, 3}, {6, 9, 4}}},
      {L"MIN(\"x\")", {{0, 5, 5}, {1, 3, 3}, {2, 4, 3}, {3, 6, 3}, {4, 7, 3}, {5, 8, 3}, {6, 9, 3}}},
      {L"MIN(\"x\";0)", {{0, 5, 5}, {1, 3, 3}, {2, kNV, 3}, {3, 9, 3}, {4, 7, 7, 0, true}}},
      {L"MAX(\"x\";2)", {{0, 1, 1}, {1, 5, 5}, {2, 2, 5}, {3, 0, 2}, {4, kNV, 2}}},
      // A sample without value holds the mean.
      {L"MEAN(\"x\")", {{0, 2, 2}, {1, 4, 3}, {2, kNV, 3}, {3, kNV, 3}, {4, 6, 4}, {5, 10, 10, 0, true}}},
      // The trapezoid of the last step; a reset forgets the last result.
      {L"INT(\"x\")", {{0, 2, none}, {1, 4, 3}, {3, 4, 8}, {4, 1, none, 0, true}, {5, 3, 2}}},
      {L"INT_ADD(\"x\")", {{0, 2, none}, {1, 4, 3}, {2, 4, 7}, {3, kNV, none}, {4, 2, none}, {5, 2, 2}}},
      // The first sample, without time stamp, does not use up the skip.
      {L"INT_UP(\"x\")", {{unset, 2, none}, {1, 2, none}, {1.5, 2, 1}, {3.5, 1, 2}, {4, 1, none, 0, true}, {5, 3, 3}}},
      {L"INT_UP(\"x\")", {{10, 2, none}, {11, 2, 2}}},
      {L"INT_ADD(\"x\")", {{unset, 2, none}, {1, 2, none}, {2, 2, 2}, {3, 4, 5}}},
      // A time step that is not positive gives no value and still counts.
      {L"DIFF(\"x\")",
       {{0, 1, none}, {1, 3, 2}, {1, 5, none}, {2, 6, 1}, {1.5, 0, none}, {5, 1, none, 0, true}, {6, 2, 1}}},
      {L"TIME(\"x\")", {{0, 0, 0}, {1, 1, 0}, {3, 0.5, 2}, {4, 0.49, 3}, {5, 0, 0}}},
      // Active from 0.5 on; after a reset an input already active counts.
      {L"COUNT(\"x\";\"y\")",
       {{0, 0.49, 0}, {1, 0.5, 1}, {2, 0, 1}, {3, 1, 2}, {4, 1, 0, 1}, {5, 0, 0}, {6, 1, 1}, {7, 1, 1, 0, true}}},
      {L"TIMEDIFF(\"x\";\"y\")", {{0, 0, none}, {1, 1, none}, {2, 0, none}, {3.5, 0, 2.5, 1}, {4, 0, 2.5}}},
      {L"EDGE_POS(\"x\")", {{0, 0, 0}, {1, 0.5, 1}, {2, 2, 0}, {3, -1, 0}, {4, 0, 0}, {5, kNV, none}}},
      {L"EDGE_NEG(\"x\")", {{0, 2, 0}, {1, 1, 0}, {2, 0.5, 1}, {3, 0, 0}}},
      {L"EDGE_POS(\"x\";5;10)", {{0, 6, 0}, {1, 4, 0}, {2, 6, 1}}},
      {L"TFF(\"x\")", {{0, 1, 1}, {1, 0, 1}, {2, 2, 0}, {3, 0, 0}, {4, 1, 1}}},
      {L"DFF(\"x\";\"y\")", {{0, 0, none, 7}, {1, 1, 8, 8}, {2, 1, 8, 9}, {3, 0, 8, 9}, {4, 1, 3, 3}}},
      // Without retrigger an event during the pulse is ignored; with it the pulse restarts.
      {L"MF(\"x\";2;0)", {{0, 1, 1}, {1, 0, 1}, {1.5, 1, 1}, {2.5, 0, 0}, {3.6, 0, 0}}},
      {L"MF(\"x\";2;1)", {{0, 1, 1}, {1, 0, 1}, {1.5, 1, 1}, {2.5, 0, 1}, {3.6, 0, 0}}},
      {L"TIMER(\"x\";2)", {{0, 1, 0}, {1, 1, 0}, {2, 1, 1}, {3, 1, 1}, {4, 2, 0}}},
      // More than two seconds of time stamps since the last sample with a value.
      {L"IS_NOVALUE(\"x\";2)", {{0, 1, 0}, {1, kNV, 0}, {2, kNV, 0}, {2.5, kNV, 1}, {4, 1, 0}}},
  };
  for (const SequenceCase& c : cases) Run(c);
}

TEST_F(StatefulBindingsTest, ATimeStampNeverSetGivesTheTimeOperatorsNoValue) {
  const wchar_t* const timed[] = {
      L"INT(\"x\")", L"INT_ADD(\"x\")", L"INT_UP(\"x\")", L"DIFF(\"x\")",          L"TIME(\"x\")",
      L"TIMEDIFF(\"x\";\"y\")", L"MF(\"x\";1)", L"TIMER(\"x\";1)",
  };
  const std::vector<Sample> samples = {{unset, 0, none, 0}, {unset, 1, none, 1}, {unset, 1, none, 0}};
  for (const wchar_t* text : timed) Run({text, samples});
  // IS_NOVALUE does not test its time operand: without delay it tests the value.
  Run({L"IS_NOVALUE(\"x\")", {{unset, 1, 0}, {unset, kNV, 1}, {unset, 2, 0}}});
}

struct CheckCase {
  const wchar_t* text;
  long expected;
};

// The argument checks and the Init of the operators a formula text makes.
TEST_F(StatefulBindingsTest, ParseResults) {
  const CheckCase cases[] = {
      {L"PREV(\"x\")", Result::kOk},
      {L"PREV(\"x\";1)", Result::kSurplusArgument},
      {L"MEAN(\"x\";10)", Result::kSurplusArgument},
      {L"MIN(\"x\";-1)", Result::kInvalidArgument},
      {L"MIN(\"x\";2.5)", Result::kInvalidArgument},
      {L"MAX(\"x\";\"y\")", Result::kInvalidArgument},
      {L"MAX(\"x\";4294967295)", Result::kOk},
      {L"MF(\"x\")", Result::kMissingArgument},
      {L"MF(\"x\";\"y\")", Result::kInvalidArgument},
      {L"MF(\"x\";2;2)", Result::kInvalidArgument},
      {L"MF(\"x\";2;0.5)", Result::kInvalidArgument},
      {L"MF(\"x\";2;256)", Result::kInvalidArgument},
      {L"MF(\"x\";-1)", Result::kStructure},  // the operation refuses a negative duration
      {L"EDGE_POS(\"x\";\"y\")", Result::kInvalidArgument},
      {L"EDGE_NEG(\"x\";1;\"y\")", Result::kInvalidArgument},
      {L"EDGE_NEG(\"x\";1;2*3)", Result::kInvalidArgument},  // an expression is no constant element
      {L"COUNT(\"x\")", Result::kMissingArgument},
      {L"TIMEDIFF(\"x\")", Result::kMissingArgument},
      {L"DFF(\"x\")", Result::kMissingArgument},
      {L"TIMER(\"x\")", Result::kMissingArgument},
      {L"TIMER(\"x\";\"y\")", Result::kOk},
      {L"IS_NOVALUE(\"x\";\"y\")", Result::kInvalidArgument},
      {L"IS_NOVALUE(\"x\";2;\"y\")", Result::kOk},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)));
    EXPECT_EQ(Parse(c.text), c.expected);
  }
}

// MIN, MAX and MEAN answer a held value for a sample without value, so a
// formula holding one does not pass the no-value through; no formula with a
// stateful operator is constant, even over constants.
TEST_F(StatefulBindingsTest, NoValuePassingAndConstancy) {
  const struct {
    const wchar_t* text;
    int passesNoValue;
  } cases[] = {
      {L"PREV(\"x\")", 1},         {L"MIN(\"x\")", 0},     {L"MAX(\"x\";3)", 0},  {L"MEAN(\"x\")", 0},
      {L"1+MEAN(\"x\")", 0},       {L"INT(\"x\")", 1},     {L"DIFF(\"x\")", 1},   {L"COUNT(\"x\";1)", 1},
      {L"TFF(\"x\")", 1},          {L"MF(\"x\";1)", 1},    {L"TIMER(\"x\";1)", 1}, {L"IS_NOVALUE(\"x\")", 0},
      {L"EDGE_POS(\"x\")", 1},
  };
  CFormulaWorkspace workspace;
  workspace.SetVariableDouble(1, L"x", nullptr, &m_dX, 1.0, nullptr);
  for (const auto& c : cases) {
    CFormula formula;
    ASSERT_EQ(formula.Parse(&workspace, c.text, nullptr), Result::kOk) << std::wstring(c.text);
    EXPECT_EQ(formula.NoValueReturnsNoValue(), c.passesNoValue) << std::wstring(c.text);
  }
  for (const wchar_t* text : {L"PREV(1)", L"MIN(2;3)", L"MEAN(2)", L"INT(1)", L"COUNT(1;0)", L"MF(1;2)",
                              L"EDGE_NEG(1)", L"IS_NOVALUE(1)"}) {
    CFormula formula;
    ASSERT_EQ(formula.Parse(&workspace, text, nullptr), Result::kOk) << std::wstring(text);
    EXPECT_EQ(formula.IsConstant(), 0) << std::wstring(text);
  }
}

// One parse and one sample: the parsed text names each operator by its
// tree name (TIMER's is its symbol); without time stamp the timed ones
// yield the no-value.
TEST_F(StatefulBindingsTest, ParsedTextAndFirstSample) {
  const struct {
    const wchar_t* text;
    const wchar_t* parsed;
    std::optional<double> result;
  } cases[] = {
      {L"PREV(\"x\")", L"(PREV(x))", none},
      {L"MIN(\"x\";5)", L"(MIN(x;5.000000))", 3},
      {L"MEAN(\"x\")", L"(MEAN(x))", 3},
      {L"INT_UP(\"x\"+1)", L"(INT_UP(xAdd1.000000))", none},
      {L"COUNT(\"x\";\"y\")", L"(COUNT(x;y))", 1},
      {L"EDGE_POS(\"x\";1;0)", L"(EDGE_POS(x;1.000000;0.000000))", 1},
      {L"MF(\"x\";2;1)", L"(MF(x;2.000000;1.000000))", none},
      {L"IS_NOVALUE(\"x\";2)", L"(IS_NOVALUE(x;2.000000))", 0},
      {L"TIMER(\"x\";1)", L"(TIMER(;)(x;1.000000))", none},
  };
  m_dX = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)));
    wchar_t parsed[1024];
    double result = 0;
    unsigned short position = 0;
    ASSERT_EQ(ParseAndCalculateFormulaOfWorkspace(m_lWorkspace, c.text, &position, &result, parsed), Result::kOk);
    EXPECT_STREQ(parsed, c.parsed);
    EXPECT_EQ(Bits(result) == kNoValueBits ? none : std::optional<double>(result), c.result);
  }
}

// SECOND, MINUTE and HOUR of seconds since 2000-01-01 00:00:00.
TEST_F(StatefulBindingsTest, CalendarFields) {
  const double kInfinity = std::numeric_limits<double>::infinity();
  const struct {
    long type;
    double seconds;
    std::optional<double> expected;
  } cases[] = {
      {kSecond, 3723.5, 3},  {kMinute, 3723.5, 2},    {kHour, 3723.5, 1},      {kHour, 86399, 23},
      {kSecond, -1, 59},     {kSecond, kNV, none},    {kMinute, kInfinity, none}, {kHour, -kInfinity, none},
      {kSecond, std::numeric_limits<double>::quiet_NaN(), none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " of " << c.seconds);
    Testing::OperatorTree tree;
    const double value = tree.Evaluate(tree.Operator(c.type, {tree.Constant(c.seconds)}));
    if (c.expected) {
      EXPECT_EQ(value, *c.expected);
    } else {
      EXPECT_EQ(Bits(value), kNoValueBits);
    }
  }
}

// With a number as no-value the fields still answer the no-value for it.
TEST_F(StatefulBindingsTest, CalendarFieldOfANumericNoValue) {
  CFormulaWorkspace::m_dNoValueValue = -1.0;
  Testing::OperatorTree tree;
  EXPECT_EQ(tree.Evaluate(tree.Operator(kSecond, {tree.Constant(-1.0)})), -1.0);
  EXPECT_EQ(tree.Evaluate(tree.Operator(kSecond, {tree.Constant(-2.0)})), 58.0);
}

// PREVN, which no formula text makes, delays by its depth.
TEST_F(StatefulBindingsTest, PrevNDelaysByItsDepth) {
  Testing::OperatorTree tree;
  double x = 0.0;
  COperator* delayed = tree.Operator(kPrevN, {tree.Variable(&x), tree.Constant(3)});
  ASSERT_EQ(delayed->CheckParameters(), Result::kOk);
  ASSERT_EQ(tree.Init({delayed}), 1);
  const std::optional<double> expected[] = {none, none, none, 1, 2, 3};
  for (int sample = 0; sample < 6; ++sample) {
    x = sample + 1;
    const double value = delayed->Calculate();
    if (expected[sample]) {
      EXPECT_EQ(value, *expected[sample]) << sample;
    } else {
      EXPECT_EQ(Bits(value), kNoValueBits) << sample;
    }
  }
  COperator* withInitial = tree.Operator(kPrevN, {tree.Variable(&x), tree.Constant(1), tree.Constant(-4)});
  ASSERT_EQ(tree.Init({withInitial}), 1);
  EXPECT_EQ(withInitial->Calculate(), -4.0);
  EXPECT_EQ(withInitial->Calculate(), x);
}

}  // namespace
}  // namespace Tarvano::Formula
