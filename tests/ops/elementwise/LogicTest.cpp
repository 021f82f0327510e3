/*
 * Checks LogicalAnd, LogicalOr, LogicalXOr and LogicalNot, which read operands as true when
 * nonzero and write 0 or 1. In mode 0 the plain classes compute with whatever the cells hold. In
 * mode 1 the twins first compare each operand with its marker: And and Or still decide when the
 * other operand settles the outcome, while XOr and Not have no result. Without a result the twin
 * returns false and writes the result's marker.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "TavOperation.h"
#include "tests/support/Letters.h"
#include "tests/support/TypedOperation.h"

namespace {

using Tarvano::Testing::Signature;
using Tarvano::Testing::TypedOperation;

template <class T>
struct PlainCase {
  const char* name;
  T a, b, expected;
};

// Every case builds a fresh operation of mode 0 for one operand type. The unary plus promotes
// 8-bit values to int, so a failure prints numbers instead of characters.
template <class T>
void ExpectPlain(std::initializer_list<PlainCase<T>> cases) {
  const std::string sig = Signature<T, T, T>();
  for (const PlainCase<T>& c : cases) {
    TypedOperation<T, T, T> op(0, c.name, sig.c_str());
    ASSERT_TRUE(op.Run(c.a, c.b));
    EXPECT_EQ(op.Result(), c.expected) << c.name << " " << sig << " of " << +c.a << ", " << +c.b;
  }
}

// The values separate logical from bitwise work: 0x0100 and 0x0001 share no bit, yet both are
// true, so their XOr is 0. In the 64-bit cases only bit 32 is set, so a test of the low 32 bits
// alone would read false.
TEST(Logic, OperandsAreTruthValuesOfAllTheirBits) {
  ExpectPlain<std::uint16_t>({
      {"LogicalAnd", 2, 4, 1},  // not the bitwise 0
      {"LogicalAnd", 1, 0, 0},
      {"LogicalOr", 0, 0, 0},
      {"LogicalOr", 0, 0x8000, 1},
      {"LogicalXOr", 0x0100, 0x0001, 0},
      {"LogicalXOr", 2, 1, 0},
      {"LogicalXOr", 0, 7, 1},
  });
  ExpectPlain<std::int8_t>({
      {"LogicalAnd", -1, -1, 1},
      {"LogicalXOr", -1, -1, 0},
      {"LogicalOr", -128, 0, 1},
  });
  ExpectPlain<std::uint64_t>({
      {"LogicalAnd", 0x100000000u, 1, 1},
      {"LogicalXOr", 0x100000000u, 0, 1},
  });
}

// The result is the truth value 1 for 0, where a bitwise complement would give 0xFFFF.
TEST(Logic, NotInvertsAUInt16) {
  TypedOperation<std::uint16_t, std::uint16_t> op(0, "LogicalNot", "WW");
  const std::pair<std::uint16_t, std::uint16_t> cases[] = {{0xFFFF, 0}, {0, 1}, {1, 0}};
  for (const auto& [a, expected] : cases) {
    ASSERT_TRUE(op.Run(a));
    EXPECT_EQ(op.Result(), expected) << a;
  }
}

// The three-valued twins, with F = 0, T = 5 and N = an operand at its marker.
enum class Truth { F, T, N };

struct ThreeValuedCase {
  const char* name;
  Truth a, b;
  std::optional<int> result;  // nullopt: the result's marker, false
};

// Each unordered pair appears once, and the runner also tries it swapped. One false decides And
// and one true decides Or, whatever the missing operand might have been.
const ThreeValuedCase kThreeValued[] = {
    {"LogicalAnd", Truth::F, Truth::F, 0},
    {"LogicalAnd", Truth::F, Truth::T, 0},
    {"LogicalAnd", Truth::F, Truth::N, 0},
    {"LogicalAnd", Truth::T, Truth::T, 1},
    {"LogicalAnd", Truth::T, Truth::N, std::nullopt},
    {"LogicalAnd", Truth::N, Truth::N, std::nullopt},
    {"LogicalOr", Truth::F, Truth::F, 0},
    {"LogicalOr", Truth::F, Truth::T, 1},
    {"LogicalOr", Truth::F, Truth::N, std::nullopt},
    {"LogicalOr", Truth::T, Truth::T, 1},
    {"LogicalOr", Truth::T, Truth::N, 1},
    {"LogicalOr", Truth::N, Truth::N, std::nullopt},
};

template <class T>
void ExpectThreeValued(T marker) {
  const std::string sig = Signature<T, T, T>();
  auto value = [marker](Truth t) { return t == Truth::F ? T(0) : t == Truth::T ? T(5) : marker; };
  for (const ThreeValuedCase& c : kThreeValued) {
    for (bool swapped : {false, true}) {  // both tables are symmetric
      const T a = value(swapped ? c.b : c.a);
      const T b = value(swapped ? c.a : c.b);
      SCOPED_TRACE(testing::Message() << c.name << " " << sig << " of " << +a << ", " << +b);
      TypedOperation<T, T, T> twin(1, c.name, sig.c_str(), T(77), marker, marker);
      // The 9 is neither a truth value nor the marker 77, so a run that left the cell alone would
      // fail in every row.
      twin.SetResult(T(9));
      EXPECT_EQ(twin.Run(a, b), c.result.has_value());
      EXPECT_EQ(twin.Result(), c.result ? T(*c.result) : T(77));
    }
  }
}

TEST(LogicTwin, AndOrDecideDespiteAMissingOperand) {
  ExpectThreeValued<std::uint16_t>(0xFFFF);
  ExpectThreeValued<std::int64_t>(std::numeric_limits<std::int64_t>::min());
  // Read as a plain value the marker 1 would be true, and And of 5 and 1 would give 1. The table
  // expects no result there, so the marker test has to win.
  ExpectThreeValued<std::uint8_t>(1);  // a marker that is also a true value
}

// Each operand has its own marker, here 0 for the first and 0xFFFF for the second. And of a
// missing operand and 1 is undecided, while a 0 in the second operand is a real false and decides.
// For Or the first marker is 1, so that 1 must not decide as true.
TEST(LogicTwin, MarkerIsTestedBeforeTheValue) {
  TypedOperation<std::uint16_t, std::uint16_t, std::uint16_t> a(1, "LogicalAnd", "WWW", 77, 0, 0xFFFF);
  EXPECT_FALSE(a.Run(0, 1));  // operand 1 at its marker 0 has no value: it is no false
  EXPECT_EQ(a.Result(), 77);
  EXPECT_TRUE(a.Run(0, 0));
  EXPECT_EQ(a.Result(), 0);

  TypedOperation<std::uint16_t, std::uint16_t, std::uint16_t> o(1, "LogicalOr", "WWW", 77, 1, 0xFFFF);
  EXPECT_FALSE(o.Run(1, 0));
  EXPECT_EQ(o.Result(), 77);
}

TEST(LogicTwin, OperandWithoutHolderAtCreateAlwaysHasAValue) {
  std::uint16_t result = 77, a = 0xFFFF, b = 0;
  std::uint16_t *pr = &result, *pa = &a, *pb = nullptr;
  // The second holder is null during Create, so no marker can be read for it. The holder's address
  // is passed, which lets the pointer be filled in later and be used by Execute.
  OperationHandle h = Create(1, "LogicalAnd", "WWW", &pr, &pa, &pb);
  ASSERT_NE(h, nullptr);
  pb = &b;
  a = 5;
  // If 0 counted as a marker, 5 And a missing operand would be undecided and Execute would return
  // false.
  EXPECT_TRUE(Execute(h));  // 0 is the value false, not a marker
  EXPECT_EQ(result, 0);
  Dispose(h);
}

// No single operand can settle an exclusive or, so either one at its own marker prevents a result.
// The plain Not at the end takes the same 0xFFFF as a true value and gives 0.
TEST(LogicTwin, XOrAndNotRefuseAMissingOperand) {
  TypedOperation<std::uint32_t, std::uint32_t, std::uint32_t> xorTwin(1, "LogicalXOr", "LLL", 77, 0, 0xFFFFFFFF);
  EXPECT_FALSE(xorTwin.Run(1, 0xFFFFFFFF));
  EXPECT_EQ(xorTwin.Result(), 77u);
  EXPECT_FALSE(xorTwin.Run(0, 1));
  EXPECT_TRUE(xorTwin.Run(1, 1));
  EXPECT_EQ(xorTwin.Result(), 0u);

  TypedOperation<std::uint16_t, std::uint16_t> notTwin(1, "LogicalNot", "WW", 77, 0xFFFF);
  EXPECT_FALSE(notTwin.Run(0xFFFF));
  EXPECT_EQ(notTwin.Result(), 77);
  EXPECT_TRUE(notTwin.Run(0));
  EXPECT_EQ(notTwin.Result(), 1);

  TypedOperation<std::uint16_t, std::uint16_t> notPlain(0, "LogicalNot", "WW", 77, 0xFFFF);
  EXPECT_TRUE(notPlain.Run(0xFFFF));
  EXPECT_EQ(notPlain.Result(), 0);
}

}  // namespace
