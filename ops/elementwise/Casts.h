// Assignment and casts: "Assignment" copies an operand into a result of its
// own type (CAssignment<T,T>, all ten types); "Cast" converts it into a
// result of another type (CCast<R,A>, all 90 ordered pairs of different
// types).  Both convert by CastValue, so every operand value, NaN and
// infinities included, yields a result; neither takes a parameter.
#pragma once

#include "opcore/Conversions.h"
#include "ops/elementwise/Functions.h"

namespace Tarvano::Operation {

namespace casts {

struct Convert {
  template <class A, class R>
  static bool Apply(A a, R& r) {
    r = CastValue<R>(a);
    return true;
  }
};

}  // namespace casts

TAV_UNARY_OPERATION(CAssignment, casts::Convert);
TAV_UNARY_OPERATION(CCast, casts::Convert);

}  // namespace Tarvano::Operation
