/*
 * Reads calendar time through a replaceable source and turns calendar fields into seconds since
 * 2000. The two getters differ only in the zone they pass to the source. The conversion uses just
 * the fields it is given, going from days to 100-ns counts and only then to a double.
 */
#include "platform/CalendarClock.h"

#include <time.h>

namespace Tarvano::Platform {
namespace {

CalendarTime SystemCalendar(CalendarZone zone) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm fields{};
  if (zone == CalendarZone::Utc) {
    gmtime_r(&now.tv_sec, &fields);
  } else {
    localtime_r(&now.tv_sec, &fields);
  }
  return CalendarTime{
      static_cast<std::uint16_t>(fields.tm_year + 1900),
      static_cast<std::uint16_t>(fields.tm_mon + 1),
      static_cast<std::uint16_t>(fields.tm_wday),
      static_cast<std::uint16_t>(fields.tm_mday),
      static_cast<std::uint16_t>(fields.tm_hour),
      static_cast<std::uint16_t>(fields.tm_min),
      static_cast<std::uint16_t>(fields.tm_sec > 59 ? 59 : fields.tm_sec),
      static_cast<std::uint16_t>(now.tv_nsec / 1000000),
  };
}

// Never null, because the setter swaps null for SystemCalendar; the getters therefore call it
// unchecked.
CalendarSource g_calendarSource = &SystemCalendar;

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
std::int64_t DaysSince1970(std::int64_t year, std::int64_t month, std::int64_t day) {
  // Years are counted from March, so a leap day falls at the end: January and February belong to
  // the year before. For 2000-01-01 this gives year 1999, era 4, yearOfEra 399, dayOfYear 306 and
  // the result 10957.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// 100-ns intervals since 1601-01-01 00:00:00 (the Windows file time).
std::uint64_t FileTime(const CalendarTime& t) {
  constexpr std::int64_t kDaysFrom1601To1970 = 134774;
  const std::int64_t days = DaysSince1970(t.wYear, t.wMonth, t.wDay) + kDaysFrom1601To1970;
  const std::int64_t seconds = ((days * 24 + t.wHour) * 60 + t.wMinute) * 60 + t.wSecond;
  return static_cast<std::uint64_t>((seconds * 1000 + t.wMilliseconds) * 10000);
}

}  // namespace

CalendarTime GetSystemTime() { return g_calendarSource(CalendarZone::Utc); }
CalendarTime GetLocalTime() { return g_calendarSource(CalendarZone::Local); }

void SetCalendarSource(CalendarSource source) {
  g_calendarSource = source != nullptr ? source : &SystemCalendar;
}

double SecondsSince2000(const CalendarTime& time) {
  constexpr std::uint64_t kFileTimeOf2000 = 125911584000000000;
  return static_cast<double>(FileTime(time) - kFileTimeOf2000) / 10000000.0;
}

}  // namespace Tarvano::Platform
