/*
 * Tests whether a floating operand equals its no-value marker; NaN needs its own branch because it
 * never equals itself.
 */
#include "opcore/Operation.h"

#include <cmath>

namespace Tarvano::Operation {

bool EqualsNoValue(Float32 value, Float32 marker) {
  if (std::isnan(marker)) return std::isnan(value);
  return value == marker;
}

bool EqualsNoValue(Float64 value, Float64 marker) {
  if (std::isnan(marker)) return std::isnan(value);
  return value == marker;
}

}  // namespace Tarvano::Operation
