/*
 * Checks conversions between the ten value types by running a real operation for each pair. A grid
 * row holds one operand value and what it becomes in ten result types; the grid test turns the
 * row's operand type into a template argument, walks the result types and compares the outcomes as
 * long double. Equal types go through Assignment, different ones through Cast. The tests after the
 * grid cover exact widening and how twins treat operand markers.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "opcore/DataType.h"
#include "tests/support/Letters.h"
#include "tests/support/TypedOperation.h"

namespace {

using namespace Tarvano::Operation;
using Tarvano::Testing::Signature;
using Tarvano::Testing::TypedOperation;
using Tarvano::Testing::WithoutOperandMarkers;

// Long double holds every value of the ten types exactly.
constexpr long double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<double>::infinity();
// As UInt64, 2^63 has the same bits as -2^63 in SInt64. The grid expects that pattern from a NaN,
// an infinity or a floating value too large for the 64-bit result.
constexpr long double kTwo63 = 9223372036854775808.0L;
constexpr long double kMin64 = -kTwo63;
// Needs 64 significant bits; as a double it would round up to 2^64.
constexpr long double kMaxU64 = 18446744073709551615.0L;

// One operand value and what it becomes in each result type, in the order
// B W L Q b w l q F D (the operand's own type: "Assignment").
struct GridRow {
  DataType operand;
  long double value;
  // Column k is compared with the k-th type of AllTypes, so the columns must keep that list's
  // order.
  std::array<long double, 10> results;
};

// Floating values are truncated toward zero, then narrowed to their low bits: 300.7 becomes 300
// and, in 8 bits, 44; -1.5 becomes -1, which is 255 as UInt8. The 8-bit and 16-bit results pass
// through a 32-bit integer. So 1e10 gives SInt32 its out-of-range value -2147483648, whose low
// bits are 0, while UInt32 keeps 1410065408, the low half of the 64-bit 10000000000. Integer
// sources simply keep their low bits: 4294967301 becomes 5.
const GridRow kGrid[] = {
    {DataType::Float64, kNaN, {0, 0, 0, kTwo63, 0, 0, -2147483648, kMin64, kNaN, kNaN}},
    {DataType::Float64, kInf, {0, 0, 0, kTwo63, 0, 0, -2147483648, kMin64, kInf, kInf}},
    {DataType::Float64, -kInf, {0, 0, 0, kTwo63, 0, 0, -2147483648, kMin64, -kInf, -kInf}},
    {DataType::Float64, 300.7, {44, 300, 300, 300, 44, 300, 300, 300, 300.70001220703125, 300.7}},
    {DataType::Float64, -1.5, {255, 65535, 4294967295u, kMaxU64, -1, -1, -1, -1, -1.5, -1.5}},
    {DataType::Float64, -0.9, {0, 0, 0, 0, 0, 0, 0, 0, -0.8999999761581421, -0.9}},
    {DataType::Float64, 40000.0, {64, 40000, 40000, 40000, 64, -25536, 40000, 40000, 40000.0, 40000.0}},
    {DataType::Float64, 70000.0, {112, 4464, 70000, 70000, 112, 4464, 70000, 70000, 70000.0, 70000.0}},
    {DataType::Float64, 1e10, {0, 0, 1410065408, 10000000000u, 0, 0, -2147483648, 10000000000u, 1e10, 1e10}},
    {DataType::Float64, -2147483648.9,
     {0, 0, 2147483648, 18446744071562067968u, 0, 0, -2147483648, -2147483648, -2147483648.0, -2147483648.9}},
    {DataType::Float64, 2147483648.0,
     {0, 0, 2147483648, 2147483648, 0, 0, -2147483648, 2147483648, 2147483648.0, 2147483648.0}},
    {DataType::Float64, 4294967297.9,
     {0, 0, 1, 4294967297u, 0, 0, -2147483648, 4294967297u, 4294967296.0, 4294967297.9}},
    {DataType::Float64, 1e19, {0, 0, 0, 10000000000000000000u, 0, 0, -2147483648, kMin64, 9.999999980506448e18, 1e19}},
    {DataType::Float64, -1e19, {0, 0, 0, kTwo63, 0, 0, -2147483648, kMin64, -9.999999980506448e18, -1e19}},
    {DataType::Float64, 18446744073709551616.0,
     {0, 0, 0, kTwo63, 0, 0, -2147483648, kMin64, 18446744073709551616.0, 18446744073709551616.0}},
    {DataType::Float64, 1e39, {0, 0, 0, kTwo63, 0, 0, -2147483648, kMin64, kInf, 1e39}},
    {DataType::Float32, kNaN, {0, 0, 0, kTwo63, 0, 0, -2147483648, kMin64, kNaN, kNaN}},
    {DataType::Float32, kInf, {0, 0, 0, kTwo63, 0, 0, -2147483648, kMin64, kInf, kInf}},
    {DataType::Float32, -kInf, {0, 0, 0, kTwo63, 0, 0, -2147483648, kMin64, -kInf, -kInf}},
    {DataType::Float32, 70000.0, {112, 4464, 70000, 70000, 112, 4464, 70000, 70000, 70000.0, 70000.0}},
    {DataType::Float32, -1.5, {255, 65535, 4294967295u, kMaxU64, -1, -1, -1, -1, -1.5, -1.5}},
    {DataType::Float32, 1e10, {0, 0, 1410065408, 10000000000u, 0, 0, -2147483648, 10000000000u, 1e10, 1e10}},
    {DataType::Float32, 3e38,
     {0, 0, 0, kTwo63, 0, 0, -2147483648, kMin64, 3.0000000054977558e38, 3.0000000054977558e38}},
    {DataType::SInt8, -1, {255, 65535, 4294967295u, kMaxU64, -1, -1, -1, -1, -1.0, -1.0}},
    {DataType::UInt8, 200, {200, 200, 200, 200, -56, 200, 200, 200, 200.0, 200.0}},
    {DataType::UInt8, 255, {255, 255, 255, 255, -1, 255, 255, 255, 255.0, 255.0}},
    {DataType::SInt16, -1, {255, 65535, 4294967295u, kMaxU64, -1, -1, -1, -1, -1.0, -1.0}},
    {DataType::SInt16, -32768,
     {0, 32768, 4294934528u, 18446744073709518848u, 0, -32768, -32768, -32768, -32768.0, -32768.0}},
    {DataType::UInt16, 65535, {255, 65535, 65535, 65535, -1, -1, 65535, 65535, 65535.0, 65535.0}},
    {DataType::SInt32, -2, {254, 65534, 4294967294u, 18446744073709551614u, -2, -2, -2, -2, -2.0, -2.0}},
    {DataType::SInt32, 16777217, {1, 1, 16777217, 16777217, 1, 1, 16777217, 16777217, 16777216.0, 16777217.0}},
    {DataType::UInt32, 4294967295u,
     {255, 65535, 4294967295u, 4294967295u, -1, -1, -1, 4294967295u, 4294967296.0, 4294967295.0}},
    {DataType::UInt64, 4294967301u, {5, 5, 5, 4294967301u, 5, 5, 5, 4294967301u, 4294967296.0, 4294967301.0}},
    {DataType::UInt64, kMaxU64,
     {255, 65535, 4294967295u, kMaxU64, -1, -1, -1, -1, 18446744073709551616.0, 18446744073709551616.0}},
    // 2^60 + 2^36 + 1: through Float64 into Float32 it rounds twice, to 2^60;
    // from SInt64 once, to 2^60 + 2^37.
    {DataType::UInt64, 1152921573326323713u,
     {1, 1, 1, 1152921573326323713u, 1, 1, 1, 1152921573326323713u, 1152921504606846976.0, 1152921573326323712.0}},
    {DataType::SInt64, 1152921573326323713u,
     {1, 1, 1, 1152921573326323713u, 1, 1, 1, 1152921573326323713u, 1152921642045800448.0, 1152921573326323712.0}},
    {DataType::SInt64, kMin64, {0, 0, 0, kTwo63, 0, 0, 0, kMin64, kMin64, kMin64}},
};

// The comma fold calls f once per type from left to right, which lets a caller count along with
// the types. The types are given explicitly because f has no argument to deduce them from.
template <class... Ts, class F>
void ForEachType(TypeList<Ts...>, F&& f) {
  (f.template operator()<Ts>(), ...);
}

template <class R, class A>
long double Converted(A value) {
  const std::string sig = Signature<R, A>();
  // The grid includes pairs of equal types, and those are served under the other name.
  TypedOperation<R, A> op(0, std::is_same_v<R, A> ? "Assignment" : "Cast", sig.c_str());
  EXPECT_TRUE(op.Built()) << sig;
  EXPECT_TRUE(op.Run(value)) << sig;
  return static_cast<long double>(op.Result());
}

// NaN is unequal even to itself, so it needs a test of its own; sign and payload are ignored. If
// just b is NaN, the comparison gives false as it should.
bool SameValue(long double a, long double b) { return std::isnan(a) ? std::isnan(b) : a == b; }

TEST(Casts, GridOfAllHundredPairs) {
  for (const GridRow& row : kGrid) {
    // Turns the run-time operand type into the template parameter A. The lambda returns a bool
    // because the dispatcher is asked for one; the value is not used.
    DispatchType<bool>(AllTypes{}, row.operand, [&]<class A>() {
      // The value is rounded to the operand's type before the operation sees it: the Float32 row
      // for 3e38 starts from the nearest float, which is why even its Float64 column reads
      // 3.0000000054977558e38.
      const A value = static_cast<A>(row.value);
      // Starts again at 0 for each row and must advance even after a failed expectation, or later
      // columns would be compared with the wrong type.
      std::size_t k = 0;
      ForEachType(AllTypes{}, [&]<class R>() {
        const long double result = Converted<R>(value);
        EXPECT_TRUE(SameValue(result, row.results[k]))
            << Signature<R, A>() << " of " << static_cast<double>(row.value) << " gave "
            << static_cast<double>(result) << ", expected " << static_cast<double>(row.results[k]);
        ++k;
      });
      return true;
    });
  }
}

TEST(Casts, Float32ToFloat64IsExact) {
  // The expected number is the exact value of the float nearest to 0.1, not the double 0.1;
  // widening adds no rounding.
  EXPECT_EQ(Converted<double>(0.1f), 0.100000001490116119384765625);
}

TEST(Casts, TwinWritesTheResultMarkerNeverAConvertedOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TypedOperation<std::uint16_t, double> twin(1, "Cast", "Wd", 65535, nan);
  twin.SetResult(7);
  // Converting NaN to UInt16 would give 0, as the grid shows, so 65535 proves that the marker was
  // written and the conversion skipped. The operand's opposite sign does not stop the match.
  EXPECT_FALSE(twin.Run(-nan));
  EXPECT_EQ(twin.Result(), 65535);
  EXPECT_TRUE(twin.Run(2.5));
  EXPECT_EQ(twin.Result(), 2);
}

TEST(Casts, AssignmentTwinAgainstThePlainClass) {
  TypedOperation<std::int32_t, std::int32_t> twin(1, "Assignment", "ll", -1, 0);
  // The operand marker is 0, so an otherwise plain value counts as missing here, while the mode 0
  // operation below copies it.
  EXPECT_FALSE(twin.Run(0));
  EXPECT_EQ(twin.Result(), -1);
  EXPECT_TRUE(twin.Run(5));
  EXPECT_EQ(twin.Result(), 5);

  TypedOperation<std::int32_t, std::int32_t> plain(0, "Assignment", "ll", -1, 0);
  EXPECT_TRUE(plain.Run(0));
  EXPECT_EQ(plain.Result(), 0);
}

TEST(Casts, TwinWithoutOperandMarkerConvertsEverything) {
  TypedOperation<std::int8_t, float> twin(WithoutOperandMarkers{}, 1, "Cast", "bf", 9);
  // Zero must be converted like other values when there is no operand marker; a result of 9 would
  // mean that it had been taken for a missing one.
  EXPECT_TRUE(twin.Run(0.0f));
  EXPECT_EQ(twin.Result(), 0);
}

}  // namespace
