// Calendar clock.
//
// GetSystemTime() returns the current calendar time in UTC, GetLocalTime() in
// the process's local time zone, both broken down into fields with
// millisecond resolution.  Tests replace the source with SetCalendarSource()
// to get fixed times; passing nullptr restores the system clock.
#pragma once

#include <cstdint>

namespace Tarvano::Platform {

struct CalendarTime {
  std::uint16_t wYear;          // e.g. 2026
  std::uint16_t wMonth;         // 1 to 12
  std::uint16_t wDayOfWeek;     // 0 (Sunday) to 6
  std::uint16_t wDay;           // 1 to 31
  std::uint16_t wHour;          // 0 to 23
  std::uint16_t wMinute;        // 0 to 59
  std::uint16_t wSecond;        // 0 to 59
  std::uint16_t wMilliseconds;  // 0 to 999
};

enum class CalendarZone { Utc, Local };

using CalendarSource = CalendarTime (*)(CalendarZone zone);

CalendarTime GetSystemTime();
CalendarTime GetLocalTime();
void SetCalendarSource(CalendarSource source);

// Seconds since 2000-01-01 00:00:00 of the fields, taken as they stand (no
// zone conversion), with millisecond resolution.  The difference of the
// 100-ns counts since 1601 is unsigned, so a time before 2000 wraps to a huge
// value (about 1.8e12) instead of a negative one.
double SecondsSince2000(const CalendarTime& time);

}  // namespace Tarvano::Platform
