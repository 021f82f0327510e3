/*
 * Exercises the two delay operations: GetOldValue puts out the sample before the current one, and
 * GetOldValueN the sample a configurable number of steps back. Until enough samples have passed,
 * the output is an initial value set through Initialize. Samples stay in the operation across
 * RunSteps calls, so tests that change the depth midway depend on what earlier calls stored. The
 * typed tests at the end repeat both delays for ten data types.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "TavOperation.h"
#include "tests/ops/timed/TimedSteps.h"
#include "tests/support/Letters.h"
#include "tests/support/TypedOperation.h"

namespace {

using Tarvano::Testing::RunSteps;
using Tarvano::Testing::Signature;
using Tarvano::Testing::TypedOperation;
using Tarvano::Testing::WithoutOperandMarkers;
using Op = TypedOperation<std::int32_t, std::int32_t>;
using S = Tarvano::Testing::TimedStep<std::int32_t, std::int32_t>;

// Also a valid Int32, which is why the plain class can delay it like other numbers.
constexpr std::int32_t kMarker = -1;

TEST(GetOldValue, FirstOutputIsTheInitialValueAgainAfterReset) {
  Op op(0, "GetOldValue", "ll");
  ASSERT_TRUE(Initialize(op.Handle(), "l", 5));
  RunSteps(op, {{{1}, 5}, {{2}, 1}, {{3}, 2}});
  Reset(op.Handle());
  // The stored 3 is gone after Reset, and the first output is the initial 5 again.
  RunSteps(op, {{{7}, 5}, {{8}, 7}});
}

TEST(GetOldValue, WithoutParametersTheFirstOutputComesFromTheResultCell) {
  Op op(0, "GetOldValue", "ll");
  ASSERT_TRUE(Initialize(op.Handle(), ""));
  // Accepted, but without effect: the first output below is 42, not 9.
  ASSERT_TRUE(Initialize(op.Handle(), "l", 9));  // stays in the no-initial-value form
  op.SetResult(42);
  // In this form the first step leaves the cell's content standing as its output, so the value
  // placed there beforehand matters.
  RunSteps(op, {{{1}, 42}, {{2}, 1}});
  Reset(op.Handle());
  RunSteps(op, {{{3}, 1}, {{4}, 3}});  // the cell's last output comes first
}

TEST(GetOldValue, TwinSkipsASampleWithoutValue) {
  Op op(1, "GetOldValue", "ll", kMarker, kMarker);
  ASSERT_TRUE(Initialize(op.Handle(), "l", 5));
  // The missing sample is not stored. 3 is answered with 1, the last value before the gap.
  RunSteps(op, {{{1}, 5}, {{kMarker}, kMarker, false}, {{3}, 1}, {{4}, 3}});
}

TEST(GetOldValue, PlainClassDelaysTheMarkerLikeAnyValue) {
  Op op(0, "GetOldValue", "ll", kMarker, kMarker);
  // Never initialised, the operation starts with 0. That differs from Initialize with no
  // parameters, where the cell's own content would come first.
  RunSteps(op, {{{1}, 0}, {{kMarker}, 1}, {{3}, kMarker}});
}

TEST(GetOldValue, OperandWithoutMarkerAlwaysHasAValue) {
  Op op(WithoutOperandMarkers{}, 1, "GetOldValue", "ll");
  RunSteps(op, {{{0}, 0}, {{0}, 0}, {{6}, 0}, {{7}, 6}});
}

TEST(GetOldValueN, DelaysByTheDepth) {
  Op op(0, "GetOldValueN", "ll");
  ASSERT_TRUE(Initialize(op.Handle(), "LL", 3, 0));
  // With depth 3 the first three outputs are the initial 0, and sample 4 brings out sample 1.
  RunSteps(op, {{{1}, 0}, {{2}, 0}, {{3}, 0}, {{4}, 1}, {{5}, 2}});
  Reset(op.Handle());
  RunSteps(op, {{{6}, 0}, {{7}, 0}, {{8}, 0}, {{9}, 6}});
}

// No Initialize, one without parameters and a depth of 0 all end up as a delay of one step with
// initial value 0.
TEST(GetOldValueN, DepthOneWithoutInitializeOrWithDepthZero) {
  const std::vector<S> delayOfOne = {{{1}, 0}, {{2}, 1}, {{3}, 2}};
  Op uninitialised(0, "GetOldValueN", "ll");
  RunSteps(uninitialised, delayOfOne);
  Op withoutParameters(0, "GetOldValueN", "ll");
  ASSERT_TRUE(Initialize(withoutParameters.Handle(), ""));
  RunSteps(withoutParameters, delayOfOne);
  Op depthZero(0, "GetOldValueN", "ll");
  ASSERT_TRUE(Initialize(depthZero.Handle(), "L", 0));
  RunSteps(depthZero, delayOfOne);
}

TEST(GetOldValueN, InitialValueFillsTheLine) {
  Op op(0, "GetOldValueN", "ll");
  ASSERT_TRUE(Initialize(op.Handle(), "LlL", 2, -7, 99));  // a third parameter is ignored
  RunSteps(op, {{{1}, -7}, {{2}, -7}, {{3}, 1}});
  ASSERT_TRUE(Initialize(op.Handle(), "L", 2));  // one parameter: the initial value is 0 again
  // Reset empties the line, so that the next output is the new initial value instead of a stored
  // sample.
  Reset(op.Handle());
  RunSteps(op, {{{4}, 0}});
}

TEST(GetOldValueN, RaisedDepthFillsAgainWithTheInitialValue) {
  Op op(0, "GetOldValueN", "ll");
  ASSERT_TRUE(Initialize(op.Handle(), "Ll", 2, -1));
  RunSteps(op, {{{1}, -1}, {{2}, -1}, {{3}, 1}});
  ASSERT_TRUE(Initialize(op.Handle(), "Ll", 4, -1));
  // The line still holds 2 and 3. Two more samples are needed to reach depth 4, and meanwhile the
  // output is -1. Then 2, 3 and 4 follow in order, so raising the depth loses nothing.
  RunSteps(op, {{{4}, -1}, {{5}, -1}, {{6}, 2}, {{7}, 3}, {{8}, 4}});
}

TEST(GetOldValueN, LoweredDepthDropsTheOldestValues) {
  Op op(0, "GetOldValueN", "ll");
  ASSERT_TRUE(Initialize(op.Handle(), "L", 4));
  RunSteps(op, {{{1}, 0}, {{2}, 0}, {{3}, 0}, {{4}, 0}});
  ASSERT_TRUE(Initialize(op.Handle(), "L", 2));  // 1 and 2 are dropped
  // Of the stored 1, 2, 3, 4 the newest two remain, so 3 comes out first.
  RunSteps(op, {{{5}, 3}, {{6}, 4}, {{7}, 5}});
  ASSERT_TRUE(Initialize(op.Handle(), "L", 1));  // while filling as well
  // The line held 6 and 7. Depth 1 keeps only 7.
  RunSteps(op, {{{8}, 7}, {{9}, 8}});
}

TEST(GetOldValueN, TwinSkipsASampleWithoutValue) {
  Op op(1, "GetOldValueN", "ll", kMarker, kMarker);
  ASSERT_TRUE(Initialize(op.Handle(), "Ll", 2, 5));
  // The delay counts valid samples only: with depth 2, sample 3 brings out 1 although a gap lies
  // between them, and sample 4 brings out 2.
  RunSteps(op, {{{1}, 5}, {{kMarker}, kMarker, false}, {{2}, 5}, {{3}, 1}, {{kMarker}, kMarker, false}, {{4}, 2}});
}

TEST(InitialValue, TravelsInTheWidthOfTheOperandType) {
  TypedOperation<std::uint8_t, std::uint8_t> narrow(0, "GetOldValue", "BB");
  // Only the low byte of the argument is kept, so 0x1FF becomes 0xFF.
  ASSERT_TRUE(Initialize(narrow.Handle(), "B", 0x1FF));
  ASSERT_TRUE(narrow.Run(1));
  EXPECT_EQ(narrow.Result(), 0xFF);

  TypedOperation<float, float> single(0, "GetOldValueN", "ff");
  // The value is passed as the double 0.1 and rounded to float, so it compares equal to 0.1f.
  ASSERT_TRUE(Initialize(single.Handle(), "Lf", 1, 0.1));
  ASSERT_TRUE(single.Run(1.0f));
  EXPECT_EQ(single.Result(), 0.1f);
}

// Both delays over every data type, with an initial value in the type's
// argument width.
template <class T>
class PreviousValuesOfEveryType : public ::testing::Test {
 protected:
  // The return type varies with T, because the caller passes the result straight to Initialize and
  // its width must fit the operand type: double for floating types, T itself for 8-byte integers,
  // 32 bits for the rest.
  static auto InitialValue() {
    if constexpr (std::is_floating_point_v<T>) {
      return 2.5;
    } else if constexpr (sizeof(T) == 8) {
      // Too large for a double to hold exactly, so a detour through floating point would show up
      // as a changed value.
      return static_cast<T>(std::numeric_limits<T>::max() - 1);
    } else {
      return static_cast<std::uint32_t>(std::numeric_limits<T>::max() - 1);
    }
  }
};

using AllTen = ::testing::Types<std::uint8_t, std::uint16_t, std::uint32_t, std::uint64_t, std::int8_t, std::int16_t,
                                std::int32_t, std::int64_t, float, double>;
TYPED_TEST_SUITE(PreviousValuesOfEveryType, AllTen);

TYPED_TEST(PreviousValuesOfEveryType, DelayCopiesValuesUnchanged) {
  using T = TypeParam;
  const std::string sig = Signature<T, T>();
  // Converted back to T, this is the expected first output. For Int8 it is 126, passed as a 32-bit
  // integer.
  const T init = static_cast<T>(this->InitialValue());
  const T high = std::numeric_limits<T>::max();
  // lowest() rather than min(), which for floating types is the smallest positive normal value.
  const T low = std::numeric_limits<T>::lowest();
  using Row = Tarvano::Testing::TimedStep<T, T>;

  TypedOperation<T, T> one(0, "GetOldValue", sig.c_str());
  ASSERT_TRUE(Initialize(one.Handle(), "x", this->InitialValue()));
  RunSteps(one, std::vector<Row>{{{high}, init}, {{low}, high}, {{T(1)}, low}});

  TypedOperation<T, T> two(0, "GetOldValueN", sig.c_str());
  ASSERT_TRUE(Initialize(two.Handle(), "Lx", 2, this->InitialValue()));
  // With depth 2 the initial value appears twice before the extremes come out unchanged.
  RunSteps(two, std::vector<Row>{{{high}, init}, {{low}, init}, {{T(1)}, high}, {{T(0)}, low}});
}

}  // namespace
