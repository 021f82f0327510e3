/*
 * Checks the conversions from floating point to integers and between number types against a table
 * of operands and a few single cases. Each table row goes through all three truncations, so one
 * operand shows where the 32-bit, the signed 64-bit and the unsigned 64-bit results part ways. A
 * scoped guard switches the rounding mode for one test and puts it back, so that the tests after
 * it run in the mode they expect.
 */
#include "opcore/Conversions.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace Tarvano::Operation {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr SInt32 kMin32 = std::numeric_limits<SInt32>::min();
constexpr SInt64 kMin64 = std::numeric_limits<SInt64>::min();
constexpr UInt64 kTopBit = UInt64{1} << 63;

// Usable at compile time: the formula engine converts its constants with them.
static_assert(TruncateToInt32(-2.9) == -2);
static_assert(TruncateToUInt64(-1.0) == ~UInt64{0});
// The value becomes a wider integer first and then loses its upper bits: 70000 - 65536 = 4464.
static_assert(CastValue<UInt16>(70000.0) == 4464);

struct Truncation {
  double a;
  SInt32 to32;
  SInt64 to64;
  UInt64 toU64;
};

// A negative operand within the signed range wraps in the unsigned column: -2.9 gives 2^64 - 2.
// 1e19 is too large for SInt64 but fits UInt64, so only the two signed columns fall back to their
// lowest value.
const Truncation kTruncations[] = {
    {0.0, 0, 0, 0},
    {-0.0, 0, 0, 0},
    {2.9, 2, 2, 2},
    {-2.9, -2, -2, ~UInt64{1}},
    {-0.9, 0, 0, 0},
    {kNaN, kMin32, kMin64, kTopBit},
    {-kNaN, kMin32, kMin64, kTopBit},
    {kInf, kMin32, kMin64, kTopBit},
    {-kInf, kMin32, kMin64, kTopBit},
    // The edges of the 32-bit intermediate: truncations inside, values outside.
    {2147483647.9, 2147483647, 2147483647, 2147483647},
    {2147483648.0, kMin32, 2147483648, 2147483648},
    {-2147483648.9, kMin32, -2147483648, 18446744071562067968u},
    {-2147483649.0, kMin32, -2147483649, 18446744071562067967u},
    // The edges of the 64-bit intermediate and of UInt64.
    {std::nextafter(9223372036854775808.0, 0.0), kMin32, 9223372036854774784, 9223372036854774784u},
    {9223372036854775808.0, kMin32, kMin64, kTopBit},
    {-9223372036854775808.0, kMin32, kMin64, kTopBit},
    {std::nextafter(-9223372036854775808.0, -kInf), kMin32, kMin64, kTopBit},
    {1e19, kMin32, kMin64, 10000000000000000000u},
    {std::nextafter(18446744073709551616.0, 0.0), kMin32, kMin64, 18446744073709549568u},
    {18446744073709551616.0, kMin32, kMin64, kTopBit},
    {1e300, kMin32, kMin64, kTopBit},
    {-1e19, kMin32, kMin64, kTopBit},
};

TEST(Conversions, TruncationsGiveTheirLowestValueOutsideTheirRange) {
  for (const Truncation& t : kTruncations) {
    EXPECT_EQ(TruncateToInt32(t.a), t.to32) << t.a;
    EXPECT_EQ(TruncateToInt64(t.a), t.to64) << t.a;
    EXPECT_EQ(TruncateToUInt64(t.a), t.toU64) << t.a;
  }
}

class RoundingMode {
 public:
  explicit RoundingMode(int mode) : m_saved(std::fegetround()) { std::fesetround(mode); }
  ~RoundingMode() { std::fesetround(m_saved); }

 private:
  int m_saved;
};

TEST(Conversions, TruncationIgnoresTheRoundingMode) {
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TONEAREST}) {
    RoundingMode scope(mode);
    // Volatile keeps the compiler from folding the conversions, which would bypass the mode set at
    // run time.
    volatile double up = 2.7;
    volatile double down = -2.7;
    volatile double aboveTopBit = 9223372036854777856.0;  // 2^63 + 2^11
    EXPECT_EQ(TruncateToInt32(up), 2);
    EXPECT_EQ(TruncateToInt32(down), -2);
    EXPECT_EQ(TruncateToInt64(down), -2);
    EXPECT_EQ(TruncateToUInt64(aboveTopBit), kTopBit + 2048);
  }
}

TEST(Conversions, UInt64ReachesFloat32ThroughFloat64) {
  // 2^60 + 2^36 + 1: Float64 drops the 1, which leaves an exact tie for Float32.
  constexpr UInt64 u = 1152921573326323713u;
  // Float32 values step by 2^37 at 2^60, so 2^36 is half a step and the tie goes to the even
  // neighbour, 2^60.
  EXPECT_EQ(CastValue<Float32>(u), 1152921504606846976.0f);
  // Straight from SInt64 the 1 still counts, so the value lies above the tie and rounds up to 2^60
  // + 2^37.
  EXPECT_EQ(CastValue<Float32>(static_cast<SInt64>(u)), 1152921642045800448.0f);
  EXPECT_EQ(CastValue<Float64>(u), 1152921573326323712.0);
  EXPECT_EQ(CastValue<Float32>(~UInt64{0}), 18446744073709551616.0f);
}

TEST(Conversions, Float32OperandsTruncateLikeTheirDouble) {
  EXPECT_EQ((CastValue<SInt32, Float32>(std::numeric_limits<float>::quiet_NaN())), kMin32);
  EXPECT_EQ((CastValue<UInt64, Float32>(-1.0f)), ~UInt64{0});
  EXPECT_EQ((CastValue<UInt64, Float32>(1e19f)), 9999999980506447872u);
  EXPECT_EQ((CastValue<SInt8, Float32>(-1.5f)), -1);
  // 3e38 is outside the intermediate's range, and the low byte of the lowest value is 0.
  EXPECT_EQ((CastValue<UInt8, Float32>(3e38f)), 0);
}

}  // namespace
}  // namespace Tarvano::Operation
