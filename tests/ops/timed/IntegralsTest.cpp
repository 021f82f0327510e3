/*
 * Checks the integral and derivative operations against areas and slopes worked out by hand. The
 * one-operand form takes its step length from Initialize, while the two-operand form receives the
 * time as second operand and uses the difference between samples. Apart from UpperIntegral, an
 * operation without initial values only records its first sample and leaves the cell alone. State
 * carries over from one RunSteps call to the next, so the expected numbers often depend on samples
 * fed by an earlier call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "TavOperation.h"
#include "tests/ops/timed/TimedSteps.h"
#include "tests/support/TypedOperation.h"

namespace {

using Tarvano::Testing::RunSteps;
using Tarvano::Testing::TypedOperation;
using OneOperand = TypedOperation<double, double>;
using WithTime = TypedOperation<double, double, double>;
using S1 = Tarvano::Testing::TimedStep<double, double>;
using S2 = Tarvano::Testing::TimedStep<double, double, double>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kEmpty = -99.0;  // the result cell before any write

// "DD" (or "DDD") over cells that start at kEmpty, with operand markers NaN.
OneOperand OnSampleTime(std::uint8_t nvMode, const char* name) {
  return OneOperand(nvMode, name, "DD", kEmpty, kNaN);
}

TEST(Integral, TrapezoidOfTheLastStep) {
  OneOperand op = OnSampleTime(0, "Integral");
  ASSERT_TRUE(Initialize(op.Handle(), "d", 0.5));
  // Each output is the area of one step, not a sum: (1 + 3) / 2 * 0.5 = 1, then (3 + 5) / 2 * 0.5
  // = 2.
  RunSteps(op, {{{1}, kEmpty}, {{3}, 1}, {{5}, 2}});
}

TEST(Integral, InitialPreviousInputCountsFromTheFirstStepAndAfterReset) {
  OneOperand op = OnSampleTime(0, "Integral");
  ASSERT_TRUE(Initialize(op.Handle(), "dd", 0.5, 1.0));
  RunSteps(op, {{{3}, 1}, {{5}, 2}});
  Reset(op.Handle());
  // Reset brings back the initial input 1, not the last sample 5: (1 + 7) / 2 * 0.5 = 2.
  RunSteps(op, {{{7}, 2}});
}

TEST(Integral, ParameterCounts) {
  OneOperand op = OnSampleTime(0, "Integral");
  EXPECT_FALSE(Initialize(op.Handle(), ""));
  RunSteps(op, {{{1}, kEmpty}, {{3}, 0}});  // sample time 0
  EXPECT_TRUE(Initialize(op.Handle(), "ddd", 2.0, 100.0, 100.0));  // three: the sample time alone
  // The previous input is still the 3 from before Initialize: (3 + 5) / 2 * 2 = 8. Taking 100 as
  // the previous input would give 105.
  RunSteps(op, {{{5}, 8}});
}

TEST(IntegralAdd, RunningSumStartsAgainAfterReset) {
  OneOperand op = OnSampleTime(0, "IntegralAdd");
  ASSERT_TRUE(Initialize(op.Handle(), "d", 0.5));
  RunSteps(op, {{{1}, kEmpty}, {{3}, 1}, {{5}, 3}});
  Reset(op.Handle());
  // The first sample after Reset only records, so the cell keeps its old 3. The sum then starts
  // from 0 with (1 + 1) / 2 * 0.5.
  RunSteps(op, {{{1}, 3}, {{1}, 0.5}});
}

TEST(IntegralAdd, TwinRestartsAfterAGap) {
  OneOperand op(1, "IntegralAdd", "DD", kNaN, kNaN);
  ASSERT_TRUE(Initialize(op.Handle(), "d", 1.0));
  // The gap drops both the previous input and the sum. 5 only records, leaving the marker in the
  // cell, and 7 yields (5 + 7) / 2 = 6 without the earlier 2.
  RunSteps(op, {{{1}, kNaN}, {{3}, 2}, {{kNaN}, kNaN, false}, {{5}, kNaN}, {{7}, 6}});
}

TEST(IntegralAdd, Float32RoundsTheAreaBeforeAddingIt) {
  // The third area, 2^-24 + 2^-50, rounds to 2^-24, and 1 + 2^-24 rounds
  // to 1; the unrounded area would have lifted the sum to 1 + 2^-23.
  const float a = 2.0f - std::ldexp(1.0f, -23);
  // a + b is exactly 2, which makes the first area exactly 1.
  const float b = std::ldexp(1.0f, -23);
  const float c = std::ldexp(1.0f, -49);
  TypedOperation<float, float> oneOperand(0, "IntegralAdd", "FF", -99.0f, 0.0f);
  ASSERT_TRUE(Initialize(oneOperand.Handle(), "d", 1.0));
  RunSteps(oneOperand, {{{a}, -99.0f}, {{b}, 1.0f}, {{c}, 1.0f}});

  // Times 0, 1 and 2 make each step one unit long, so the areas equal those of the one-operand
  // form.
  TypedOperation<float, float, float> withTime(0, "IntegralAdd", "FFF", -99.0f, 0.0f, 0.0f);
  RunSteps(withTime, {{{a, 0.0f}, -99.0f}, {{b, 1.0f}, 1.0f}, {{c, 2.0f}, 1.0f}});
}

TEST(Integral, Float32RoundsItsSampleTimeAndResult) {
  TypedOperation<float, float> op(0, "Integral", "FF", -99.0f, 0.0f);
  ASSERT_TRUE(Initialize(op.Handle(), "dd", 0.1, 1.0));
  const double area = (1.0 + 1.0) * 0.5 * static_cast<double>(0.1f);
  RunSteps(op, {{{1.0f}, static_cast<float>(area)}});
}

TEST(Integral, ResultCellThatIsTheInputFeedsBack) {
  double cell = 2.0;
  double* holder = &cell;
  // Both holders lead to the same cell, so each Execute overwrites its own next input. If the
  // input as read, 2, were kept as the previous value, the second step would give (1 + 2) / 2 =
  // 1.5.
  OperationHandle h = Create(0, "Integral", "DD", &holder, &holder);
  ASSERT_TRUE(Initialize(h, "dd", 1.0, 0.0));
  ASSERT_TRUE(Execute(h));
  EXPECT_EQ(cell, 1.0);  // (2 + 0) / 2
  ASSERT_TRUE(Execute(h));
  EXPECT_EQ(cell, 1.0);  // (1 + 1) / 2: the written result became the previous input
  Dispose(h);
}

TEST(Differential, NoSampleTimeNoDerivative) {
  OneOperand op = OnSampleTime(0, "Differential");
  RunSteps(op, {{{1}, kEmpty, false}, {{2}, kEmpty, false}});
  // Initialize accepts a negative sample time; it is the steps that fail, returning false without
  // touching the cell.
  ASSERT_TRUE(Initialize(op.Handle(), "d", -1.0));
  RunSteps(op, {{{3}, kEmpty, false}});
  ASSERT_TRUE(Initialize(op.Handle(), "d", 0.5));
  // Had the failed 3 been recorded, the first row would yield (1 - 3) / 0.5 = -4 instead of
  // leaving the cell alone.
  RunSteps(op, {{{1}, kEmpty}, {{2}, 2}, {{1}, -2}});  // the failed steps recorded nothing
}

TEST(Differential, InitialPreviousInputAndTwinRestart) {
  OneOperand op(1, "Differential", "DD", kNaN, kNaN);
  ASSERT_TRUE(Initialize(op.Handle(), "dd", 0.5, 1.0));
  // (4 - 1) / 0.5 = 6; measured against the last valid sample, 2, it would be 4.
  RunSteps(op, {{{2}, 2}, {{kNaN}, kNaN, false}, {{4}, 6}});  // after the gap against 1 again
}

// This form needs no previous input, so the very first sample gives a result, and so does the one
// right after a gap. Without a sample time the product is 0 rather than a failure.
TEST(UpperIntegral, InputTimesSampleTime) {
  OneOperand op = OnSampleTime(0, "UpperIntegral");
  RunSteps(op, {{{3}, 0}});
  EXPECT_FALSE(Initialize(op.Handle(), "dd", 0.5, 1.0));
  ASSERT_TRUE(Initialize(op.Handle(), "d", 0.5));
  RunSteps(op, {{{3}, 1.5}, {{-4}, -2}});
  OneOperand twin(1, "UpperIntegral", "DD", kEmpty, kNaN);
  ASSERT_TRUE(Initialize(twin.Handle(), "d", 2.0));
  RunSteps(twin, {{{kNaN}, kEmpty, false}, {{1}, 2}});
}

TEST(Integral2, TrapezoidOverTheTimeStep) {
  WithTime plain(0, "Integral", "DDD", kEmpty, kNaN, kNaN);
  // Operands are the input, then the time: (1 + 3) / 2 * (2 - 0) = 4, then (3 + 5) / 2 * (3 - 2) =
  // 4.
  RunSteps(plain, {{{1, 0}, kEmpty}, {{3, 2}, 4}, {{5, 3}, 4}});
  WithTime sum(0, "IntegralAdd", "DDD", kEmpty, kNaN, kNaN);
  RunSteps(sum, {{{1, 0}, kEmpty}, {{3, 2}, 4}, {{5, 3}, 8}});
  Reset(sum.Handle());
  RunSteps(sum, {{{1, 4}, 8}, {{1, 5}, 1}});
}

TEST(Integral2, InitialValuesAndParameterCounts) {
  WithTime op(0, "IntegralAdd", "DDD", kEmpty, kNaN, kNaN);
  EXPECT_TRUE(Initialize(op.Handle(), "d", 7.0));  // ignored
  EXPECT_TRUE(Initialize(op.Handle(), "dd", 1.0, 10.0));
  // The two parameters are the previous input and its time: (1 + 3) / 2 * (12 - 10) = 4, then 3
  // more. After Reset the step runs from (1, 10) again and the sum from 0.
  RunSteps(op, {{{3, 12}, 4}, {{3, 13}, 7}});
  Reset(op.Handle());
  RunSteps(op, {{{1, 11}, 1}});
}

TEST(Integral2, TwinRestartsOnAMissingTime) {
  WithTime op(1, "Integral", "DDD", kNaN, kNaN, kNaN);
  // A gap in the time alone is enough to restart. The sample at time 4 only records, so the
  // stretch from 2 to 4 is never integrated.
  RunSteps(op, {{{1, 0}, kNaN}, {{3, 2}, 4}, {{3, kNaN}, kNaN, false}, {{3, 4}, kNaN}, {{3, 5}, 3}});
}

TEST(Differential2, StepThatDoesNotAdvanceFails) {
  WithTime op(0, "Differential", "DDD", kEmpty, kNaN, kNaN);
  // A step whose time does not advance fails and keeps the cell, yet its sample is recorded: the
  // next slope is (4 - 2) / (1 - 0) = 2, not 3. Likewise the step back to 0.5 becomes the base for
  // (6 - 5) / (1.5 - 0.5) = 1. This differs from the one-operand form without a sample time.
  RunSteps(op, {{{1, 0}, kEmpty}, {{2, 0}, kEmpty, false}, {{4, 1}, 2}, {{5, 0.5}, 2, false}, {{6, 1.5}, 1},
                {{7, kNaN}, 1, false}});
}

TEST(Differential2, InitialValuesAndTwinRestart) {
  WithTime op(1, "Differential", "DDD", kNaN, kNaN, kNaN);
  ASSERT_TRUE(Initialize(op.Handle(), "dd", 0.0, 0.0));
  // After the gap the slope starts at the initial point again: (6 - 0) / (2 - 0) = 3, not (6 - 2)
  // / (2 - 1) = 4.
  RunSteps(op, {{{2, 1}, 2}, {{kNaN, 2}, kNaN, false}, {{6, 2}, 3}});
}

TEST(UpperIntegral2, MeasuresFromTheInitialTime) {
  WithTime op(0, "UpperIntegral", "DDD", kEmpty, kNaN, kNaN);
  RunSteps(op, {{{2, 10}, 20}, {{2, 11}, 2}});
  ASSERT_TRUE(Initialize(op.Handle(), "d", 9.0));
  Reset(op.Handle());
  RunSteps(op, {{{3, 10}, 3}});
  ASSERT_TRUE(Initialize(op.Handle(), "dd", 1.0, 2.0));  // any other count: initial time 0
  // No Reset comes between, yet the step is measured from 0: 1 * (12 - 0) = 12. From the last
  // time, 10, it would be 2.
  RunSteps(op, {{{1, 12}, 12}});
}

TEST(UpperIntegral2, TwinKeepsItsTimeOverAGap) {
  WithTime op(1, "UpperIntegral", "DDD", kNaN, kNaN, kNaN);
  // Unlike the trapezoid forms this one does not restart at a gap: 2 * (12 - 10) = 4, where a
  // restart from 0 would give 24.
  RunSteps(op, {{{2, 10}, 20}, {{2, kNaN}, kNaN, false}, {{2, 12}, 4}});
}

}  // namespace
