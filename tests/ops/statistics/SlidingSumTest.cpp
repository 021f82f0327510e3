// The window sum without subtraction through any mix of growing and
// sliding, the store growing under it: over integer samples, whose sums
// are exact, Sum() must be the window's sum exactly at every step, and
// Slide() must hand back the oldest sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <random>
#include <vector>

#include "ops/statistics/SlidingSum.h"
#include "tests/support/SameValue.h"

namespace {

using Tarvano::Operation::SlidingSum;
using Tarvano::Operation::WideSum;
using Tarvano::Testing::Same;

struct Phase {
  int grow;   // samples that join
  int slide;  // samples that join as the oldest leaves
};

std::vector<Phase> RandomPhases(std::uint64_t seed) {
  std::mt19937_64 bits(seed);
  std::vector<Phase> phases;
  for (int i = 0; i < 60; ++i) phases.push_back({static_cast<int>(bits() % 120), static_cast<int>(bits() % 400)});
  return phases;
}

TEST(SlidingSum, SumsTheWindowExactlyThroughEveryMixOfGrowingAndSliding) {
  const std::vector<std::vector<Phase>> schedules = {
      {{1, 2000}},     // a window of one
      {{2, 2000}},     // of two
      {{1000, 3000}},  // filled, then sliding
      {{5, 3}, {0, 50}, {300, 0}, {0, 700}, {1, 1}, {64, 64}},
      RandomPhases(1),
      RandomPhases(2),
  };
  constexpr double kNonFinite[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity()};
  std::mt19937_64 bits(3);
  for (std::size_t s = 0; s < schedules.size(); ++s) {
    SCOPED_TRACE(::testing::Message() << "schedule " << s);
    SlidingSum<double> sum;
    std::deque<double> window;
    double exact = 0.0;  // of integers below 2^40: exact
    auto next = [&bits, &kNonFinite] {
      const std::uint64_t random = bits();
      if (random % 50 == 0) return kNonFinite[random / 50 % 3];
      return static_cast<double>(static_cast<std::int64_t>(random % (1 << 21)) - (1 << 20));
    };
    auto finite = [](double x) { return std::isfinite(x) ? x : 0.0; };
    int step = 0;
    for (const Phase& phase : schedules[s]) {
      sum.Reserve(window.size() + static_cast<std::size_t>(phase.grow));  // may move the samples held
      for (int i = 0; i < phase.grow + phase.slide; ++i, ++step) {
        const double x = next();
        if (i < phase.grow || window.empty()) {
          sum.Reserve(window.size() + 1);
          sum.Grow(x);
        } else {
          ASSERT_TRUE(Same(sum.Slide(x), window.front())) << "step " << step;
          exact -= finite(window.front());
          window.pop_front();
        }
        window.push_back(x);
        exact += finite(x);
        ASSERT_EQ(sum.Size(), window.size()) << "step " << step;
        const WideSum total = sum.Sum();
        ASSERT_EQ(total.hi + total.lo, exact) << "step " << step;
      }
    }
  }
}

}  // namespace
