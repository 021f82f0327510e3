// The means of "Average" and "Statistics" stay those of the samples they
// cover, to within the rounding of those samples' own magnitudes: after a
// spike has left the window, after an overflow, and over long runs checked
// against exact integer sums; and within 4 * 2^-53 of the largest magnitude
// in the window (plus the rounding of T) at every sample of adversarial
// streams, against exact sums that the test forms itself (ExactMean.h).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/ops/statistics/AggregateSteps.h"
#include "tests/ops/statistics/ExactMean.h"
#include "tests/ops/statistics/StatisticsCells.h"
#include "tests/support/Letters.h"
#include "tests/support/SameValue.h"
#include "tests/support/TypedOperation.h"

namespace {

using namespace Tarvano::Testing;

// An input marker that no sample of these tests equals (their NaNs are samples).
template <class T>
T UnusedInput() {
  if constexpr (std::is_floating_point_v<T>) {
    return T(-1) / T(3);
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

  bool Init(std::uint32_t length, T lower = std::numeric_limits<T>::lowest(), T upper = std::numeric_limits<T>::max()) {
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
using SpikeOperations = ::testing::Types<AverageMean<float>, AverageMean<double>, AverageMean<std::int64_t>,
                                         AverageMean<std::uint64_t>, StatisticsMean<float>, StatisticsMean<double>,
                                         StatisticsMean<std::int64_t>, StatisticsMean<std::uint64_t>>;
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
class DyadicWindow {
 public:
  explicit DyadicWindow(std::uint32_t length) : m_length(length) {}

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
      DyadicWindow exact(run.window);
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

// ---- Against the exact mean at every sample. ----

struct MeanCase {
  std::string name;
  std::uint32_t window;  // 0: none
  bool infiniteLimits;   // else the whole finite range
  std::vector<double> samples;
};

std::vector<double> Repeated(std::vector<double> start, double value, std::size_t count) {
  start.insert(start.end(), count, value);
  return start;
}

// Any finite value of T, subnormals included, every binade alike.
template <class T>
T RandomFinite(std::mt19937_64& bits) {
  using Bits = std::conditional_t<std::is_same_v<T, double>, std::uint64_t, std::uint32_t>;
  constexpr int kFraction = std::numeric_limits<T>::digits - 1;
  constexpr Bits kLargestExponent = (Bits{1} << (sizeof(T) * 8 - 1 - kFraction)) - 2;
  const std::uint64_t random = bits();
  const Bits exponent = static_cast<Bits>(random % (kLargestExponent + 1));
  const Bits fraction = static_cast<Bits>(bits()) & ((Bits{1} << kFraction) - 1);
  const Bits sign = static_cast<Bits>(random >> 63) << (sizeof(T) * 8 - 1);
  return std::bit_cast<T>(static_cast<Bits>(sign | (exponent << kFraction) | fraction));
}

template <class T>
std::vector<double> RandomMagnitudes(std::size_t count, std::uint64_t seed) {
  std::mt19937_64 bits(seed);
  std::vector<double> samples;
  for (std::size_t i = 0; i < count; ++i) samples.push_back(RandomFinite<T>(bits));
  return samples;
}

// Runs of 1 to 12 samples alike: finite ones, NaNs, +inf or -inf.
std::vector<double> NonFiniteRuns(std::size_t count, std::uint64_t seed) {
  std::mt19937_64 bits(seed);
  const double kinds[] = {kNaN, kInf, -kInf};
  std::vector<double> samples;
  while (samples.size() < count) {
    const std::uint64_t kind = bits() % 6;
    const std::size_t run = 1 + bits() % 12;
    for (std::size_t i = 0; i < run; ++i) {
      samples.push_back(kind < 3 ? static_cast<double>(static_cast<std::int64_t>(bits() % 2001) - 1000) / 8
                                 : kinds[kind - 3]);
    }
  }
  return samples;
}

template <class T>
std::vector<MeanCase> AdversarialStreams() {
  constexpr T kLargest = std::numeric_limits<T>::max();
  const T large = std::is_same_v<T, double> ? T(1e300) : T(1e38);
  const std::vector<double> largePair = {large, std::nextafter(large, std::numeric_limits<T>::infinity())};
  std::vector<double> alternating;
  for (int i = 0; i < 40; ++i) alternating.push_back(i % 2 == 0 ? kLargest : -kLargest);
  std::vector<double> pairAgainAndAgain;
  for (int i = 0; i < 300; ++i) pairAgainAndAgain.push_back(i % 50 < 2 ? kLargest : 1.0);
  return {
      {"a large pair whose sum rounds, then ones", 10, false, Repeated(largePair, 1.0, 40)},
      {"a large pair whose sum rounds, then ones", 1000, false, Repeated(largePair, 1.0, 2100)},
      {"a large pair whose sum rounds, then tenths", 10, false, Repeated(largePair, T(0.1), 40)},
      {"a large pair whose sum rounds, then tenths", 1000, false, Repeated(largePair, T(0.1), 2100)},
      {"a large pair whose sum rounds, then ones", 0, false, Repeated(largePair, 1.0, 40)},
      {"the largest twice, then ones", 2, false, Repeated({kLargest, kLargest}, 1.0, 10)},
      {"the largest twice, then ones", 10, false, Repeated({kLargest, kLargest}, 1.0, 30)},
      {"the largest twice, then ones", 0, false, Repeated({kLargest, kLargest}, 1.0, 10)},
      {"the largest pair in a window of ones, again and again", 50, false, pairAgainAndAgain},
      {"alternating largest, then ones", 2, false, Repeated(alternating, 1.0, 10)},
      {"alternating largest, then ones", 3, false, Repeated(alternating, 1.0, 10)},
      {"alternating largest, then ones", 10, false, Repeated(alternating, 1.0, 30)},
      {"random magnitudes", 7, false, RandomMagnitudes<T>(4000, 7)},
      {"random magnitudes", 100, false, RandomMagnitudes<T>(4000, 100)},
      {"random magnitudes", 0, false, RandomMagnitudes<T>(2000, 1)},
      {"runs of NaNs and infinities", 7, true, NonFiniteRuns(2000, 7)},
      {"runs of NaNs and infinities", 100, true, NonFiniteRuns(2000, 100)},
      {"runs of NaNs and infinities", 0, true, NonFiniteRuns(200, 1)},
  };
}

template <class Operation>
class ExactMeans : public ::testing::Test {};
TYPED_TEST_SUITE(ExactMeans, FloatOperations);

TYPED_TEST(ExactMeans, OfTheSamplesNowInTheWindowAtEverySample) {
  using T = typename TypeParam::Value;
  for (const MeanCase& c : AdversarialStreams<T>()) {
    for (std::uint8_t nvMode : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", window " << c.window << ", nvMode " << +nvMode);
      TypeParam op(nvMode);
      const T limit = c.infiniteLimits ? std::numeric_limits<T>::infinity() : std::numeric_limits<T>::max();
      ASSERT_TRUE(op.Init(c.window, -limit, limit));
      ExactWindow exact(c.window);
      for (std::size_t i = 0; i < c.samples.size(); ++i) {
        op.Run(static_cast<T>(c.samples[i]));
        exact.Add(c.samples[i]);
        ASSERT_TRUE(exact.MeanWithinBound(op.Mean())) << "at sample " << i;
      }
    }
  }
}

// Shorter windows keep their samples and longer ones grow, at random times
// and over random magnitudes: the window's sums grow and slide in any mix.
TYPED_TEST(ExactMeans, AsTheWindowLengthChanges) {
  using T = typename TypeParam::Value;
  const std::uint32_t lengths[] = {1, 2, 3, 5, 10, 40, 200, 1000};
  const std::vector<double> samples = RandomMagnitudes<T>(6000, 3);
  for (std::uint8_t nvMode : {0, 1}) {
    SCOPED_TRACE(::testing::Message() << "nvMode " << +nvMode);
    std::mt19937_64 bits(5);
    TypeParam op(nvMode);
    ASSERT_TRUE(op.Init(10));
    ExactWindow exact(10);
    std::size_t nextChange = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      if (i == nextChange) {
        const std::uint32_t length = lengths[bits() % std::size(lengths)];
        ASSERT_TRUE(op.Init(length));
        exact.SetLength(length);
        nextChange += 1 + bits() % 400;
      }
      op.Run(static_cast<T>(samples[i]));
      exact.Add(samples[i]);
      ASSERT_TRUE(exact.MeanWithinBound(op.Mean())) << "at sample " << i;
    }
  }
}

// The mean without a window, as the engine's MEAN builds it.  10^8 samples
// where the build is optimised; under the sanitizers 10^6, of which a plain
// double sum's mean is already off by about 1e-11.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kTenths = 1'000'000;
#else
constexpr int kTenths = 100'000'000;
#endif

TEST(RunningMean, TenthsKeepTheirDigits) {
  AverageMean<double> mean(1);
  ASSERT_TRUE(mean.Init(0));
  for (int i = 0; i < kTenths; ++i) mean.Run(0.1);
  EXPECT_NEAR(mean.Mean(), 0.1, 1e-15 * 0.1);
}

}  // namespace
