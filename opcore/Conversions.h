// Conversions between the ten data types, total and free of undefined
// behaviour: every value, NaN and infinities included, converts.
//
// CastValue<R>(a) converts a value of any data type into R:
//   integer  -> integer   narrowing keeps the low bits; widening zero-extends
//                         an unsigned and sign-extends a signed value.
//   floating -> integer   truncates toward zero into a signed intermediate,
//                         32 bits for 8-, 16-bit and SInt32 results, 64 bits
//                         for UInt32 and SInt64, then keeps R's low bits;
//                         UInt64 has a truncation of its own.
//   any      -> floating  rounds to nearest, ties to even; UInt64 reaches
//                         Float32 through Float64, so it rounds twice.
//
// The truncations take a double (a Float32 widens exactly).  A NaN, an
// infinity or a value whose truncation lies outside the intermediate gives
// the intermediate's lowest value.  Each range is checked before the C++
// conversion runs, so none depends on the rounding mode or can trap.
#pragma once

#include <limits>
#include <type_traits>

#include "opcore/DataType.h"

namespace Tarvano::Operation {

// Narrowing a double to a float and converting an integer to a floating type
// rely on IEEE 754: nearest, ties to even, beyond the range an infinity.
static_assert(std::numeric_limits<Float32>::is_iec559 && std::numeric_limits<Float64>::is_iec559);

inline constexpr double kTwoTo63 = 9223372036854775808.0;

constexpr SInt32 TruncateToInt32(double a) {
  // The truncation fits exactly when -2^31 - 1 < a < 2^31; false for a NaN.
  if (a > -2147483649.0 && a < 2147483648.0) return static_cast<SInt32>(a);
  return std::numeric_limits<SInt32>::min();
}

constexpr SInt64 TruncateToInt64(double a) {
  // No double lies strictly between -2^63 - 1 and -2^63.
  if (a >= -kTwoTo63 && a < kTwoTo63) return static_cast<SInt64>(a);
  return std::numeric_limits<SInt64>::min();
}

// Below 2^63 (and NaN) the 64-bit intermediate read as unsigned, so -1.0
// gives 2^64 - 1 and a NaN 2^63; up to 2^64 the exact truncation; from 2^64
// (and plus infinity) 2^63.
constexpr UInt64 TruncateToUInt64(double a) {
  constexpr UInt64 kTopBit = UInt64{1} << 63;
  if (!(a >= kTwoTo63)) return static_cast<UInt64>(TruncateToInt64(a));
  const double belowTopBit = a - kTwoTo63;  // exact: a is a multiple of 2^11 here
  if (belowTopBit < kTwoTo63) return static_cast<UInt64>(static_cast<SInt64>(belowTopBit)) + kTopBit;
  return kTopBit;
}

template <class R, class A>
constexpr R CastValue(A a) {
  if constexpr (std::is_same_v<R, A>) {
    return a;
  } else if constexpr (std::is_floating_point_v<A> && std::is_same_v<R, UInt64>) {
    return TruncateToUInt64(a);
  } else if constexpr (std::is_floating_point_v<A> && (std::is_same_v<R, UInt32> || std::is_same_v<R, SInt64>)) {
    return static_cast<R>(TruncateToInt64(a));
  } else if constexpr (std::is_floating_point_v<A> && std::is_integral_v<R>) {
    return static_cast<R>(TruncateToInt32(a));
  } else if constexpr (std::is_same_v<A, UInt64> && std::is_same_v<R, Float32>) {
    return static_cast<Float32>(static_cast<Float64>(a));
  } else {
    return static_cast<R>(a);  // integer to integer is modular; to floating, nearest
  }
}

}  // namespace Tarvano::Operation
