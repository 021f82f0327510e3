// Equality for expectations on typed cells: integers compare exactly; for
// floats a NaN equals any NaN and +0.0 differs from -0.0.
#pragma once

#include <cmath>
#include <type_traits>

namespace Tarvano::Testing {

template <class T>
bool Same(T a, T b) {
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
  } else {
    return a == b;
  }
}

}  // namespace Tarvano::Testing
