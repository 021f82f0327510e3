/*
 * Builds single operator elements over constants, the no-value and one host variable, and checks
 * their values, their argument checks and their behaviour from sample to sample. Build makes the
 * leaves and links them to a new operator; Evaluate does this in a tree of its own for a single
 * sample, while the tests with several samples keep their operator in m_Tree. There Init has to
 * succeed before Calculate, and the samples differ by what the test writes to m_dVariable or to
 * the workspace's time stamp in between. CheckParameters needs only the linked arguments, so the
 * argument table runs without Init.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "tests/support/EngineState.h"
#include "tests/support/OperatorTree.h"

namespace Tarvano::Formula {
namespace {

using Testing::Bits;
using Testing::kNoValueBits;

constexpr double kOtherNaN = std::numeric_limits<double>::quiet_NaN();  // not the no-value's bits

// An argument: a constant, the engine's no-value, or a host variable.
struct Arg {
  // Variable arguments all stand for m_dVariable, so {Var, Var} is one host variable linked twice.
  enum class Kind { Constant, NoValue, Variable };
  Arg(double value) : kind(Kind::Constant), value(value) {}  // implicit: the tables read as numbers
  explicit Arg(Kind kind) : kind(kind) {}
  Kind kind;
  // Read for a Constant only; the other kinds leave it at 0.
  double value = 0.0;
};
// Holds the kind, not the value: Build reads the current no-value, so a test that replaces it
// first gets its own.
const Arg NV{Arg::Kind::NoValue};
const Arg Var{Arg::Kind::Variable};

class OperatorBindingsTest : public Testing::EngineTest {
 protected:
  COperator* Build(long type, const std::vector<Arg>& args) { return Build(m_Tree, type, args); }

  // Creates the leaves in argument order, then the operator, then links them. The elements come
  // from the tree passed in, so the result must not be used after that tree is gone.
  COperator* Build(Testing::OperatorTree& tree, long type, const std::vector<Arg>& args) {
    std::vector<CElement*> elements;
    for (const Arg& arg : args) {
      switch (arg.kind) {
        case Arg::Kind::Constant: elements.push_back(tree.Constant(arg.value)); break;
        case Arg::Kind::NoValue: elements.push_back(tree.Constant(CFormulaWorkspace::m_dNoValueValue)); break;
        case Arg::Kind::Variable: elements.push_back(tree.Variable(&m_dVariable)); break;
      }
    }
    COperator* op = tree.Operator(type);
    for (std::size_t i = 0; i < elements.size(); ++i) {
      // An operator with a left operand takes its first argument through SetPreviousElement and
      // the rest through SetNextElement. The order matters: "7 - 2" with its operands swapped
      // would give -5.
      if (i == 0 && op->HasPreviousElement() != 0) {
        op->SetPreviousElement(elements[i]);
      } else {
        // EXPECT, not ASSERT, because ASSERT can't be used in a function that returns a value. A
        // refused argument fails the test, but Build goes on and still returns the operator.
        EXPECT_EQ(op->SetNextElement(elements[i]), Result::kOk);
      }
    }
    return op;
  }

  // The value of one sample of a new element; nullopt for the no-value.
  std::optional<double> Evaluate(long type, const std::vector<Arg>& args) {
    // A new tree for each call, so stateful operators can't carry anything from one table row to
    // the next.
    Testing::OperatorTree tree;
    const double value = tree.Evaluate(Build(tree, type, args));
    // Compares bits because the default no-value is a NaN, which == never finds, and because
    // another NaN must stay a value. It reads the current no-value rather than kNoValueBits, so it
    // still holds after a test has set a number such as -99.
    if (Bits(value) == Bits(CFormulaWorkspace::m_dNoValueValue)) return std::nullopt;
    return value;
  }

  Testing::OperatorTree m_Tree;
  // Linked by address: a write here is the input of the next Calculate, with no new Init.
  double m_dVariable = 1.0;
};

struct EvaluationCase {
  const char* text;
  long type;
  std::vector<Arg> args;
  std::optional<double> expected;  // nullopt: the no-value
};

TEST_F(OperatorBindingsTest, Evaluations) {
  const std::optional<double> none;
  // Bit operators truncate first: 2.9 SHL 1 is 2 shifted to 4. A shift by 64 must give 0, although
  // C++ leaves it undefined for a 64-bit integer. The XORB row needs two operands, 2^64 - 2^32 and
  // 2^32 - 1, because a double can't hold their result 2^64 - 1 exactly. ROUND(-2.5) is -2, where
  // std::round would give -3, and ANGLE(0;-1) is 270 degrees rather than -90.
  const EvaluationCase cases[] = {
      {"1 + 2", kAdd, {1, 2}, 3},
      {"7 - 2", kSubtract, {7, 2}, 5},
      {"3 * 4", kMultiply, {3, 4}, 12},
      {"2 ^ 10", kRaise, {2, 10}, 1024},
      {"0 ^ -1", kRaise, {0, -1}, none},
      {"1 / 0", kDivide, {1, 0}, none},
      {"5 MOD 0", kModulo, {5, 0}, none},
      {"-7 MOD 2", kModulo, {-7, 2}, -1},
      {"3 + nv", kAdd, {3, NV}, none},
      {"3 = NaN", kEqual, {3, kOtherNaN}, none},  // every NaN matches the NaN marker
      {"3 <> NaN", kUnequal, {3, kOtherNaN}, none},
      {"3 <= 3", kLessOrEqual, {3, 3}, 1},
      {"3 > 4", kLarger, {3, 4}, 0},
      {"nv AND 0", kAnd, {NV, 0}, 0},
      {"nv AND 1", kAnd, {NV, 1}, none},
      {"nv OR 1", kOr, {NV, 1}, 1},
      {"nv OR 0", kOr, {NV, 0}, none},
      {"0.5 AND 1", kAnd, {0.5, 1}, 1},
      {"-3 AND 1", kAnd, {-3, 1}, 0},
      {"NaN AND 1", kAnd, {kOtherNaN, 1}, 0},
      {"1 XOR 2", kXor, {1, 2}, 0},
      {"1 SHL 64", kShiftLeft, {1, 64}, 0},
      {"-8 SHR 1", kShiftRight, {-8, 1}, -4},
      {"2.9 SHL 1", kShiftLeft, {2.9, 1}, 4},
      {"12 ANDB 10", kAndB, {12, 10}, 8},
      {"12 ORB 3", kOrB, {12, 3}, 15},
      {"all ones XORB", kXorB, {18446744069414584320.0, 4294967295.0}, none},  // 2^64 - 1 is the no-value
      {"ABS(-2)", kAbs, {-2}, 2},
      {"SIGN(-3)", kSign, {-3}, -1},
      {"NEG(2)", kNegate, {2}, -2},
      {"NEG(nv)", kNegate, {NV}, none},
      {"SQRT(-1)", kSqrt, {-1}, none},
      {"LN(0)", kLn, {0}, none},
      {"ACOS(2)", kACosine, {2}, none},
      {"ROUND(-2.5)", kRound, {-2.5}, -2},
      {"FLOOR(-0.5)", kFloor, {-0.5}, -1},
      {"NOT(0)", kNot, {0}, 1},
      {"NOT(NaN)", kNot, {kOtherNaN}, 0},  // a NaN is not zero
      {"NOT(nv)", kNot, {NV}, none},
      {"NOTB(0)", kNotB, {0}, none},  // the complement 0xFFFFFFFF is the no-value
      {"NOTB(1)", kNotB, {1}, 4294967294.0},
      {"MINOR(2;1)", kMinor, {2, 1}, 1},
      {"MAJOR(2;1)", kMajor, {2, 1}, 2},
      {"ANGLE(0;-1)", kAngle, {0, -1}, 270},
      {"RADIUS(3;4)", kRadius, {3, 4}, 5},
      {"IF(nv;1;2)", kIf, {NV, 1, 2}, none},
      {"IF(1;5;nv)", kIf, {1, 5, NV}, 5},
      {"IF(0.5;5;6)", kIf, {0.5, 5, 6}, 5},
      {"IF(0;5;6)", kIf, {0, 5, 6}, 6},
      {"TESTBIT(4;2)", kTestbit, {4, 2}, 1},
      {"TESTBIT(4;64)", kTestbit, {4, 64}, 0},
      {"TESTMASK(2^63)", kTestmask, {9223372036854775808.0}, 0},  // the default mask lacks the top bit
      {"TESTMASK(3)", kTestmask, {3}, 1},
      {"TESTMASK(6;1)", kTestmask, {6, 1}, 0},
      {"TESTMASKS(6;2)", kTestmasks, {6, 2}, 1},
      {"VALID(3)", kValid, {3}, 1},
      {"VALID(nv)", kValid, {NV}, 0},
      {"VALID(3;4)", kValid, {3, 4}, 3},
      {"VALID(nv;4)", kValid, {NV, 4}, 4},
      {"VALID(nv;nv)", kValid, {NV, NV}, none},
  };
  for (const EvaluationCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Exact comparison without tolerance; an expected nullopt matches only the no-value, and a NaN
    // result would match no row.
    EXPECT_EQ(Evaluate(c.type, c.args), c.expected);
  }
}

TEST_F(OperatorBindingsTest, AComputedNaNThatIsNotTheNoValuePassesThrough) {
  const double angle = m_Tree.Evaluate(Build(kAngle, {0, 0}));
  // The default no-value is a NaN too, so isnan alone would not tell the two apart; the bits must
  // differ as well.
  EXPECT_TRUE(std::isnan(angle));
  EXPECT_NE(Bits(angle), kNoValueBits);
}

// With a number as no-value, a NaN is an ordinary operand.
TEST_F(OperatorBindingsTest, NaNRulesShowWithANumberAsNoValue) {
  // Set before the elements are built, so that constants, operations and Evaluate all work with
  // -99. The last check then gives no value because an operand is the no-value; as plain numbers
  // the sum would be -96.
  CFormulaWorkspace::m_dNoValueValue = -99.0;
  EXPECT_EQ(Evaluate(kUnequal, {3, kOtherNaN}), 1);
  EXPECT_EQ(Evaluate(kEqual, {3, kOtherNaN}), 0);
  EXPECT_EQ(Evaluate(kSign, {kOtherNaN}), -1);
  EXPECT_EQ(Evaluate(kAdd, {3, -99}), std::nullopt);
}

// An operand that counts its calculations.
class CountingElement final : public CElement {
 public:
  ElementKind GetElementKind() const override { return ElementKind::Operand; }
  unsigned long GetPriority() const override { return Priority::kOperand; }
  // Returns the new count, so the first sample gives 1 and the second 2.
  double Calculate() override { return ++m_nCalls; }
  const wchar_t* GetName() const override { return L"counting"; }
  int m_nCalls = 0;
};

// The condition 1 selects the constant 2, yet the branch not taken is calculated in both samples.
// Stateful elements in that branch therefore keep advancing; skipping it would change their later
// results.
TEST_F(OperatorBindingsTest, EveryArgumentIsCalculatedEverySample) {
  CountingElement otherBranch;
  COperator* choice = m_Tree.Operator(kIf, {m_Tree.Constant(1), m_Tree.Constant(2), &otherBranch});
  ASSERT_EQ(m_Tree.Init({choice}), 1);
  EXPECT_EQ(choice->Calculate(), 2.0);
  EXPECT_EQ(choice->Calculate(), 2.0);
  EXPECT_EQ(otherBranch.m_nCalls, 2);
}

struct CheckCase {
  const char* text;
  long type;
  std::vector<Arg> args;
  long expected;
};

// Surplus arguments are reported by CheckParameters, not by linking: Build expects kOk for each
// link, so even PREV(x;1) has room for its 1. Some parameters must be constants, as TESTMASK's
// mask must, while TESTMASKS takes a variable mask. Whole numbers are not demanded everywhere:
// PREVN refuses 2.5, but a filter order of 2.7 passes and is truncated to 2.
TEST_F(OperatorBindingsTest, ArgumentChecks) {
  constexpr long kOk = Result::kOk;
  constexpr long kMissing = Result::kMissingArgument;
  constexpr long kInvalid = Result::kInvalidArgument;
  constexpr long kSurplus = Result::kSurplusArgument;
  // LIN needs x and at least two complete points, so five arguments pass while three, four and six
  // are surplus. A filter order is checked after reduction to its low 8 bits: 261 becomes 5 and
  // passes, 9 and 0 fail. The low pass has one corner, so its fourth argument is the rate and may
  // be a variable; the band filters have two, so there the fourth is the order and may not.
  const CheckCase cases[] = {
      {"IF(1;2)", kIf, {1, 2}, kMissing},
      {"IF(x;x;x)", kIf, {Var, Var, Var}, kOk},
      {"MINOR(1)", kMinor, {1}, kMissing},
      {"TESTBIT(1)", kTestbit, {1}, kMissing},
      {"TESTMASK()", kTestmask, {}, kMissing},
      {"TESTMASK(x)", kTestmask, {Var}, kOk},
      {"TESTMASK(x;0.5)", kTestmask, {Var, 0.5}, kInvalid},
      {"TESTMASK(x;-1)", kTestmask, {Var, -1}, kInvalid},
      {"TESTMASK(x;2^64)", kTestmask, {Var, 18446744073709551616.0}, kInvalid},
      {"TESTMASK(x;NaN)", kTestmask, {Var, kOtherNaN}, kInvalid},
      {"TESTMASK(x;y)", kTestmask, {Var, Var}, kInvalid},
      {"TESTMASK(x;2^63)", kTestmask, {Var, 9223372036854775808.0}, kOk},
      {"TESTMASKS(x;y)", kTestmasks, {Var, Var}, kOk},
      {"VALID()", kValid, {}, kOk},
      {"PREV(x;1)", kPrev, {Var, 1}, kSurplus},
      {"MEAN(x;10)", kMean, {Var, 10}, kSurplus},
      {"PREVN(x)", kPrevN, {Var}, kMissing},
      {"PREVN(x;0)", kPrevN, {Var, 0}, kInvalid},
      {"PREVN(x;2.5)", kPrevN, {Var, 2.5}, kInvalid},
      {"PREVN(x;y)", kPrevN, {Var, Var}, kInvalid},
      {"PREVN(x;3;y)", kPrevN, {Var, 3, Var}, kInvalid},
      {"PREVN(x;3;0)", kPrevN, {Var, 3, 0}, kOk},
      {"MIN(x;-1)", kMin, {Var, -1}, kInvalid},
      {"MAX(x;0)", kMax, {Var, 0}, kOk},
      {"MIN(x;4294967296)", kMin, {Var, 4294967296.0}, kInvalid},
      {"MF(x)", kMonoFlop, {Var}, kMissing},
      {"MF(x;y)", kMonoFlop, {Var, Var}, kInvalid},
      {"MF(x;2;2)", kMonoFlop, {Var, 2, 2}, kInvalid},
      {"MF(x;2;0.5)", kMonoFlop, {Var, 2, 0.5}, kInvalid},
      {"MF(x;2;1)", kMonoFlop, {Var, 2, 1}, kOk},
      {"EDGE_POS(x;y)", kPosEdge, {Var, Var}, kInvalid},
      {"EDGE_NEG(x;1;y)", kNegEdge, {Var, 1, Var}, kInvalid},
      {"EDGE_NEG(x;1;0)", kNegEdge, {Var, 1, 0}, kOk},
      {"COUNT(x)", kCounter, {Var}, kMissing},
      {"TIMER(x;y)", kTimer, {Var, Var}, kOk},
      {"IS_NOVALUE()", kIsNoValue, {}, kMissing},
      {"IS_NOVALUE(x;y)", kIsNoValue, {Var, Var}, kInvalid},
      {"IS_NOVALUE(x;2;y)", kIsNoValue, {Var, 2, Var}, kOk},  // the third argument is ignored
      {"LIN(x;0;0)", kLin, {Var, 0, 0}, kSurplus},
      {"LIN(x;0;0;10)", kLin, {Var, 0, 0, 10}, kSurplus},
      {"LIN(x;0;0;10;y)", kLin, {Var, 0, 0, 10, Var}, kInvalid},
      {"LIN(x;y;0;10;1)", kLin, {Var, Var, 0, 10, 1}, kInvalid},
      {"LIN(x;0;0;10;1;20)", kLin, {Var, 0, 0, 10, 1, 20}, kSurplus},
      {"LIN(x;0;0;10;1)", kLin, {Var, 0, 0, 10, 1}, kOk},
      {"FILT_BW_LP(x)", kFilterButterworthLowPass, {Var}, kMissing},
      {"FILT_BW_LP(x;y)", kFilterButterworthLowPass, {Var, Var}, kInvalid},
      {"FILT_BW_LP(x;10;9)", kFilterButterworthLowPass, {Var, 10, 9}, kInvalid},
      {"FILT_BW_LP(x;10;0)", kFilterButterworthLowPass, {Var, 10, 0}, kInvalid},
      {"FILT_BW_LP(x;10;2.7)", kFilterButterworthLowPass, {Var, 10, 2.7}, kOk},
      {"FILT_BW_LP(x;10;261)", kFilterButterworthLowPass, {Var, 10, 261}, kOk},
      {"FILT_BW_LP(x;10;4;y)", kFilterButterworthLowPass, {Var, 10, 4, Var}, kOk},
      {"FILT_BW_BP(x;5)", kFilterButterworthBandPass, {Var, 5}, kMissing},
      {"FILT_BW_BS(x;5;y)", kFilterButterworthBandStop, {Var, 5, Var}, kInvalid},
      {"FILT_BW_BP(x;5;20;y)", kFilterButterworthBandPass, {Var, 5, 20, Var}, kInvalid},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Build(c.type, c.args)->CheckParameters(), c.expected);
  }
}

// With one argument VALID answers 1 or 0; with two it answers the first that has a value. Both
// forms start from a no-value here, so 0 and 4 show which one was chosen.
TEST_F(OperatorBindingsTest, ValidPicksItsFormByTheLeadingArguments) {
  COperator* one = Build(kValid, {NV});
  COperator* two = Build(kValid, {NV, 4});
  EXPECT_EQ(one->GetUsedOperandCount(), 1);
  EXPECT_EQ(two->GetUsedOperandCount(), 2);
  ASSERT_EQ(m_Tree.Init({one, two}), 1);
  EXPECT_EQ(one->Calculate(), 0.0);
  EXPECT_EQ(two->Calculate(), 4.0);
}

// No delay is given and no time stamp is set, so the answer follows the variable at once.
TEST_F(OperatorBindingsTest, IsNoValueWithoutTimeStampTestsOnlyItsValue) {
  COperator* test = Build(kIsNoValue, {Var});
  ASSERT_EQ(m_Tree.Init({test}), 1);
  EXPECT_EQ(test->Calculate(), 0.0);
  m_dVariable = CFormulaWorkspace::m_dNoValueValue;
  EXPECT_EQ(test->Calculate(), 1.0);
}

// The answer becomes 1 once more than 2 have passed since the last sample with a value. From the
// value at 0, time 2 is not yet enough (2 - 0 = 2) and time 3 is. The value at 4 starts the wait
// again, and 6.5 - 4 = 2.5 exceeds it although this is the first sample without a value.
TEST_F(OperatorBindingsTest, IsNoValueWithADelayCountsTimeStamps) {
  COperator* test = Build(kIsNoValue, {Var, 2});
  ASSERT_EQ(m_Tree.Init({test}), 1);
  const struct {
    double time;
    bool hasValue;
    double expected;
  } samples[] = {{0, true, 0}, {1, false, 0}, {2, false, 0}, {3, false, 1}, {4, true, 0}, {6.5, false, 1}};
  for (const auto& s : samples) {
    SCOPED_TRACE(s.time);
    // Must come before Calculate, which measures the delay against the current time stamp.
    m_Tree.Workspace().SetTimeStamp(s.time);
    m_dVariable = s.hasValue ? 5.0 : CFormulaWorkspace::m_dNoValueValue;
    EXPECT_EQ(test->Calculate(), s.expected);
  }
}

// The table is the line from (0, 0) to (10, 100), so 5 gives 50. Inputs outside it are held at the
// end points instead of extrapolated: -1 gives 0 and 20 gives 100.
TEST_F(OperatorBindingsTest, LinInterpolatesItsTable) {
  COperator* lin = Build(kLin, {Var, 0, 0, 10, 100});
  ASSERT_EQ(m_Tree.Init({lin}), 1);
  const struct {
    double x, expected;
  } samples[] = {{5, 50}, {-1, 0}, {20, 100}, {10, 100}};
  for (const auto& s : samples) {
    m_dVariable = s.x;
    EXPECT_EQ(lin->Calculate(), s.expected) << s.x;
  }
  m_dVariable = CFormulaWorkspace::m_dNoValueValue;
  EXPECT_EQ(Bits(lin->Calculate()), kNoValueBits);
}

// The input and 16 points of two numbers make 33 arguments, which fill the element; the next link
// is refused.
TEST_F(OperatorBindingsTest, LinTakesSixteenPointsAndRefusesASeventeenth) {
  std::vector<Arg> args{Var};
  for (int point = 0; point < 16; ++point) {
    args.push_back(point);
    args.push_back(10.0 * point);
  }
  COperator* lin = Build(kLin, args);
  EXPECT_EQ(lin->CheckParameters(), Result::kOk);
  // Keeps the refused constant, which is never linked, out of the tree initialised below.
  Testing::OperatorTree refused;
  EXPECT_EQ(lin->SetNextElement(refused.Constant(16)), Result::kTooManyArguments);
  ASSERT_EQ(m_Tree.Init({lin}), 1);
  // Lies between the last two points, (14, 140) and (15, 150), so 145 proves that the sixteenth
  // point is in use.
  m_dVariable = 14.5;
  EXPECT_EQ(lin->Calculate(), 145.0);
  // A single point has no segment to interpolate on, and Init fails by itself, without a prior
  // CheckParameters.
  COperator* onePoint = Build(kLin, {Var, 0, 0});
  EXPECT_EQ(m_Tree.Init({onePoint}), 0);
}

TEST_F(OperatorBindingsTest, AFilterCornerAboveHalfTheRateFailsItsInit) {
  // Corner 60, order 4, rate 100: half the rate is 50. Each argument is valid alone, so the fault
  // shows only when Init designs the filter.
  COperator* aboveHalfTheRate = Build(kFilterButterworthLowPass, {Var, 60, 4, 100});
  EXPECT_EQ(m_Tree.Init({aboveHalfTheRate}), 0);
}

}  // namespace
}  // namespace Tarvano::Formula
