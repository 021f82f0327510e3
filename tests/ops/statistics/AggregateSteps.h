// Sample-by-sample tables for the statistics and windowed aggregates: each
// step gives an input, what the result cell then holds (or that it was not
// written) and Execute's answer.  The cell is set to kUnwritten before each
// step, so no table may expect that value.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <type_traits>

#include "tests/support/SameValue.h"
#include "tests/support/TypedOperation.h"

namespace Tarvano::Testing {

using AllValueTypes = ::testing::Types<std::uint8_t, std::uint16_t, std::uint32_t, std::uint64_t, std::int8_t,
                                       std::int16_t, std::int32_t, std::int64_t, float, double>;
using FloatValueTypes = ::testing::Types<float, double>;

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kUnwritten = 111;
inline constexpr std::nullopt_t kNotWritten = std::nullopt;

// A value of T as Initialize's list carries it: floats as double, 8- and
// 16-bit integers as int, wider ones at their width.
template <class T>
auto Argument(T value) {
  if constexpr (std::is_floating_point_v<T>) {
    return double{value};
  } else if constexpr (sizeof(T) < sizeof(int)) {
    return int{value};
  } else {
    return value;
  }
}

struct AggregateStep {
  double input;
  std::optional<double> written;
  bool result;
};

template <class T>
void ExpectSteps(TypedOperation<T, T>& op, std::initializer_list<AggregateStep> steps) {
  int index = 0;
  for (const AggregateStep& step : steps) {
    SCOPED_TRACE(::testing::Message() << "step " << index++ << ", input " << step.input);
    op.SetResult(static_cast<T>(kUnwritten));
    EXPECT_EQ(op.Run(static_cast<T>(step.input)), step.result);
    const T expected = static_cast<T>(step.written.value_or(kUnwritten));
    EXPECT_TRUE(Same(op.Result(), expected)) << +op.Result() << " instead of " << +expected;
  }
}

}  // namespace Tarvano::Testing
