/*
 * Checks the piecewise linear operations Linea and VLinea, which turn an input into an output
 * through a table of points. A helper loads the table through Initialize and then runs single
 * inputs, giving back the result or nullopt when Execute returned false. The table has to be
 * loaded before an input yields anything, and a refused load leaves none behind. Linea computes in
 * both modes, whereas VLinea computes only as the twin and evaluates a missing input at zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "TavOperation.h"
#include "tests/support/Letters.h"
#include "tests/support/TypedOperation.h"

namespace {

using Tarvano::Testing::Signature;
using Tarvano::Testing::TypedOperation;
using Tarvano::Testing::WithoutOperandMarkers;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A linearisation over test-owned cells whose markers are `marker`; the
// table goes to Initialize as x1, y1, x2, y2, ...
template <class T>
class Table {
 public:
  Table(const char* name, std::uint8_t nvMode, T marker = T(-99))
      : m_op(nvMode, name, Signature<T, T>().c_str(), T(-77), marker) {}

  // Initialize is variadic, so the number of values must be fixed at compile time, and each table
  // size used needs its own case. Size 3 exists to pass an incomplete point; a size without a case
  // fails the test instead of making a wrong call.
  bool Load(const std::vector<double>& points) {
    const double* p = points.data();
    switch (points.size()) {
      case 0: return Initialize(m_op.Handle(), "");
      case 2: return Initialize(m_op.Handle(), "dd", p[0], p[1]);
      case 3: return Initialize(m_op.Handle(), "ddd", p[0], p[1], p[2]);
      case 4: return Initialize(m_op.Handle(), "dddd", p[0], p[1], p[2], p[3]);
      case 6: return Initialize(m_op.Handle(), "dddddd", p[0], p[1], p[2], p[3], p[4], p[5]);
    }
    ADD_FAILURE() << "no call for " << points.size() << " parameters";
    return false;
  }

  // The written result, or nullopt when Execute returned false.
  std::optional<T> At(T input) {
    if (!m_op.Run(input)) return std::nullopt;
    return m_op.Result();
  }
  TypedOperation<T, T>& Operation() { return m_op; }

 private:
  TypedOperation<T, T> m_op;
};

struct Sample {
  double input;
  double output;
};

struct TableCase {
  std::vector<double> points;
  std::vector<Sample> samples;
};

// An input before the first x gives the first y, and one with no x above it gives the last y. NaN
// is below no x, hence 100 in the first table. In the table (0,0), (10,10), (5,50) the input 7
// stops at 10 and gives 7, while 10 passes both 10 and 5 and gives 50.
const TableCase kCases[] = {
    {{0, 0, 10, 100}, {{5, 50}, {-1, 0}, {0, 0}, {10, 100}, {20, 100}, {kNaN, 100}}},
    {{3, 7}, {{-1e300, 7}, {3, 7}, {1e300, 7}, {kNaN, 7}}},
    // Unsorted: the search stops at the first x above the input, in table order.
    {{0, 0, 10, 10, 5, 50}, {{7, 7}, {12, 50}, {-1, 0}, {10, 50}}},
    {{10, 1, 0, 3}, {{5, 1}, {11, 3}}},
};

TEST(Linea, InterpolatesAndHoldsTheEndsInBothFloatTypes) {
  for (const TableCase& c : kCases) {
    Table<double> d("Linea", 0);
    Table<float> f("Linea", 0);
    ASSERT_TRUE(d.Load(c.points));
    ASSERT_TRUE(f.Load(c.points));
    for (const Sample& s : c.samples) {
      EXPECT_EQ(d.At(s.input), s.output) << s.input;
      EXPECT_EQ(f.At(static_cast<float>(s.input)), static_cast<float>(s.output)) << s.input;
    }
  }
}

// The rounded slope times 3 is 1 + 2^-25, so an intercept taken from the point (3, 1) is -2^-25.
// One taken from (0, 0) would be 0 and would return the slope itself.
TEST(Linea, Float32RoundsSlopeInterceptAndResult) {
  Table<float> f("Linea", 0);
  ASSERT_TRUE(f.Load({0, 0, 3, 1}));
  // Slope 11184811 * 2^-25, intercept -2^-25: 11184810 * 2^-25, not the
  // Float32 nearest to 1/3.
  EXPECT_EQ(f.At(1.0f), std::ldexp(11184810.0f, -25));
  Table<double> d("Linea", 0);
  ASSERT_TRUE(d.Load({0, 0, 3, 1}));
  // In double, 3 times the rounded third rounds to 1, so the intercept vanishes and the result is
  // exactly the slope.
  EXPECT_EQ(d.At(1.0), 1.0 / 3.0);
}

// Covers the ways a table can be absent: never loaded, refused for an odd count, refused for no
// parameters, and dropped by Terminate. Reset keeps the table, so 5 still gives 50 after it.
TEST(Linea, EmptyTableWritesNothing) {
  Table<double> t("Linea", 0);
  EXPECT_EQ(t.At(1.0), std::nullopt);
  EXPECT_EQ(t.Operation().Result(), -77.0);
  ASSERT_TRUE(t.Load({0, 0, 10, 100}));
  EXPECT_FALSE(t.Load({1, 2, 3}));  // odd: the old table is gone too
  EXPECT_EQ(t.At(5.0), std::nullopt);
  EXPECT_FALSE(t.Load({}));
  ASSERT_TRUE(t.Load({0, 0, 10, 100}));
  Reset(t.Operation().Handle());
  EXPECT_EQ(t.At(5.0), 50.0);
  EXPECT_TRUE(Terminate(t.Operation().Handle()));
  EXPECT_EQ(t.At(5.0), std::nullopt);
}

TEST(Linea, TwinWritesTheResultMarkerForAMarkedInput) {
  Table<double> twin("Linea", 1, kNaN);
  ASSERT_TRUE(twin.Load({0, 5, 10, 15}));
  // A NaN with the other sign still counts as the NaN marker, so the twin refuses it. The plain
  // class would return the last y for it.
  EXPECT_EQ(twin.At(-kNaN), std::nullopt);
  EXPECT_EQ(twin.Operation().Result(), -77.0);
  EXPECT_EQ(twin.At(2.0), 7.0);
}

// Loading succeeds in mode 0, yet Execute returns false even for an input inside the table.
TEST(VLinea, PlainClassComputesNothing) {
  Table<double> plain("VLinea", 0);
  ASSERT_TRUE(plain.Load({0, 5, 10, 15}));
  EXPECT_EQ(plain.At(2.0), std::nullopt);
  EXPECT_EQ(plain.Operation().Result(), -77.0);
}

TEST(VLinea, TwinEvaluatesAMarkedInputAtZeroWithoutWritingIt) {
  Table<double> twin("VLinea", 1, -1.0);
  ASSERT_TRUE(twin.Load({0, 5, 10, 15}));
  EXPECT_EQ(twin.At(-1.0), 5.0);
  EXPECT_EQ(*twin.Operation().OperandHolder<0>(), -1.0);  // the caller's cell is untouched
  EXPECT_EQ(twin.At(2.0), 7.0);

  Table<float> nanMarker("VLinea", 1, std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(nanMarker.Load({0, 5, 10, 15}));
  // The marked NaN is evaluated at 0 and gives 5. Passed on as NaN it would find no x above it and
  // give the last y, 15.
  EXPECT_EQ(nanMarker.At(-std::numeric_limits<float>::quiet_NaN()), 5.0f);
  EXPECT_EQ(nanMarker.At(20.0f), 15.0f);
}

TEST(VLinea, TwinWithoutInputMarkerInterpolatesEveryValue) {
  TypedOperation<double, double> twin(WithoutOperandMarkers{}, 1, "VLinea", "dd");
  // The points (-10, 0) and (10, 20) give slope 1 and intercept 10, so 5 yields 15 and 0 yields
  // 10.
  ASSERT_TRUE(Initialize(twin.Handle(), "dddd", -10.0, 0.0, 10.0, 20.0));
  EXPECT_TRUE(twin.Run(5.0));
  EXPECT_EQ(twin.Result(), 15.0);
  EXPECT_TRUE(twin.Run(0.0));  // the 0 a missing marker would hold is an ordinary value
  EXPECT_EQ(twin.Result(), 10.0);
}

}  // namespace
