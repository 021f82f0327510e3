/*
 * Checks the "Min" and "Max" operations, which write the extreme of the accepted samples, either
 * over a window of the latest ones or over all of them. Each test creates an operation, may set
 * limits and window length with Initialize(), and then runs tables of input, expected cell and
 * expected result. The operation keeps its state between tables, so a later table depends on the
 * samples fed before it. The result tells whether an extreme exists, not whether the cell was
 * written at that step.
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
class Extremes : public ::testing::Test {
 protected:
  static std::string Sig() { return Signature<T, T>(); }

  // An extreme over the whole range of T with a window of `length`.
  static bool Init(TypedOperation<T, T>& op, std::uint32_t length) {
    // The limits come before the length here, and a call may stop after the limits, which means no
    // window.
    return Initialize(op.Handle(), "ddL", Argument(std::numeric_limits<T>::lowest()),
                      Argument(std::numeric_limits<T>::max()), length);
  }
};
TYPED_TEST_SUITE(Extremes, AllValueTypes);

TYPED_TEST(Extremes, FollowTheWindowOrEverySample) {
  struct Case {
    const char* name;
    // None and 0 must behave alike: the extreme then covers the samples from the first one on.
    std::optional<std::uint32_t> window;  // none: never initialised
    std::initializer_list<AggregateStep> steps;
  };
  // The long rows run until the extreme itself leaves the window. For "Min" with length 3, the 7
  // pushes out 3 and leaves 4, 6, 7, so the minimum rises to 4. For "Max" with length 2, the 0
  // pushes out 5 and leaves 2.
  const Case cases[] = {
      {"Min", std::nullopt, {{3, 3, true}, {1, 1, true}, {2, 1, true}}},
      {"Max", 0, {{3, 3, true}, {1, 3, true}, {4, 4, true}}},
      {"Min", 3, {{5, 5, true}, {3, 3, true}, {4, 3, true}, {6, 3, true}, {7, 4, true}}},
      {"Max", 2, {{1, 1, true}, {5, 5, true}, {2, 5, true}, {0, 2, true}}},
      {"Min", 1, {{4, 4, true}, {9, 9, true}, {2, 2, true}}},
      {"Max", 1, {{4, 4, true}, {2, 2, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " window " + std::to_string(c.window.value_or(0)));
    for (std::uint8_t nvMode : {0, 1}) {  // without markers the twin computes alike
      TypedOperation<TypeParam, TypeParam> op(WithoutOperandMarkers{}, nvMode, c.name, this->Sig().c_str());
      if (c.window) {
        ASSERT_TRUE(this->Init(op, *c.window));
      }
      ExpectSteps(op, c.steps);
    }
  }
}

TYPED_TEST(Extremes, RejectedSamplesLeaveCellAndWindowAlone) {
  using T = TypeParam;
  TypedOperation<T, T> op(0, "Max", this->Sig().c_str());
  ASSERT_TRUE(Initialize(op.Handle(), "ddL", Argument(T(10)), Argument(T(20)), std::uint32_t{2}));
  // A rejected sample does not touch the cell. It returns false while nothing has been accepted
  // yet, and true once there is an extreme.
  ExpectSteps(op, {{9, kNotWritten, false},
                   {21, kNotWritten, false},
                   {10, 10, true},  // the limits themselves are accepted
                   {20, 20, true},
                   {21, kNotWritten, true},
                   {9, kNotWritten, true},
                   {15, 20, true},  // the rejected samples did not push 20 out
                   {12, 15, true}});
}

TYPED_TEST(Extremes, ResetKeepsLimitsAndWindow) {
  using T = TypeParam;
  TypedOperation<T, T> op(0, "Min", this->Sig().c_str());
  ASSERT_TRUE(Initialize(op.Handle(), "ddL", Argument(T(2)), Argument(T(50)), std::uint32_t{2}));
  ExpectSteps(op, {{5, 5, true}, {7, 5, true}});
  Reset(op.Handle());
  // 1 is still below the lower limit 2, and 9 is not compared with the old 5. With 13 the window
  // is 12, 13, so the length 2 was kept as well.
  ExpectSteps(op, {{1, kNotWritten, false}, {9, 9, true}, {8, 8, true}, {12, 8, true}, {13, 12, true}});
}

TYPED_TEST(Extremes, ChangingTheWindowLengthForgetsTheSamples) {
  using T = TypeParam;
  TypedOperation<T, T> op(0, "Max", this->Sig().c_str());
  ASSERT_TRUE(this->Init(op, 3));
  ExpectSteps(op, {{9, 9, true}, {8, 9, true}});
  ASSERT_TRUE(this->Init(op, 2));  // while filling, below the size it reached
  // The first result is 5 and not 9, so neither 9 nor 8 was carried over. From there the window
  // holds two samples: 6, 4 gives 6 and 4, 3 gives 4.
  ExpectSteps(op, {{5, 5, true}, {6, 6, true}, {4, 6, true}, {3, 4, true}, {2, 3, true}});
  ASSERT_TRUE(Initialize(op.Handle(), "dd", Argument(T(0)), Argument(T(100))));  // no window
  ExpectSteps(op, {{1, 1, true}, {7, 7, true}, {2, 7, true}});
  // Only a change of length drops samples. The maximum 7 therefore outlives the 3 that follows,
  // although this call also sets new limits.
  ASSERT_TRUE(this->Init(op, 0));  // the same length: the samples stay
  ExpectSteps(op, {{3, 7, true}});
  ASSERT_TRUE(this->Init(op, 1));
  ExpectSteps(op, {{3, 3, true}, {2, 2, true}});
}

TYPED_TEST(Extremes, TwinRepeatsItsResultForNoValueInputs) {
  using T = TypeParam;
  for (const char* name : {"Min", "Max"}) {
    SCOPED_TRACE(name);
    TypedOperation<T, T> twin(1, name, this->Sig().c_str(), T(0), T(77));
    ASSERT_TRUE(this->Init(twin, 3));
    const bool min = std::string(name) == "Min";
    // The first marker finds no result to repeat, so the cell is left alone and the result is
    // false. The last 1 pushes out 4 and leaves 2, 9, 1.
    ExpectSteps(twin, {{77, kNotWritten, false},
                       {4, 4, true},
                       {2, min ? 2 : 4, true},
                       {77, min ? 2 : 4, true},
                       {9, min ? 2 : 9, true},  // window 4, 2, 9: the no-value input did not enter it
                       {1, min ? 1 : 9, true}});
    // Without Initialize() there is no window, and the running extreme must be repeated in the
    // same way.
    TypedOperation<T, T> running(1, name, this->Sig().c_str(), T(0), T(77));
    ExpectSteps(running, {{77, kNotWritten, false}, {5, 5, true}, {77, 5, true}});
  }
}

TYPED_TEST(Extremes, PlainClassTakesTheMarkerAsASample) {
  using T = TypeParam;
  TypedOperation<T, T> plain(0, "Max", this->Sig().c_str(), T(0), T(77));
  ExpectSteps(plain, {{5, 5, true}, {77, 77, true}});
}

TYPED_TEST(Extremes, InitializeNeedsBothLimits) {
  using T = TypeParam;
  TypedOperation<T, T> op(0, "Min", this->Sig().c_str());
  // A refused call must leave the limits alone: had the 10 been taken as lower limit, the 1 below
  // would be rejected.
  EXPECT_FALSE(Initialize(op.Handle(), "d", Argument(T(10))));
  EXPECT_FALSE(Initialize(op.Handle(), ""));
  ExpectSteps(op, {{1, 1, true}});  // still the limits of construction
}

TEST(Extremes, SmallLimitsKeepTheirLowBits) {
  TypedOperation<std::int8_t, std::int8_t> s8(0, "Min", "bb");
  // Small types travel as int through the variable arguments, so the limit is the low 8 or 16 bits
  // of what was passed. For example, 300 is 256 + 44.
  ASSERT_TRUE(Initialize(s8.Handle(), "bb", -5, 0x7F));
  ExpectSteps(s8, {{-6, kNotWritten, false}, {-5, -5, true}});
  TypedOperation<std::uint8_t, std::uint8_t> u8(0, "Max", "BB");
  ASSERT_TRUE(Initialize(u8.Handle(), "BB", 0, 300));  // 300 keeps 44
  ExpectSteps(u8, {{45, kNotWritten, false}, {44, 44, true}});
  TypedOperation<std::int16_t, std::int16_t> s16(0, "Max", "ww");
  // The low 16 bits of 0x1FFFF are 0xFFFF, which is -1 when signed, and those of 0x10005 are 5.
  ASSERT_TRUE(Initialize(s16.Handle(), "ww", 0x1FFFF, 0x10005));  // -1 and 5
  ExpectSteps(s16, {{-2, kNotWritten, false}, {-1, -1, true}, {6, kNotWritten, true}});
}

template <class T>
class FloatExtremes : public Extremes<T> {};
TYPED_TEST_SUITE(FloatExtremes, FloatValueTypes);

TYPED_TEST(FloatExtremes, DefaultLimitsRejectInfinitiesButNotNaN) {
  using T = TypeParam;
  TypedOperation<T, T> min(0, "Min", this->Sig().c_str());
  // The default limits are the lowest and largest finite values, so both infinities lie outside. A
  // NaN is accepted: it returns false while there is no extreme, and rewrites the 2 once there is
  // one.
  ExpectSteps(min, {{-kInf, kNotWritten, false},
                    {kNaN, kNotWritten, false},  // accepted, but never the extreme
                    {2, 2, true},
                    {kNaN, 2, true},
                    {kInf, kNotWritten, true},
                    {-kInf, kNotWritten, true}});
  TypedOperation<T, T> inverted(0, "Max", this->Sig().c_str());
  // With the lower limit above the upper one no number fits between them, and a NaN gives no
  // extreme either.
  ASSERT_TRUE(Initialize(inverted.Handle(), "dd", 5.0, 1.0));
  ExpectSteps(inverted, {{3, kNotWritten, false}, {kNaN, kNotWritten, false}});
}

TYPED_TEST(FloatExtremes, TiesBetweenZerosFollowTheOrderOfArrival) {
  using T = TypeParam;
  struct Case {
    const char* name;
    std::uint32_t window;
    double second;  // written for -0.0 after +0.0
  };
  // On a tie the running forms take the newer zero, and so does "Max" over a window. "Min" over a
  // window keeps the older one, hence the single 0.0 here.
  for (const Case& c : {Case{"Min", 0, -0.0}, Case{"Max", 0, -0.0}, Case{"Min", 2, 0.0}, Case{"Max", 2, -0.0}}) {
    SCOPED_TRACE(std::string(c.name) + " window " + std::to_string(c.window));
    TypedOperation<T, T> op(0, c.name, this->Sig().c_str());
    ASSERT_TRUE(this->Init(op, c.window));
    ExpectSteps(op, {{0.0, 0.0, true}, {-0.0, c.second, true}});
  }
}

TYPED_TEST(FloatExtremes, NaNsInTheWindowOnlyHoldTheirPlace) {
  using T = TypeParam;
  for (const char* name : {"Min", "Max"}) {
    SCOPED_TRACE(name);
    TypedOperation<T, T> op(0, name, this->Sig().c_str());
    ASSERT_TRUE(this->Init(op, 2));
    // A NaN takes up a place and so pushes older samples out: after 3, NaN, NaN the 3 is gone and
    // nothing is left to report. In the last row 5 has left, so 1 is the extreme for both names.
    ExpectSteps(op, {{kNaN, kNotWritten, false},
                     {3, 3, true},
                     {kNaN, 3, true},
                     {kNaN, kNotWritten, false},  // NaNs only: no extreme
                     {5, 5, true},
                     {1, std::string(name) == "Min" ? 1 : 5, true},
                     {kNaN, 1, true}});
  }
}

TYPED_TEST(FloatExtremes, TwinDoesNotReadAWindowOfNaNs) {
  using T = TypeParam;
  TypedOperation<T, T> twin(1, "Max", this->Sig().c_str(), T(0), T(-1));
  ASSERT_TRUE(this->Init(twin, 2));
  // The marker -1 arrives while the window holds just a NaN, so there is no earlier extreme to
  // repeat and the cell must stay unwritten.
  ExpectSteps(twin, {{kNaN, kNotWritten, false}, {-1, kNotWritten, false}, {4, 4, true}, {-1, 4, true}});
  TypedOperation<T, T> nanMarker(1, "Min", this->Sig().c_str(), T(0), T(kNaN));
  // The marker matches a NaN of either sign, so the input is no value and the last minimum is
  // repeated.
  ExpectSteps(nanMarker, {{4, 4, true}, {-kNaN, 4, true}, {3, 3, true}});
}

}  // namespace
