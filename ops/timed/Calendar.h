// Calendar clock: seconds since 2000-01-01 00:00:00, as UInt64, Float32 or
// Float64.
//
//   "SystemTime" ()   CSystemTime<R>:  the current UTC time
//   "LocalTime" ()    CLocalTime<R>:   the current local wall-clock time,
//                                      counted as if it were UTC
//   "Hour" (x)        CHour<T,T>:      0 to 23 \  of the calendar time x
//   "Minute" (x)      CMinute<T,T>:    0 to 59  > denotes, without any zone
//   "Second" (x)      CSecond<T,T>:    0 to 59 /  conversion
//
// The clocks write at every sample: Float64 with millisecond resolution,
// Float32 rounded to nearest (steps of 32, 64, 128 s at today's
// magnitudes), UInt64 truncated to whole seconds.  A clock set before 2000
// wraps to a huge value (the difference of the 100-ns counts is unsigned),
// never to a negative one.
//
// The fields work on the 100-ns count since 1601-01-01 that x denotes: for
// floats x * 10^7 in double, truncated toward zero and taken modulo 2^64
// (negative x down to 1601 count back from 2000), for UInt64
// (x + 12,591,158,400 s) * 10^7 modulo 2^64.  Fractions of a second never
// count (59.9999999 s is second 59).  Counts from 2^63 on denote no calendar
// time: such an x, NaN, an infinity or a float whose count does not fit 64
// bits writes nothing and Execute returns false.
//
// None of them has a twin or tests a marker; Initialize and Reset do nothing.
#pragma once

#include <optional>

#include "opcore/ArityBases.h"
#include "opcore/Conversions.h"
#include "platform/CalendarClock.h"

namespace Tarvano::Operation {

template <class R, Platform::CalendarTime (*kRead)()>
class CCalendarClock : public CConstOperation<R> {
 public:
  using CConstOperation<R>::CConstOperation;

  bool Execute() override {
    **this->m_ppResult = CastValue<R>(Platform::SecondsSince2000(kRead()));
    return true;
  }
};

template <class R>
class CSystemTime : public CCalendarClock<R, &Platform::GetSystemTime> {
 public:
  using CCalendarClock<R, &Platform::GetSystemTime>::CCalendarClock;
};

template <class R>
class CLocalTime : public CCalendarClock<R, &Platform::GetLocalTime> {
 public:
  using CCalendarClock<R, &Platform::GetLocalTime>::CCalendarClock;
};

namespace calendar {

inline constexpr UInt64 kEpochSeconds = 12591158400;  // 2000-01-01 after 1601-01-01
inline constexpr UInt64 kTicksPerSecond = 10000000;   // of 100 ns
inline constexpr UInt64 kEpochTicks = kEpochSeconds * kTicksPerSecond;
inline constexpr UInt64 kFirstInvalidTicks = UInt64{1} << 63;

inline std::optional<UInt64> Valid(UInt64 ticks) {
  if (ticks >= kFirstInvalidTicks) return std::nullopt;
  return ticks;
}

// The 100-ns count since 1601 that x seconds since 2000 denote, if any.
inline std::optional<UInt64> TicksSince1601(double seconds) {
  const double ticks = seconds * static_cast<double>(kTicksPerSecond);
  if (!(ticks >= -kTwoTo63 && ticks < 2.0 * kTwoTo63)) return std::nullopt;  // NaN too
  // Below 2^63 the truncation is read as unsigned: two's complement.
  return Valid(TruncateToUInt64(ticks) + kEpochTicks);
}

inline std::optional<UInt64> TicksSince1601(UInt64 seconds) {
  return Valid((seconds + kEpochSeconds) * kTicksPerSecond);
}

}  // namespace calendar

// The field (seconds / kUnit) % kRange of the time of day that x denotes;
// every day since 1601 has 86,400 s.
template <class R, class A, UInt64 kUnit, UInt64 kRange>
class CTimeField : public CUnaryOperation<R, A> {
 public:
  using CUnaryOperation<R, A>::CUnaryOperation;

  bool Execute() override {
    const std::optional<UInt64> ticks = calendar::TicksSince1601(**this->m_ppOperand);
    if (!ticks) return false;
    **this->m_ppResult = CastValue<R>(*ticks / calendar::kTicksPerSecond / kUnit % kRange);
    return true;
  }
};

template <class R, class A>
class CHour : public CTimeField<R, A, 3600, 24> {
 public:
  using CTimeField<R, A, 3600, 24>::CTimeField;
};

template <class R, class A>
class CMinute : public CTimeField<R, A, 60, 60> {
 public:
  using CTimeField<R, A, 60, 60>::CTimeField;
};

template <class R, class A>
class CSecond : public CTimeField<R, A, 1, 60> {
 public:
  using CTimeField<R, A, 1, 60>::CTimeField;
};

}  // namespace Tarvano::Operation
