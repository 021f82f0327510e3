/*
 * Checks shifts, bitwise combinations and bit tests, looked up by name, at the edges of the
 * integer widths. ExpectBinary takes rows of two operands and an expected result, derives the
 * signature from the types and builds a fresh plain operation for each row. Operations with a
 * single operand, a mask set through Initialize or no-value markers are built by hand, as a row
 * has no place for those.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "TavOperation.h"
#include "tests/support/Letters.h"
#include "tests/support/TypedOperation.h"

namespace {

using Tarvano::Testing::Signature;
using Tarvano::Testing::TypedOperation;

// Rows are brace-initialised, so a constant that does not fit T or R fails to compile; that is why
// signed rows write -1 and not 0xFF.
template <class R, class T>
struct Case {
  const char* name;
  T a, b;
  R expected;
};

// Binary operations with a result of type R, over operands of type T.
template <class R, class T>
void ExpectBinary(std::initializer_list<Case<R, T>> cases) {
  const std::string sig = Signature<R, T, T>();
  for (const Case<R, T>& c : cases) {
    TypedOperation<R, T, T> op(0, c.name, sig.c_str());
    // A failed ASSERT leaves just this helper: the remaining rows are skipped, but the calling
    // test goes on with its next list.
    ASSERT_TRUE(op.Built()) << c.name << " " << sig;
    ASSERT_TRUE(op.Run(c.a, c.b));
    // The unary plus promotes 8-bit operands to int, so they print as numbers and not as
    // characters.
    EXPECT_EQ(op.Result(), c.expected) << c.name << " " << sig << " of " << +c.a << ", " << +c.b;
  }
}

template <class T>
constexpr T Min() {
  return std::numeric_limits<T>::min();
}

TEST(Shift, AtTheWidthBoundaries) {
  // A count equal to the width or above it must give 0. C++ leaves such shifts undefined once the
  // count reaches the promoted type's width, so the operation has to test the count first. With
  // count 7, 0xFF becomes 0x7F80 and the low byte 0x80 stays.
  ExpectBinary<std::uint8_t, std::uint8_t>({
      {"BitwiseShiftLeft", 0xFF, 8, 0},
      {"BitwiseShiftLeft", 0xFF, 7, 0x80},
      {"BitwiseShiftLeft", 0xFF, 255, 0},
      {"BitwiseShiftRight", 0x80, 7, 1},
      {"BitwiseShiftRight", 0x80, 8, 0},
  });
  ExpectBinary<std::uint16_t, std::uint16_t>({
      {"BitwiseShiftLeft", 1, 15, 0x8000},
      {"BitwiseShiftLeft", 1, 16, 0},
      {"BitwiseShiftLeft", 0xFFFF, 1, 0xFFFE},
      {"BitwiseShiftRight", 0xFFFF, 15, 1},
  });
  // Right shifts of signed values copy the sign, so -128 by 7 is -1, but from the width upward the
  // result is 0 and not the -1 that further copying would give. On the left, 64 by 1 is 128, which
  // wraps to -128.
  ExpectBinary<std::int8_t, std::int8_t>({
      {"BitwiseShiftRight", -128, 7, -1},
      {"BitwiseShiftRight", -128, 8, 0},
      {"BitwiseShiftRight", -128, -1, 0},  // a negative count is far above the width
      {"BitwiseShiftLeft", 1, -1, 0},
      {"BitwiseShiftLeft", -1, 7, -128},
      {"BitwiseShiftLeft", 64, 1, -128},
  });
  ExpectBinary<std::int16_t, std::int16_t>({
      {"BitwiseShiftLeft", 0x4000, 1, Min<std::int16_t>()},
      {"BitwiseShiftRight", -2, 1, -1},
  });
  ExpectBinary<std::uint32_t, std::uint32_t>({
      {"BitwiseShiftRight", 0x80000000u, 31, 1},
      {"BitwiseShiftLeft", 1, 32, 0},
  });
  ExpectBinary<std::int32_t, std::int32_t>({
      {"BitwiseShiftRight", Min<std::int32_t>(), 31, -1},
      {"BitwiseShiftRight", Min<std::int32_t>(), 32, 0},
      {"BitwiseShiftLeft", -1, 31, Min<std::int32_t>()},
  });
  // Cut to 32 bits, the count 0x100000001 would be 1 and the result 2, not 0.
  ExpectBinary<std::uint64_t, std::uint64_t>({
      {"BitwiseShiftLeft", 1, 63, 0x8000000000000000u},
      {"BitwiseShiftLeft", 1, 64, 0},
      {"BitwiseShiftLeft", 1, 0x100000001u, 0},  // the count's high half counts
      {"BitwiseShiftRight", ~0ull, 63, 1},
  });
  // The same large count cut to 1 would leave -1 here, so the 0 shows that the whole count is
  // compared with the width.
  ExpectBinary<std::int64_t, std::int64_t>({
      {"BitwiseShiftLeft", -1, 63, Min<std::int64_t>()},
      {"BitwiseShiftRight", Min<std::int64_t>(), 63, -1},
      {"BitwiseShiftRight", -1, 64, 0},
      {"BitwiseShiftRight", -1, 0x100000001, 0},
      {"BitwiseShiftRight", -1, -1, 0},
  });
}

TEST(Bitwise, CombineInTheOperandsType) {
  // The results stay in 8 bits: -128 | 1 is 0x81, or -127, and -1 ^ 1 is 0xFE, or -2.
  ExpectBinary<std::int8_t, std::int8_t>({
      {"BitwiseAnd", -1, 0x0F, 0x0F},
      {"BitwiseOr", -128, 1, -127},
      {"BitwiseXOr", -1, 1, -2},
  });
  // The operands differ in their high halves, so a calculation done in 32 bits would lose the
  // expected bits.
  ExpectBinary<std::uint64_t, std::uint64_t>({
      {"BitwiseAnd", 0xFFFFFFFF00000000u, 0x1FFFFFFFFu, 0x100000000u},
      {"BitwiseXOr", ~0ull, 0xFFFFFFFF00000000u, 0xFFFFFFFFu},
  });
}

TEST(Bitwise, NotComplementsEveryBit) {
  TypedOperation<std::uint8_t, std::uint8_t> narrow(0, "BitwiseNot", "BB");
  ASSERT_TRUE(narrow.Run(0x0F));
  // In int the complement would be 0xFFFFFFF0; the result keeps its low byte.
  EXPECT_EQ(narrow.Result(), 0xF0);
  TypedOperation<std::int16_t, std::int16_t> sign(0, "BitwiseNot", "ww");
  ASSERT_TRUE(sign.Run(0));
  EXPECT_EQ(sign.Result(), -1);
  TypedOperation<std::uint64_t, std::uint64_t> wide(0, "BitwiseNot", "QQ");
  ASSERT_TRUE(wide.Run(0xFFFFFFFF00000000u));
  EXPECT_EQ(wide.Result(), 0xFFFFFFFFu);
}

TEST(BitTests, TestBitAndTestMask) {
  // A bit number outside the operand gives 0. The low half of 0x100000020 is 32, which would find
  // a set bit in ~0 if the high half were dropped. TestMask gives 1 where the mask lies within the
  // value and 0 where the two share no bit.
  ExpectBinary<std::uint16_t, std::uint64_t>({
      {"TestBit", 0x8000000000000000u, 63, 1},
      {"TestBit", 0x8000000000000000u, 31, 0},
      {"TestBit", 0x100000000u, 32, 1},
      {"TestBit", 0x100000000u, 0, 0},
      {"TestBit", ~0ull, 64, 0},
      {"TestBit", ~0ull, 0x100000020u, 0},
      {"TestMask", 0x100000000u, 0x100000000u, 1},
      {"TestMask", 0xFFFFFFFFu, 0x100000000u, 0},
  });
  // Bit -1 does not wrap around to a real position, while bit 15, the sign, can be tested like its
  // neighbours.
  ExpectBinary<std::uint16_t, std::int16_t>({
      {"TestBit", -1, -1, 0},
      {"TestBit", -1, 15, 1},
      {"TestMask", -32768, -32768, 1},
  });
  ExpectBinary<std::uint16_t, std::uint8_t>({
      {"TestBit", 0x80, 7, 1},
      {"TestBit", 0xFF, 8, 0},
      {"TestMask", 0xFF, 0, 0},
      {"TestMask", 0x5A, 0x5A, 1},
  });
  ExpectBinary<std::uint16_t, std::uint16_t>({  // "WWW"
      {"TestBit", 0x8000, 15, 1},
      {"TestMask", 0x00F0, 0x0F0F, 0},
  });
}

// With a single operand, TestMask takes its mask from Initialize instead of from a second operand.
TEST(BitTests, MaskParameterIsZeroUntilInitialized) {
  TypedOperation<std::uint16_t, std::uint16_t> op(0, "TestMask", "WW");
  ASSERT_TRUE(op.Run(0xFFFF));
  EXPECT_EQ(op.Result(), 0);
  EXPECT_TRUE(Initialize(op.Handle(), "W", 0x0100));
  ASSERT_TRUE(op.Run(0x0100));
  EXPECT_EQ(op.Result(), 1);
  EXPECT_FALSE(Initialize(op.Handle(), ""));
  // Had these zeros been taken as the mask, the next run would give 0.
  EXPECT_FALSE(Initialize(op.Handle(), "LL", 0u, 0u));
  ASSERT_TRUE(op.Run(0x0100));
  EXPECT_EQ(op.Result(), 1);  // the mask stayed
  ASSERT_TRUE(op.Run(0x00FF));
  EXPECT_EQ(op.Result(), 0);
  // Reset does not clear the mask either.
  EXPECT_TRUE(Reset(op.Handle()));
  ASSERT_TRUE(op.Run(0x0100));
  EXPECT_EQ(op.Result(), 1);
}

TEST(BitTests, MaskParameterWidthFollowsTheOperand) {
  TypedOperation<std::uint16_t, std::uint8_t> narrow(0, "TestMask", "WB");
  // The wider argument is accepted and then narrowed, so the mask ends up as 0 and even 0xFF
  // shares no bit with it.
  EXPECT_TRUE(Initialize(narrow.Handle(), "L", std::uint32_t{0x100}));  // the low 8 bits: 0
  ASSERT_TRUE(narrow.Run(0xFF));
  EXPECT_EQ(narrow.Result(), 0);

  TypedOperation<std::uint16_t, std::int64_t> wide(0, "TestMask", "Wq");
  EXPECT_TRUE(Initialize(wide.Handle(), "q", std::int64_t{0x4000000000000000}));
  ASSERT_TRUE(wide.Run(0x4000000000000000));
  EXPECT_EQ(wide.Result(), 1);
  // This operand has all the bits below bit 62 set, the mask's single bit, so a mask shifted or
  // cut to a smaller width could not give both results.
  ASSERT_TRUE(wide.Run(0x3FFFFFFFFFFFFFFF));
  EXPECT_EQ(wide.Result(), 0);
}

TEST(BitsTwin, WritesTheResultMarkerForAMissingOperand) {
  TypedOperation<std::uint32_t, std::uint32_t, std::uint32_t> twin(1, "BitwiseAnd", "LLL", 77, 0xFFFFFFFF, 0);
  // The first operand equals its marker, so 77 is written instead of 1, the value that the plain
  // operation computes from the same operands further down.
  EXPECT_FALSE(twin.Run(0xFFFFFFFF, 1));
  EXPECT_EQ(twin.Result(), 77u);
  EXPECT_TRUE(twin.Run(3, 6));
  EXPECT_EQ(twin.Result(), 2u);

  TypedOperation<std::uint32_t, std::uint32_t, std::uint32_t> plain(0, "BitwiseAnd", "LLL", 77, 0xFFFFFFFF, 0);
  EXPECT_TRUE(plain.Run(0xFFFFFFFF, 1));
  EXPECT_EQ(plain.Result(), 1u);

  TypedOperation<std::uint16_t, std::uint32_t> mask(1, "TestMask", "WL", 0xFFFF, 0xFFFFFFFF);
  ASSERT_TRUE(Initialize(mask.Handle(), "L", std::uint32_t{1}));
  // The operand does contain the mask bit; the marker test comes first and overrides the answer 1.
  EXPECT_FALSE(mask.Run(0xFFFFFFFF));
  EXPECT_EQ(mask.Result(), 0xFFFF);
  EXPECT_TRUE(mask.Run(1));
  EXPECT_EQ(mask.Result(), 1);
}

}  // namespace
