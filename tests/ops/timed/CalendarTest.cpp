/*
 * Checks the clock operations and the Hour, Minute and Second operations built on the same scale,
 * seconds counted from 2000-01-01 00:00:00. Clock tests set a FakeCalendarClock first and then
 * read it through ClockValue, so the fake has to stay in scope during the call. Field tests walk
 * tables of inputs with expected fields through ExpectFields and ExpectField, in both modes. The
 * last test joins the halves by feeding a wrapped clock value to the field operations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "TavOperation.h"
#include "tests/support/FakeClock.h"
#include "tests/support/Letters.h"
#include "tests/support/TypedOperation.h"

namespace {

using Tarvano::Platform::CalendarTime;
using Tarvano::Testing::FakeCalendarClock;
using Tarvano::Testing::Signature;
using Tarvano::Testing::TypedOperation;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Lies outside 0 to 59, so it cannot be mistaken for an hour, minute or second. It is both the
// initial result cell and the table entry for an expected failure.
constexpr double kUntouched = 77;

// The third member stays 0 for every date, so no expectation here may depend on it.
CalendarTime At(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                std::uint16_t minute, std::uint16_t second, std::uint16_t milliseconds = 0) {
  return CalendarTime{year, month, 0, day, hour, minute, second, milliseconds};
}

// The value a clock operation writes now.
template <class R>
R ClockValue(const char* name, const char* typeSig) {
  // The cell starts at 77, which no clock test expects, so an operation that reported success
  // without writing would still be noticed.
  TypedOperation<R> clock(1, name, typeSig, static_cast<R>(kUntouched));
  EXPECT_TRUE(clock.Built()) << name << " " << typeSig;
  EXPECT_TRUE(clock.Run());
  return clock.Result();
}

TEST(CalendarClock, SystemTimeAtOneAndAHalfSecondsPast2000) {
  FakeCalendarClock calendar;
  calendar.Set(At(2000, 1, 1, 0, 0, 1, 500));
  EXPECT_EQ(ClockValue<double>("SystemTime", "D"), 1.5);
  EXPECT_EQ(ClockValue<float>("SystemTime", "F"), 1.5f);
  // The integer result drops the fraction: 1.5 s reads as 1.
  EXPECT_EQ(ClockValue<std::uint64_t>("SystemTime", "Q"), 1u);
}

TEST(CalendarClock, SystemTimeAtTheEpochIsZero) {
  FakeCalendarClock calendar;
  calendar.Set(At(2000, 1, 1, 0, 0, 0));
  EXPECT_EQ(ClockValue<double>("SystemTime", "D"), 0.0);
  EXPECT_EQ(ClockValue<std::uint64_t>("LocalTime", "Q"), 0u);
}

// One instant with different local fields: 01:00 local is counted from 2000-01-01 as it stands,
// giving 3600, while SystemTime stays at 0.
TEST(CalendarClock, LocalTimeReadsTheLocalFieldsAsIfUtc) {
  FakeCalendarClock calendar;
  calendar.SetUtc(At(2000, 1, 1, 0, 0, 0));
  calendar.SetLocal(At(2000, 1, 1, 1, 0, 0));
  EXPECT_EQ(ClockValue<double>("LocalTime", "D"), 3600.0);
  EXPECT_EQ(ClockValue<double>("SystemTime", "D"), 0.0);
}

// In mid-2025 the count is about 803 million seconds, between 2^29 and 2^30, where neighbouring
// floats lie 64 apart. The value is therefore a multiple of 64 and at most 32 from the exact one.
TEST(CalendarClock, Float32AdvancesInItsSpacing) {
  FakeCalendarClock calendar;
  calendar.Set(At(2025, 6, 15, 12, 34, 56, 789));
  const float seconds = ClockValue<float>("SystemTime", "F");
  EXPECT_EQ(std::fmod(seconds, 64.0f), 0.0f);
  EXPECT_NEAR(seconds, ClockValue<double>("SystemTime", "D"), 32.0);
}

TEST(CalendarClock, ClockBefore2000WrapsToAHugeValue) {
  FakeCalendarClock calendar;
  calendar.Set(At(1999, 12, 31, 23, 59, 59));
  // The scale has 10000000 ticks a second. Dividing the wrapped count gives about 1.84e12 seconds,
  // not -1.
  const std::uint64_t ticks = std::uint64_t{0} - 10000000u;  // one second before, modulo 2^64
  EXPECT_EQ(ClockValue<double>("SystemTime", "D"), static_cast<double>(ticks) / 10000000.0);
  EXPECT_EQ(ClockValue<std::uint64_t>("SystemTime", "Q"), ticks / 10000000u);
}

// ---- Time fields ----

template <class T>
struct FieldCase {
  T x;
  double hour, minute, second;  // kUntouched: Execute returns false, writes nothing
};

// The limits follow from adding 12591158400 s, the span from 1601 to 2000, and counting in ticks.
// The largest signed 64-bit count is about 922337203685 s: 909000000000 plus the span is
// 921591158400 and fits, while 910000000000 plus the span is 922591158400 and does not.
const FieldCase<double> kFloat64Cases[] = {
    {0.0, 0, 0, 0},  // midnight 2000-01-01
    {1.5, 0, 0, 1},  // 00:00:01.500
    {13 * 3600 + 59, 13, 0, 59},
    {3599.9, 0, 59, 59},
    {59.9999999, 0, 0, 59},  // fractions never count
    {86399.999, 23, 59, 59},
    {86400.0, 0, 0, 0},
    {-1.0, 23, 59, 59},  // 1999-12-31 23:59:59
    {-0.5, 23, 59, 59},
    {-12591158400.0, 0, 0, 0},  // 1601-01-01 00:00:00
    {-12591158400.5, kUntouched, kUntouched, kUntouched},  // before 1601
    {909000000000.0, 8, 0, 0},  // a count below 2^63
    {910000000000.0, kUntouched, kUntouched, kUntouched},  // from 2^63 on
    {kNaN, kUntouched, kUntouched, kUntouched},
    {kInf, kUntouched, kUntouched, kUntouched},
    {-kInf, kUntouched, kUntouched, kUntouched},
    {1e300, kUntouched, kUntouched, kUntouched},
    {-1e300, kUntouched, kUntouched, kUntouched},
};

const FieldCase<float> kFloat32Cases[] = {
    {0.0f, 0, 0, 0},
    {1.5f, 0, 0, 1},
    {13 * 3600 + 59, 13, 0, 59},
    {3599.9f, 0, 59, 59},
    {-0.5f, 23, 59, 59},
    {1e12f, kUntouched, kUntouched, kUntouched},
    {static_cast<float>(kNaN), kUntouched, kUntouched, kUntouched},
    {static_cast<float>(kInf), kUntouched, kUntouched, kUntouched},
};

const FieldCase<std::uint64_t> kUInt64Cases[] = {
    {0, 0, 0, 0},
    {365 * 86400 + 7200, 2, 0, 0},
    {13 * 3600 + 59, 13, 0, 59},
    {909000000000, 8, 0, 0},
    {1000000000000, kUntouched, kUntouched, kUntouched},
    // (x + 12,591,158,400 s) wraps modulo 2^64: one second before 2000.
    {std::numeric_limits<std::uint64_t>::max(), 23, 59, 59},
};

template <class T>
void ExpectField(const char* name, T x, double expected) {
  // Both modes must agree, even in mode 1 where the input equals its own marker.
  for (std::uint8_t nvMode : {0, 1}) {
    // The operand's marker is x itself: no marker is ever tested.
    TypedOperation<T, T> field(nvMode, name, Signature<T, T>().c_str(), static_cast<T>(kUntouched), x);
    ASSERT_TRUE(field.Built());
    // A failed run must also leave 77 in the cell, which the next check confirms because expected
    // is then 77 itself.
    EXPECT_EQ(field.Run(x), expected != kUntouched) << name << " of " << x;
    EXPECT_EQ(field.Result(), static_cast<T>(expected)) << name << " of " << x;
  }
}

template <class T, std::size_t N>
void ExpectFields(const FieldCase<T> (&cases)[N]) {
  for (const FieldCase<T>& c : cases) {
    ExpectField<T>("Hour", c.x, c.hour);
    ExpectField<T>("Minute", c.x, c.minute);
    ExpectField<T>("Second", c.x, c.second);
  }
}

TEST(TimeFields, Float64) { ExpectFields(kFloat64Cases); }
TEST(TimeFields, Float32) { ExpectFields(kFloat32Cases); }
TEST(TimeFields, UInt64) { ExpectFields(kUInt64Cases); }

TEST(TimeFields, AClockValueBefore2000GivesItsFields) {
  FakeCalendarClock calendar;
  calendar.Set(At(1999, 12, 31, 23, 59, 59, 500));
  // About 1.84e12 s, above the 910000000000 that the table expects to fail. It still has fields,
  // because adding the span since 1601 carries the tick count past 2^64, back to half a second
  // before 2000.
  const double wrapped = ClockValue<double>("SystemTime", "D");
  ExpectField<double>("Hour", wrapped, 23);
  ExpectField<double>("Minute", wrapped, 59);
  ExpectField<double>("Second", wrapped, 59);
}

}  // namespace
