// Replaces platform/'s clocks while the object lives, so timed behaviour is
// tested without sleeping: FakeTickCounter for the millisecond tick counter,
// FakeCalendarClock for the calendar clock.  The system clock comes back when
// the object dies.  One of each may live at a time (the sources are
// process-wide); the values are the test's to set at any moment.
#pragma once

#include <cstdint>

#include "platform/CalendarClock.h"
#include "platform/TickCounter.h"

namespace Tarvano::Testing {

class FakeTickCounter {
 public:
  explicit FakeTickCounter(std::uint32_t now = 0) {
    Now() = now;
    Platform::SetTickSource(&Read);
  }
  ~FakeTickCounter() { Platform::SetTickSource(nullptr); }
  FakeTickCounter(const FakeTickCounter&) = delete;
  FakeTickCounter& operator=(const FakeTickCounter&) = delete;

  void Set(std::uint32_t now) { Now() = now; }
  // Moves on by `milliseconds`, wrapping like the real counter.
  void Advance(std::uint32_t milliseconds) { Now() += milliseconds; }
  std::uint32_t Get() const { return Now(); }

 private:
  static std::uint32_t& Now() {
    static std::uint32_t now = 0;
    return now;
  }
  static std::uint32_t Read() { return Now(); }
};

class FakeCalendarClock {
 public:
  FakeCalendarClock() {
    Utc() = {};
    Local() = {};
    Platform::SetCalendarSource(&Read);
  }
  ~FakeCalendarClock() { Platform::SetCalendarSource(nullptr); }
  FakeCalendarClock(const FakeCalendarClock&) = delete;
  FakeCalendarClock& operator=(const FakeCalendarClock&) = delete;

  void SetUtc(const Platform::CalendarTime& time) { Utc() = time; }
  void SetLocal(const Platform::CalendarTime& time) { Local() = time; }
  // Both zones at once, for tests that do not tell them apart.
  void Set(const Platform::CalendarTime& time) { Utc() = Local() = time; }

 private:
  static Platform::CalendarTime& Utc() {
    static Platform::CalendarTime time{};
    return time;
  }
  static Platform::CalendarTime& Local() {
    static Platform::CalendarTime time{};
    return time;
  }
  static Platform::CalendarTime Read(Platform::CalendarZone zone) {
    return zone == Platform::CalendarZone::Utc ? Utc() : Local();
  }
};

}  // namespace Tarvano::Testing
