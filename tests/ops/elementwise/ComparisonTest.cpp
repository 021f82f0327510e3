/*
 * Checks the six relational operations, which answer 1 or 0 in a 16-bit result. A case gives two
 * operands and a row of six expected answers, and ExpectRelations runs it through the names in
 * kRelations, with a shared index tying name to answer. One pair of values thus tests the
 * relations against one another as well. The twin test looks instead at markers and accepts either
 * answer for present operands.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "tests/support/Letters.h"
#include "tests/support/TypedOperation.h"

namespace {

using Tarvano::Testing::Signature;
using Tarvano::Testing::TypedOperation;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr const char* kRelations[] = {"Equal",    "Unequal",           "GreaterThan",
                                      "LessThan", "GreaterThanOrEqual", "LessThanOrEqual"};

// The six results, in the order of kRelations.
using Results = std::array<std::uint16_t, 6>;
// The constants state how the first operand stands to the second.
constexpr Results kLess = {0, 1, 0, 1, 0, 1};
constexpr Results kGreater = {0, 1, 1, 0, 1, 0};
constexpr Results kEqual = {1, 0, 0, 0, 1, 1};
// With a NaN just Unequal holds. GreaterThanOrEqual is therefore not the negation of LessThan:
// both are 0.
constexpr Results kUnordered = {0, 1, 0, 0, 0, 0};

template <class T>
struct Case {
  T a, b;
  Results results;
};

// The signature normally follows from T; passing it allows other letters for the same types.
template <class T>
void ExpectRelations(std::initializer_list<Case<T>> cases, const std::string& sig = Signature<std::uint16_t, T, T>()) {
  for (const Case<T>& c : cases) {
    for (std::size_t i = 0; i < std::size(kRelations); ++i) {
      TypedOperation<std::uint16_t, T, T> op(0, kRelations[i], sig.c_str());
      ASSERT_TRUE(op.Run(c.a, c.b));
      EXPECT_EQ(op.Result(), c.results[i]) << kRelations[i] << " " << sig << " of " << +c.a << ", " << +c.b;
    }
  }
}

TEST(Comparison, IntegersInTheirOwnWidthAndSignedness) {
  // Read as unsigned, -1 would be 255 and the greater one.
  ExpectRelations<std::int8_t>({{-1, 1, kLess}});
  ExpectRelations<std::uint8_t>({{255, 1, kGreater}});
  ExpectRelations<std::uint16_t>({{0xFFFF, 0, kGreater}, {7, 7, kEqual}});  // "WWW"
  ExpectRelations<std::int16_t>({{-32768, 32767, kLess}});
  ExpectRelations<std::uint32_t>({{0x80000000u, 1, kGreater}});
  ExpectRelations<std::int32_t>({{std::numeric_limits<std::int32_t>::min(), 0, kLess}});
  ExpectRelations<std::int64_t>({{-1, 0, kLess}});
  // Both low halves in the second pair are 1, so a 32-bit comparison would call them equal.
  ExpectRelations<std::uint64_t>({{~0ull, 0, kGreater}, {0x100000001u, 0x200000001u, kLess}});
}

TEST(Comparison, FloatsAsIEEEValues) {
  const float maxFloat = std::numeric_limits<float>::max();
  ExpectRelations<double>({
      {kNaN, 1.0, kUnordered},
      {1.0, kNaN, kUnordered},
      {kNaN, kNaN, kUnordered},
      {0.0, -0.0, kEqual},
      {kInf, kInf, kEqual},
      {-kInf, -1e308, kLess},
  });
  ExpectRelations<float>({
      {std::nanf(""), 1.0f, kUnordered},
      {static_cast<float>(kInf), maxFloat, kGreater},
      {-0.0f, 0.0f, kEqual},
      {1.0f, std::nextafter(1.0f, 2.0f), kLess},
  });
}

TEST(Comparison, FloatLettersMayMixCase) {
  // Both letter cases stand for the same operand type, so the answers do not change.
  ExpectRelations<double>({{1.0, 2.0, kLess}}, "WdD");
  ExpectRelations<float>({{2.0f, 1.0f, kGreater}}, "WFf");
}

TEST(ComparisonTwin, WritesTheResultMarkerForAMissingOperand) {
  for (const char* name : kRelations) {
    SCOPED_TRACE(name);
    TypedOperation<std::uint16_t, double, double> twin(1, name, "Wdd", 0xFFFF, kNaN, 5.0);
    // Here the second operand equals its marker 5.0; the next refusal comes from the first.
    EXPECT_FALSE(twin.Run(1.0, 5.0));
    EXPECT_EQ(twin.Result(), 0xFFFF);
    twin.SetResult(3);
    EXPECT_FALSE(twin.Run(-kNaN, 1.0));  // every NaN matches a NaN marker: "Unequal" never says 1
    EXPECT_EQ(twin.Result(), 0xFFFF);
    EXPECT_TRUE(twin.Run(1.0, 1.0));
    // The answer depends on the relation, so the test asks just for 0 or 1, which rules out the
    // marker 0xFFFF.
    EXPECT_LE(twin.Result(), 1);

    TypedOperation<std::uint16_t, double, double> plain(0, name, "Wdd", 0xFFFF, kNaN, 5.0);
    EXPECT_TRUE(plain.Run(1.0, 5.0));
    EXPECT_LE(plain.Result(), 1);
  }
}

}  // namespace
