#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "opcore/ArityBases.h"
#include "opcore/NoValueTwins.h"

namespace Tarvano::Operation {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct FloatMatch {
  double value;
  double marker;
  bool matches;
};

// A NaN marker matches by class: sign, payload and signalling bit play no part. Other markers
// match by ordinary ==, so -0.0 matches 0.0, while the double next above 2.0 does not match 2.0.
const FloatMatch kFloatMatches[] = {
    {kNaN, kNaN, true},
    {-kNaN, kNaN, true},
    {std::bit_cast<double>(0x7FF0000000000001ull), kNaN, true},  // signalling
    {std::bit_cast<double>(0xFFF8DEADBEEF0000ull), kNaN, true},  // other payload
    {kNaN, std::bit_cast<double>(0x7FF4000000000000ull), true},  // signalling marker
    {kInf, kNaN, false},
    {1.0, kNaN, false},
    {-0.0, 0.0, true},
    {0.0, -0.0, true},
    {kNaN, 1.5, false},
    {1.5, 1.5, true},
    {kInf, kInf, true},
    {-kInf, kInf, false},
    {std::nextafter(2.0, 3.0), 2.0, false},
};

TEST(EqualsNoValue, Float64) {
  for (const FloatMatch& c : kFloatMatches) {
    EXPECT_EQ(EqualsNoValue(c.value, c.marker), c.matches) << c.value << " vs " << c.marker;
  }
}

TEST(EqualsNoValue, Float32ComparesAtItsOwnPrecision) {
  // The expectation is worked out from the narrowed values and not taken from matches:
  // nextafter(2.0, 3.0) rounds to 2.0f and then equals its marker, although its row says false for
  // doubles.
  for (const FloatMatch& c : kFloatMatches) {
    // The table's doubles that are NaN stay NaN as floats; the others are exact.
    EXPECT_EQ(EqualsNoValue(static_cast<float>(c.value), static_cast<float>(c.marker)),
              std::isnan(c.marker) ? std::isnan(c.value) : static_cast<float>(c.value) == static_cast<float>(c.marker));
  }
  EXPECT_TRUE(EqualsNoValue(std::bit_cast<float>(0x7F800001u), std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(EqualsNoValue(std::nextafter(2.0f, 3.0f), 2.0f));
  EXPECT_TRUE(EqualsNoValue(-0.0f, 0.0f));
}

// Records that Execute ran; its twin shows the standard twin's order.
class CProbe : public CBinaryOperation<double, double, double> {
 public:
  using CBinaryOperation::CBinaryOperation;
  bool Execute() override {
    ++executed;
    return true;
  }
  int executed = 0;
};

// The initial cell values serve as the markers: -1 for the result, NaN and 0 for the operands. The
// pointers aim at this object's own cells, so a copy would still point into the original.
struct Cells {
  double result = -1.0;
  double a = kNaN;
  double b = 0.0;
  double* pr = &result;
  double* pa = &a;
  double* pb = &b;
};

TEST(NoValueTwin, TestsOperandsInOrderAndSkipsThePlainExecute) {
  Cells c;
  NoValueTwin<CProbe> twin(&c.pr, &c.pa, &c.pb);
  // Overwritten after construction, so the -1.0 expected below can come only from the captured
  // marker.
  c.result = 7.0;
  c.pb = nullptr;  // operand 2 must not be read once operand 1 lacks a value
  EXPECT_FALSE(twin.Execute());
  EXPECT_EQ(twin.executed, 0);
  EXPECT_EQ(c.result, -1.0);  // the result's marker

  c.pb = &c.b;
  c.a = 2.0;
  c.b = -0.0;  // matches marker 0.0
  EXPECT_FALSE(twin.Execute());
  c.b = 1.0;
  EXPECT_TRUE(twin.Execute());
  EXPECT_EQ(twin.executed, 1);
}

TEST(NoValueMarkers, NullHolderMeansNoMarkerForEver) {
  Cells c;
  c.pb = nullptr;
  NoValueTwin<CProbe> twin(&c.pr, &c.pa, &c.pb);
  // The cell holds 0.0 again, as it would have at construction, yet nothing matches because no
  // marker was captured through the null pointer.
  c.pb = &c.b;
  c.a = 1.0;
  c.b = 0.0;
  EXPECT_TRUE(twin.Execute());
}

TEST(NoValueMarkers, CapturedAtConstructionNotMovedByRepointing) {
  Cells c;
  c.b = 5.0;
  NoValueTwin<CProbe> twin(&c.pr, &c.pa, &c.pb);
  double other = 5.0;
  c.a = 1.0;
  c.b = 6.0;  // the cell changes: the marker stays 5
  c.pb = &other;
  EXPECT_FALSE(twin.Execute());
  // The operand is read through the repointed holder: 5.0 matched the captured marker, 4.0 does
  // not, and c.b plays no further part.
  other = 4.0;
  EXPECT_TRUE(twin.Execute());
}

TEST(NoValueMarkers, PlainClassComputesWithTheMarker) {
  Cells c;
  CProbe plain(&c.pr, &c.pa, &c.pb);
  EXPECT_TRUE(plain.Execute());
  EXPECT_EQ(plain.executed, 1);
  EXPECT_FALSE(plain.CheckNoValue());  // the test itself still sees the marker
}

TEST(NoValueMarkers, IntegerMarkersMatchExactly) {
  std::uint16_t result = 0xFFFF, a = 0xFFFF;
  std::uint16_t* pr = &result;
  std::uint16_t* pa = &a;
  struct Unary : CUnaryOperation<std::uint16_t, std::uint16_t> {
    using CUnaryOperation::CUnaryOperation;
    bool Execute() override { return true; }
  } op(&pr, &pa);
  result = 1;
  EXPECT_FALSE(op.CheckNoValue());
  EXPECT_EQ(result, 0xFFFF);
  a = 0xFFFE;
  result = 1;
  EXPECT_TRUE(op.CheckNoValue());
  EXPECT_EQ(result, 1);
}

TEST(ConstOperation, ChecksNothing) {
  double result = 3.0;
  double* pr = &result;
  struct Const : CConstOperation<double> {
    using CConstOperation::CConstOperation;
    bool Execute() override { return true; }
  } op(&pr);
  // Differs from the 3.0 present at construction, so a check that wrote a marker back would show.
  result = 4.0;
  EXPECT_TRUE(op.CheckNoValue());
  EXPECT_EQ(result, 4.0);
  va_list none{};
  EXPECT_TRUE(op.Initialize("", none));
}

}  // namespace
}  // namespace Tarvano::Operation
