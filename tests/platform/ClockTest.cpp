/*
 * Checks that the fake tick counter and calendar clock replace the system sources while they are
 * in scope, and that real readings return once the enclosing block has destroyed them.
 */
#include <gtest/gtest.h>

#include "platform/CalendarClock.h"
#include "platform/TickCounter.h"
#include "tests/support/FakeClock.h"

namespace Tarvano::Platform {
namespace {

TEST(TickCounter, FollowsAnInjectedSourceAndRestoresTheSystemClock) {
  {
    Testing::FakeTickCounter ticks(0xFFFFFFFFu);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu);
    ticks.Advance(5);
    EXPECT_EQ(GetTickCount(), 4u);
    EXPECT_EQ(GetTickCount() - 0xFFFFFFFFu, 5u);  // differences survive the wrap
    EXPECT_EQ(TicksSince(0xFFFFFFFFu), 5u);
  }
  const std::uint32_t first = GetTickCount();
  // The difference is unsigned, so a counter running backwards would give a huge number and fail
  // the bound too.
  EXPECT_LT(GetTickCount() - first, 1000u);  // monotonic, not the fake
}

TEST(CalendarClock, FollowsAnInjectedSourceForBothZones) {
  {
    Testing::FakeCalendarClock calendar;
    CalendarTime t{2001, 2, 5, 3, 4, 5, 6, 7};
    calendar.SetUtc(t);
    t.wHour = 5;
    calendar.SetLocal(t);
    EXPECT_EQ(GetSystemTime().wHour, 4);
    EXPECT_EQ(GetLocalTime().wHour, 5);
    EXPECT_EQ(GetSystemTime().wMilliseconds, 7);
  }
  const CalendarTime now = GetSystemTime();
  EXPECT_GE(now.wYear, 2024);
  EXPECT_LE(now.wMonth, 12);
  EXPECT_LE(now.wMilliseconds, 999);
}

}  // namespace
}  // namespace Tarvano::Platform
