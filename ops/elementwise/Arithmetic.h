// Arithmetic: "Plus", "Minus", "Multiply", "Divide", "Modulo" over two
// operands of the result's type, for all ten data types.
//
// Integers wrap in their width; "Divide" truncates toward zero and "Modulo"
// takes the dividend's sign.  Floating operations run in double and round
// once to the result's type; "Modulo" is fmod.  A zero divisor (+0 or -0
// for floats; a NaN divisor is computed with) yields no result.  No floating
// result is range-tested.
#pragma once

#include <cmath>
#include <type_traits>

#include "ops/elementwise/Functions.h"
#include "ops/elementwise/IntegerMath.h"

namespace Tarvano::Operation {

namespace arithmetic {

template <class T>
constexpr bool IsZero(T b) {
  return b == T(0);  // ordered: +0.0 and -0.0 are zero, a NaN is not
}

struct Plus {
  template <class T>
  static bool Apply(T a, T b, T& r) {
    if constexpr (std::is_floating_point_v<T>) {
      r = static_cast<T>(static_cast<double>(a) + static_cast<double>(b));
    } else {
      r = WrappingAdd(a, b);
    }
    return true;
  }
};

struct Minus {
  template <class T>
  static bool Apply(T a, T b, T& r) {
    if constexpr (std::is_floating_point_v<T>) {
      r = static_cast<T>(static_cast<double>(a) - static_cast<double>(b));
    } else {
      r = WrappingSubtract(a, b);
    }
    return true;
  }
};

struct Multiply {
  template <class T>
  static bool Apply(T a, T b, T& r) {
    if constexpr (std::is_floating_point_v<T>) {
      r = static_cast<T>(static_cast<double>(a) * static_cast<double>(b));
    } else {
      r = WrappingMultiply(a, b);
    }
    return true;
  }
};

struct Divide {
  template <class T>
  static bool Apply(T a, T b, T& r) {
    if (IsZero(b)) return false;
    if constexpr (std::is_floating_point_v<T>) {
      r = static_cast<T>(static_cast<double>(a) / static_cast<double>(b));
    } else {
      r = TruncatingDivide(a, b);
    }
    return true;
  }
};

struct Modulo {
  template <class T>
  static bool Apply(T a, T b, T& r) {
    if (IsZero(b)) return false;
    if constexpr (std::is_floating_point_v<T>) {
      r = static_cast<T>(std::fmod(static_cast<double>(a), static_cast<double>(b)));
    } else {
      r = TruncatingRemainder(a, b);
    }
    return true;
  }
};

}  // namespace arithmetic

TAV_BINARY_OPERATION(CPlus, arithmetic::Plus);
TAV_BINARY_OPERATION(CMinus, arithmetic::Minus);
TAV_BINARY_OPERATION(CMultiply, arithmetic::Multiply);
TAV_BINARY_OPERATION(CDivide, arithmetic::Divide);
TAV_BINARY_OPERATION(CModulo, arithmetic::Modulo);

}  // namespace Tarvano::Operation
