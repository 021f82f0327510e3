/*
 * Tests the operations MonoFlop and Timeout, each in a form that reads a tick counter in
 * milliseconds and a form that takes the time in seconds as its last operand. The step tables go
 * through Run helpers: each builds a fresh operation, sets the tick or passes the time, fills the
 * result cell with 77, runs the step and compares return value and cell. Mode 0 takes a marker
 * input as a value; mode 1 answers it with the result marker and false. State carries over between
 * steps, so the rows of a table depend on their order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "TavOperation.h"
#include "tests/support/FakeClock.h"
#include "tests/support/Letters.h"
#include "tests/support/TypedOperation.h"

namespace {

using Tarvano::Testing::FakeTickCounter;
using Tarvano::Testing::Signature;
using Tarvano::Testing::TypedOperation;

constexpr std::uint16_t kUntouched = 77;  // the test's cell content: nothing written
constexpr std::uint16_t kResultMarker = 0xFFFF;
// 99 fits all ten input types, std::int8_t with its maximum of 127 included. Table rows must not
// use it as an ordinary input, since mode 1 takes it for a missing value.
constexpr double kInputMarker = 99;  // in the input's type
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::uint32_t kOff = 0;
constexpr std::uint32_t kOn = 1;

using AllTypes = ::testing::Types<std::uint8_t, std::uint16_t, std::uint32_t, std::uint64_t, std::int8_t,
                                  std::int16_t, std::int32_t, std::int64_t, float, double>;

// ---- Mono-flop on the tick counter ----

struct FlopStep {
  std::uint32_t tick;
  double x;
  // The content expected after the step; kUntouched demands that the step writes nothing.
  std::uint16_t cell;
  bool returns = true;
};

template <class Step>
struct FlopCaseOf {
  const char* what;
  // In seconds, also where the steps count milliseconds: 1.0 stands for 1000 ticks.
  double duration;
  std::uint32_t retrigger;
  std::vector<Step> steps;
};

using FlopCase = FlopCaseOf<FlopStep>;

// From here to tick 744 are 256 + 744 = 1000 ms, so a pulse of 1 s still runs; 745 makes it 1001
// and ends it.
constexpr std::uint32_t kNearWrap = 0xFFFFFF00u;  // 256 ms before the counter reads 0

// A pulse ends only when more than its duration has passed: started at 100, it still runs at 1100
// and ends at 1101. With retrigger the event at 30 moves the end from 1011 to 1031. When the end
// and a new event meet at 1001, the cell goes straight to 1 and the new pulse counts from there,
// so it ends at 2002.
const FlopCase kFlopCases[] = {
    {"one pulse while the input stays high", 1.0, kOff,
     {{0, 0, kUntouched}, {100, 1, 1}, {600, 1, kUntouched}, {1100, 1, kUntouched}, {1101, 1, 0}, {3000, 1, kUntouched}}},
    // 2 clears the latch, so 3 is an event: ignored during the pulse.
    {"inputs 0, 1, 2, 3 without retrigger", 1.0, kOff,
     {{0, 0, kUntouched}, {10, 1, 1}, {20, 2, kUntouched}, {30, 3, kUntouched}, {1011, 3, 0}, {1020, 4, kUntouched},
      {1030, 5, 1}}},
    {"inputs 0, 1, 2, 3 with retrigger", 1.0, kOn,
     {{0, 0, kUntouched}, {10, 1, 1}, {20, 2, kUntouched}, {30, 3, 1}, {1011, 3, kUntouched}, {1031, 3, 0}}},
    {"ending and restarting in one step", 1.0, kOff, {{0, 1, 1}, {500, 0, kUntouched}, {1001, 1, 1}, {2001, 1, kUntouched}, {2002, 1, 0}}},
    {"the end is noticed without a change of the input", 0.5, kOff, {{0, 1, 1}, {501, 1, 0}}},
    {"zero duration ends at the first later millisecond", 0.0, kOff, {{7, 1, 1}, {7, 0, kUntouched}, {8, 0, 0}}},
    {"across the counter's wrap", 1.0, kOff, {{kNearWrap, 1, 1}, {744, 1, kUntouched}, {745, 1, 0}}},
};

template <class A>
class MonoFlop : public ::testing::Test {};
TYPED_TEST_SUITE(MonoFlop, AllTypes);

template <class A>
void RunFlopCase(const FlopCase& c, std::uint8_t nvMode) {
  FakeTickCounter ticks;
  TypedOperation<std::uint16_t, A> flop(nvMode, "MonoFlop", Signature<std::uint16_t, A>().c_str(), kResultMarker,
                                        static_cast<A>(kInputMarker));
  // A failed ASSERT leaves only this helper; the calling test goes on with its next case.
  ASSERT_TRUE(flop.Built());
  ASSERT_TRUE(Initialize(flop.Handle(), "dW", c.duration, c.retrigger));
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const FlopStep& step = c.steps[i];
    ticks.Set(step.tick);
    // Refilled before each step, so a skipped write shows up as 77. The output that a twin puts
    // back after a gap therefore can't come from the cell: the operation has to remember it.
    flop.SetResult(kUntouched);
    EXPECT_EQ(flop.Run(static_cast<A>(step.x)), step.returns) << c.what << ", step " << i;
    EXPECT_EQ(flop.Result(), step.cell) << c.what << ", nvMode " << int(nvMode) << ", step " << i;
  }
}

TYPED_TEST(MonoFlop, SequencesInBothModes) {
  for (const FlopCase& c : kFlopCases) {
    RunFlopCase<TypeParam>(c, 0);
    RunFlopCase<TypeParam>(c, 1);
  }
}

// Twins: a marker sample shows the result's marker and keeps the state; the
// next sample with values puts the last output back unless it writes.
const FlopCase kTwinCases[] = {
    {"a gap inside a pulse", 1.0, kOff,
     {{0, 1, 1}, {500, kInputMarker, kResultMarker, false}, {600, 0, 1}, {700, 0, kUntouched}, {1001, 0, 0}}},
    {"a gap longer than the pulse", 1.0, kOff,
     {{0, 1, 1}, {500, kInputMarker, kResultMarker, false}, {2000, kInputMarker, kResultMarker, false}, {2100, 1, 0}}},
    {"a gap, then an end and a new pulse in one step", 1.0, kOff,
     {{0, 1, 1}, {100, 0, kUntouched}, {500, kInputMarker, kResultMarker, false}, {2000, 1, 1}}},
    {"a gap after the pulse", 1.0, kOff, {{0, 1, 1}, {1001, 1, 0}, {1100, kInputMarker, kResultMarker, false}, {1200, 1, 0}}},
    {"a gap before any output shows the idle output", 1.0, kOff,
     {{0, kInputMarker, kResultMarker, false}, {10, 0, 0}, {20, 0, kUntouched}}},
};

// In the first case the input at 600 is 0, yet the cell gets 1 because the pulse from tick 0 still
// runs. Time passes during a gap: at 2100 the pulse is over and 0 is written. The 1 in that sample
// starts nothing, since it is compared with the last real input, also 1, not with the marker.
TYPED_TEST(MonoFlop, TwinRestoresItsOutputAfterAGap) {
  for (const FlopCase& c : kTwinCases) RunFlopCase<TypeParam>(c, 1);
}

TYPED_TEST(MonoFlop, PlainTreatsTheMarkerAsAValue) {
  FakeTickCounter ticks;
  TypedOperation<std::uint16_t, TypeParam> flop(0, "MonoFlop", Signature<std::uint16_t, TypeParam>().c_str(),
                                                kResultMarker, static_cast<TypeParam>(kInputMarker));
  ASSERT_TRUE(Initialize(flop.Handle(), "d", 1.0));
  EXPECT_TRUE(flop.Run(static_cast<TypeParam>(kInputMarker)));
  EXPECT_EQ(flop.Result(), 1);
}

// Reset drops the pulse and the previous input but keeps the duration. Had the pulse survived, the
// unchanged 1 at tick 5000 would write 0; the expected 1 shows a new start, which 6001 - 5000 =
// 1001 ms ends.
TYPED_TEST(MonoFlop, ResetEndsThePulseWithoutWriting) {
  FakeTickCounter ticks;
  TypedOperation<std::uint16_t, TypeParam> flop(0, "MonoFlop", Signature<std::uint16_t, TypeParam>().c_str());
  ASSERT_TRUE(Initialize(flop.Handle(), "d", 1.0));
  ASSERT_TRUE(flop.Run(1));
  Reset(flop.Handle());
  EXPECT_EQ(flop.Result(), 1);
  flop.SetResult(kUntouched);
  ticks.Set(5000);
  EXPECT_TRUE(flop.Run(1));  // the previous input is 0 again: an event
  EXPECT_EQ(flop.Result(), 1);
  ticks.Set(6001);
  EXPECT_TRUE(flop.Run(1));
  EXPECT_EQ(flop.Result(), 0);  // the kept duration
}

TEST(MonoFlop, SignedAndFloatingInputsAreActiveAboveZero) {
  FakeTickCounter ticks;
  for (double x : {-1.0, -0.0, kNaN}) {
    TypedOperation<std::uint16_t, double> flop(0, "MonoFlop", "WD", kUntouched, 0.0);
    ASSERT_TRUE(flop.Run(x));
    // SetResult isn't called here, so the check relies on the cell starting out with the
    // kUntouched passed as the result marker.
    EXPECT_EQ(flop.Result(), kUntouched) << x;
  }
  TypedOperation<std::uint16_t, std::int8_t> signedFlop(0, "MonoFlop", "Wb", kUntouched, 0);
  ASSERT_TRUE(signedFlop.Run(-1));
  EXPECT_EQ(signedFlop.Result(), kUntouched);
  // The same byte 0xFF is -1 as std::int8_t and stays idle, but 255 as std::uint8_t and starts a
  // pulse.
  TypedOperation<std::uint16_t, std::uint8_t> unsignedFlop(0, "MonoFlop", "WB", kUntouched, 0);
  ASSERT_TRUE(unsignedFlop.Run(0xFF));
  EXPECT_EQ(unsignedFlop.Result(), 1);
}

// ---- Mono-flop on the time operand ----

struct TimedFlopStep {
  double t;
  double x;
  double cell;
  bool returns = true;
};

using TimedFlopCase = FlopCaseOf<TimedFlopStep>;

constexpr double kFloatUntouched = kUntouched;
constexpr double kTimeMarker = -1;

// The comparison is strict here too: 1.0 - 0.0 doesn't exceed 1.0. With retrigger the start moves
// to 0.5, so 1.25 is only 0.75 s in. A NaN difference compares false and 5.0 - 10.0 is negative,
// so neither ends the pulse; the start stays as it was, and 2.0 and 11.5 end it.
const TimedFlopCase kTimedFlopCases[] = {
    {"a difference equal to the duration does not end the pulse", 1.0, kOff,
     {{0.0, 1, 1}, {0.5, 1, kFloatUntouched}, {1.0, 1, kFloatUntouched}, {1.5, 1, 0}}},
    {"retrigger restarts the full duration", 1.0, kOn,
     {{0.0, 1, 1}, {0.2, 2, kFloatUntouched}, {0.5, 3, 1}, {1.25, 3, kFloatUntouched}, {1.75, 3, 0}}},
    {"a NaN time does not end the pulse", 1.0, kOff, {{0.0, 1, 1}, {kNaN, 1, kFloatUntouched}, {2.0, 1, 0}}},
    {"a time running backwards", 1.0, kOff, {{10.0, 1, 1}, {5.0, 1, kFloatUntouched}, {11.5, 1, 0}}},
    {"zero duration ends at any later time", 0.0, kOff, {{3.0, 1, 1}, {3.0, 1, kFloatUntouched}, {3.25, 1, 0}}},
};

template <class T>
void RunTimedFlopCase(const TimedFlopCase& c, std::uint8_t nvMode) {
  TypedOperation<T, T, T> flop(nvMode, "MonoFlop", Signature<T, T, T>().c_str(), static_cast<T>(kResultMarker),
                               static_cast<T>(kInputMarker), static_cast<T>(kTimeMarker));
  ASSERT_TRUE(flop.Built());
  ASSERT_TRUE(Initialize(flop.Handle(), "dW", c.duration, c.retrigger));
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const TimedFlopStep& step = c.steps[i];
    flop.SetResult(static_cast<T>(kFloatUntouched));
    // The row lists time before input, but Run takes the input first.
    EXPECT_EQ(flop.Run(static_cast<T>(step.x), static_cast<T>(step.t)), step.returns) << c.what << ", step " << i;
    EXPECT_EQ(flop.Result(), static_cast<T>(step.cell)) << c.what << ", nvMode " << int(nvMode) << ", step " << i;
  }
}

TEST(MonoFlop2, SequencesInBothFloatTypesAndModes) {
  for (const TimedFlopCase& c : kTimedFlopCases) {
    for (std::uint8_t nvMode : {0, 1}) {
      RunTimedFlopCase<float>(c, nvMode);
      RunTimedFlopCase<double>(c, nvMode);
    }
  }
}

// A gap can come from either operand. In the first case the sample at 5.0 has no input, so its
// time doesn't end the pulse, and 1 is put back at 0.5. In the second, the 0 at 0.1 allows a new
// event at 9.0, past the old end, so 1 is written and 9.5 is 0.5 s into the new pulse.
const TimedFlopCase kTimedTwinCases[] = {
    {"a time without value keeps the pulse running", 1.0, kOff,
     {{0.0, 1, 1}, {5.0, kInputMarker, kResultMarker, false}, {kTimeMarker, 1, kResultMarker, false}, {0.5, 0, 1}, {1.5, 0, 0}}},
    {"a gap, then an end and a new pulse in one step", 1.0, kOff,
     {{0.0, 1, 1}, {0.1, 0, kFloatUntouched}, {0.5, kInputMarker, kResultMarker, false}, {9.0, 1, 1}, {9.5, 1, kFloatUntouched}}},
};

TEST(MonoFlop2, TwinRestoresItsOutputAfterAGap) {
  for (const TimedFlopCase& c : kTimedTwinCases) {
    RunTimedFlopCase<float>(c, 1);
    RunTimedFlopCase<double>(c, 1);
  }
}

// The timeout does the opposite and rounds its difference to Float32 first, see
// Float32DifferenceIsRoundedBeforeTheComparison, so the two can't share one subtraction.
TEST(MonoFlop2, Float32DifferenceIsFormedInDouble) {
  // 1 - (-2^-30) exceeds 1 in double but rounds to 1 as a Float32.
  TypedOperation<float, float, float> flop(0, "MonoFlop", "FFF");
  ASSERT_TRUE(Initialize(flop.Handle(), "d", 1.0));
  ASSERT_TRUE(flop.Run(1.0f, -std::ldexp(1.0f, -30)));
  ASSERT_TRUE(flop.Run(1.0f, 1.0f));
  EXPECT_EQ(flop.Result(), 0.0f);
}

// ---- Mono-flop parameters ----

class MonoFlopParameters : public ::testing::Test {
 protected:
  // Starts a pulse at tick 0 and tells whether it still runs at `tick`.
  bool RunsAt(std::uint32_t tick) {
    Reset(m_flop.Handle());
    m_ticks.Set(0);
    m_flop.Run(0);
    m_flop.Run(1);
    m_ticks.Set(tick);
    // The input stays 1 in the last Run, so no new event can start: the step either writes 0 for
    // the end or leaves 77.
    m_flop.SetResult(kUntouched);
    m_flop.Run(1);
    return m_flop.Result() == kUntouched;
  }
  // With the pulse running (started at tick 0): whether a new event restarts it.
  bool Retriggers() {
    Reset(m_flop.Handle());
    // All three samples come at tick 0, so the pulse can't end, whatever the duration. The 2
    // clears the latch to make 3 an event, and only a restart writes 1 over the 77.
    m_ticks.Set(0);
    m_flop.Run(1);
    m_flop.Run(2);
    m_flop.SetResult(kUntouched);
    m_flop.Run(3);
    return m_flop.Result() == 1;
  }

  FakeTickCounter m_ticks;
  TypedOperation<std::uint16_t, std::uint16_t> m_flop{0, "MonoFlop", "WW"};
};

TEST_F(MonoFlopParameters, DurationInMilliseconds) {
  ASSERT_TRUE(Initialize(m_flop.Handle(), "d", 1.5));
  EXPECT_TRUE(RunsAt(1500));
  EXPECT_FALSE(RunsAt(1501));
  ASSERT_TRUE(Initialize(m_flop.Handle(), "d", 0.0015));  // 1.5 ms truncates to 1
  EXPECT_TRUE(RunsAt(1));
  EXPECT_FALSE(RunsAt(2));
  // 4294967295.5 ms truncates to 0xFFFFFFFF. No 32-bit difference exceeds that, so this pulse has
  // no end.
  ASSERT_TRUE(Initialize(m_flop.Handle(), "d", 4294967.2955));  // the largest count
  EXPECT_TRUE(RunsAt(0xFFFFFFFFu));
}

// Each refused call also passes kOff, so Retriggers shows that neither parameter is taken over.
// The sign counts before truncation: -1e-9 s would become 0 ms but is refused. 4294967.2965 s
// gives 4294967296 whole milliseconds, one more than 32 bits hold.
TEST_F(MonoFlopParameters, ARefusedCallKeepsDurationAndRetrigger) {
  ASSERT_TRUE(Initialize(m_flop.Handle(), "dW", 1.0, kOn));
  for (double duration : {kNaN, kInf, -kInf, -0.5, -1e-9, 4294967.2965, 1e300}) {
    EXPECT_FALSE(Initialize(m_flop.Handle(), "dW", duration, kOff)) << duration;
    EXPECT_TRUE(RunsAt(1000)) << duration;
    EXPECT_FALSE(RunsAt(1001)) << duration;
    EXPECT_TRUE(Retriggers()) << duration;
  }
  EXPECT_FALSE(Initialize(m_flop.Handle(), ""));
  EXPECT_TRUE(RunsAt(1000));
  EXPECT_TRUE(Initialize(m_flop.Handle(), "d", -0.0));  // zero, not negative
  EXPECT_FALSE(RunsAt(1));
}

TEST_F(MonoFlopParameters, RetriggerOnlyWithExactlyTwoParameters) {
  ASSERT_TRUE(Initialize(m_flop.Handle(), "d", 1.0));
  EXPECT_FALSE(Retriggers());
  ASSERT_TRUE(Initialize(m_flop.Handle(), "ddd", 1.0, 1.0, 1.0));
  EXPECT_FALSE(Retriggers());
  // Bit 16 is dropped and the low half is 1, so the flag is on; 0x10000 below leaves 0 and turns
  // it off.
  ASSERT_TRUE(Initialize(m_flop.Handle(), "dW", 1.0, std::uint32_t{0x10001}));
  EXPECT_TRUE(Retriggers());
  ASSERT_TRUE(Initialize(m_flop.Handle(), "d", 2.0));
  EXPECT_TRUE(Retriggers());  // one parameter keeps the flag
  // The tick form looks at the low 16 bits only.
  ASSERT_TRUE(Initialize(m_flop.Handle(), "dW", 1.0, std::uint32_t{0x10000}));
  EXPECT_FALSE(Retriggers());
}

// Here 0x10000 turns retrigger on, so the event at 0.5 restarts the pulse. After the refused calls
// 1.5 - 0.5 = 1.0 still runs and 1.75 - 0.5 = 1.25 ends it: the duration is unchanged.
TEST(MonoFlop2Parameters, RetriggerTakesAll32BitsAndDurationsAreChecked) {
  TypedOperation<float, float, float> flop(0, "MonoFlop", "FFF");
  ASSERT_TRUE(Initialize(flop.Handle(), "dW", 1.0, std::uint32_t{0x10000}));
  ASSERT_TRUE(flop.Run(1.0f, 0.0f));
  ASSERT_TRUE(flop.Run(2.0f, 0.1f));
  flop.SetResult(static_cast<float>(kFloatUntouched));
  ASSERT_TRUE(flop.Run(3.0f, 0.5f));
  EXPECT_EQ(flop.Result(), 1.0f);  // restarted

  // 1e39 is beyond the largest Float32, about 3.4e38; the 3e38 at the end still fits.
  for (double duration : {kNaN, kInf, -0.5, 1e39}) {
    EXPECT_FALSE(Initialize(flop.Handle(), "d", duration)) << duration;
  }
  EXPECT_FALSE(Initialize(flop.Handle(), ""));
  flop.SetResult(static_cast<float>(kFloatUntouched));
  ASSERT_TRUE(flop.Run(3.0f, 1.5f));
  EXPECT_EQ(flop.Result(), static_cast<float>(kFloatUntouched));  // 1.0 s still
  ASSERT_TRUE(flop.Run(3.0f, 1.75f));
  EXPECT_EQ(flop.Result(), 0.0f);
  EXPECT_TRUE(Initialize(flop.Handle(), "d", 3e38));
}

// ---- Timeout on the tick counter ----

struct TimeoutStep {
  std::uint32_t tick;
  double x;
  double limit;
  std::uint16_t cell;
  bool returns = true;
};

struct TimeoutCase {
  const char* what;
  std::vector<TimeoutStep> steps;
};

constexpr std::uint32_t kSecondBeforeWrap = 0xFFFFFFFFu - 999u;

// Values that every data type holds.
const TimeoutCase kTimeoutCases[] = {
    {"a limit of 2 s, then a change",
     {{0, 5, 2, 0}, {1999, 5, 2, 0}, {2000, 5, 2, 1}, {5000, 5, 2, 1}, {5001, 6, 2, 0}, {7000, 6, 2, 0}, {7001, 6, 2, 1}}},
    {"the first step does not look at the limit", {{0, 3, 0, 0}, {0, 3, 0, 1}}},
    {"timed out until x changes, whatever the limit", {{0, 1, 1, 0}, {1000, 1, 1, 1}, {1001, 1, 5, 1}, {1002, 2, 5, 0}}},
    {"across the counter's wrap", {{kSecondBeforeWrap, 1, 2, 0}, {999, 1, 2, 0}, {1000, 1, 2, 1}}},
};

// Elapsed time counts in whole seconds, and the limit has to be reached, not exceeded: 1999 ms is
// 1 s and stays below 2, 2000 ms gives 1. The first sample only records x and its tick, hence 0
// even for a limit of 0. Once timed out, the output stays 1 until x changes, even when the limit
// rises from 1 to 5.
template <class T>
void RunTimeoutSteps(const char* what, const std::vector<TimeoutStep>& steps, std::uint8_t nvMode) {
  FakeTickCounter ticks;
  TypedOperation<std::uint16_t, T, T> timeout(nvMode, "Timeout", Signature<std::uint16_t, T, T>().c_str(), kResultMarker,
                                              static_cast<T>(kInputMarker), static_cast<T>(kInputMarker));
  ASSERT_TRUE(timeout.Built());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const TimeoutStep& step = steps[i];
    ticks.Set(step.tick);
    timeout.SetResult(kUntouched);
    EXPECT_EQ(timeout.Run(static_cast<T>(step.x), static_cast<T>(step.limit)), step.returns) << what << ", step " << i;
    EXPECT_EQ(timeout.Result(), step.cell) << what << ", nvMode " << int(nvMode) << ", step " << i;
  }
}

template <class T>
class Timeout : public ::testing::Test {};
TYPED_TEST_SUITE(Timeout, AllTypes);

TYPED_TEST(Timeout, SequencesInBothModes) {
  for (const TimeoutCase& c : kTimeoutCases) {
    RunTimeoutSteps<TypeParam>(c.what, c.steps, 0);
    RunTimeoutSteps<TypeParam>(c.what, c.steps, 1);
  }
}

TYPED_TEST(Timeout, TwinYieldsNoValueAndKeepsCounting) {
  RunTimeoutSteps<TypeParam>("input, then limit without value",
                             {{0, 5, 2, 0},
                              {1000, kInputMarker, 2, kResultMarker, false},
                              {1500, 5, kInputMarker, kResultMarker, false},
                              {2000, 5, 2, 1}},
                             1);
}

// Counting begins with the first sample after Reset, not at Reset: from 1500, tick 2499 is 999 ms
// and 2500 is 1000 ms. Counted from 1000, 2499 would already give 1.
TYPED_TEST(Timeout, ResetStartsAfresh) {
  FakeTickCounter ticks;
  TypedOperation<std::uint16_t, TypeParam, TypeParam> timeout(0, "Timeout",
                                                              Signature<std::uint16_t, TypeParam, TypeParam>().c_str());
  ASSERT_TRUE(timeout.Run(1, 1));
  ticks.Set(1000);
  ASSERT_TRUE(timeout.Run(1, 1));
  ASSERT_EQ(timeout.Result(), 1);
  Reset(timeout.Handle());
  ticks.Set(1500);
  EXPECT_TRUE(timeout.Run(1, 1));
  EXPECT_EQ(timeout.Result(), 0);
  ticks.Set(2499);
  EXPECT_TRUE(timeout.Run(1, 1));
  EXPECT_EQ(timeout.Result(), 0);
  ticks.Set(2500);
  EXPECT_TRUE(timeout.Run(1, 1));
  EXPECT_EQ(timeout.Result(), 1);
}

// Only whole seconds are compared: 999 ms counts as 0, below 0.5, and 1000 ms as 1. For 1.001 the
// count of 1 at 1999 ms is too small, and 2 reaches it.
TEST(Timeout, FractionalLimitActsAsTheNextWholeSecond) {
  const std::vector<TimeoutStep> steps = {{0, 5, 0.5, 0}, {999, 5, 0.5, 0}, {1000, 5, 0.5, 1}};
  RunTimeoutSteps<float>("0.5 s", steps, 0);
  RunTimeoutSteps<double>("0.5 s", steps, 0);
  RunTimeoutSteps<double>("1.001 s", {{0, 5, 1.001, 0}, {1999, 5, 1.001, 0}, {2000, 5, 1.001, 1}}, 0);
}

// NaN differs from itself, so a NaN input restarts the count at each step and even a limit of 0
// isn't reached. Against a NaN limit the comparison is false, whatever has elapsed.
TEST(Timeout, NaNInputChangesAtEveryStepAndNaNLimitNeverTimesOut) {
  RunTimeoutSteps<double>("NaN input", {{0, kNaN, 0, 0}, {5000, kNaN, 0, 0}, {9000, kNaN, 0, 0}}, 0);
  RunTimeoutSteps<double>("NaN limit", {{0, 1, kNaN, 0}, {5000, 1, kNaN, 0}}, 0);
}

// The elapsed seconds are compared by value, not narrowed to the limit's
// type first: a timeout polled rarely still expires.
TEST(Timeout, NarrowTypesPolledSparselyStillExpire) {
  // Narrowed first, 260 would become 4 as std::uint8_t, 200 would be -56 as std::int8_t, and 65540
  // would be 4 as std::uint16_t; each would miss its limit.
  RunTimeoutSteps<std::uint8_t>("260 s against 10", {{0, 1, 10, 0}, {260000, 1, 10, 1}}, 0);
  RunTimeoutSteps<std::int8_t>("200 s against 100", {{0, 1, 100, 0}, {200000, 1, 100, 1}}, 0);
  RunTimeoutSteps<std::uint16_t>("65540 s against 5", {{0, 1, 5, 0}, {65540000, 1, 5, 1}}, 0);
  RunTimeoutSteps<std::int16_t>("40000 s against 30000", {{0, 1, 30000, 0}, {40000000, 1, 30000, 1}}, 0);
  RunTimeoutSteps<std::int16_t>("29999 s against 30000", {{0, 1, 30000, 0}, {29999999, 1, 30000, 0}}, 0);
}

// The limit has to keep its sign in the comparison: converted to unsigned, -1 would be huge and
// out of reach. The first step gives 0 here too, so the limit shows at the second, with no time
// passed.
TEST(Timeout, SignedLimitsBelowZeroAreReachedAtOnce) {
  RunTimeoutSteps<std::int8_t>("limit -1", {{0, 1, -1, 0}, {0, 1, -1, 1}}, 0);
  RunTimeoutSteps<std::int64_t>("limit -1", {{0, 1, -1, 0}, {0, 1, -1, 1}}, 0);
}

// ---- Timeout on the time operand ----

struct Timeout2Step {
  double t;
  double x;
  double limit;
  std::uint16_t cell;
  bool returns = true;
};

template <class X, class T>
void RunTimeout2Steps(const char* what, const std::vector<Timeout2Step>& steps, std::uint8_t nvMode) {
  TypedOperation<std::uint16_t, X, T, T> timeout(nvMode, "Timeout", Signature<std::uint16_t, X, T, T>().c_str(),
                                                 kResultMarker, static_cast<X>(kInputMarker),
                                                 static_cast<T>(kInputMarker), static_cast<T>(kTimeMarker));
  ASSERT_TRUE(timeout.Built());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Timeout2Step& step = steps[i];
    timeout.SetResult(kUntouched);
    EXPECT_EQ(timeout.Run(static_cast<X>(step.x), static_cast<T>(step.limit), static_cast<T>(step.t)), step.returns)
        << what << ", step " << i;
    EXPECT_EQ(timeout.Result(), step.cell) << what << ", nvMode " << int(nvMode) << ", step " << i;
  }
}

struct Timeout2Case {
  const char* what;
  std::vector<Timeout2Step> steps;
};

// The difference isn't cut to whole seconds here, so 0.5 reaches a limit of 0.5. Equality is
// enough: 12 - 10 against 2 gives 1. A change at 5 becomes the new start, so 7 is 2 s in. A NaN
// time or limit makes the comparison false without moving the start: at 5 the same input gives 0
// with a NaN limit and 1 with a limit of 1.
const Timeout2Case kTimeout2Cases[] = {
    {"t = 10, 11, 12 against 2", {{10, 1, 2, 0}, {11, 1, 2, 0}, {12, 1, 2, 1}, {20, 1, 2, 1}}},
    {"a change restarts from its time", {{0, 1, 2, 0}, {5, 2, 2, 0}, {6.5, 2, 2, 0}, {7, 2, 2, 1}, {7.5, 3, 2, 0}}},
    {"fractions count", {{0, 1, 0.5, 0}, {0.25, 1, 0.5, 0}, {0.5, 1, 0.5, 1}}},
    {"a NaN time or limit never times out", {{0, 1, 1, 0}, {kNaN, 1, 1, 0}, {5, 1, kNaN, 0}, {5, 1, 1, 1}}},
    {"a time running backwards", {{10, 1, 1, 0}, {5, 1, 1, 0}, {11, 1, 1, 1}}},
};

TEST(Timeout2, SequencesForBothTimeTypesAndModes) {
  for (const Timeout2Case& c : kTimeout2Cases) {
    for (std::uint8_t nvMode : {0, 1}) {
      RunTimeout2Steps<std::uint16_t, double>(c.what, c.steps, nvMode);
      RunTimeout2Steps<std::uint16_t, float>(c.what, c.steps, nvMode);
      RunTimeout2Steps<double, double>(c.what, c.steps, nvMode);
      RunTimeout2Steps<std::int8_t, float>(c.what, c.steps, nvMode);
    }
  }
}

TEST(Timeout2, Float32DifferenceIsRoundedBeforeTheComparison) {
  // 1 - 2^-30 rounds to 1 as a Float32, which reaches the limit 1.
  const double start = std::ldexp(1.0, -30);
  RunTimeout2Steps<std::uint16_t, float>("Float32", {{start, 1, 1, 0}, {1, 1, 1, 1}}, 0);
  // In Float64 the difference stays just below 1, so the same samples give 0.
  RunTimeout2Steps<std::uint16_t, double>("Float64", {{start, 1, 1, 0}, {1, 1, 1, 0}}, 0);
}

// Each operand is missing once, and none of the three samples moves the start at 10, so 12 reaches
// the limit of 2.
TEST(Timeout2, TwinTestsInputLimitAndTime) {
  RunTimeout2Steps<std::uint16_t, double>("markers",
                                          {{10, 1, 2, 0},
                                           {11, kInputMarker, 2, kResultMarker, false},
                                           {11, 1, kInputMarker, kResultMarker, false},
                                           {kTimeMarker, 1, 2, kResultMarker, false},
                                           {12, 1, 2, 1}},
                                          1);
}

// The sample at 1.5 becomes the new start although x is unchanged, so 2.5 is 1 s in.
TEST(Timeout2, ResetStartsAfresh) {
  TypedOperation<std::uint16_t, std::uint16_t, double, double> timeout(0, "Timeout", "WWDD");
  ASSERT_TRUE(timeout.Run(1, 1.0, 0.0));
  ASSERT_TRUE(timeout.Run(1, 1.0, 1.0));
  ASSERT_EQ(timeout.Result(), 1);
  Reset(timeout.Handle());
  EXPECT_TRUE(timeout.Run(1, 1.0, 1.5));
  EXPECT_EQ(timeout.Result(), 0);
  EXPECT_TRUE(timeout.Run(1, 1.0, 2.5));
  EXPECT_EQ(timeout.Result(), 1);
}

}  // namespace
