/*
 * Checks Plus, Minus, Multiply, Divide and Modulo, looked up by name, over integer and floating
 * types. Compute builds an operation, seeds its result cell, runs it once and turns a refusal into
 * nullopt, so a test can compare a single optional with the value it expects. The last two tests
 * hold the operation themselves, because they need chosen markers or a holder that moves between
 * runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "tests/support/Letters.h"
#include "tests/support/TypedOperation.h"

namespace {

using Tarvano::Testing::Signature;
using Tarvano::Testing::TypedOperation;

// Runs one arithmetic operation once, with markers (99) that no case uses;
// nullopt when Execute returned false (the result cell is then checked to be
// untouched).
template <class T>
std::optional<T> Compute(const char* name, T a, T b, std::uint8_t nvMode = 0) {
  const std::string sig = Signature<T, T, T>();
  TypedOperation<T, T, T> op(nvMode, name, sig.c_str(), T(99), T(99), T(99));
  EXPECT_TRUE(op.Built()) << name << " " << sig;
  // Differs from the result marker 99, so a refused run that wrote the marker instead of leaving
  // the cell alone would be noticed too.
  const T untouched = T(42);
  op.SetResult(untouched);
  if (!op.Run(a, b)) {
    EXPECT_EQ(op.Result(), untouched) << name;
    return std::nullopt;
  }
  return op.Result();
}

template <class T>
constexpr T Min() {
  return std::numeric_limits<T>::min();
}

TEST(Arithmetic, IntegersWrapInTheirWidth) {
  // 200 + 100 is 300, and 300 - 256 leaves 44. In the signed row 200 - 256 gives -56.
  EXPECT_EQ(Compute<std::uint8_t>("Plus", 200, 100), 44);
  EXPECT_EQ(Compute<std::int8_t>("Plus", 100, 100), -56);
  EXPECT_EQ(Compute<std::uint16_t>("Minus", 3, 5), 65534);
  // The product 4294836225 does not fit a 32-bit int, where overflow would be undefined; its low
  // 16 bits are 1.
  EXPECT_EQ(Compute<std::uint16_t>("Multiply", 65535, 65535), 1);  // no promotion to int
  EXPECT_EQ(Compute<std::uint32_t>("Multiply", 65536, 65536), 0u);
  EXPECT_EQ(Compute<std::int32_t>("Plus", std::numeric_limits<std::int32_t>::max(), 1), Min<std::int32_t>());
  EXPECT_EQ(Compute<std::int64_t>("Minus", Min<std::int64_t>(), 1), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(Compute<std::int64_t>("Multiply", Min<std::int64_t>(), -1), Min<std::int64_t>());
  EXPECT_EQ(Compute<std::int32_t>("Minus", 10, 4), 6);
}

TEST(Arithmetic, IntegerDivisionTruncatesTowardZero) {
  // The remainder takes the dividend's sign, so that quotient * divisor + remainder gives the
  // dividend back: -3 * 2 - 1 is -7, and -3 * -2 + 1 is 7.
  EXPECT_EQ(Compute<std::int32_t>("Divide", -7, 2), -3);
  EXPECT_EQ(Compute<std::int32_t>("Modulo", -7, 2), -1);
  EXPECT_EQ(Compute<std::int32_t>("Modulo", 7, -2), 1);
  EXPECT_EQ(Compute<std::uint8_t>("Divide", 255, 2), 127);
  EXPECT_EQ(Compute<std::uint64_t>("Modulo", ~0ull, 10), 5u);
}

// The true quotient is one above the type's maximum, 128 for int8, and wraps back to the minimum.
// C++ leaves this division undefined for int and wider types, so the operation has to treat it as
// a case of its own.
template <class T>
void ExpectMostNegativeByMinusOne() {
  EXPECT_EQ(Compute<T>("Divide", Min<T>(), T(-1)), Min<T>());
  EXPECT_EQ(Compute<T>("Modulo", Min<T>(), T(-1)), T(0));
}

TEST(Arithmetic, MostNegativeDividedByMinusOne) {
  ExpectMostNegativeByMinusOne<std::int8_t>();
  ExpectMostNegativeByMinusOne<std::int16_t>();
  ExpectMostNegativeByMinusOne<std::int32_t>();
  ExpectMostNegativeByMinusOne<std::int64_t>();
}

template <class T>
void ExpectZeroDivisorRefused() {
  // The twin refuses as well, and Compute confirms that it leaves the result cell as it was: a
  // zero divisor is not handled like a missing operand.
  for (std::uint8_t nvMode : {0, 1}) {
    EXPECT_EQ(Compute<T>("Divide", T(5), T(0), nvMode), std::nullopt);
    EXPECT_EQ(Compute<T>("Modulo", T(5), T(0), nvMode), std::nullopt);
  }
}

TEST(Arithmetic, ZeroDivisorYieldsNoResultAtEveryType) {
  ExpectZeroDivisorRefused<std::uint8_t>();
  ExpectZeroDivisorRefused<std::uint16_t>();
  ExpectZeroDivisorRefused<std::uint32_t>();
  ExpectZeroDivisorRefused<std::uint64_t>();
  ExpectZeroDivisorRefused<std::int8_t>();
  ExpectZeroDivisorRefused<std::int16_t>();
  ExpectZeroDivisorRefused<std::int32_t>();
  ExpectZeroDivisorRefused<std::int64_t>();
  ExpectZeroDivisorRefused<float>();
  ExpectZeroDivisorRefused<double>();
  // Negative zero compares equal to zero, so it is refused too.
  EXPECT_EQ(Compute<double>("Divide", 1.0, -0.0), std::nullopt);
}

TEST(Arithmetic, FloatingResultsAreNotRangeTested) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  // Dereferencing the optional relies on a NaN divisor not being refused.
  EXPECT_TRUE(std::isnan(*Compute<double>("Divide", 1.0, nan)));
  EXPECT_EQ(Compute<double>("Divide", 1.0, inf), 0.0);
  EXPECT_EQ(Compute<double>("Modulo", 5.5, 2.0), 1.5);
  EXPECT_EQ(Compute<double>("Modulo", -5.5, 2.0), -1.5);
  EXPECT_EQ(Compute<double>("Modulo", 5.0, inf), 5.0);
  EXPECT_TRUE(std::isnan(*Compute<double>("Modulo", inf, 2.0)));
  // At 2^24 neighbouring floats are 2 apart, so adding 1 is a tie that rounds back to 16777216.
  EXPECT_EQ(Compute<float>("Plus", 16777216.0f, 1.0f), 16777216.0f);
  // The sum exceeds the largest float, about 3.4e38, and the infinity counts as an ordinary
  // result.
  EXPECT_EQ(Compute<float>("Plus", 3e38f, 3e38f), std::numeric_limits<float>::infinity());
  EXPECT_EQ(Compute<float>("Modulo", 7.5f, 2.0f), 1.5f);
  EXPECT_EQ(Compute<double>("Minus", 0.3, 0.1), 0.3 - 0.1);
}

TEST(Arithmetic, TwinWritesTheResultMarkerForAMissingOperand) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TypedOperation<double, double, double> twin(1, "Plus", "ddd", -1.0, nan, nan);
  // The second operand is a separately made NaN, which still matches the NaN marker.
  EXPECT_FALSE(twin.Run(1.0, std::nan("7")));
  EXPECT_EQ(twin.Result(), -1.0);
  EXPECT_FALSE(twin.Run(nan, 1.0));
  EXPECT_TRUE(twin.Run(1.0, 2.0));
  EXPECT_EQ(twin.Result(), 3.0);

  TypedOperation<double, double, double> plain(0, "Plus", "ddd", -1.0, nan, nan);
  EXPECT_TRUE(plain.Run(1.0, nan));
  EXPECT_TRUE(std::isnan(plain.Result()));
}

TEST(Arithmetic, FollowsRepointedHolders) {
  TypedOperation<std::int32_t, std::int32_t, std::int32_t> op(0, "Minus", "lll");
  ASSERT_TRUE(op.Run(10, 4));
  EXPECT_EQ(op.Result(), 6);
  std::int32_t other = 100;
  op.OperandHolder<0>() = &other;
  ASSERT_TRUE(op.Run(10, 4));
  // 100 - 4: the first operand came from the new target, not from the 10 passed to Run.
  EXPECT_EQ(op.Result(), 96);
}

}  // namespace
