// Comparisons: "Equal", "Unequal", "GreaterThan", "GreaterThanOrEqual",
// "LessThan", "LessThanOrEqual" of two operands of one type, for all ten
// data types, with operand 1 on the left; the result is the UInt16 1 when
// the relation holds and 0 when it does not.
//
// Integers compare in their own width and signedness, floats as IEEE values
// as they are: +0.0 equals -0.0, and with a NaN operand only "Unequal"
// holds.
#pragma once

#include <functional>

#include "ops/elementwise/Functions.h"

namespace Tarvano::Operation {

TAV_BINARY_OPERATION(CEqual, TruthOf<std::equal_to<>>);
TAV_BINARY_OPERATION(CUnequal, TruthOf<std::not_equal_to<>>);
TAV_BINARY_OPERATION(CGreaterThan, TruthOf<std::greater<>>);
TAV_BINARY_OPERATION(CGreaterThanOrEqual, TruthOf<std::greater_equal<>>);
TAV_BINARY_OPERATION(CLessThan, TruthOf<std::less<>>);
TAV_BINARY_OPERATION(CLessThanOrEqual, TruthOf<std::less_equal<>>);

}  // namespace Tarvano::Operation
