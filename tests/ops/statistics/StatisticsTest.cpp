/*
 * Checks the minimum, maximum and mean that a "Statistics" operation writes step by step. The mean
 * follows a window of the latest accepted samples, or all of them at length 0, while the extremes
 * cover the samples accepted since the start or the last Reset(). Several tests run one shared
 * sequence and then continue from the state it leaves. With mode 1, the twin, an input equal to
 * the marker is no value; with mode 0 it is a sample like others.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "TavOperation.h"
#include "tests/ops/statistics/StatisticsCells.h"

namespace {

using namespace Tarvano::Testing;

constexpr std::nullopt_t kNo = std::nullopt;

template <class T>
class Statistics : public ::testing::Test {};
TYPED_TEST_SUITE(Statistics, AllValueTypes);

// Window 3, limits 0 and 100.
template <class T>
void RunTheWindowedSequence(StatisticsCells<T>& s) {
  ASSERT_TRUE(s.Init(3, T(0), T(100)));
  // Once 40 joins, the window is 20, 30, 40 with mean 30, yet the minimum stays 10 although that
  // sample has left. The sequence ends with 30, 40, 5 in the window, on which the callers' next
  // steps build.
  s.ExpectSteps({{10, 10, 10, 10, true},
                 {20, 10, 20, 15, true},
                 {101, kNo, kNo, 15, true},
                 {30, 10, 30, 20, true},
                 {40, 10, 40, 30, true},
                 {5, 5, 40, 25, true}});
}

TYPED_TEST(Statistics, ExtremesCoverEverySampleTheMeanTheWindow) {
  for (std::uint8_t nvMode : {0, 1}) {
    StatisticsCells<TypeParam> s(nvMode, TypeParam(77));
    RunTheWindowedSequence(s);
  }
}

TYPED_TEST(Statistics, TwinRepeatsTheStatisticsForNoValueInputs) {
  using T = TypeParam;
  StatisticsCells<T> twin(1, T(77));
  ASSERT_TRUE(twin.Init(3, T(0), T(100)));
  twin.ExpectSteps({{77, kNo, kNo, kNo, false}});
  RunTheWindowedSequence(twin);
  // The marker rewrites the last results without joining the window, so 60 then makes it 40, 5, 60
  // with mean 105 / 3 = 35.
  twin.ExpectSteps({{77, 5, 40, 25, true}, {77, 5, 40, 25, true}, {60, 5, 60, 35, true}});

  StatisticsCells<T> plain(0, T(75));
  RunTheWindowedSequence(plain);
  plain.ExpectSteps({{75, 5, 75, 40, true}});  // a sample: the window holds 40, 5, 75
}

TYPED_TEST(Statistics, RejectedSamplesWriteOnlyTheMean) {
  using T = TypeParam;
  StatisticsCells<T> s(0);
  ASSERT_TRUE(s.Init(0, T(10), T(20)));
  // Both limits are themselves accepted. A rejected sample returns false until a first sample has
  // been accepted; after that it returns true and the mean is written again.
  s.ExpectSteps({{9, kNo, kNo, kNo, false},
                 {21, kNo, kNo, kNo, false},
                 {10, 10, 10, 10, true},
                 {20, 10, 20, 15, true},
                 {21, kNo, kNo, 15, true},
                 {9, kNo, kNo, 15, true}});
}

TYPED_TEST(Statistics, WindowOfOneAndLongerThanTheSamples) {
  using T = TypeParam;
  StatisticsCells<T> one(0);
  ASSERT_TRUE(one.Init(1));
  one.ExpectSteps({{10, 10, 10, 10, true}, {30, 10, 30, 30, true}, {20, 10, 30, 20, true}});
  StatisticsCells<T> longer(0);
  ASSERT_TRUE(longer.Init(10));
  longer.ExpectSteps({{10, 10, 10, 10, true}, {30, 10, 30, 20, true}, {20, 10, 30, 20, true}});
}

TYPED_TEST(Statistics, InitializeTakesExactlyThreeParameters) {
  using T = TypeParam;
  StatisticsCells<T> s(0);
  ASSERT_TRUE(s.Init(2));
  EXPECT_FALSE(Initialize(s.Handle(), "Ld", std::uint32_t{0}, Argument(T(0))));
  EXPECT_FALSE(Initialize(s.Handle(), "Lddd", std::uint32_t{0}, Argument(T(0)), Argument(T(1)), Argument(T(2))));
  // Had a refused call set its length 0, the third mean would be 60 / 3 = 20, not 25.
  s.ExpectSteps({{10, 10, 10, 10, true}, {20, 10, 20, 15, true}, {30, 10, 30, 25, true}});  // window 2
}

TYPED_TEST(Statistics, ResetKeepsWindowAndLimits) {
  using T = TypeParam;
  StatisticsCells<T> s(0);
  RunTheWindowedSequence(s);
  Reset(s.Handle());
  // 101 is still rejected and 80 gives (60 + 70 + 80) / 3 = 70, so limit and length survive, while
  // the minimum 50 shows that the earlier 5 is forgotten.
  s.ExpectSteps({{101, kNo, kNo, kNo, false},
                 {50, 50, 50, 50, true},
                 {60, 50, 60, 55, true},
                 {70, 50, 70, 60, true},
                 {80, 50, 80, 70, true}});
}

TYPED_TEST(Statistics, RaisingTheWindowFromZeroStartsTheMeanAfresh) {
  using T = TypeParam;
  StatisticsCells<T> s(0);
  s.ExpectSteps({{10, 10, 10, 10, true}, {20, 10, 20, 15, true}});
  ASSERT_TRUE(s.Init(2));
  // The mean restarts at 30 instead of averaging 10, 20 and 30, while the extremes carry on from
  // 10.
  s.ExpectSteps({{30, 10, 30, 30, true}, {40, 10, 40, 35, true}, {50, 10, 50, 45, true}});
  ASSERT_TRUE(s.Init(1));  // the full window keeps its two samples
  s.ExpectSteps({{60, 10, 60, 55, true}});
  ASSERT_TRUE(s.Init(0));
  // Length 0 goes on from the two samples held: (50 + 60 + 70) / 3 = 60.
  s.ExpectSteps({{70, 10, 70, 60, true}});
  ASSERT_TRUE(s.Init(3));
  s.ExpectSteps({{1, 1, 70, 1, true}, {3, 1, 70, 2, true}});
}

TEST(Statistics, IntegerMeansTruncateTowardZero) {
  StatisticsCells<std::int16_t> s16(0);
  // -7 / 2 is -3.5 and becomes -3; rounding down would give -4.
  s16.ExpectSteps({{-3, -3, -3, -3, true}, {-4, -4, -3, -3, true}});
  StatisticsCells<std::uint8_t> u8(0);
  u8.ExpectSteps({{1, 1, 1, 1, true}, {2, 1, 2, 1, true}});
}

TEST(Statistics, MeansBeyondTheIntegerRangeSaturate) {
  // The largest 64-bit samples become doubles one past their type's range.
  constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();
  StatisticsCells<std::uint64_t> u64(0);
  // Run() is used because the samples of ExpectSteps() are doubles, which cannot hold these values
  // exactly.
  EXPECT_TRUE(u64.Run(kU64Max));
  EXPECT_EQ(u64.Mean(), kU64Max);
  constexpr std::int64_t kS64Max = std::numeric_limits<std::int64_t>::max();
  StatisticsCells<std::int64_t> s64(0);
  EXPECT_TRUE(s64.Run(kS64Max));
  EXPECT_EQ(s64.Mean(), kS64Max);
}

TEST(Statistics, SignatureLettersOfOneFloatingTypeMayMix) {
  for (const char* sig : {"dDdD", "DDDd", "fFFf"}) {
    double cells[4] = {};
    void* holders[4] = {&cells[0], &cells[1], &cells[2], &cells[3]};
    OperationHandle h = Create(0, "Statistics", sig, &holders[0], &holders[1], &holders[2], &holders[3]);
    EXPECT_NE(h, nullptr) << sig;
    Dispose(h);
  }
}

template <class T>
class FloatStatistics : public ::testing::Test {};
TYPED_TEST_SUITE(FloatStatistics, FloatValueTypes);

TYPED_TEST(FloatStatistics, DefaultLimitsRejectInfinitiesButNotNaN) {
  using T = TypeParam;
  StatisticsCells<T> s(0);
  // Without a window the NaN stays in the sum, so the later means are NaN too, while 1 still
  // becomes both extremes.
  s.ExpectSteps({{kInf, kNo, kNo, kNo, false},
                 {-kInf, kNo, kNo, kNo, false},
                 {kNaN, kNo, kNo, kNaN, false},  // counted and summed, no extreme
                 {1, 1, 1, kNaN, true},
                 {kInf, kNo, kNo, kNaN, true}});
  StatisticsCells<T> windowed(0);
  ASSERT_TRUE(windowed.Init(1));
  windowed.ExpectSteps({{2, 2, 2, 2, true}, {kNaN, 2, 2, kNaN, true}, {3, 2, 3, 3, true}});  // the NaN has left
}

TYPED_TEST(FloatStatistics, NegativeZeroAfterPositiveZeroIsKept) {
  using T = TypeParam;
  StatisticsCells<T> s(0, T(1));
  // Of equal zeros the latest becomes both extremes. The mean stays 0.0 because 0.0 + -0.0 is 0.0.
  s.ExpectSteps({{0.0, 0.0, 0.0, 0.0, true}, {-0.0, -0.0, -0.0, 0.0, true}, {0.0, 0.0, 0.0, 0.0, true}});
}

TYPED_TEST(FloatStatistics, NaNMarkerMakesEveryNaNNoValue) {
  using T = TypeParam;
  StatisticsCells<T> twin(1, T(kNaN));
  RunTheWindowedSequence(twin);
  // This NaN has the opposite sign to the marker and still counts as no value.
  twin.ExpectSteps({{-kNaN, 5, 40, 25, true}});
  StatisticsCells<T> plain(0, T(kNaN));
  RunTheWindowedSequence(plain);
  plain.ExpectSteps({{kNaN, 5, 40, kNaN, true}});
}

}  // namespace
