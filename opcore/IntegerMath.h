// Integer arithmetic with the results the library defines, free of C++
// undefined behaviour: sums, differences and products wrap in the operand's
// width (computed in an unsigned type at least as wide as unsigned int, so
// 8- and 16-bit operands never promote to signed int), and the one signed
// quotient that does not fit, the most negative value divided by -1, gives
// the most negative value with remainder 0.
#pragma once

#include <limits>
#include <type_traits>

namespace Tarvano::Operation {

template <class T>
using WrapType = std::conditional_t<(sizeof(T) < sizeof(unsigned)), unsigned, std::make_unsigned_t<T>>;

template <class T>
constexpr T WrappingAdd(T a, T b) {
  return static_cast<T>(static_cast<WrapType<T>>(a) + static_cast<WrapType<T>>(b));
}

template <class T>
constexpr T WrappingSubtract(T a, T b) {
  return static_cast<T>(static_cast<WrapType<T>>(a) - static_cast<WrapType<T>>(b));
}

template <class T>
constexpr T WrappingMultiply(T a, T b) {
  return static_cast<T>(static_cast<WrapType<T>>(a) * static_cast<WrapType<T>>(b));
}

// True for the quotient that overflows: most negative / -1.
template <class T>
constexpr bool IsOverflowingQuotient(T a, T b) {
  if constexpr (std::is_signed_v<T>) {
    return a == std::numeric_limits<T>::min() && b == T(-1);
  } else {
    return false;
  }
}

// Truncating quotient; b must not be 0.
template <class T>
constexpr T TruncatingDivide(T a, T b) {
  return IsOverflowingQuotient(a, b) ? a : static_cast<T>(a / b);
}

// Remainder with the dividend's sign; b must not be 0.
template <class T>
constexpr T TruncatingRemainder(T a, T b) {
  return IsOverflowingQuotient(a, b) ? T(0) : static_cast<T>(a % b);
}

}  // namespace Tarvano::Operation
