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
#include <functional>
#include <type_traits>

#include "opcore/IntegerMath.h"
#include "ops/elementwise/Functions.h"

namespace Tarvano::Operation {

namespace arithmetic {

template <class T>
constexpr bool IsZero(T b) {
  return b == T(0);  // ordered: +0.0 and -0.0 are zero, a NaN is not
}

// The floating operation in double precision, rounded once to T, or the
// integer operation in T's own rules (a generic lambda, so it is
// instantiated for integer types only).
template <class T, class FloatOp, class IntegerOp>
T Compute(T a, T b, FloatOp floatOp, IntegerOp integerOp) {
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(floatOp(static_cast<double>(a), static_cast<double>(b)));
  } else {
    return integerOp(a, b);
  }
}

struct Plus {
  template <class T>
  static bool Apply(T a, T b, T& r) {
    r = Compute(a, b, std::plus<>{}, [](auto x, auto y) { return WrappingAdd(x, y); });
    return true;
  }
};

struct Minus {
  template <class T>
  static bool Apply(T a, T b, T& r) {
    r = Compute(a, b, std::minus<>{}, [](auto x, auto y) { return WrappingSubtract(x, y); });
    return true;
  }
};

struct Multiply {
  template <class T>
  static bool Apply(T a, T b, T& r) {
    r = Compute(a, b, std::multiplies<>{}, [](auto x, auto y) { return WrappingMultiply(x, y); });
    return true;
  }
};

struct Divide {
  template <class T>
  static bool Apply(T a, T b, T& r) {
    if (IsZero(b)) return false;
    r = Compute(a, b, std::divides<>{}, [](auto x, auto y) { return TruncatingDivide(x, y); });
    return true;
  }
};

struct Modulo {
  template <class T>
  static bool Apply(T a, T b, T& r) {
    if (IsZero(b)) return false;
    r = Compute(a, b, [](double x, double y) { return std::fmod(x, y); }, [](auto x, auto y) { return TruncatingRemainder(x, y); });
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
