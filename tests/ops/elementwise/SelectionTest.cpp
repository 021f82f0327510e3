/*
 * Checks the operations that pass on one of their operands: Min and Max choose by comparison, If
 * by a 16-bit condition. A first constructor argument of 0 gives the plain class, which treats
 * markers as ordinary values; 1 gives the twin, which returns false and writes the result's marker
 * when an operand it tests holds its own. The table-driven tests build new operations for each
 * row, so no result carries over from the row before.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "tests/support/Letters.h"
#include "tests/support/SameValue.h"
#include "tests/support/TypedOperation.h"

namespace {

using Tarvano::Testing::Signature;
using Tarvano::Testing::TypedOperation;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using Tarvano::Testing::Same;

template <class T>
struct MinMaxCase {
  T a, b, min, max;
};

template <class T>
void ExpectMinMax(std::initializer_list<MinMaxCase<T>> cases) {
  const std::string sig = Signature<T, T, T>();
  for (const MinMaxCase<T>& c : cases) {
    TypedOperation<T, T, T> min(0, "Min", sig.c_str());
    TypedOperation<T, T, T> max(0, "Max", sig.c_str());
    // ASSERT_TRUE returns from this helper only: the remaining rows are skipped, but the calling
    // test goes on to its next type.
    ASSERT_TRUE(min.Run(c.a, c.b));
    ASSERT_TRUE(max.Run(c.a, c.b));
    // The rows need more than ==, since NaN never equals itself and 0.0 == -0.0 holds. The unary
    // plus promotes 8-bit values to int, so a failure prints 255 and not a character.
    EXPECT_TRUE(Same(min.Result(), c.min)) << sig << " Min(" << +c.a << ", " << +c.b << ") = " << +min.Result();
    EXPECT_TRUE(Same(max.Result(), c.max)) << sig << " Max(" << +c.a << ", " << +c.b << ") = " << +max.Result();
  }
}

// Each row fails under a wrong signedness or width. Read as signed, 255 would be -1 and so below
// 1; cut to 32 bits, 4294967296 would be 0 and so below 4294967295.
TEST(MinMax, CompareInTheTypesOwnOrder) {
  ExpectMinMax<std::uint8_t>({{255, 1, 1, 255}});
  ExpectMinMax<std::int8_t>({{-1, 1, -1, 1}, {-128, 127, -128, 127}});
  ExpectMinMax<std::uint16_t>({{65535, 0, 0, 65535}});
  ExpectMinMax<std::int16_t>({{-1, 0, -1, 0}});
  ExpectMinMax<std::uint64_t>({{4294967296u, 4294967295u, 4294967295u, 4294967296u}});
  ExpectMinMax<std::int64_t>({{-4294967296, 1, -4294967296, 1}});
}

// Operand two replaces operand one only when it compares strictly smaller (Min) or greater (Max).
// A comparison with NaN is false and the two zeros compare equal, so operand one stays in both
// cases, with its sign.
TEST(MinMax, TiesAndNaNsKeepOperandOne) {
  ExpectMinMax<double>({
      {kNaN, 1.0, kNaN, kNaN},
      {1.0, kNaN, 1.0, 1.0},
      {0.0, -0.0, 0.0, 0.0},
      {-0.0, 0.0, -0.0, -0.0},
      {-kInf, kInf, -kInf, kInf},
  });
  ExpectMinMax<float>({
      {std::nanf(""), 1.0f, std::nanf(""), std::nanf("")},
      {1.0f, std::nanf(""), 1.0f, 1.0f},
      {-0.0f, 0.0f, -0.0f, -0.0f},
  });
}

TEST(MinMax, TwinRefusesEitherOperandAtItsMarker) {
  for (const char* name : {"Min", "Max"}) {
    TypedOperation<double, double, double> twin(1, name, "ddd", -1.0, kNaN, kNaN);
    // A NaN marker matches by being NaN, not by its bits: payload 7 here and the negated NaN below
    // are both refused.
    EXPECT_FALSE(twin.Run(1.0, std::nan("7")));  // operand 1 would be selected
    EXPECT_EQ(twin.Result(), -1.0);
    // Overwrites the -1 left by the first refusal, so the next check proves that the marker was
    // written again.
    twin.SetResult(0.0);
    EXPECT_FALSE(twin.Run(-kNaN, 1.0));
    EXPECT_EQ(twin.Result(), -1.0);
    EXPECT_TRUE(twin.Run(1.0, 1.0));
    EXPECT_EQ(twin.Result(), 1.0);

    TypedOperation<double, double, double> plain(0, name, "ddd", -1.0, kNaN, kNaN);
    EXPECT_TRUE(plain.Run(1.0, kNaN));
    EXPECT_EQ(plain.Result(), 1.0);
  }
}

TEST(IfThenElse, NonzeroConditionSelectsOperandTwo) {
  TypedOperation<double, std::uint16_t, double, double> op(0, "If", "dWdd", 0.0, 0xFFFF, 0.0, 0.0);
  for (std::uint16_t condition : {1, 2, 0xFFFF}) {  // the marker is just a number here
    ASSERT_TRUE(op.Run(condition, 1.5, 2.5));
    EXPECT_EQ(op.Result(), 1.5) << condition;
  }
  ASSERT_TRUE(op.Run(0, 1.5, 2.5));
  EXPECT_EQ(op.Result(), 2.5);
}

TEST(IfThenElse, CopiesTheSelectedValueUnchanged) {
  TypedOperation<std::uint64_t, std::uint16_t, std::uint64_t, std::uint64_t> wide(0, "If", "QWQQ");
  // This value needs all 64 bits; a detour through double, with its 53, would lose the final 1.
  ASSERT_TRUE(wide.Run(1, 0xFFFFFFFF00000001u, 0));
  EXPECT_EQ(wide.Result(), 0xFFFFFFFF00000001u);

  const double payload = std::bit_cast<double>(0xFFF8DEADBEEF0001ull);
  TypedOperation<double, std::uint16_t, double, double> floating(0, "If", "dWdd");
  ASSERT_TRUE(floating.Run(0, 1.0, payload));
  // Compared as bits, because a NaN is unequal even to itself and == could not show that the
  // payload survived.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(floating.Result()), 0xFFF8DEADBEEF0001ull);

  TypedOperation<std::int8_t, std::uint16_t, std::int8_t, std::int8_t> narrow(0, "If", "bWbb");
  ASSERT_TRUE(narrow.Run(0, 1, -128));
  EXPECT_EQ(narrow.Result(), -128);
}

// The unselected operand is not read at all: its holder may even be null.
TEST(IfThenElse, ReadsOnlyTheSelectedOperand) {
  for (std::uint8_t nvMode : {0, 1}) {
    TypedOperation<float, std::uint16_t, float, float> op(nvMode, "If", "fWff", 9.0f, 0xFFFF, 8.0f, 8.0f);
    // Holder indices count from 0 at the condition, so 2 is operand three, which condition 1
    // leaves unselected.
    op.OperandHolder<2>() = nullptr;
    ASSERT_TRUE(op.Run(1, 1.5f, 0.0f));
    EXPECT_EQ(op.Result(), 1.5f);
    // The pointer has to be copied before holder 1 is cleared; condition 0 then has a valid
    // operand three, and the null holder is again the unselected one.
    op.OperandHolder<2>() = op.OperandHolder<1>();
    op.OperandHolder<1>() = nullptr;
    ASSERT_TRUE(op.Run(0, 0.0f, 0.0f));
  }
}

struct IfTwinCase {
  std::uint16_t condition;
  double operand2, operand3;
  std::optional<double> result;  // nullopt: the result's marker, false
};

// Markers: condition 0xFFFF, both alternatives NaN, result -1.
const IfTwinCase kIfTwinCases[] = {
    {0xFFFF, 1.0, 2.0, std::nullopt},  // both alternatives hold values
    {1, 1.0, kNaN, 1.0},               // the unselected one is not tested
    {1, std::nan("3"), 2.0, std::nullopt},
    {0, kNaN, 2.0, 2.0},
    {0, 1.0, -kNaN, std::nullopt},
    {0xFFFE, 1.0, 2.0, 1.0},
};

TEST(IfThenElse, TwinTestsTheConditionThenOnlyTheSelectedOperand) {
  for (const IfTwinCase& c : kIfTwinCases) {
    SCOPED_TRACE(c.condition);
    TypedOperation<double, std::uint16_t, double, double> twin(1, "If", "dWdd", -1.0, 0xFFFF, kNaN, kNaN);
    // Starting from 0 shows that a -1 found afterwards was written by this run.
    twin.SetResult(0.0);
    // Run must return true exactly when the row has a value. In the row {1, NaN, 2.0} the selected
    // operand is at its marker, so the expected outcome is false and -1, even though operand three
    // holds a value.
    EXPECT_EQ(twin.Run(c.condition, c.operand2, c.operand3), c.result.has_value());
    EXPECT_EQ(twin.Result(), c.result.value_or(-1.0));
  }
}

}  // namespace
