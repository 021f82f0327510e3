/*
 * Checks the operations that count steps or measure time: "Count", "TimeDiff", "Time", "IsTic" and
 * "NoValueAlarm". Each row of a table gives the operands of one step and the result cell expected
 * after it, with false where the step must report no result. Rows run in order on one operation
 * and build on its latches and counters, also across separate tables. Where an operation needs the
 * sample time, it is set by Initialize() and is 0 until then. Mode 1 creates the twin, which
 * recognises operands without value by their markers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "TavOperation.h"
#include "tests/ops/timed/TimedSteps.h"
#include "tests/support/Letters.h"
#include "tests/support/TypedOperation.h"

namespace {

using Tarvano::Testing::RunSteps;
using Tarvano::Testing::Signature;
using Tarvano::Testing::TypedOperation;
using Tarvano::Testing::WithoutOperandMarkers;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::uint16_t kNoValue = 0xFFFF;
constexpr double kFresh = -7.0;  // the result cell before any write

using TwoInputs = TypedOperation<double, std::uint16_t, std::uint16_t>;
using TwoInputStep = Tarvano::Testing::TimedStep<double, std::uint16_t, std::uint16_t>;
using TwoInputsOnTime = TypedOperation<double, std::uint16_t, std::uint16_t, double>;
using OnTimeStep = Tarvano::Testing::TimedStep<double, std::uint16_t, std::uint16_t, double>;

TEST(Count, CountsEventsAndResetsOnAnEventOfTheResetInput) {
  TwoInputs op(0, "Count", "DWW", kFresh, kNoValue, kNoValue);
  // An event is needed, not a level: a second 1 adds nothing, and a reset input that stays at 1
  // does not reset again, so the third {1, 1} row from the end counts to 1.
  RunSteps(op, {{{0, 0}, 0}, {{1, 0}, 1}, {{1, 0}, 1}, {{0, 0}, 1}, {{1, 0}, 2}, {{1, 1}, 0}, {{0, 1}, 0},
                {{1, 1}, 1}, {{0, 0}, 1}, {{1, 1}, 0}});  // both events in one step leave 0
}

TEST(Count, EveryOtherChangeBetweenNonzeroValuesIsAnEvent) {
  TwoInputs op(0, "Count", "DWW", kFresh, kNoValue, kNoValue);
  // 0 to 1 is an event, 1 to 2 is not, 2 to 3 is one again.
  RunSteps(op, {{{0, 0}, 0}, {{1, 0}, 1}, {{2, 0}, 1}, {{3, 0}, 2}});
  Reset(op.Handle());
  RunSteps(op, {{{3, 0}, 1}});  // already nonzero after Reset: an event
}

TEST(Count, TwinSkipsASampleWithoutValue) {
  TwoInputs op(1, "Count", "DWW", kFresh, kNoValue, kNoValue);
  // A step with either operand missing is skipped whole. The 0 beside the missing reset input is
  // not seen, so the 1 after it is no new event and the count stays 1.
  RunSteps(op, {{{1, 0}, 1}, {{kNoValue, 0}, kFresh, false}, {{0, kNoValue}, kFresh, false}, {{1, 0}, 1},
                {{0, 0}, 1}, {{1, 0}, 2}});
}

TEST(Count, Float32StopsAt2To24) {
  TypedOperation<float, std::uint16_t, std::uint16_t> op(0, "Count", "FWW");
  // A float cannot tell 2^24 + 1 from 2^24, so the three extra events add nothing. The step with 0
  // makes the next 1 an event again.
  for (int i = 0; i < (1 << 24) + 3; ++i) {
    ASSERT_TRUE(op.Run(1, 0));
    ASSERT_TRUE(op.Run(0, 0));
  }
  EXPECT_EQ(op.Result(), 16777216.0f);
}

// "TimeDiff" with sample time 0.01: rows from step 1.
TEST(TimeDiff, StepsFromStartToStopTimesTheSampleTime) {
  TwoInputs op(0, "TimeDiff", "DWW", kFresh, kNoValue, kNoValue);
  ASSERT_TRUE(Initialize(op.Handle(), "d", 0.01));
  // The start is in the third row and the stop in the eighth, five steps later. The expected value
  // is a product too, because five sums of 0.01 could round differently.
  const double measured = 0.01 * 5.0;
  RunSteps(op, {{{0, 0}, kFresh}, {{0, 0}, kFresh}, {{1, 0}, kFresh}, {{1, 0}, kFresh}, {{0, 0}, kFresh},
                {{1, 0}, kFresh},  // a start event while running changes nothing
                {{1, 0}, kFresh}, {{1, 1}, measured}, {{0, 0}, measured}, {{0, 1}, measured}});
}

TEST(TimeDiff, StartAndStopInOneStepWhileIdleYieldZero) {
  TwoInputs op(0, "TimeDiff", "DWW", kFresh, kNoValue, kNoValue);
  ASSERT_TRUE(Initialize(op.Handle(), "d", 0.5));
  // The second start is in the third row, two steps before its stop: 2 * 0.5 = 1.0.
  RunSteps(op, {{{1, 1}, 0}, {{0, 0}, 0}, {{1, 0}, 0}, {{1, 0}, 0}, {{1, 1}, 1.0}});  // counted from the step after the start
}

TEST(TimeDiff, StopWhileIdleLeavesItsLatchClear) {
  TwoInputs op(0, "TimeDiff", "DWW", kFresh, kNoValue, kNoValue);
  ASSERT_TRUE(Initialize(op.Handle(), "d", 1.0));
  // The stop input rises to 2 while nothing runs and leaves no trace, so its change from 2 to 3 is
  // an event and ends the measurement after one step.
  RunSteps(op, {{{0, 0}, kFresh}, {{0, 2}, kFresh}, {{1, 2}, kFresh}, {{1, 3}, 1}});
  TwoInputsOnTime onTime(0, "TimeDiff", "DWWD", kFresh, kNoValue, kNoValue, kNaN);
  // With a time operand the idle stop does set the latch. The change from 2 to 3 is then no event,
  // and the measurement goes on without a result.
  RunSteps(onTime, {{{0, 0, 0}, kFresh}, {{0, 2, 1}, kFresh}, {{1, 2, 2}, kFresh}, {{1, 3, 3}, kFresh}});
}

TEST(TimeDiff, InitializeWantsExactlyTheSampleTime) {
  TwoInputs op(0, "TimeDiff", "DWW", kFresh, kNoValue, kNoValue);
  EXPECT_FALSE(Initialize(op.Handle(), ""));
  EXPECT_FALSE(Initialize(op.Handle(), "dd", 1.0, 2.0));
  // Two steps are counted, but both calls were refused, so they are multiplied by 0.
  RunSteps(op, {{{1, 0}, kFresh}, {{1, 0}, kFresh}, {{1, 1}, 0}});  // sample time 0
}

TEST(TimeDiff, ResetWritesTheMarkerAgainAtTheNextStep) {
  TwoInputs op(0, "TimeDiff", "DWW", kFresh, kNoValue, kNoValue);
  ASSERT_TRUE(Initialize(op.Handle(), "d", 1.0));
  RunSteps(op, {{{1, 0}, kFresh}, {{1, 1}, 1}});
  Reset(op.Handle());
  // Reset() does not touch the cell; the old result stands until the next step.
  EXPECT_EQ(op.Result(), 1);
  RunSteps(op, {{{1, 1}, 0}});  // marker, then start and stop in the same step
}

TEST(TimeDiff, TwinDoesNotCountAGapAndKeepsItsResult) {
  TwoInputs op(1, "TimeDiff", "DWW", kNaN, kNoValue, kNoValue);
  ASSERT_TRUE(Initialize(op.Handle(), "d", 1.0));
  // The twin restores its result 1 after a gap from its own state, as the cell held the marker.
  // The second gap falls inside a measurement: two steps with values count after the start, giving
  // 2 and not 3.
  RunSteps(op, {{{1, 0}, kNaN}, {{1, 1}, 1}, {{0, kNoValue}, kNaN, false}, {{0, 0}, 1}, {{1, 0}, 1},
                {{kNoValue, 0}, kNaN, false}, {{1, 0}, 1}, {{1, 1}, 2}});
}

TEST(TimeDiff2, DifferenceOfTheTimeOperand) {
  TwoInputsOnTime op(0, "TimeDiff", "DWWD", kFresh, kNoValue, kNoValue, kNaN);
  // The start at 1.5 holds; the one at 2.0 comes while running and is ignored, so the stop at 2.25
  // gives 0.75.
  RunSteps(op, {{{0, 0, 1.0}, kFresh}, {{1, 0, 1.5}, kFresh}, {{0, 0, 1.75}, kFresh}, {{1, 0, 2.0}, kFresh},
                {{1, 1, 2.25}, 0.75}, {{0, 0, 3.0}, 0.75}, {{1, 1, 4.0}, 0.0}});
}

TEST(TimeDiff2, TwinKeepsItsResultOverAMissingTime) {
  TwoInputsOnTime op(1, "TimeDiff", "DWWD", kNaN, kNoValue, kNoValue, kNaN);
  // The start that comes without a time is skipped and takes effect at 5.0, so the stop at 6.0
  // gives 1.0.
  RunSteps(op, {{{1, 0, 1.0}, kNaN}, {{1, 1, 3.0}, 2.0}, {{0, 0, kNaN}, kNaN, false}, {{0, 0, 4.0}, 2.0},
                {{1, 0, kNaN}, kNaN, false}, {{1, 0, 5.0}, 2.0}, {{1, 1, 6.0}, 1.0}});
  Reset(op.Handle());
  RunSteps(op, {{{0, 0, 7.0}, kNaN}});
}

using Condition = TypedOperation<double, std::uint16_t>;
using ConditionStep = Tarvano::Testing::TimedStep<double, std::uint16_t>;

TEST(CondTime, StepsWhileTheConditionHolds) {
  Condition op(0, "Time", "DW", kFresh, kNoValue);
  RunSteps(op, {{{1}, 0}});  // no sample time
  EXPECT_FALSE(Initialize(op.Handle(), "dd", 0.5, 1.0));
  ASSERT_TRUE(Initialize(op.Handle(), "d", 0.5));
  // Initialize() keeps the step counted before it, so the first row is already the second step: 2
  // * 0.5 = 1.0.
  RunSteps(op, {{{1}, 1.0}, {{1}, 1.5}, {{0}, 0}, {{2}, 0.5}});
  Reset(op.Handle());
  RunSteps(op, {{{1}, 0.5}});
  Condition twin(1, "Time", "DW", kNaN, kNoValue);
  ASSERT_TRUE(Initialize(twin.Handle(), "d", 0.5));
  RunSteps(twin, {{{1}, 0.5}, {{kNoValue}, kNaN, false}, {{1}, 1.0}});
}

TEST(CondTime, Float32RoundsTheStepsBeforeTheProduct) {
  TypedOperation<float, std::uint16_t> op(0, "Time", "FW");
  ASSERT_TRUE(Initialize(op.Handle(), "d", 0.1));
  RunSteps(op, {{{1}, 0.1f}, {{1}, static_cast<float>(2.0 * static_cast<double>(0.1f))}});
}

TEST(CondTime2, DurationOnTheTimeOperand) {
  TypedOperation<double, std::uint16_t, double> op(0, "Time", "DWD", kFresh, kNoValue, kNaN);
  // The step on which the condition falls still yields the full duration, 12 - 10 = 2; the one
  // after it yields 0.
  RunSteps(op, {{{1, 10}, 0}, {{1, 11}, 1}, {{0, 12}, 2}, {{0, 13}, 0}, {{3, 20}, 0}, {{3, 21.5}, 1.5}});
  Reset(op.Handle());
  // The condition held before Reset(), yet the duration now starts at 22 and not at 20.
  RunSteps(op, {{{3, 22}, 0}, {{3, 23}, 1}});
  TypedOperation<double, std::uint16_t, double> twin(1, "Time", "DWD", kNaN, kNoValue, kNaN);
  // Unlike the step count, the duration spans the gap: 12 - 10 = 2.
  RunSteps(twin, {{{1, 10}, 0}, {{1, kNaN}, kNaN, false}, {{1, 12}, 2}});
}

TEST(IsTic, OneOnTheNthStep) {
  TypedOperation<std::uint16_t, std::uint8_t> op(0, "IsTic", "WB");
  // The counter runs on when N is reached, and the result is 1 just where both are equal. With N
  // changed to 5, the fifth step matches and the sixth does not.
  RunSteps(op, {{{3}, 0}, {{3}, 0}, {{3}, 1}, {{3}, 0}, {{5}, 1}, {{5}, 0}});  // N may change
  Reset(op.Handle());
  RunSteps(op, {{{1}, 1}, {{0}, 0}});
}

template <class A>
std::vector<std::uint16_t> TicsFor(A n, int steps) {
  const std::string sig = Signature<std::uint16_t, A>();
  TypedOperation<std::uint16_t, A> op(0, "IsTic", sig.c_str());
  std::vector<std::uint16_t> cells;
  for (int i = 0; i < steps; ++i) {
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(op.Run(n));
    cells.push_back(op.Result());
  }
  return cells;
}

TEST(IsTic, CounterStopsAtTheLargestValue) {
  // Step 255 has index 254. The counter then stays at 255 instead of wrapping, so the last four
  // cells, 254 to 257, are all 1.
  std::vector<std::uint16_t> atCeiling = TicsFor<std::uint8_t>(255, 258);
  EXPECT_EQ(atCeiling[253], 0);
  EXPECT_EQ(std::vector<std::uint16_t>(atCeiling.begin() + 254, atCeiling.end()), std::vector<std::uint16_t>(4, 1));
  std::vector<std::uint16_t> signedCeiling = TicsFor<std::int8_t>(127, 130);
  EXPECT_EQ(signedCeiling[125], 0);
  EXPECT_EQ(signedCeiling[129], 1);
  // The first step already counts as 1, so neither 0 nor -1 is met.
  EXPECT_EQ(TicsFor<std::int8_t>(0, 200), std::vector<std::uint16_t>(200, 0));
  EXPECT_EQ(TicsFor<std::int64_t>(-1, 5), std::vector<std::uint16_t>(5, 0));
}

TEST(IsTic, TwinSkipsASampleWithoutValue) {
  TypedOperation<std::uint16_t, std::uint32_t> op(1, "IsTic", "WL", kNoValue, 0xFFFFFFFFu);
  RunSteps(op, {{{2}, 0}, {{0xFFFFFFFFu}, kNoValue, false}, {{2}, 1}});
}

using Alarm = TypedOperation<std::uint16_t, double>;
using AlarmStep = Tarvano::Testing::TimedStep<std::uint16_t, double>;

TEST(NoValueAlarm, RaisedOnceTheGapExceedsTheLimit) {
  struct Case {
    double sampleTime;
    std::uint32_t limitMs;
    std::vector<AlarmStep> steps;
  };
  // The gap is the number of missing steps times the sample time, in milliseconds, and must be
  // greater than the limit: at 0.1 s, three steps make 300, which is over 250 but not over 300.
  // Truncation applies to the product, not to one step: at 0.0009 s the first step gives 0 ms, the
  // second 1.8 and so 1 ms.
  const Case cases[] = {
      {0.1, 250, {{{kNaN}, 0}, {{kNaN}, 0}, {{kNaN}, 1}, {{kNaN}, 1}}},
      {0.1, 300, {{{kNaN}, 0}, {{kNaN}, 0}, {{kNaN}, 0}, {{kNaN}, 1}}},
      {0.1, 150, {{{kNaN}, 0}, {{1.0}, 0}, {{kNaN}, 0}, {{kNaN}, 1}, {{2.0}, 0}}},  // a value restarts
      {0.0015, 0, {{{kNaN}, 1}}},                                                // the product truncates to 1 ms
      {0.0009, 0, {{{kNaN}, 0}, {{kNaN}, 1}}},
      {0.0, 0, {{{kNaN}, 0}, {{kNaN}, 0}}},
      {-1.0, 0, {{{kNaN}, 0}, {{kNaN}, 0}}},
      {kNaN, 0, {{{kNaN}, 0}, {{kNaN}, 0}}},
      {5e6, 1000, {{{kNaN}, 1}}},  // beyond 32 bits of milliseconds: still over the limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sampleTime);
    Alarm op(1, "NoValueAlarm", "WD", kNoValue, kNaN);
    ASSERT_TRUE(Initialize(op.Handle(), "dL", c.sampleTime, c.limitMs));
    RunSteps(op, c.steps);
  }
}

TEST(NoValueAlarm, PlainClassDoesNothing) {
  Alarm op(0, "NoValueAlarm", "WD", 5, kNaN);
  ASSERT_TRUE(Initialize(op.Handle(), "dL", 1.0, 0u));
  // Nothing is written, not even for an input with a value, so the 5 from construction remains.
  RunSteps(op, {{{kNaN}, 5, false}, {{1.0}, 5, false}});
}

TEST(NoValueAlarm, InitializeResetAndOperandsWithoutMarker) {
  TypedOperation<std::uint16_t, std::int16_t> op(1, "NoValueAlarm", "Ww", kNoValue, -1);
  EXPECT_FALSE(Initialize(op.Handle(), "d", 1.0));
  RunSteps(op, {{{-1}, 0}, {{-1}, 0}});  // sample time 0: never
  ASSERT_TRUE(Initialize(op.Handle(), "dL", 1.0, 1500u));
  // The two missing steps from before still count, which makes this the third: 3000 ms are over
  // 1500 at once.
  RunSteps(op, {{{-1}, 1}});
  Reset(op.Handle());
  // Reset() clears the gap but keeps the settings: 1000 ms are within the limit, 2000 ms are over
  // it.
  RunSteps(op, {{{-1}, 0}, {{-1}, 1}});

  TypedOperation<std::uint16_t, float> unmarked(WithoutOperandMarkers{}, 1, "NoValueAlarm", "WF", kNoValue);
  ASSERT_TRUE(Initialize(unmarked.Handle(), "dL", 1.0, 0u));
  // No input can count as missing without a marker, so the alarm stays 0 even with a limit of 0
  // ms.
  RunSteps(unmarked, {{{0.0f}, 0}, {{0.0f}, 0}});
}

}  // namespace
