// The text of a number in a parsed formula: "%f" with six decimals, as the C
// locale writes it whatever the process locale, for every double.
#pragma once

#include <cstddef>
#include <limits>

namespace Tarvano::Formula {

// Sign, 309 integer digits of the largest double, point, six decimals, terminator.
inline constexpr std::size_t kFixedTextLength = 1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1 + 6 + 1;

void FormatFixed(double value, wchar_t (&text)[kFixedTextLength]);

}  // namespace Tarvano::Formula
