#include <gtest/gtest.h>
#include <time.h>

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
  }
  const std::uint32_t first = GetTickCount();
  EXPECT_LT(GetTickCount() - first, 1000u);  // monotonic, not the fake
}

// The low 32 bits of the milliseconds on the clock that keeps counting while
// the machine is suspended (the monotonic clock stops).
std::uint32_t BootClockMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                    static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

TEST(TickCounter, SystemSourceCountsThroughSuspend) {
  const std::uint32_t before = BootClockMilliseconds();
  const std::uint32_t ticks = GetTickCount();
  const std::uint32_t after = BootClockMilliseconds();
  EXPECT_LE(ticks - before, after - before);  // read from that clock, wraps included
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
