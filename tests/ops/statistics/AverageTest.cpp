/*
 * Drives the "Average" operation sample by sample and checks, after each one, what the result cell
 * holds and what the call answers. The tests build their own operations, so no state passes
 * between them. Within a test the steps depend on their order: consecutive ExpectSteps calls on
 * one operation continue the same mean unless Reset or a change of window intervenes. The fixture
 * holds no data and only supplies the signature and a typed route to Initialize.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "tests/ops/statistics/AggregateSteps.h"
#include "tests/support/Letters.h"

namespace {

using namespace Tarvano::Testing;

template <class T>
class Average : public ::testing::Test {
 protected:
  static std::string Sig() { return Signature<T, T>(); }

  // Window length and limits; with `hold`, the no-value hold count as well.
  static bool Init(TypedOperation<T, T>& op, std::uint32_t length, T lower = std::numeric_limits<T>::lowest(),
                   T upper = std::numeric_limits<T>::max(), std::optional<std::uint32_t> hold = std::nullopt) {
    // The test is for presence, not value: a hold of 0 still takes the four-parameter form, which
    // lets tests see it refused.
    if (hold) return Initialize(op.Handle(), "LddL", length, Argument(lower), Argument(upper), *hold);
    return Initialize(op.Handle(), "Ldd", length, Argument(lower), Argument(upper));
  }
};
TYPED_TEST_SUITE(Average, AllValueTypes);

TYPED_TEST(Average, MeanOfEverySampleOrOfTheWindow) {
  struct Case {
    std::optional<std::uint32_t> window;  // none: never initialised
    // The list only refers to its array. Initialising the cases in place keeps those arrays alive
    // as long as the table itself.
    std::initializer_list<AggregateStep> steps;
  };
  // Until the window is full the divisor is the number of samples so far. With window 2, 12 gives
  // (4 + 12) / 2 = 8; with window 5 it gives (2 + 4 + 12) / 3 = 6. Window 0 must behave like an
  // operation never initialised.
  const Case cases[] = {
      {std::nullopt, {{2, 2, true}, {4, 3, true}, {12, 6, true}}},
      {0, {{2, 2, true}, {4, 3, true}, {12, 6, true}}},
      {2, {{2, 2, true}, {4, 3, true}, {12, 8, true}, {20, 16, true}}},
      {1, {{5, 5, true}, {3, 3, true}}},
      {5, {{2, 2, true}, {4, 3, true}, {12, 6, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("window " + std::to_string(c.window.value_or(0)));
    for (std::uint8_t nvMode : {0, 1}) {
      TypedOperation<TypeParam, TypeParam> op(WithoutOperandMarkers{}, nvMode, "Average", this->Sig().c_str());
      if (c.window) {
        ASSERT_TRUE(this->Init(op, *c.window));
      }
      ExpectSteps(op, c.steps);
    }
  }
}

TYPED_TEST(Average, RejectedSamplesRepeatTheMean) {
  using T = TypeParam;
  TypedOperation<T, T> op(0, "Average", this->Sig().c_str());
  ASSERT_TRUE(this->Init(op, 2, T(10), T(20)));
  // Both limits are accepted values. A rejected sample writes the last mean again, or nothing
  // while there is none. The final 16 gives (20 + 16) / 2 = 18.
  ExpectSteps(op, {{5, kNotWritten, false},
                   {21, kNotWritten, false},
                   {10, 10, true},
                   {21, 10, true},
                   {20, 15, true},
                   {9, 15, true},
                   {16, 18, true}});  // the rejected samples did not enter the window
  // Reset drops the samples but keeps window and limits: 5 is still rejected, and 16 gives (14 +
  // 16) / 2 = 15.
  Reset(op.Handle());
  ExpectSteps(op, {{5, kNotWritten, false}, {12, 12, true}, {14, 13, true}, {16, 15, true}});
}

TYPED_TEST(Average, PlainClassHoldsTheMeanForAFewNoValueInputs) {
  using T = TypeParam;
  struct Case {
    std::uint32_t hold;
    std::initializer_list<AggregateStep> steps;
  };
  // With hold n, the nth no-value input in a row is the first to give the output marker 99 and
  // false. A real sample restarts that count, as the last case shows, and no-value inputs never
  // enter the mean: 6 gives (2 + 4 + 6) / 3 = 4.
  const Case cases[] = {
      {3, {{2, 2, true}, {4, 3, true}, {77, 3, true}, {77, 3, true}, {77, 99, false}, {77, 99, false}, {6, 4, true}}},
      {1, {{2, 2, true}, {77, 99, false}, {77, 99, false}, {4, 3, true}}},
      {2, {{77, 99, false}, {2, 2, true}, {77, 2, true}, {4, 3, true}, {77, 3, true}, {77, 99, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("hold " + std::to_string(c.hold));
    TypedOperation<T, T> op(0, "Average", this->Sig().c_str(), T(99), T(77));
    ASSERT_TRUE(this->Init(op, 0, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max(), c.hold));
    ExpectSteps(op, c.steps);
  }
}

TYPED_TEST(Average, TwinRepeatsTheMeanForEveryNoValueInput) {
  using T = TypeParam;
  for (std::uint32_t hold : {0u, 1u}) {
    SCOPED_TRACE("hold " + std::to_string(hold));
    TypedOperation<T, T> twin(1, "Average", this->Sig().c_str(), T(99), T(77));
    // A hold of 0 is refused, yet the same steps must follow either way: in this mode the hold
    // does not limit the repeats.
    ASSERT_EQ(this->Init(twin, 0, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max(), hold), hold != 0);
    ExpectSteps(twin, {{77, kNotWritten, false},
                       {2, 2, true},
                       {4, 3, true},
                       {77, 3, true},
                       {77, 3, true},
                       {77, 3, true},
                       {6, 4, true}});
  }
}

TYPED_TEST(Average, InitializeCountsItsParameters) {
  using T = TypeParam;
  TypedOperation<T, T> op(0, "Average", this->Sig().c_str(), T(99), T(77));
  EXPECT_FALSE(Initialize(op.Handle(), "Ld", std::uint32_t{1}, Argument(T(0))));
  EXPECT_FALSE(this->Init(op, 0, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max(), 0));
  // (3 + 77) / 2 = 40.
  ExpectSteps(op, {{3, 3, true}, {77, 40, true}});  // no hold: the marker is a sample
  EXPECT_TRUE(this->Init(op, 0, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max(), 2));
  EXPECT_TRUE(this->Init(op, 0));  // three parameters leave the hold in place
  // Accepted although its fourth parameter is 0. The steps below show the hold of 2 still in
  // force: one repeat, then the marker.
  EXPECT_TRUE(Initialize(op.Handle(), "LddLL", std::uint32_t{0}, Argument(std::numeric_limits<T>::lowest()),
                         Argument(std::numeric_limits<T>::max()), std::uint32_t{0}, std::uint32_t{0}));
  Reset(op.Handle());
  ExpectSteps(op, {{5, 5, true}, {77, 5, true}, {77, 99, false}});
}

TYPED_TEST(Average, RaisingTheWindowFromZeroStartsTheMeanAfresh) {
  using T = TypeParam;
  TypedOperation<T, T> op(0, "Average", this->Sig().c_str());
  ASSERT_TRUE(this->Init(op, 0, T(0), T(100)));
  ExpectSteps(op, {{10, 10, true}, {20, 15, true}});
  ASSERT_TRUE(this->Init(op, 2, T(0), T(100)));
  // The rejected 101 comes first to show that no earlier mean is left to repeat. 30 then stands
  // alone, without 10 and 20.
  ExpectSteps(op, {{101, kNotWritten, false}, {30, 30, true}, {40, 35, true}, {50, 45, true}, {60, 55, true}});
}

TYPED_TEST(Average, LoweringTheWindowKeepsTheStoredSamples) {
  using T = TypeParam;
  TypedOperation<T, T> op(0, "Average", this->Sig().c_str());
  ASSERT_TRUE(this->Init(op, 3));
  ExpectSteps(op, {{10, 10, true}, {20, 15, true}, {30, 20, true}});
  ASSERT_TRUE(this->Init(op, 1));  // the full window keeps its three samples
  // (20 + 30 + 40) / 3 = 30: only the oldest sample is replaced, though the window is now 1.
  ExpectSteps(op, {{40, 30, true}});
  ASSERT_TRUE(this->Init(op, 0));  // they stay in the mean of every later sample
  // (20 + 30 + 40 + 50) / 4 = 35. Going back to a window of 2 below starts afresh at 60.
  ExpectSteps(op, {{50, 35, true}});
  ASSERT_TRUE(this->Init(op, 2));
  ExpectSteps(op, {{60, 60, true}, {70, 65, true}, {80, 75, true}});
}

TEST(Average, IntegerMeansTruncateTowardZero) {
  TypedOperation<std::uint8_t, std::uint8_t> u8(0, "Average", "BB");
  ExpectSteps(u8, {{1, 1, true}, {2, 1, true}});
  TypedOperation<std::int16_t, std::int16_t> s16(0, "Average", "ww");
  // -7 / 2 = -3.5 becomes -3, where rounding down would give -4.
  ExpectSteps(s16, {{-3, -3, true}, {-4, -3, true}});
  TypedOperation<std::int32_t, std::int32_t> s32(0, "Average", "ll");
  ExpectSteps(s32, {{-3, -3, true}, {-4, -3, true}, {-10, -5, true}});
}

TEST(Average, MeansBeyondTheIntegerRangeSaturate) {
  // The largest 64-bit samples become doubles one past their type's range.
  constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();
  // These samples bypass ExpectSteps because its tables hold doubles: the maximum would become
  // 2^64, which cannot be cast back. kU64Max - 1000 also rounds to 2^64, so the second mean
  // saturates too.
  TypedOperation<std::uint64_t, std::uint64_t> u64(0, "Average", "QQ");
  EXPECT_TRUE(u64.Run(kU64Max));
  EXPECT_EQ(u64.Result(), kU64Max);
  EXPECT_TRUE(u64.Run(kU64Max - 1000));
  EXPECT_EQ(u64.Result(), kU64Max);

  constexpr std::int64_t kS64Max = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kS64Min = std::numeric_limits<std::int64_t>::min();
  TypedOperation<std::int64_t, std::int64_t> s64(0, "Average", "qq");
  EXPECT_TRUE(s64.Run(kS64Max));
  EXPECT_EQ(s64.Result(), kS64Max);
  // A separate operation, so that the maximum above has no part in this mean. The minimum, -2^63,
  // is exact as a double.
  TypedOperation<std::int64_t, std::int64_t> lowest(0, "Average", "qq");
  EXPECT_TRUE(lowest.Run(kS64Min));
  EXPECT_EQ(lowest.Result(), kS64Min);
}

// Inherits Sig and Init, but forms its own suite so that these tests run for float and double
// only.
template <class T>
class FloatAverage : public Average<T> {};
TYPED_TEST_SUITE(FloatAverage, FloatValueTypes);

TYPED_TEST(FloatAverage, FractionsNaNsAndInfinities) {
  using T = TypeParam;
  TypedOperation<T, T> all(0, "Average", this->Sig().c_str());
  // Without Initialize the limits are finite, so infinities are rejected like any value out of
  // range.
  ExpectSteps(all, {{kInf, kNotWritten, false},
                    {-kInf, kNotWritten, false},
                    {1, 1, true},
                    {2, 1.5, true},
                    {kInf, 1.5, true},
                    {6, 3, true}});
  TypedOperation<T, T> window(0, "Average", this->Sig().c_str());
  ASSERT_TRUE(this->Init(window, 2));
  // The NaN leaves the mean with the window.
  ExpectSteps(window, {{1, 1, true}, {kNaN, kNaN, true}, {3, kNaN, true}, {4, 3.5, true}});
  TypedOperation<T, T> infinite(0, "Average", this->Sig().c_str());
  ASSERT_TRUE(this->Init(infinite, 0, T(-kInf), T(kInf)));
  // Without a window nothing leaves, so once both infinities are in, the mean stays NaN.
  ExpectSteps(infinite, {{1, 1, true}, {kInf, kInf, true}, {-kInf, kNaN, true}, {1, kNaN, true}});
  TypedOperation<T, T> infiniteWindow(0, "Average", this->Sig().c_str());
  ASSERT_TRUE(this->Init(infiniteWindow, 2, T(-kInf), T(kInf)));
  // The mean must recover as infinities leave: {-inf, 1} gives -inf and {1, 2} gives 1.5.
  // Subtracting a departing infinity from a running sum would leave NaN instead.
  ExpectSteps(infiniteWindow, {{kInf, kInf, true},
                               {-kInf, kNaN, true},
                               {1, -kInf, true},
                               {2, 1.5, true},
                               {-kInf, -kInf, true},
                               {kInf, kNaN, true},
                               {4, kInf, true},
                               {6, 5, true}});
}

TYPED_TEST(FloatAverage, NaNMarkerMakesEveryNaNNoValue) {
  using T = TypeParam;
  TypedOperation<T, T> twin(1, "Average", this->Sig().c_str(), T(kNaN), T(kNaN));
  // NaN never compares equal to itself, so the marker needs its own test; the negated NaN shows
  // that the sign does not matter.
  ExpectSteps(twin, {{2, 2, true}, {-kNaN, 2, true}, {4, 3, true}});
  TypedOperation<T, T> plain(0, "Average", this->Sig().c_str(), T(kNaN), T(kNaN));
  // With no hold set, the marker counts as a sample here, and its NaN stays in the mean.
  ExpectSteps(plain, {{2, 2, true}, {kNaN, kNaN, true}, {4, kNaN, true}});
}

}  // namespace
