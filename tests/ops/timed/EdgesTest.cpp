/*
 * Feeds sample sequences to the edge detectors and flip-flops and checks, after each sample, the
 * result cell and what Execute returned. The operation under test remembers its last input between
 * samples, so consecutive RunSteps calls on one object continue a single sequence until Reset or
 * Initialize rewinds it. In the signature the result letter comes first, then the inputs, for DFF
 * the clock before the data. An nvMode of 1 selects the twin, which answers a missing operand with
 * the marker and false and leaves its memory as it was; with 0 the marker is an ordinary number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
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
// Neither 0 nor 1, so a step that leaves the cell alone can be told from one that writes a bit.
constexpr std::uint16_t kFresh = 7;  // the result cell before any write

template <class A>
using Edge = TypedOperation<std::uint16_t, A>;
template <class A>
using EdgeStep = Tarvano::Testing::TimedStep<std::uint16_t, A>;
using WordEdge = Edge<std::uint16_t>;
using W = EdgeStep<std::uint16_t>;

TEST(PosEdge, DefaultsFireOnARiseAbove0) {
  WordEdge op(0, "PosEdge", "WW");
  RunSteps(op, {{{0}, 0}, {{1}, 1}, {{1}, 0}, {{0}, 0}, {{1}, 1}, {{5}, 0}});
}

// The first 0 does not fire, because the previous value starts at 0 and so already counts as below
// 1.
TEST(NegEdge, DefaultsFireOnAFallBelow1) {
  WordEdge op(0, "NegEdge", "WW");
  RunSteps(op, {{{0}, 0}, {{1}, 0}, {{0}, 1}, {{0}, 0}, {{1}, 0}, {{0}, 1}});
}

TEST(Edges, ValueAtTheThresholdCountsAsBelowRisingAndAboveFalling) {
  struct Case {
    const char* name;
    std::uint16_t previous, x, fires;
  };
  // With threshold 5, PosEdge needs previous <= 5 and x > 5, while NegEdge needs previous >= 5 and
  // x < 5. So 5 -> 6 and 5 -> 4 fire, but arriving at 5 from either side does not.
  const Case cases[] = {
      {"PosEdge", 5, 6, 1}, {"PosEdge", 4, 5, 0}, {"PosEdge", 6, 7, 0},
      {"NegEdge", 5, 4, 1}, {"NegEdge", 6, 5, 0}, {"NegEdge", 4, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.previous) + " -> " + std::to_string(c.x));
    WordEdge op(0, c.name, "WW");
    // The parameters are the threshold, then the previous value.
    ASSERT_TRUE(Initialize(op.Handle(), "WW", 5, c.previous));
    RunSteps(op, {{{c.x}, c.fires}});
  }
}

TEST(PosEdge, ComparesInTheOperandsSignedness) {
  Edge<std::int8_t> signedEdge(0, "PosEdge", "Wb");
  ASSERT_TRUE(Initialize(signedEdge.Handle(), "bb", 0, -3));  // -3 travels as a 32-bit integer
  RunSteps(signedEdge, {{{2}, 1}});
  Edge<std::uint8_t> unsignedEdge(0, "PosEdge", "WB");
  // 253 has the same eight bits as -3. Read as unsigned it is already above 0, so the step to 2 is
  // no rise, whereas -3 -> 2 above is one.
  ASSERT_TRUE(Initialize(unsignedEdge.Handle(), "BB", 0, 253));
  RunSteps(unsignedEdge, {{{2}, 0}});
  Edge<std::int64_t> wide(0, "NegEdge", "Wq");
  // The threshold does not fit in 32 bits, so it has to arrive in full 64-bit width. The previous
  // value stays 0, which is above it, and only -6'000'000'000 falls below.
  ASSERT_TRUE(Initialize(wide.Handle(), "q", std::int64_t{-5'000'000'000}));
  RunSteps(wide, {{{-4'000'000'000}, 0}, {{-6'000'000'000}, 1}});
}

TEST(PosEdge, NaNAndSignedZeroOnFloats) {
  Edge<double> op(0, "PosEdge", "Wd");
  // A NaN is stored as the previous value like any other sample. Comparisons with it are false, so
  // it suppresses both its own step and the following one: NaN -> 1.0 does not fire. -0.0 equals
  // 0, hence -0.0 -> 0.5 is a rise.
  RunSteps(op, {{{kNaN}, 0}, {{1.0}, 0}, {{-0.0}, 0}, {{0.5}, 1}, {{0.0}, 0}, {{-0.0}, 0}, {{kNaN}, 0}});
  Edge<double> falling(0, "NegEdge", "Wd");
  ASSERT_TRUE(Initialize(falling.Handle(), "d", 0.0));
  RunSteps(falling, {{{1.0}, 0}, {{-0.0}, 0}, {{-1.0}, 1}, {{kNaN}, 0}, {{-2.0}, 0}});
}

TEST(PosEdge, Float32ThresholdIsRoundedToFloat) {
  Edge<float> op(0, "PosEdge", "Wf");
  // 0.1f is slightly greater than the double 0.1. Compared with an unrounded threshold, the first
  // sample would count as a rise from 0; against 0.1f it is equal and stays silent.
  ASSERT_TRUE(Initialize(op.Handle(), "d", 0.1));
  RunSteps(op, {{{0.1f}, 0}, {{0.0f}, 0}, {{0.2f}, 1}});
}

TEST(PosEdge, InitializeSetsThresholdAndPreviousValueAndRestarts) {
  Edge<double> op(0, "PosEdge", "Wd");
  ASSERT_TRUE(Initialize(op.Handle(), "dd", 0.5, 1.0));
  // Starting from 0 instead of 1.0, the first sample would have fired. The 0.0 then leaves a low
  // previous value behind, which the Reset below has to replace.
  RunSteps(op, {{{1.0}, 0}, {{0.0}, 0}});
  Reset(op.Handle());  // the previous value is 1.0 again
  RunSteps(op, {{{1.0}, 0}});
  ASSERT_TRUE(Initialize(op.Handle(), "ddd", 0.5, 1.0, 9.0));  // the previous value is 0
  RunSteps(op, {{{1.0}, 1}});
  ASSERT_TRUE(Initialize(op.Handle(), ""));  // the default threshold, previous 0
  // 0.25 fires only if both parts went back to their defaults: it lies below the old threshold
  // 0.5, and the last sample, 1.0, was already high.
  RunSteps(op, {{{0.25}, 1}});
}

TEST(Edges, TwinSkipsASampleWithoutValue) {
  WordEdge op(1, "PosEdge", "WW", kNoValue, kNoValue);
  // The gap is not recorded, so 1 is still compared with the 0 before it and fires.
  RunSteps(op, {{{0}, 0}, {{kNoValue}, kNoValue, false}, {{1}, 1}});
  WordEdge plain(0, "PosEdge", "WW", kNoValue, kNoValue);
  RunSteps(plain, {{{0}, 0}, {{kNoValue}, 1}});
}

TEST(TFF, TogglesOnEachEventAndWritesNothingElse) {
  WordEdge op(0, "TFF", "WW", kFresh, kNoValue);
  RunSteps(op, {{{0}, kFresh}, {{1}, 1}, {{1}, 1}, {{0}, 1}, {{1}, 0}});
}

// Going from one active value straight to another is an event only every second time: 1 toggles, 2
// does not, 3 toggles, 4 does not.
TEST(TFF, EveryOtherChangeBetweenActiveValuesIsAnEvent) {
  WordEdge op(0, "TFF", "WW", kFresh, kNoValue);
  RunSteps(op, {{{1}, 1}, {{2}, 1}, {{3}, 0}, {{4}, 0}});
}

TEST(TFF, EventsOnSignedAndFloatInputs) {
  Edge<double> floating(0, "TFF", "Wd", kFresh, 0.0);
  // Active means greater than 0. NaN, -0.0 and, below, -1 count as inactive, so the next positive
  // sample is an event again.
  RunSteps(floating, {{{1.0}, 1}, {{kNaN}, 1}, {{1.0}, 0}, {{-0.0}, 0}, {{0.0}, 0}, {{0.1}, 1}});
  Edge<std::int16_t> negative(0, "TFF", "Ww", kFresh, 0);
  RunSteps(negative, {{{-1}, kFresh}, {{1}, 1}, {{-1}, 1}, {{1}, 0}});
}

TEST(TFF, AfterResetAnActiveInputIsAnEvent) {
  WordEdge op(0, "TFF", "WW", kFresh, kNoValue);
  RunSteps(op, {{{1}, 1}});
  Reset(op.Handle());
  EXPECT_EQ(op.Result(), 1);  // Reset writes nothing
  // Reset clears the stored bit together with the remembered input, so the held 1 toggles 0 to 1.
  // Had the bit survived, this first row would give 0.
  RunSteps(op, {{{1}, 1}, {{0}, 1}, {{1}, 0}});
}

// The gap has put the marker into the cell, so the next valid step must write the held bit even
// without an event. The remembered input also survives: 0, gap, 1 is still a rise.
TEST(TFF, TwinRewritesItsBitAfterAGap) {
  WordEdge op(1, "TFF", "WW", kNoValue, kNoValue);
  RunSteps(op, {{{1}, 1}, {{kNoValue}, kNoValue, false}, {{1}, 1}, {{0}, 1}, {{kNoValue}, kNoValue, false},
                {{1}, 0}});
}

TEST(TFF, TwinWithoutOperandMarkerNeverMissesAValue) {
  TypedOperation<std::uint16_t, std::uint16_t> op(WithoutOperandMarkers{}, 1, "TFF", "WW", kFresh);
  RunSteps(op, {{{0}, kFresh}, {{1}, 1}});
}

using DoubleDFF = TypedOperation<double, double, double>;
using D = Tarvano::Testing::TimedStep<double, double, double>;

TEST(DFF, CopiesTheDataOnAClockEvent) {
  DoubleDFF op(0, "DFF", "ddd", -1.0, kNaN, kNaN);
  RunSteps(op, {{{0, 7}, -1}, {{1, 8}, 8}, {{1, 9}, 8}, {{0, 10}, 8}, {{1, 11}, 11}});
  Reset(op.Handle());
  RunSteps(op, {{{1, 12}, 12}});  // already high after Reset: an event
}

// The clock rise at the incomplete step is not remembered. The clock therefore still counts as
// low, and the next complete step is the event that takes 8.
TEST(DFF, TwinTakesTheDataAtTheNextValidStepAfterAMissingValue) {
  DoubleDFF op(1, "DFF", "ddd", kNaN, kNaN, kNaN);
  RunSteps(op, {{{0, 7}, kNaN}, {{1, kNaN}, kNaN, false}, {{1, 8}, 8}});
}

TEST(DFF, TwinKeepsItsHeldValueOverAGap) {
  DoubleDFF op(1, "DFF", "ddd", kNaN, kNaN, kNaN);
  // The held 5 is written again after each gap although no event occurs. The clock's 0 outlasts
  // the last gap, so the 1 after it takes 9.
  RunSteps(op, {{{1, 5}, 5}, {{1, kNaN}, kNaN, false}, {{1, 6}, 5}, {{kNaN, 6}, kNaN, false}, {{0, 6}, 5},
                {{kNaN, 6}, kNaN, false}, {{1, 9}, 9}});
}

TEST(DFF, ClockOfAnotherType) {
  TypedOperation<std::uint16_t, double, std::uint16_t> wordData(0, "DFF", "WdW", kFresh, kNaN, 0);
  RunSteps(wordData, {{{0.5, 3}, 3}, {{kNaN, 4}, 3}, {{-0.0, 5}, 3}, {{2.0, 6}, 6}});
  TypedOperation<double, std::uint8_t, double> byteClock(0, "DFF", "dBd", -1.0, 0, kNaN);
  RunSteps(byteClock, {{{253, 1.5}, 1.5}, {{0, 2.5}, 1.5}, {{1, 3.5}, 3.5}});
  // A double result accepts the byte clock above but not a UInt16 clock, so creation itself fails.
  TypedOperation<double, std::uint16_t, double> refused(0, "DFF", "dWd");
  EXPECT_FALSE(refused.Built());
}

// A UInt16 result accepts a clock of every type.
template <class C>
class DFFClock : public ::testing::Test {};
using AllTen = ::testing::Types<std::uint8_t, std::uint16_t, std::uint32_t, std::uint64_t, std::int8_t, std::int16_t,
                                std::int32_t, std::int64_t, float, double>;
TYPED_TEST_SUITE(DFFClock, AllTen);

TYPED_TEST(DFFClock, EventsFollowTheClockType) {
  using C = TypeParam;
  const std::string sig = Signature<std::uint16_t, C, std::uint16_t>();
  TypedOperation<std::uint16_t, C, std::uint16_t> op(0, "DFF", sig.c_str(), kFresh, C(0), 0);
  // C(-1) is the largest value of an unsigned type and thus active, which copies the 3. For signed
  // and floating types it is negative, and the cell stays untouched until C(1). The later C(2)
  // moves between active values and copies nothing.
  const std::uint16_t afterAllOnes = std::is_unsigned_v<C> ? 3 : kFresh;  // active unsigned only
  RunSteps(op, std::vector<Tarvano::Testing::TimedStep<std::uint16_t, C, std::uint16_t>>{
                   {{C(-1), 3}, afterAllOnes}, {{C(0), 4}, afterAllOnes}, {{C(1), 5}, 5}, {{C(2), 6}, 5}});
}

}  // namespace
