/*
 * Checks elementwise mathematical operations, built by name and type letters, against tables of
 * operands and expected outcomes in Float32 and Float64. Each table row goes to a helper that
 * builds a new operation, puts a sentinel in its result cell, runs it once and hands the returned
 * flag and the cell to one shared comparison. Flag and cell are judged together, since a run
 * without result must also leave the cell alone. The last two tests work without tables and
 * contrast nvMode 1, which refuses an operand equal to its marker, with nvMode 0, which computes
 * with it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "tests/support/Letters.h"
#include "tests/support/TypedOperation.h"

namespace {

using Tarvano::Testing::Signature;
using Tarvano::Testing::TypedOperation;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.141592653589793;
// No row expects 42, so finding it after a run means that nothing was written.
constexpr double kUntouched = 42.0;

// What one Execute yields: nothing (false, the cell untouched), a NaN, a
// value bit for bit (zeros with their sign), or a value to the last bits of
// the mathematical library.
struct Expected {
  enum class Kind { None, NaN, Exact, Near } kind;
  double value = 0.0;
};
// The value stays 0 here and is not read for this kind or for NaN.
constexpr Expected kNone{Expected::Kind::None};
constexpr Expected kNaNResult{Expected::Kind::NaN};
constexpr Expected Exact(double v) { return {Expected::Kind::Exact, v}; }
constexpr Expected Near(double v) { return {Expected::Kind::Near, v}; }

// Relies on the caller having stored kUntouched in the result cell before the run; otherwise the
// None case proves nothing.
template <class T>
void ExpectOutcome(bool written, T result, const Expected& e) {
  switch (e.kind) {
    case Expected::Kind::None:
      EXPECT_FALSE(written);
      EXPECT_EQ(result, T(kUntouched));
      return;
    case Expected::Kind::NaN:
      EXPECT_TRUE(written);
      // A NaN compares unequal even to itself, so equality could not test this.
      EXPECT_TRUE(std::isnan(result)) << result;
      return;
    case Expected::Kind::Exact:
      EXPECT_TRUE(written);
      // The expected double is rounded to T first, so one row format serves both widths.
      EXPECT_EQ(result, static_cast<T>(e.value));
      // Equality takes -0.0 and 0.0 as the same; only the sign bit tells Sqrt of -0.0, which stays
      // -0.0, from Round of -0.0, which gives 0.0.
      EXPECT_EQ(std::signbit(result), std::signbit(e.value)) << result;
      return;
    case Expected::Kind::Near: {
      // For an expected 90 this allows 9e-5 in Float32 and 9e-13 in Float64.
      constexpr double relative = sizeof(T) == sizeof(float) ? 1e-6 : 1e-14;
      EXPECT_TRUE(written);
      // The tolerance scales with the expected value and vanishes at 0, so the tables state zeros
      // as Exact.
      EXPECT_NEAR(result, e.value, std::fabs(e.value) * relative);
      return;
    }
  }
}

struct UnaryCase {
  const char* name;
  // Kept as double for both widths and narrowed to T just before the run.
  double x;
  Expected expected;
};

template <class T>
void ExpectUnary(const UnaryCase& c) {
  const std::string sig = Signature<T, T>();
  SCOPED_TRACE(testing::Message() << c.name << " " << sig << " of " << c.x);
  TypedOperation<T, T> op(0, c.name, sig.c_str());
  // A failed assertion leaves only this helper, so the caller's loop goes on with the next row.
  ASSERT_TRUE(op.Built());
  op.SetResult(T(kUntouched));
  const bool written = op.Run(static_cast<T>(c.x));
  ExpectOutcome(written, op.Result(), c.expected);
}

// Round goes to the nearest integer with ties upward: 2.5 gives 3, -2.5 gives -2. A plain floor(x
// + 0.5) would fail some rows: 0.49999999999999994 + 0.5 rounds to 1, and 2^52 + 1 + 0.5 rounds to
// 2^52 + 2. Sign of a NaN is -1, a written result.
const UnaryCase kFloat64Unary[] = {
    {"Ln", 0.0, kNone},
    {"Ln", -1.0, kNone},
    {"Ln", 1.0, Exact(0.0)},
    {"Log", 0.0, kNone},
    {"Log", 1000.0, Near(3.0)},
    {"Sqrt", -1.0, kNone},
    {"Sqrt", -0.0, Exact(-0.0)},
    {"Sqrt", 4.0, Exact(2.0)},
    {"ArcSin", 1.5, kNone},
    {"ArcCos", 1.5, kNone},
    {"ArcSin", 1.0, Near(kPi / 2)},
    {"ArcCos", 1.0, Exact(0.0)},
    {"ArcTan", kInf, Near(kPi / 2)},
    {"Sin", kInf, kNone},
    {"Sin", -0.0, Exact(-0.0)},
    {"Cos", 0.0, Exact(1.0)},
    {"Tan", 0.0, Exact(0.0)},
    {"Sinh", 1000.0, kNone},
    {"Cosh", 1000.0, kNone},
    {"Cosh", 0.0, Exact(1.0)},
    {"Tanh", 1000.0, Exact(1.0)},
    {"Exp", 89.0, Near(4.4896128191743455e38)},
    {"Exp", 1000.0, kNone},
    {"Exp", -1000.0, Exact(0.0)},  // an underflow is a result
    {"Power10", 2.0, Exact(100.0)},
    {"Power10", 400.0, kNone},
    {"Floor", kInf, kNone},
    {"Floor", kNaN, kNone},
    {"Ceil", -kInf, kNone},
    {"Floor", -2.5, Exact(-3.0)},
    {"Ceil", -0.5, Exact(-0.0)},
    {"Floor", 1e300, Exact(1e300)},
    {"Round", kInf, kNone},
    {"Round", kNaN, kNone},
    {"Round", 2.5, Exact(3.0)},
    {"Round", -2.5, Exact(-2.0)},
    {"Round", -1.5, Exact(-1.0)},
    {"Round", -0.5, Exact(0.0)},
    {"Round", -0.2, Exact(0.0)},
    {"Round", -0.0, Exact(0.0)},
    {"Round", 0.49999999999999994, Exact(0.0)},
    {"Round", 1.4999999999999998, Exact(1.0)},
    {"Round", 4503599627370497.0, Exact(4503599627370497.0)},  // 2^52 + 1
    {"Round", -4503599627370497.0, Exact(-4503599627370497.0)},
    {"Sign", -0.0, Exact(0.0)},
    {"Sign", kNaN, Exact(-1.0)},
    {"Sign", 1e-300, Exact(1.0)},
    {"Sign", -kInf, Exact(-1.0)},
    {"Negate", 0.0, Exact(-0.0)},
    {"Negate", kInf, Exact(-kInf)},
    {"Negate", kNaN, kNaNResult},
    {"Abs", -0.0, Exact(0.0)},
    {"Abs", -kInf, Exact(kInf)},
    {"Abs", kNaN, kNaNResult},
};

// Finiteness is tested after the rounding to Float32.
const UnaryCase kFloat32Unary[] = {
    {"Exp", 89.0, kNone},
    {"Exp", 88.0, Near(1.6516362549940018e38)},
    {"Exp", -200.0, Exact(0.0)},
    {"Cosh", 100.0, kNone},
    {"Power10", 39.0, kNone},
    {"Sqrt", -0.0, Exact(-0.0)},
    {"Sqrt", 2.0, Exact(static_cast<double>(std::sqrt(2.0f)))},
    {"Round", 0.4999999701976776, Exact(0.0)},  // the float just below 0.5
    {"Round", 8388609.0, Exact(8388609.0)},     // 2^23 + 1
    {"Round", 2.5, Exact(3.0)},
    {"Round", -0.5, Exact(0.0)},
    {"Round", kInf, kNone},
    {"Sign", kNaN, Exact(-1.0)},
    {"Negate", 1.5, Exact(-1.5)},
};

TEST(MathUnary, Float64) {
  for (const UnaryCase& c : kFloat64Unary) ExpectUnary<double>(c);
}

// The width decides some outcomes: Exp of 89 is about 4.49e38, a result in Float64 but beyond the
// Float32 maximum of about 3.4e38, so nothing is written here.
TEST(MathUnary, Float32) {
  for (const UnaryCase& c : kFloat32Unary) ExpectUnary<float>(c);
}

struct BinaryCase {
  const char* name;
  // Order matters: Power takes base then exponent, and Angle takes the horizontal coordinate
  // first, so (0, 1) lies at 90 degrees.
  double x1, x2;
  Expected expected;
};

// With nvMode 1 the markers are NaNs, as the engine's are.
template <class T>
void ExpectBinary(const BinaryCase& c, std::uint8_t nvMode = 0) {
  const std::string sig = Signature<T, T, T>();
  // nvMode is widened to int because a stream would print a uint8_t as a character.
  SCOPED_TRACE(testing::Message() << c.name << " " << sig << " of " << c.x1 << ", " << c.x2 << ", nvMode "
                                  << int{nvMode});
  // The zero marker is harmless in nvMode 0, which does not test operands. In nvMode 1 it would
  // refuse rows with a zero coordinate, while a NaN marker matches no row of kPointsAtInfinity.
  // The rows with NaN operands run in nvMode 0 only.
  const T marker = nvMode == 0 ? T{} : static_cast<T>(kNaN);
  TypedOperation<T, T, T> op(nvMode, c.name, sig.c_str(), marker, marker, marker);
  ASSERT_TRUE(op.Built());
  op.SetResult(T(kUntouched));
  const bool written = op.Run(static_cast<T>(c.x1), static_cast<T>(c.x2));
  ExpectOutcome(written, op.Result(), c.expected);
}

// Power yields nothing for a NaN or infinite result, but 2^-1080, below the smallest subnormal
// 2^-1074, is a written 0. Angle and Radius do write NaN and infinity. The square of 1e200
// overflows and that of 1e-200 becomes 0, though both distances are representable.
const BinaryCase kFloat64Binary[] = {
    {"Power", -8.0, 1.0 / 3.0, kNone},
    {"Power", 0.0, -1.0, kNone},
    {"Power", 2.0, 10.0, Exact(1024.0)},
    {"Power", 2.0, -1080.0, Exact(0.0)},
    {"Angle", 1.0, 0.0, Exact(0.0)},
    {"Angle", 1.0, -0.0, Exact(0.0)},
    {"Angle", 0.0, 1.0, Near(90.0)},
    {"Angle", -1.0, 0.0, Near(180.0)},
    {"Angle", 0.0, -1.0, Near(270.0)},
    {"Angle", 1.0, -1.0, Near(315.0)},
    {"Angle", 0.0, 0.0, kNaNResult},
    {"Angle", 1.0, kNaN, kNaNResult},
    {"Angle", kInf, kNaN, kNaNResult},
    {"Angle", kNaN, -kInf, kNaNResult},
    // The sum of squares underflows or overflows: the distance from hypot.
    {"Angle", 1e-160, 0.0, Exact(0.0)},
    {"Angle", 1e-200, 0.0, Exact(0.0)},
    {"Angle", 0.0, -1e-200, Near(270.0)},
    {"Angle", 1e200, 1e200, Near(45.0)},
    {"Angle", -1e300, 0.0, Near(180.0)},
    {"Radius", 3.0, 4.0, Exact(5.0)},
    {"Radius", -3.0, -4.0, Exact(5.0)},
    {"Radius", 0.0, 0.0, Exact(0.0)},
    {"Radius", 1e200, 0.0, Exact(1e200)},
    {"Radius", 0.0, 1e-200, Exact(1e-200)},
    {"Radius", 3e-170, 4e-170, Near(5e-170)},
    {"Radius", kInf, 0.0, Exact(kInf)},
    {"Radius", kNaN, 1.0, kNaNResult},
};

// 1e20 squared is 1e40, too large for Float32 but not for double, and 1e-30 squared is too small
// for it. Radius writes infinity when the distance overflows, whereas Power of 2 and 128 writes
// nothing.
const BinaryCase kFloat32Binary[] = {
    {"Power", 2.0, 128.0, kNone},
    {"Power", 2.0, 10.0, Exact(1024.0)},
    {"Radius", 3.0, 4.0, Exact(5.0)},
    {"Radius", 1e20, 0.0, Exact(static_cast<double>(1e20f))},
    {"Radius", 3e38, 3e38, Exact(kInf)},  // the distance itself is beyond Float32
    {"Angle", 1e20, 0.0, Exact(0.0)},
    {"Angle", 0.0, 1e20, Near(90.0)},
    {"Angle", 1e-30, -1e-30, Near(315.0)},
    {"Angle", 1.0, -1.0, Near(315.0)},
};

// A point with an infinite coordinate: the limit direction, as atan2 gives
// it, in the ranges of every other point (below the axis 180 < a <= 360, so
// (inf, -1) is 360 as (1, -1e-300) is); its distance is infinite.
const BinaryCase kPointsAtInfinity[] = {
    {"Angle", kInf, 1.0, Exact(0.0)},
    {"Angle", kInf, 0.0, Exact(0.0)},
    {"Angle", kInf, -0.0, Exact(0.0)},
    {"Angle", kInf, -1.0, Exact(360.0)},
    {"Angle", -kInf, 1.0, Exact(180.0)},
    {"Angle", -kInf, 0.0, Exact(180.0)},
    {"Angle", -kInf, -1.0, Exact(180.0)},
    {"Angle", 0.0, kInf, Exact(90.0)},
    {"Angle", -5.0, kInf, Exact(90.0)},
    {"Angle", 1.0, -kInf, Exact(270.0)},
    {"Angle", kInf, kInf, Exact(45.0)},
    {"Angle", -kInf, kInf, Exact(135.0)},
    {"Angle", -kInf, -kInf, Exact(225.0)},
    {"Angle", kInf, -kInf, Exact(315.0)},
    {"Radius", kInf, 1.0, Exact(kInf)},
    {"Radius", 1.0, -kInf, Exact(kInf)},
    {"Radius", -kInf, kInf, Exact(kInf)},
};

TEST(MathBinary, APointAtInfinityLiesInItsLimitDirection) {
  // Both modes must agree, as no operand here is a NaN and so none equals the marker.
  for (const std::uint8_t nvMode : {0, 1}) {
    for (const BinaryCase& c : kPointsAtInfinity) {
      ExpectBinary<double>(c, nvMode);
      ExpectBinary<float>(c, nvMode);
    }
  }
}

TEST(MathBinary, Float64) {
  for (const BinaryCase& c : kFloat64Binary) ExpectBinary<double>(c);
}

TEST(MathBinary, Float32) {
  for (const BinaryCase& c : kFloat32Binary) ExpectBinary<float>(c);
}

TEST(MathTwin, RefusesAnOperandAtItsMarker) {
  TypedOperation<double, double> sin(1, "Sin", "dd", -1.0, kNaN);
  // The operand's NaN has the opposite sign to the marker's, so neither == nor a comparison of
  // bits would match them. A refusal writes the result marker -1, unlike a run without result,
  // which leaves the cell as it was.
  EXPECT_FALSE(sin.Run(-kNaN));
  EXPECT_EQ(sin.Result(), -1.0);
  EXPECT_TRUE(sin.Run(0.0));
  EXPECT_EQ(sin.Result(), 0.0);

  TypedOperation<float, float, float> power(1, "Power", "fff", -1.0f, 5.0f, 5.0f);
  // One operand at its marker is enough to refuse: 2 is a value, 5 is not.
  EXPECT_FALSE(power.Run(2.0f, 5.0f));
  EXPECT_EQ(power.Result(), -1.0f);
  EXPECT_TRUE(power.Run(2.0f, 3.0f));
  EXPECT_EQ(power.Result(), 8.0f);
}

TEST(MathTwin, PlainClassComputesWithTheMarker) {
  TypedOperation<double, double> sin(0, "Sin", "dd", -1.0, kNaN);
  // Replaces whatever the cell held, so that an untouched cell can be told from one given the
  // result marker -1.
  sin.SetResult(kUntouched);
  EXPECT_FALSE(sin.Run(kNaN));  // a NaN result is no result
  EXPECT_EQ(sin.Result(), kUntouched);

  // The result marker is -5 here so that the computed -1 cannot be mistaken for it.
  TypedOperation<double, double> sign(0, "Sign", "dd", -5.0, kNaN);
  EXPECT_TRUE(sign.Run(kNaN));
  EXPECT_EQ(sign.Result(), -1.0);
}

}  // namespace
