/*
 * Runs the PhysToFloat operation and checks that it returns operand * factor + offset for integer
 * and floating operands, with double and float results. Several tests go through Scaled, which
 * makes a new operation, sets the pair with Initialize, runs once and hands back the result. The
 * others build the operation themselves, because they need a skipped or refused Initialize, or the
 * twin (first argument 1) that refuses an operand at its marker.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "TavOperation.h"
#include "tests/support/Letters.h"
#include "tests/support/TypedOperation.h"

namespace {

using Tarvano::Testing::Signature;
using Tarvano::Testing::TypedOperation;
using Tarvano::Testing::WithoutOperandMarkers;

// Scales one operand; markers (the zeroed cells) play no part in the plain class.
template <class R, class A>
R Scaled(A operand, double factor, double offset) {
  // A named string keeps the c_str() pointer valid for the whole life of op.
  const std::string sig = Signature<R, A>();
  TypedOperation<R, A> op(0, "PhysToFloat", sig.c_str());
  EXPECT_TRUE(Initialize(op.Handle(), "dd", factor, offset));
  EXPECT_TRUE(op.Run(operand));
  return op.Result();
}

TEST(PhysToFloat, ScalesWithSeparatelyRoundedProductAndSum) {
  EXPECT_EQ((Scaled<double, std::uint16_t>(650, 0.1, -40.0)), 25.0);
  // 3 * 0.1 rounds to 0.30000000000000004; a fused multiply-add would give 2^-55.
  EXPECT_EQ((Scaled<double, std::int32_t>(3, 0.1, -0.3)), std::ldexp(1.0, -54));
  // The sum is formed in double and narrowed last: in float, 3 * 0.1f rounds to 0.3f and the
  // result would be 0.
  EXPECT_EQ((Scaled<float, std::int32_t>(3, 0.1, -0.3)), std::ldexp(1.0f, -54));
}

TEST(PhysToFloat, OperandsReachDoubleByTheirOwnValue) {
  // Read as a signed 32-bit value, this operand would arrive as -1.
  EXPECT_EQ((Scaled<double, std::uint32_t>(4294967295u, 1.0, 0.0)), 4294967295.0);
  EXPECT_EQ((Scaled<double, std::uint64_t>(~0ull, 1.0, 0.0)), 18446744073709551616.0);
  // 2^53 + 1 lies halfway between two doubles and ties to the even one, 2^53.
  EXPECT_EQ((Scaled<double, std::int64_t>(9007199254740993, 1.0, 0.0)), 9007199254740992.0);
  EXPECT_EQ((Scaled<double, std::int8_t>(-128, 0.5, 0.0)), -64.0);
  EXPECT_EQ((Scaled<double, float>(0.1f, 1.0, 0.0)), static_cast<double>(0.1f));
}

TEST(PhysToFloat, Float32ResultRoundsOnceAndIsNotRangeTested) {
  EXPECT_EQ((Scaled<float, std::uint32_t>(16777217u, 1.0, 0.0)), 16777216.0f);
  // 1e39 is above the largest float, so narrowing gives infinity, and Scaled still expects Run to
  // return true.
  EXPECT_EQ((Scaled<float, double>(1e39, 1.0, 0.0)), std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(Scaled<double, double>(1.0, std::nan(""), 0.0)));
}

TEST(PhysToFloat, WithoutInitializeTheValueIsConverted) {
  TypedOperation<double, std::uint16_t> op(0, "PhysToFloat", "DW");
  EXPECT_TRUE(op.Run(650));
  EXPECT_EQ(op.Result(), 650.0);
}

TEST(PhysToFloat, RefusedParameterCountsKeepTheEarlierPair) {
  TypedOperation<double, std::uint16_t> op(0, "PhysToFloat", "DW");
  ASSERT_TRUE(Initialize(op.Handle(), "dd", 2.0, 1.0));
  EXPECT_FALSE(Initialize(op.Handle(), ""));
  EXPECT_FALSE(Initialize(op.Handle(), "d", 5.0));
  EXPECT_FALSE(Initialize(op.Handle(), "ddd", 5.0, 5.0, 5.0));
  // Reset must leave the parameters alone too: 10 * 2 + 1 = 21 needs the pair from the first call.
  Reset(op.Handle());
  EXPECT_TRUE(op.Run(10));
  EXPECT_EQ(op.Result(), 21.0);
}

TEST(PhysToFloat, TwinRefusesTheOperandMarkerThePlainClassScalesIt) {
  // The last two arguments are the result's marker, -1, and the operand's marker, 0xFFFF.
  TypedOperation<double, std::uint16_t> twin(1, "PhysToFloat", "DW", -1.0, 0xFFFF);
  ASSERT_TRUE(Initialize(twin.Handle(), "dd", 0.5, 0.0));
  EXPECT_FALSE(twin.Run(0xFFFF));
  EXPECT_EQ(twin.Result(), -1.0);
  EXPECT_TRUE(twin.Run(4));
  EXPECT_EQ(twin.Result(), 2.0);

  TypedOperation<double, std::uint16_t> plain(0, "PhysToFloat", "DW", -1.0, 0xFFFF);
  EXPECT_TRUE(plain.Run(0xFFFF));
  EXPECT_EQ(plain.Result(), 65535.0);
}

TEST(PhysToFloat, TwinWithoutOperandMarkerScalesEverything) {
  TypedOperation<float, std::uint8_t> twin(WithoutOperandMarkers{}, 1, "PhysToFloat", "FB", -1.0f);
  // A zero operand must give 0 and not the result's marker -1.
  EXPECT_TRUE(twin.Run(0));
  EXPECT_EQ(twin.Result(), 0.0f);
}

}  // namespace
