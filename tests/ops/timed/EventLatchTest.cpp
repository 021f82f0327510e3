/*
 * Checks the latch that turns a stream of samples into events, together with IsActive, the test
 * for a value above zero. A change to an active value is an event if the latch is clear, and
 * otherwise it only clears the latch.
 */
#include "ops/timed/EventLatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Tarvano::Operation::EventLatch;
using Tarvano::Operation::IsActive;

// Starts with a new latch whose previous value is 0, so an active first sample is an event.
template <class T>
std::vector<bool> EventsOf(const std::vector<T>& inputs) {
  EventLatch<T> latch;
  std::vector<bool> events;
  for (T x : inputs) events.push_back(latch.Step(x));
  return events;
}

TEST(EventLatch, ZeroOneStreamGivesOneEventPerRise) {
  EXPECT_EQ(EventsOf<std::uint16_t>({0, 1, 1, 0, 1, 0}), (std::vector<bool>{false, true, false, false, true, false}));
}

TEST(EventLatch, ChangeBetweenActiveValuesClearsTheLatch) {
  EXPECT_EQ(EventsOf<std::uint16_t>({1, 2, 3, 4}), (std::vector<bool>{true, false, true, false}));
  // The -1 is a change to an inactive value and clears the latch, so the 1 after it is an event.
  // Then 2 only clears the latch.
  EXPECT_EQ(EventsOf<std::int8_t>({1, -1, 1, 2, 0, 2}), (std::vector<bool>{true, false, true, false, false, true}));
}

TEST(EventLatch, ActiveFollowsTheType) {
  EXPECT_TRUE(IsActive<std::uint8_t>(0xFF));
  EXPECT_FALSE(IsActive<std::int8_t>(-1));
  EXPECT_FALSE(IsActive(-0.0));
  EXPECT_FALSE(IsActive(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_TRUE(IsActive(1e-300));
  // The same bit pattern is an event unsigned, not signed.
  EXPECT_EQ(EventsOf<std::uint8_t>({253}), std::vector<bool>{true});
  EXPECT_EQ(EventsOf<std::int8_t>({-3}), std::vector<bool>{false});
}

TEST(EventLatch, NaNIsAlwaysAChangeAndNeverActive) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(EventsOf<double>({1.0, kNaN, kNaN, 1.0}), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(EventsOf<float>({0.0f, -0.0f, 0.5f}), (std::vector<bool>{false, false, true}));
}

TEST(EventLatch, ClearReturnsToTheStart) {
  EventLatch<std::uint16_t> latch;
  EXPECT_TRUE(latch.Step(1));
  latch.Clear();
  EXPECT_EQ(latch.previous, 0);
  EXPECT_FALSE(latch.latched);
  EXPECT_TRUE(latch.Step(1));  // already active: an event again
}

TEST(EventLatch, UnarmedStepLeavesTheLatchClear) {
  EventLatch<std::uint16_t> latch;
  // The sample is recorded but the latch is not set. An ordinary Step(2) would have set it, and
  // the 3 below would then only clear it.
  EXPECT_FALSE(latch.StepIf(2, false));
  EXPECT_FALSE(latch.latched);
  EXPECT_EQ(latch.previous, 2);
  EXPECT_TRUE(latch.StepIf(3, true));  // next change to an active value
  EXPECT_FALSE(latch.StepIf(4, true));
}

}  // namespace
