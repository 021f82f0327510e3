// The means of "Average" and "Statistics" stay those of the samples they
// cover, to within the rounding of those samples' own magnitudes: after a
// spike has left the window, after an overflow, and over long runs checked
// against exact integer sums.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <random>
#include <type_traits>

#include "tests/ops/statistics/StatisticsCells.h"
#include "tests/ops/statistics/AggregateSteps.h"
#include "tests/support/Letters.h"
#include "tests/support/SameValue.h"
#include "tests/support/TypedOperation.h"

namespace {

using namespace Tarvano::Testing;

// An input marker that no sample of these tests equals.
template <class T>
T UnusedInput() {
  if constexpr (std::is_floating_point_v<T>) {
    return T(kNaN);
  } else {
    return std::numeric_limits<T>::lowest();
  }
}

// The mean of one of the two operations over T.
template <class T>
class AverageMean {
 public:
  using Value = T;
  explicit AverageMean(std::uint8_t nvMode)
      : m_op(nvMode, "Average", Signature<T, T>().c_str(), T(0), UnusedInput<T>()) {}

  bool Init(std::uint32_t length, T lower = std::numeric_limits<T>::lowest(),
            T upper = std::numeric_limits<T>::max()) {
    return Initialize(m_op.Handle(), "Ldd", length, Argument(lower), Argument(upper));
  }
  bool Run(T input) { return m_op.Run(input); }
  T Mean() const { return m_op.Result(); }

 private:
  TypedOperation<T, T> m_op;
};

template <class T>
class StatisticsMean : public StatisticsCells<T> {
 public:
  using Value = T;
  explicit StatisticsMean(std::uint8_t nvMode) : StatisticsCells<T>(nvMode, UnusedInput<T>()) {}
};

// 64-bit integer samples too become doubles that round.
template <class Operation>
class SpikeMeans : public ::testing::Test {};
using SpikeOperations =
    ::testing::Types<AverageMean<float>, AverageMean<double>, AverageMean<std::int64_t>, AverageMean<std::uint64_t>,
                     StatisticsMean<float>, StatisticsMean<double>, StatisticsMean<std::int64_t>,
                     StatisticsMean<std::uint64_t>>;
TYPED_TEST_SUITE(SpikeMeans, SpikeOperations);

TYPED_TEST(SpikeMeans, LeaveTheWindowWithoutATrace) {
  using T = typename TypeParam::Value;
  struct Spike {
    T value;
    int count;
  };
  // The largest value twice overflows the double sum of a double window.
  const Spike spikes[] = {{T(1e17), 1}, {std::numeric_limits<T>::max(), 2}};
  for (const Spike& spike : spikes) {
    for (std::uint8_t nvMode : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << spike.count << " x " << +spike.value << ", nvMode " << +nvMode);
      TypeParam op(nvMode);
      ASSERT_TRUE(op.Init(10));
      for (int i = 0; i < spike.count; ++i) EXPECT_TRUE(op.Run(spike.value));
      for (int ones = 1; ones <= 40; ++ones) {
        ASSERT_TRUE(op.Run(T(1)));
        if (ones >= 10) {
          ASSERT_NEAR(static_cast<double>(op.Mean()), 1.0, 1e-12) << "after " << ones << " ones";
        }
      }
    }
  }
}

// Samples m * 2^e, exact in Float32 too (m a signed 24-bit integer), with
// e = -30 for most of them, 5 for a quarter and, where spikes are asked for,
// 40 for one in fifty; each also as an exact integer count of 2^-30.
class DyadicStream {
 public:
  struct Sample {
    double value;
    __int128 units;
  };

  explicit DyadicStream(bool spikes) : m_bSpikes(spikes) {}

  Sample Next() {
    const std::uint64_t bits = m_bits();
    const std::int64_t m = static_cast<std::int64_t>(bits & 0xFFFFFF) - 0x800000;
    const std::uint64_t kind = (bits >> 32) % 100;
    const int e = m_bSpikes && kind < 2 ? 40 : kind < 25 ? 5 : -30;
    return {std::ldexp(static_cast<double>(m), e), static_cast<__int128>(m) * (__int128{1} << (e + 30))};
  }

 private:
  std::mt19937_64 m_bits{28};
  bool m_bSpikes;
};

// The exact sum of the last `length` samples (0: of all), in units of 2^-30.
class ExactWindow {
 public:
  explicit ExactWindow(std::uint32_t length) : m_length(length) {}

  void Add(__int128 units) {
    if (m_length != 0) {
      if (m_window.size() == m_length) {
        m_sum -= m_window.front();
        m_window.pop_front();
      }
      m_window.push_back(units);
    }
    m_sum += units;
    ++m_added;
  }

  // The exact sum rounded once to a double, divided by the count.
  double Mean() const {
    const std::size_t count = m_length != 0 ? m_window.size() : m_added;
    return std::ldexp(static_cast<double>(m_sum), -30) / static_cast<double>(count);
  }

 private:
  std::uint32_t m_length;
  std::deque<__int128> m_window;
  __int128 m_sum = 0;
  std::size_t m_added = 0;
};

template <class Operation>
class LongRunMeans : public ::testing::Test {};
using FloatOperations =
    ::testing::Types<AverageMean<float>, AverageMean<double>, StatisticsMean<float>, StatisticsMean<double>>;
TYPED_TEST_SUITE(LongRunMeans, FloatOperations);

TYPED_TEST(LongRunMeans, StayExactToRounding) {
  using T = typename TypeParam::Value;
  struct Run {
    std::uint32_t window;
    bool spikes;
  };
  const Run runs[] = {{10, false}, {10, true}, {1000, true}};
  constexpr int kSamples = 100000;
  for (const Run& run : runs) {
    for (std::uint8_t nvMode : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << "window " << run.window << (run.spikes ? " with" : " without")
                                        << " spikes, nvMode " << +nvMode);
      TypeParam op(nvMode);
      ASSERT_TRUE(op.Init(run.window));
      DyadicStream stream(run.spikes);
      ExactWindow exact(run.window);
      for (int i = 0; i < kSamples; ++i) {
        const DyadicStream::Sample sample = stream.Next();
        exact.Add(sample.units);
        ASSERT_TRUE(op.Run(static_cast<T>(sample.value)));
        // The samples span fewer bits than the compensated sum holds, so it
        // is exact and the mean is rounded as the reference's.
        ASSERT_TRUE(Same(op.Mean(), static_cast<T>(exact.Mean())))
            << op.Mean() << " instead of " << exact.Mean() << " at sample " << i;
      }
    }
  }
}

}  // namespace
