#include <gtest/gtest.h>

#include "platform/CalendarClock.h"
#include "platform/TickCounter.h"

namespace Tarvano::Platform {
namespace {

std::uint32_t g_ticks = 0;
std::uint32_t FakeTicks() { return g_ticks; }

CalendarTime FakeCalendar(CalendarZone zone) {
  CalendarTime t{2001, 2, 5, 3, 4, 5, 6, 7};
  if (zone == CalendarZone::Local) t.wHour = 5;
  return t;
}

TEST(TickCounter, FollowsAnInjectedSourceAndRestoresTheSystemClock) {
  SetTickSource(&FakeTicks);
  g_ticks = 0xFFFFFFFFu;
  EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu);
  g_ticks = 4;
  EXPECT_EQ(GetTickCount() - 0xFFFFFFFFu, 5u);  // differences survive the wrap
  SetTickSource(nullptr);
  const std::uint32_t first = GetTickCount();
  EXPECT_LT(GetTickCount() - first, 1000u);  // monotonic, not the fake
}

TEST(CalendarClock, FollowsAnInjectedSourceForBothZones) {
  SetCalendarSource(&FakeCalendar);
  EXPECT_EQ(GetSystemTime().wHour, 4);
  EXPECT_EQ(GetLocalTime().wHour, 5);
  EXPECT_EQ(GetSystemTime().wMilliseconds, 7);
  SetCalendarSource(nullptr);
  const CalendarTime now = GetSystemTime();
  EXPECT_GE(now.wYear, 2024);
  EXPECT_LE(now.wMonth, 12);
  EXPECT_LE(now.wMilliseconds, 999);
}

}  // namespace
}  // namespace Tarvano::Platform
