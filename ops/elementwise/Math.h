// Mathematical functions over Float32 and Float64: twenty unary functions
// and "Power", "Angle", "Radius" over two operands of the result's type.
//
// Every function computes in double on the widened operands and rounds its
// result once to the result's type.  The result-tested functions ("Sin" to
// "Sqrt", "Power10", "Floor", "Ceil", "Round", "Power") yield no result when
// that rounded value is infinite or NaN; an underflow to zero is a result.
// "Negate", "Abs", "Sign", "Angle" and "Radius" always write, NaN and
// infinity included.  "Angle" is the direction of the point (x1, x2) in
// degrees, 0 to 360 counter-clockwise from the positive x1 axis; (0, 0)
// gives a NaN, a point with an infinite coordinate its limit direction
// (atan2's: (inf, 1) 0, (inf, inf) 45, (-inf, 0) 180, (1, -inf) 270).
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "ops/elementwise/Functions.h"

namespace Tarvano::Operation {

namespace math {

// Rounds y to T and stores it when the rounded value is finite.
template <class T>
bool StoreIfFinite(double y, T& r) {
  const T rounded = static_cast<T>(y);
  if (!std::isfinite(rounded)) return false;
  r = rounded;
  return true;
}

// An Op of F::Of on the widened operands, stored if finite.
template <class F>
struct ResultTested {
  template <class T>
  static bool Apply(T x, T& r) { return StoreIfFinite(F::Of(x), r); }
  template <class T>
  static bool Apply(T x1, T x2, T& r) { return StoreIfFinite(F::Of(x1, x2), r); }
};

struct Sin : ResultTested<Sin> { static double Of(double x) { return std::sin(x); } };
struct Cos : ResultTested<Cos> { static double Of(double x) { return std::cos(x); } };
struct Tan : ResultTested<Tan> { static double Of(double x) { return std::tan(x); } };
struct ArcSin : ResultTested<ArcSin> { static double Of(double x) { return std::asin(x); } };
struct ArcCos : ResultTested<ArcCos> { static double Of(double x) { return std::acos(x); } };
struct ArcTan : ResultTested<ArcTan> { static double Of(double x) { return std::atan(x); } };
struct Sinh : ResultTested<Sinh> { static double Of(double x) { return std::sinh(x); } };
struct Cosh : ResultTested<Cosh> { static double Of(double x) { return std::cosh(x); } };
struct Tanh : ResultTested<Tanh> { static double Of(double x) { return std::tanh(x); } };
struct Exp : ResultTested<Exp> { static double Of(double x) { return std::exp(x); } };
struct Ln : ResultTested<Ln> { static double Of(double x) { return std::log(x); } };
struct Log : ResultTested<Log> { static double Of(double x) { return std::log10(x); } };
struct Sqrt : ResultTested<Sqrt> { static double Of(double x) { return std::sqrt(x); } };
struct Power10 : ResultTested<Power10> { static double Of(double x) { return std::pow(10.0, x); } };
struct Floor : ResultTested<Floor> { static double Of(double x) { return std::floor(x); } };
struct Ceil : ResultTested<Ceil> { static double Of(double x) { return std::ceil(x); } };
struct Power : ResultTested<Power> { static double Of(double x1, double x2) { return std::pow(x1, x2); } };

// Halves go up.  Deciding on x - floor(x), which is exact wherever it can
// fall below 0.5, avoids rounding x + 0.5 first (that sum turns
// 0.49999999999999994 into 1 and odd integers above 2^52 into the next
// even one).  Adding +0.0 turns -0 into +0.
struct Round : ResultTested<Round> {
  static double Of(double x) {
    const double f = std::floor(x);
    return (x - f >= 0.5 ? f + 1.0 : f) + 0.0;
  }
};

struct Negated {
  double operator()(double x) const { return x * -1.0; }
};

struct Absolute {
  double operator()(double x) const { return std::fabs(x); }
};

// 1, 0 (for either zero, written as +0) or -1, also for a NaN.
struct Signum {
  double operator()(double x) const {
    if (x > 0.0) return 1.0;
    if (x == 0.0) return 0.0;
    return -1.0;
  }
};

// sqrt(x1² + x2²) with the sum of squares rounded to T, rounded to T.  Where
// that sum overflows to infinity or falls below the smallest normal T, it
// says nothing of the point: hypot takes over.
template <class T>
T Distance(T x1, T x2) {
  const double a = x1;
  const double b = x2;
  const T s = static_cast<T>(a * a + b * b);
  if (std::isinf(s) || s < std::numeric_limits<T>::min()) return static_cast<T>(std::hypot(a, b));
  return static_cast<T>(std::sqrt(static_cast<double>(s)));
}

struct Radius {
  template <class T>
  T operator()(T x1, T x2) const { return Distance(x1, x2); }
};

// The angle above or below the x1 axis, 0 to 180.  The quotient x1 / r
// stays in double; clamping it changes nothing where r comes from the sum of
// squares (|x1| <= r there) and keeps acos defined where r comes from hypot.
// The product with 180 is formed before the division by pi.  With an
// infinite coordinate (and no NaN) the quotient would be inf / inf: the
// point lies in the limit direction of its signs instead, written exactly.
template <class T>
double AngleFromAxis(T x1, T x2) {
  if ((std::isinf(x1) || std::isinf(x2)) && !std::isnan(x1) && !std::isnan(x2)) {
    if (!std::isinf(x2)) return x1 > 0 ? 0.0 : 180.0;
    if (!std::isinf(x1)) return 90.0;
    return x1 > 0 ? 45.0 : 135.0;
  }
  constexpr double kPi = 3.141592653589793;
  const double q = std::clamp(static_cast<double>(x1) / Distance(x1, x2), -1.0, 1.0);
  return std::acos(q) * 180.0 / kPi;
}

// Below the axis (x2 < 0, or a NaN) the angle is measured on to 360.
struct Direction {
  template <class T>
  double operator()(T x1, T x2) const {
    const double a = AngleFromAxis(x1, x2);
    return x2 >= 0 ? a : 360.0 - a;
  }
};

}  // namespace math

TAV_UNARY_OPERATION(CNegate, ResultOf<math::Negated>);
TAV_UNARY_OPERATION(CAbs, ResultOf<math::Absolute>);
TAV_UNARY_OPERATION(CSign, ResultOf<math::Signum>);
TAV_UNARY_OPERATION(CSin, math::Sin);
TAV_UNARY_OPERATION(CCos, math::Cos);
TAV_UNARY_OPERATION(CTan, math::Tan);
TAV_UNARY_OPERATION(CArcSin, math::ArcSin);
TAV_UNARY_OPERATION(CArcCos, math::ArcCos);
TAV_UNARY_OPERATION(CArcTan, math::ArcTan);
TAV_UNARY_OPERATION(CSinh, math::Sinh);
TAV_UNARY_OPERATION(CCosh, math::Cosh);
TAV_UNARY_OPERATION(CTanh, math::Tanh);
TAV_UNARY_OPERATION(CExp, math::Exp);
TAV_UNARY_OPERATION(CLn, math::Ln);
TAV_UNARY_OPERATION(CLog, math::Log);
TAV_UNARY_OPERATION(CSqrt, math::Sqrt);
TAV_UNARY_OPERATION(CFloor, math::Floor);
TAV_UNARY_OPERATION(CCeil, math::Ceil);
TAV_UNARY_OPERATION_OF_ONE(CPower10, math::Power10);
TAV_UNARY_OPERATION_OF_ONE(CRound, math::Round);

TAV_BINARY_OPERATION_OF_ONE(CPower, math::Power);
TAV_BINARY_OPERATION(CAngle, ResultOf<math::Direction>);
TAV_BINARY_OPERATION(CRadius, ResultOf<math::Radius>);

}  // namespace Tarvano::Operation
