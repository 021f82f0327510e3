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

CalendarSource g_calendarSource = &SystemCalendar;

}  // namespace

CalendarTime GetSystemTime() { return g_calendarSource(CalendarZone::Utc); }
CalendarTime GetLocalTime() { return g_calendarSource(CalendarZone::Local); }

void SetCalendarSource(CalendarSource source) {
  g_calendarSource = source != nullptr ? source : &SystemCalendar;
}

}  // namespace Tarvano::Platform
