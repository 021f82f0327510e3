/*
 * Checks IsNoValue and Valid, which report on operands that sit at their marker, the value a cell
 * held at Create. With one operand, IsNoValue measures how long a value has been missing on a tick
 * counter that the fixture controls; with a second operand it takes the time from there. Both
 * forms carry state from sample to sample, so the tests feed ordered samples and use Initialize
 * for the delay and Reset to forget the past. Valid computes only as the twin, giving 0 or 1 for
 * one operand and passing on the first present value for two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "TavOperation.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TypedOperation.h"

namespace {

using Tarvano::Testing::TypedOperation;
using Tarvano::Testing::WithoutOperandMarkers;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::uint16_t kUntouched = 77;

// The tick counter under the test's control.
class DelayedNoValue : public ::testing::Test {
 protected:
  Tarvano::Testing::FakeTickCounter m_ticks;

  // Executes at tick `now` after putting kUntouched into the result cell.
  template <class Op, class T>
  std::uint16_t At(Op& op, std::uint32_t now, T value) {
    // The tick must be set before the run, since Execute takes the sample's time from the counter.
    m_ticks.Set(now);
    op.SetResult(kUntouched);
    // Execute returns true also while the delay is running and nothing is written.
    EXPECT_TRUE(op.Run(value));
    return op.Result();
  }
};

struct TimedSample {
  std::uint32_t ticksAfterStart;
  double value;
  std::uint16_t cell;
};

// While a value is missing, the first sample writes 0, later ones write nothing until the delay
// has passed, and from then on each writes 1. Elapsed time has to be an unsigned 32-bit
// difference: at +2000 the counter has wrapped to 976, and 976 minus the start is again 2000. Both
// modes behave alike.
TEST_F(DelayedNoValue, TimelineAcrossATickCounterWrap) {
  constexpr std::uint32_t kStart = 0xFFFFFC00u;  // the counter wraps 1024 ms later
  const std::vector<TimedSample> timeline = {
      {0, kNaN, 0},  // the run starts
      {1000, kNaN, kUntouched},
      {2000, kNaN, kUntouched},  // elapsed equal to the delay is not longer
      {2001, kNaN, 1},
      {5000, kNaN, 1},  // the timer keeps running
      {5001, 3.5, 0},   // a value stops it
      {6000, kNaN, 0},  // and a new run starts
      {8000, kNaN, kUntouched},
      {8001, kNaN, 1},
  };
  for (std::uint8_t nvMode : {0, 1}) {
    TypedOperation<std::uint16_t, double> op(nvMode, "IsNoValue", "WD", 0xFFFF, kNaN);
    ASSERT_TRUE(Initialize(op.Handle(), "d", 2.0));
    for (const TimedSample& s : timeline) {
      EXPECT_EQ(At(op, kStart + s.ticksAfterStart, s.value), s.cell) << int(nvMode) << " at +" << s.ticksAfterStart;
    }
  }
}

struct DelayCase {
  double seconds;
  std::uint32_t milliseconds;
};

// Seconds times 1000 is cut to whole milliseconds, so 0.0015 gives 1 and 0.0009 gives none. NaN
// and 1e300 give no delay. A negative delay becomes a very long one, because -1000 is taken modulo
// 2^32.
const DelayCase kDelays[] = {
    {2.0, 2000},
    {2.3, 2300},    // the product rounds to 2300 exactly
    {1.005, 1004},  // the product is 1004.9999999999999
    {0.0015, 1},
    {0.0009, 0},
    {-1.0, 4294966296u},  // the low 32 bits of -1000
    {kNaN, 0},
    {1e300, 0},
};

TEST_F(DelayedNoValue, DelayBecomesWholeMilliseconds) {
  for (const DelayCase& c : kDelays) {
    SCOPED_TRACE(c.seconds);
    TypedOperation<std::uint16_t, float> op(0, "IsNoValue", "WF", 0xFFFF, -1.0f);
    ASSERT_TRUE(Initialize(op.Handle(), "d", c.seconds));
    // Without a delay the very first sample yields 1, so there is no waiting phase to check.
    if (c.milliseconds == 0) {
      EXPECT_EQ(At(op, 5, -1.0f), 1);
      continue;
    }
    EXPECT_EQ(At(op, 5, -1.0f), 0);
    // Equal to the delay is not yet longer; one more tick is needed.
    EXPECT_EQ(At(op, 5 + c.milliseconds, -1.0f), kUntouched);
    EXPECT_EQ(At(op, 5 + c.milliseconds + 1, -1.0f), 1);
  }
}

TEST_F(DelayedNoValue, WithoutDelayANoValueSampleYieldsOneAtOnce) {
  TypedOperation<std::uint16_t, std::uint16_t> op(1, "IsNoValue", "WW", 0, 0xFFFF);
  EXPECT_EQ(At(op, 0, std::uint16_t{0xFFFF}), 1);
  EXPECT_EQ(At(op, 0, std::uint16_t{0}), 0);
  ASSERT_TRUE(Initialize(op.Handle(), "d", 1.0));
  // An empty letter string is accepted here and sets the delay to zero. Had the one second stayed,
  // the next sample would start a run and write 0.
  ASSERT_TRUE(Initialize(op.Handle(), ""));  // back to no delay
  EXPECT_EQ(At(op, 0, std::uint16_t{0xFFFF}), 1);
}

TEST_F(DelayedNoValue, InitializeChangesOnlyTheDelay) {
  TypedOperation<std::uint16_t, std::int32_t> op(0, "IsNoValue", "Wl", 0, -1);
  ASSERT_TRUE(Initialize(op.Handle(), "d", 2.0));
  EXPECT_EQ(At(op, 100, -1), 0);
  ASSERT_TRUE(Initialize(op.Handle(), "d", 0.5));
  // The run began at 100, so 500 ms have passed, exactly the new delay. If Initialize had
  // restarted the run, this sample would have written 0.
  EXPECT_EQ(At(op, 600, -1), kUntouched);
  EXPECT_EQ(At(op, 601, -1), 1);  // the running run, against the new delay
}

TEST_F(DelayedNoValue, ResetStopsTheTimerAndWritesNothing) {
  TypedOperation<std::uint16_t, std::int32_t> op(0, "IsNoValue", "Wl", 0, -1);
  ASSERT_TRUE(Initialize(op.Handle(), "d", 2.0));
  EXPECT_EQ(At(op, 100, -1), 0);
  op.SetResult(kUntouched);
  Reset(op.Handle());
  EXPECT_EQ(op.Result(), kUntouched);
  // Measured from the old start at 100 this would be 4900 ms and yield 1. The 0 shows that a new
  // run began at 5000, which then passes 2000 ms at 7001.
  EXPECT_EQ(At(op, 5000, -1), 0);  // a new run
  EXPECT_EQ(At(op, 7001, -1), 1);
}

// No marker was recorded for the operand, so even a 0 counts as a value.
TEST_F(DelayedNoValue, OperandWithoutMarkerAlwaysHasAValue) {
  TypedOperation<std::uint16_t, double> op(WithoutOperandMarkers{}, 0, "IsNoValue", "WD", 5);
  EXPECT_TRUE(op.Run(0.0));
  EXPECT_EQ(op.Result(), 0);
}

struct TimeSample {
  double value;
  double time;
  std::uint16_t cell;
};

// "IsNoValue" on a time operand; the value's marker is NaN.
std::vector<std::uint16_t> NoValueOnTime(const char* letters, double duration, const std::vector<TimeSample>& samples) {
  TypedOperation<std::uint16_t, double, double> op(0, "IsNoValue", "WDD", 0xFFFF, kNaN, 0.0);
  EXPECT_TRUE(op.Built());
  EXPECT_TRUE(Initialize(op.Handle(), letters, duration));
  std::vector<std::uint16_t> cells;
  for (const TimeSample& s : samples) {
    // The cell is not preset between samples, so the collected list shows what the cell holds
    // after each one.
    EXPECT_TRUE(op.Run(s.value, s.time));
    cells.push_back(op.Result());
  }
  return cells;
}

std::vector<std::uint16_t> CellsOf(const std::vector<TimeSample>& samples) {
  std::vector<std::uint16_t> cells;
  for (const TimeSample& s : samples) cells.push_back(s.cell);
  return cells;
}

// The last value came at 10, so 12 is exactly the duration and still 0, while 12.5 exceeds it. A
// NaN time compares false and a time before the reference gives a negative duration, so neither
// yields 1. The last row holds a real value at time 0, which equals the time operand's marker and
// must not be refused.
TEST(NoValueOnTime, DurationAgainstTheLastTimeWithAValue) {
  const std::vector<TimeSample> samples = {
      {1.0, 10.0, 0}, {kNaN, 11.0, 0}, {kNaN, 12.0, 0}, {kNaN, 12.5, 1}, {5.0, 13.0, 0}, {kNaN, 14.0, 0},
      {kNaN, kNaN, 0},  // a NaN time
      {kNaN, 1.0, 0},   // time running backwards
      {0.0, 0.0, 0},    // the time operand's marker means nothing
  };
  EXPECT_EQ(NoValueOnTime("d", 2.0, samples), CellsOf(samples));
}

// With no earlier value the first time, 50, becomes the reference, so 52 is 2.0 later and still 0,
// and 52.1 yields 1.
TEST(NoValueOnTime, FirstSampleWithoutValueIsTheReference) {
  const std::vector<TimeSample> samples = {{kNaN, 50.0, 0}, {kNaN, 52.0, 0}, {kNaN, 52.1, 1}};
  EXPECT_EQ(NoValueOnTime("d", 2.0, samples), CellsOf(samples));
}

// Even a missing value at the same time as the last value, 10, yields 1, so the duration is not
// compared at all in this state.
TEST(NoValueOnTime, WithoutPositiveDurationEveryNoValueSampleYieldsOne) {
  const std::vector<TimeSample> samples = {{1.0, 10.0, 0}, {kNaN, 10.0, 1}, {kNaN, 1e9, 1}, {2.0, 11.0, 0}};
  for (double duration : {0.0, -1.0, kNaN}) {
    EXPECT_EQ(NoValueOnTime("d", duration, samples), CellsOf(samples)) << duration;
  }
  // The empty letter string announces no parameter, so the 5.0 is not used as a duration.
  EXPECT_EQ(NoValueOnTime("", 5.0, samples), CellsOf(samples));
}

// The time 10 is recorded although no duration is set, and the missing value at 20 does not move
// it. Once the duration is 5, time 14 is 4 after the reference and 15.5 is 5.5 after it. From a
// reference of 20 both would be negative and yield 0.
TEST(NoValueOnTime, ReferenceStaysCurrentWhileTheDurationIsNotPositive) {
  TypedOperation<std::uint16_t, float, float> op(0, "IsNoValue", "WFF", 0xFFFF, -1.0f, -1.0f);
  ASSERT_TRUE(op.Run(1.0f, 10.0f));
  ASSERT_TRUE(op.Run(-1.0f, 20.0f));
  EXPECT_EQ(op.Result(), 1);
  ASSERT_TRUE(Initialize(op.Handle(), "d", 5.0));
  ASSERT_TRUE(op.Run(-1.0f, 14.0f));
  EXPECT_EQ(op.Result(), 0);
  ASSERT_TRUE(op.Run(-1.0f, 15.5f));
  EXPECT_EQ(op.Result(), 1);
}

// Against the old reference 10 the time 100 would already yield 1. After Reset it becomes the
// reference itself, and 102.5 is 2.5 later.
TEST(NoValueOnTime, ResetTakesTheNextTimeAsReference) {
  TypedOperation<std::uint16_t, double, double> op(0, "IsNoValue", "WDD", 0xFFFF, kNaN, 0.0);
  ASSERT_TRUE(Initialize(op.Handle(), "d", 2.0));
  ASSERT_TRUE(op.Run(1.0, 10.0));
  Reset(op.Handle());
  ASSERT_TRUE(op.Run(kNaN, 100.0));
  EXPECT_EQ(op.Result(), 0);
  ASSERT_TRUE(op.Run(kNaN, 102.5));
  EXPECT_EQ(op.Result(), 1);
}

// Mode 1 with a time operand returns false for a present and a missing value alike and does not
// even write the result marker.
TEST(NoValueOnTime, TwinComputesNothing) {
  TypedOperation<std::uint16_t, double, double> twin(1, "IsNoValue", "WDD", 0xFFFF, kNaN, 0.0);
  twin.SetResult(kUntouched);
  EXPECT_FALSE(twin.Run(kNaN, 1.0));
  EXPECT_FALSE(twin.Run(1.0, 1.0));
  EXPECT_EQ(twin.Result(), kUntouched);
}

TEST(Valid, TwinYieldsWhetherTheOperandHasAValue) {
  TypedOperation<std::uint16_t, double> nanMarker(1, "Valid", "WD", 0xFFFF, kNaN);
  EXPECT_TRUE(nanMarker.Run(-kNaN));
  EXPECT_EQ(nanMarker.Result(), 0);
  EXPECT_TRUE(nanMarker.Run(1.5));
  EXPECT_EQ(nanMarker.Result(), 1);

  // The marker 0 makes false the missing value. 0xFFFF is only the result's marker, so as an
  // operand it is present and yields 1.
  TypedOperation<std::uint16_t, std::uint16_t> boolean(1, "Valid", "WW", 0xFFFF, 0);
  EXPECT_TRUE(boolean.Run(0));
  EXPECT_EQ(boolean.Result(), 0);
  EXPECT_TRUE(boolean.Run(0xFFFF));
  EXPECT_EQ(boolean.Result(), 1);
}

TEST(Valid, OperandWithoutMarkerAlwaysHasAValue) {
  TypedOperation<std::uint16_t, double> twin(WithoutOperandMarkers{}, 1, "Valid", "WD", 5);
  for (double operand : {0.0, -0.0, 2.0}) {
    EXPECT_TRUE(twin.Run(operand));
    EXPECT_EQ(twin.Result(), 1) << operand;
  }
}

// In mode 0 both forms return false and leave the cell alone, whether or not the operand has a
// value.
TEST(Valid, PlainClassesComputeNothing) {
  TypedOperation<std::uint16_t, std::int8_t> valid(0, "Valid", "Wb", 0xFFFF, 0);
  valid.SetResult(kUntouched);
  EXPECT_FALSE(valid.Run(0));
  EXPECT_FALSE(valid.Run(1));
  EXPECT_EQ(valid.Result(), kUntouched);

  TypedOperation<double, double, double> valid2(0, "Valid", "ddd", -1.0, kNaN, kNaN);
  valid2.SetResult(3.0);
  EXPECT_FALSE(valid2.Run(1.0, 2.0));
  EXPECT_EQ(valid2.Result(), 3.0);
}

// The same name with a second operand selects a value instead of reporting a state. Only when both
// are missing does it return false and write the result marker. The sign of -0.0 must survive,
// which equality could not show.
TEST(Valid2, TwinPassesTheFirstOperandWithAValue) {
  TypedOperation<double, double, double> twin(1, "Valid", "ddd", -1.0, kNaN, kNaN);
  EXPECT_TRUE(twin.Run(1.0, 2.0));
  EXPECT_EQ(twin.Result(), 1.0);
  EXPECT_TRUE(twin.Run(kNaN, 2.0));
  EXPECT_EQ(twin.Result(), 2.0);
  EXPECT_FALSE(twin.Run(kNaN, -kNaN));
  EXPECT_EQ(twin.Result(), -1.0);
  EXPECT_TRUE(twin.Run(-0.0, kNaN));  // written unchanged
  EXPECT_TRUE(std::signbit(twin.Result()));

  TypedOperation<std::int64_t, std::int64_t, std::int64_t> integers(1, "Valid", "qqq", 0, -1, -1);
  EXPECT_TRUE(integers.Run(-1, 7));
  EXPECT_EQ(integers.Result(), 7);
}

TEST(Valid2, TwinReadsOperandTwoOnlyWhenOperandOneHasNoValue) {
  TypedOperation<std::uint8_t, std::uint8_t, std::uint8_t> twin(1, "Valid", "BBB", 0, 255, 255);
  // With a null holder, reading operand two would go through a null pointer, so the test passes
  // only if the twin stops at operand one.
  twin.OperandHolder<1>() = nullptr;
  EXPECT_TRUE(twin.Run(4, 5));
  EXPECT_EQ(twin.Result(), 4);
}

// A 0 without a recorded marker is a value, so operand one is passed on and 3 is not used.
TEST(Valid2, OperandsWithoutMarkerAlwaysHaveValues) {
  TypedOperation<float, float, float> twin(WithoutOperandMarkers{}, 1, "Valid", "FFF", 9.0f);
  EXPECT_TRUE(twin.Run(0.0f, 3.0f));
  EXPECT_EQ(twin.Result(), 0.0f);
}

}  // namespace
