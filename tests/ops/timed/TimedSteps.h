// Table-driven sample sequences for the stateful operations: each row gives
// the operand values of one Execute, the value the result cell must hold
// afterwards and Execute's result.  Floating cells compare exactly, a NaN
// row matching any NaN.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <vector>

#include "tests/support/TypedOperation.h"

namespace Tarvano::Testing {

template <class R, class... Operands>
struct TimedStep {
  std::tuple<Operands...> operands;
  R cell;
  bool executed = true;
};

template <class T>
bool SameCell(T actual, T expected) {
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(expected)) return std::isnan(actual);
  }
  return actual == expected;
}

template <class R, class... Operands>
void RunSteps(TypedOperation<R, Operands...>& op, const std::vector<TimedStep<R, Operands...>>& steps) {
  ASSERT_TRUE(op.Built());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const TimedStep<R, Operands...>& step = steps[i];
    const bool executed = std::apply([&](Operands... values) { return op.Run(values...); }, step.operands);
    EXPECT_EQ(executed, step.executed) << "step " << i + 1;
    EXPECT_TRUE(SameCell(op.Result(), step.cell))
        << "step " << i + 1 << ": cell " << +op.Result() << ", expected " << +step.cell;
  }
}

}  // namespace Tarvano::Testing
