#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>
#include <numbers>
#include <vector>

#include "TavOperation.h"
#include "ops/filters/ButterworthDesign.h"
#include "ops/filters/ButterworthFamilies.h"
#include "tests/ops/filters/ButterworthReference.h"
#include "tests/support/Letters.h"
#include "tests/support/TypedOperation.h"

namespace {

using namespace Tarvano::Operation;
using Tarvano::Testing::kLimitRoots;
using Tarvano::Testing::kReferenceDesigns;
using Tarvano::Testing::kReferenceRoots;
using Tarvano::Testing::ReferenceDesign;
using Tarvano::Testing::ReferenceRoot;
using Tarvano::Testing::ReferenceRoots;
using Tarvano::Testing::Signature;
using Tarvano::Testing::TypedOperation;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;
constexpr ButterworthKind kKinds[] = {ButterworthKind::HighPass, ButterworthKind::LowPass, ButterworthKind::BandPass,
                                      ButterworthKind::BandStop};

// The filter is given the addresses of the two holders, not of the values, so it reaches each cell
// through two pointers. All four members must therefore stay in place for as long as the filter is
// used.
template <class T>
struct FilterCells {
  T result{};
  T input{};
  T* resultHolder = &result;
  T* inputHolder = &input;
};

// A plain filter over its own cells, whose design the test can read.
template <template <class, class> class Family, class T>
class Probe : private FilterCells<T>, public Family<T, T> {
 public:
  // Bases are constructed in the order they are listed, so FilterCells has set its holders before
  // the filter's constructor receives their addresses. Swapping the two bases would pass on
  // addresses of members not yet constructed.
  Probe() : Family<T, T>(&this->resultHolder, &this->inputHolder) {}

  // Only the first m_nCoefficients entries belong to the current design; the copy leaves out the
  // rest of the array, so vector sizes can be compared too.
  std::vector<double> B() const { return {this->m_adB.begin(), this->m_adB.begin() + this->m_nCoefficients}; }
  std::vector<double> A() const { return {this->m_adA.begin(), this->m_adA.begin() + this->m_nCoefficients}; }
  int Order() const { return this->m_byOrder; }
  T Step(T x) {
    this->input = x;
    EXPECT_TRUE(this->Execute());
    return this->result;
  }
};

// The band-stop's recorded band.
template <class T>
class BandStopProbe : public Probe<CFilterButterworthBandStop, T> {
 public:
  double Centre() const { return this->m_dCenterFrequency; }
  double Bandwidth() const { return this->m_dBandwidth; }
};

// Entry k of b and of a belongs to z^-k, numerator and denominator, with a[0] = 1 in a valid
// design. The flag is what Initialize returned, so check it before using the coefficients.
struct Design {
  bool ok;
  std::vector<double> b, a;
};

// A new probe for each call means that no frequency or history from an earlier design can leak in.
// The vectors are copies and outlive the probe.
template <template <class, class> class Family, class T>
Design DesignWith(unsigned order, double rate, double f1, double f2) {
  Probe<Family, T> probe;
  const bool ok = Initialize(&probe, "Bddd", order, rate, f1, f2);
  return {ok, probe.B(), probe.A()};
}

// The family is a template argument, so a kind known only at run time needs one instantiation per
// case. Low-pass and high-pass callers pass 0 for f2, meaning no second frequency.
template <class T>
Design DesignOf(ButterworthKind kind, unsigned order, double rate, double f1, double f2) {
  switch (kind) {
    case ButterworthKind::HighPass: return DesignWith<CFilterButterworthHighPass, T>(order, rate, f1, f2);
    case ButterworthKind::LowPass: return DesignWith<CFilterButterworthLowPass, T>(order, rate, f1, f2);
    case ButterworthKind::BandPass: return DesignWith<CFilterButterworthBandPass, T>(order, rate, f1, f2);
    case ButterworthKind::BandStop: return DesignWith<CFilterButterworthBandStop, T>(order, rate, f1, f2);
  }
  // Reached only for a value that is none of the enumerators; the empty Design has ok false, so
  // the callers' checks fail.
  return {};
}

// |H| at the angle w per sample (2 pi f / fs).
double GainAt(const Design& d, double w) {
  // Evaluates both polynomials at z = e^(jw) and takes the magnitude of their quotient. At w = 0
  // each power is 1, so the gain is sum(b) / sum(a): for the order 2 low-pass of the worked
  // examples, 0.26982 / 0.26982 = 1. Both vectors must have the same length, since the loop runs
  // over b and indexes a with it.
  std::complex<double> num = 0, den = 0;
  for (std::size_t k = 0; k < d.b.size(); ++k) {
    const std::complex<double> zk = std::polar(1.0, -w * static_cast<double>(k));
    num += d.b[k] * zk;
    den += d.a[k] * zk;
  }
  return std::abs(num / den);
}

// Schur-Cohn step-down: every root of a (a[0] = 1) lies inside the unit
// circle exactly when every reflection coefficient is below 1 in magnitude.
bool PolesInsideUnitCircle(std::vector<double> a) {
  // Each pass lowers the degree by one. For {1, -1.14298, 0.41280} the first k is 0.41280, the
  // reduced polynomial is {1, -0.80902}, and the second k is -0.80902: both are below 1 in
  // magnitude, so the result is true. The vector must not be empty, because size() - 1 is unsigned
  // and would wrap.
  for (std::size_t m = a.size() - 1; m >= 1; --m) {
    const double k = a[m] / a[0];
    // Written as a negated comparison so that a NaN coefficient fails as well; it also keeps 1 - k
    // * k above zero for the division below.
    if (!(std::fabs(k) < 1)) return false;
    std::vector<double> next(m);
    // The division keeps the leading entry at 1: for i = 0 it is (1 - k * k) / (1 - k * k).
    for (std::size_t i = 0; i < m; ++i) next[i] = (a[i] - k * a[m - i]) / (1 - k * k);
    a = next;
  }
  return true;
}

// The tolerance is one absolute bound for the whole vector, scaled by its largest expected
// magnitude but never by less than 1. With 1.76 as the largest entry and relative = 6e-10, every
// entry may be off by about 1.06e-9, including the small ones.
void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, double relative) {
  // Stops here on a size mismatch, before the loop could index past the end of actual.
  ASSERT_EQ(actual.size(), expected.size());
  double scale = 1;
  for (double x : expected) scale = std::max(scale, std::fabs(x));
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(actual[k], expected[k], relative * scale) << k;
}

// An empty fixture that only carries the sample type: each TYPED_TEST below runs once for float
// and once for double.
template <class T>
class ButterworthTyped : public testing::Test {};
using FloatTypes = testing::Types<float, double>;
TYPED_TEST_SUITE(ButterworthTyped, FloatTypes);

// The tolerance is the same for both sample types and far finer than float precision, so a filter
// on float samples has to keep its coefficients in double.
TYPED_TEST(ButterworthTyped, DesignsMatchTheReferenceForOrdersOneToEight) {
  for (const ReferenceDesign& r : kReferenceDesigns) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(r.kind) << " order " << r.order << " at " << r.rate << ": "
                                    << r.frequency1 << " " << r.frequency2);
    const Design d = DesignOf<TypeParam>(r.kind, r.order, r.rate, r.frequency1, r.frequency2);
    ASSERT_TRUE(d.ok);
    ExpectNear(d.b, r.b, 1e-11);
    ExpectNear(d.a, r.a, 1e-11);
  }
}

// The worked examples, to the ten digits they are given in.
TYPED_TEST(ButterworthTyped, WorkedExamples) {
  struct Example {
    ButterworthKind kind;
    unsigned order;
    double f1, f2;
    std::vector<double> b, a;
  };
  // The rate is 100 for all rows. A low-pass or high-pass of order n has n + 1 coefficients, while
  // a band filter doubles the order and has 2n + 1, so its order 2 rows list five.
  const Example kExamples[] = {
      {ButterworthKind::LowPass, 2, 10, 0, {0.06745527389, 0.1349105478, 0.06745527389},
       {1, -1.142980503, 0.4128015981}},
      {ButterworthKind::HighPass, 2, 10, 0, {0.6389455252, -1.277891050, 0.6389455252},
       {1, -1.142980503, 0.4128015981}},
      {ButterworthKind::LowPass, 3, 10, 0, {0.01809893301, 0.05429679902, 0.05429679902, 0.01809893301},
       {1, -1.760041880, 1.182893262, -0.2780599176}},
      {ButterworthKind::HighPass, 1, 10, 0, {0.7547627247, -0.7547627247}, {1, -0.5095254495}},
      {ButterworthKind::BandPass, 1, 10, 20, {0.2452372753, 0, -0.2452372753}, {1, -0.9329380347, 0.5095254495}},
      {ButterworthKind::BandPass, 2, 10, 20, {0.06745527389, 0, -0.1349105478, 0, 0.06745527389},
       {1, -1.942468777, 2.119202397, -1.216651636, 0.4128015981}},
      {ButterworthKind::BandStop, 1, 10, 20, {0.7547627247, -0.8662905945, 0.7547627247},
       {1, -0.8662905945, 0.5095254495}},
      {ButterworthKind::BandStop, 2, 10, 20, {0.6389455252, -1.466719224, 2.119615891, -1.466719224, 0.6389455252},
       {1, -1.803702249, 1.984705343, -1.129736198, 0.4128015981}},
  };
  for (const Example& e : kExamples) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(e.kind) << " order " << e.order);
    const Design d = DesignOf<TypeParam>(e.kind, e.order, 100, e.f1, e.f2);
    ASSERT_TRUE(d.ok);
    // The expected values are rounded to ten significant digits, which for entries from 1 to 10
    // allows an error of 5e-10; 6e-10 leaves a little room above that.
    ExpectNear(d.b, e.b, 6e-10);
    ExpectNear(d.a, e.a, 6e-10);
  }
}

struct PropertyCase {
  ButterworthKind kind;
  double rate, f1, f2;
};

// Besides moderate settings the rows include a cut-off close to half the rate (21000 of 48000) and
// bands several times wider than their lower edge (50 to 300), where a design is most easily
// distorted. An f2 of 0 means there is no second frequency.
const PropertyCase kPropertyCases[] = {
    {ButterworthKind::LowPass, 100, 5, 0},       {ButterworthKind::LowPass, 100, 20, 0},
    {ButterworthKind::LowPass, 48000, 21000, 0}, {ButterworthKind::HighPass, 100, 5, 0},
    {ButterworthKind::HighPass, 100, 20, 0},     {ButterworthKind::HighPass, 48000, 21000, 0},
    {ButterworthKind::BandPass, 100, 10, 20},    {ButterworthKind::BandPass, 1000, 50, 300},
    {ButterworthKind::BandPass, 100, 20, 45},    {ButterworthKind::BandStop, 100, 10, 20},
    {ButterworthKind::BandStop, 1000, 50, 300},  {ButterworthKind::BandStop, 100, 5, 15},
};

// The band-stop's edges: the given width, centred geometrically on the mean.
std::pair<double, double> MovedEdges(double f1, double f2) {
  // The new edges keep the width, and their product is the square of the mean. For 10 and 20:
  // width = 10 and half = sqrt(25 + 225) = 15.81, giving 10.81 and 20.81, whose product is 225 =
  // 15 * 15.
  const double width = f2 - f1;
  const double half = std::sqrt(width * width / 4 + (f1 + f2) * (f1 + f2) / 4);
  return {half - width / 2, half + width / 2};
}

// The angle whose prewarped frequency is the geometric mean of two others'.
double GeometricCentre(double w1, double w2) {
  // The bilinear transform maps an angle w to tan(w / 2), and a band is symmetric about its
  // geometric mean on that scale only. For 10 and 20 at a rate of 100 the centre is therefore near
  // 14.40, neither the mean 15 nor the plain geometric mean 14.14.
  return 2 * std::atan(std::sqrt(std::tan(w1 / 2) * std::tan(w2 / 2)));
}

// One difference equation of order up to 16 holds its poles only to some
// digits: the gains are checked to 1e-7.
TYPED_TEST(ButterworthTyped, GainsAndPolesForOrdersOneToEight) {
  // A Butterworth filter passes half the power at its cut-off whatever its order, so one value
  // serves all eight orders.
  const double halfPower = 1 / std::sqrt(2.0);
  constexpr double kTolerance = 1e-7;
  for (const PropertyCase& c : kPropertyCases) {
    for (unsigned order = 1; order <= 8; ++order) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " order " << order << " at " << c.rate << ": "
                                      << c.f1 << " " << c.f2);
      const Design d = DesignOf<TypeParam>(c.kind, order, c.rate, c.f1, c.f2);
      ASSERT_TRUE(d.ok);
      EXPECT_TRUE(PolesInsideUnitCircle(d.a));
      // Converts the frequencies to radians per sample, the unit GainAt takes; half the rate
      // becomes pi.
      const double w1 = 2 * kPi * c.f1 / c.rate;
      const double w2 = 2 * kPi * c.f2 / c.rate;
      switch (c.kind) {
        case ButterworthKind::LowPass:
          EXPECT_NEAR(GainAt(d, 0), 1, kTolerance);
          EXPECT_NEAR(GainAt(d, w1), halfPower, kTolerance);
          break;
        case ButterworthKind::HighPass:
          // A high-pass reaches its full gain at pi, the highest frequency the samples can
          // represent.
          EXPECT_NEAR(GainAt(d, kPi), 1, kTolerance);
          EXPECT_NEAR(GainAt(d, w1), halfPower, kTolerance);
          break;
        case ButterworthKind::BandPass:
          EXPECT_NEAR(GainAt(d, GeometricCentre(w1, w2)), 1, kTolerance);
          EXPECT_NEAR(GainAt(d, w1), halfPower, kTolerance);
          EXPECT_NEAR(GainAt(d, w2), halfPower, kTolerance);
          break;
        case ButterworthKind::BandStop: {
          // The half-power points of the band-stop lie at the moved edges and not at the requested
          // ones, so checking w1 and w2 here would fail.
          const auto [m1, m2] = MovedEdges(c.f1, c.f2);
          const double v1 = 2 * kPi * m1 / c.rate;
          const double v2 = 2 * kPi * m2 / c.rate;
          EXPECT_NEAR(GainAt(d, 0), 1, kTolerance);
          EXPECT_NEAR(GainAt(d, kPi), 1, kTolerance);
          // The notch is centred between the moved edges on the prewarped scale, and there the
          // gain falls to zero while both ends of the spectrum keep gain 1.
          EXPECT_NEAR(GainAt(d, GeometricCentre(v1, v2)), 0, kTolerance);
          EXPECT_NEAR(GainAt(d, v1), halfPower, kTolerance);
          EXPECT_NEAR(GainAt(d, v2), halfPower, kTolerance);
          break;
        }
      }
    }
  }
}

TYPED_TEST(ButterworthTyped, OrderIsClampedToEightOnItsFullValue) {
  const Design eight = DesignOf<TypeParam>(ButterworthKind::LowPass, 8, 100, 10, 0);
  // 256 and 257 become 0 and 1 when cut to one byte, so they come out as order 8 only if the clamp
  // sees the full value before it is stored.
  for (unsigned order : {9u, 12u, 255u, 256u, 257u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(order);
    Probe<CFilterButterworthLowPass, TypeParam> probe;
    ASSERT_TRUE(Initialize(&probe, "Bdd", order, 100.0, 10.0));
    EXPECT_EQ(probe.Order(), 8);
    // Exact equality is intended: a clamped order has to go through the same arithmetic as a
    // requested 8.
    EXPECT_EQ(probe.B(), eight.b);
    EXPECT_EQ(probe.A(), eight.a);
  }
  // A band filter of order n has 2n + 1 coefficients: 15 for order 7, and 17 for order 300 after
  // the clamp to 8.
  EXPECT_EQ(DesignOf<TypeParam>(ButterworthKind::BandPass, 7, 100, 10, 20).b.size(), 15u);
  EXPECT_EQ(DesignOf<TypeParam>(ButterworthKind::BandStop, 300, 100, 10, 20).b.size(), 17u);
}

TYPED_TEST(ButterworthTyped, FrequenciesAreMagnitudesTheSmallerFirst) {
  // Both designs must have succeeded, so two refused ones do not count as equal; the coefficients
  // are compared without tolerance.
  const auto same = [](const Design& x, const Design& y) { return x.ok && y.ok && x.b == y.b && x.a == y.a; };
  using K = ButterworthKind;
  EXPECT_TRUE(same(DesignOf<TypeParam>(K::LowPass, 3, 100, -10, 0), DesignOf<TypeParam>(K::LowPass, 3, 100, 10, 0)));
  // A positive second frequency below the first is the cut-off.
  EXPECT_TRUE(same(DesignOf<TypeParam>(K::HighPass, 3, 100, 30, 10), DesignOf<TypeParam>(K::HighPass, 3, 100, 10, 0)));
  EXPECT_TRUE(same(DesignOf<TypeParam>(K::BandPass, 4, 100, 30, 10), DesignOf<TypeParam>(K::BandPass, 4, 100, 10, 30)));
  // Signs are dropped before sorting: -30 and -10 become 30 and 10, then the band 10 to 30.
  EXPECT_TRUE(
      same(DesignOf<TypeParam>(K::BandStop, 4, 100, -30, -10), DesignOf<TypeParam>(K::BandStop, 4, 100, 10, 30)));

  BandStopProbe<TypeParam> stop;
  ASSERT_TRUE(Initialize(&stop, "Bddd", 2u, 100.0, 30.0, 10.0));
  // The centre recorded is the arithmetic mean of the sorted edges, (10 + 30) / 2, and the
  // bandwidth is their difference, 30 - 10.
  EXPECT_EQ(stop.Centre(), 20);
  EXPECT_EQ(stop.Bandwidth(), 20);

  // Three parameters keep the second edge of the call before.
  Probe<CFilterButterworthBandPass, TypeParam> band;
  ASSERT_TRUE(Initialize(&band, "Bddd", 2u, 100.0, 10.0, 20.0));
  // Only the first edge is replaced. The 20 from the previous call still applies, so the band is
  // now 12 to 20 and must match a new design with those edges.
  ASSERT_TRUE(Initialize(&band, "Bdd", 2u, 100.0, 12.0));
  const Design expected = DesignOf<TypeParam>(K::BandPass, 2, 100, 12, 20);
  EXPECT_EQ(band.B(), expected.b);
  EXPECT_EQ(band.A(), expected.a);
}

// ---- Through the exported functions. ----

const char* NameOf(ButterworthKind kind) {
  // The names are string literals, so the returned pointers stay valid for the whole run.
  switch (kind) {
    case ButterworthKind::HighPass: return "FilterButterworthHighPass";
    case ButterworthKind::LowPass: return "FilterButterworthLowPass";
    case ButterworthKind::BandPass: return "FilterButterworthBandPass";
    case ButterworthKind::BandStop: return "FilterButterworthBandStop";
  }
  return "";
}

// A filter made by Create over test-owned cells; the input's marker is -99,
// the result's -77.
template <class T>
class Filter {
 public:
  // The marker arguments come in the order result, then input. The signature is a temporary that
  // dies once m_op is constructed, so its pointer is good only during that constructor call.
  Filter(ButterworthKind kind, std::uint8_t nvMode)
      : m_op(nvMode, NameOf(kind), Signature<T, T>().c_str(), T(-77), T(-99)) {}

  // The order, then the rate and one to three frequencies.
  bool Design(unsigned order, const std::vector<double>& p) {
    const OperationHandle h = m_op.Handle();
    // Picks the format string that matches the number of values, so a test can also send counts
    // that Initialize should refuse: none, one or four.
    switch (p.size()) {
      case 0: return Initialize(h, "B", order);
      case 1: return Initialize(h, "Bd", order, p[0]);
      case 2: return Initialize(h, "Bdd", order, p[0], p[1]);
      case 3: return Initialize(h, "Bddd", order, p[0], p[1], p[2]);
      case 4: return Initialize(h, "Bdddd", order, p[0], p[1], p[2], p[3]);
    }
    // More than four values is a mistake in the test itself; without this failure the false below
    // would look like a refused design.
    ADD_FAILURE() << "no call for " << p.size() << " parameters";
    return false;
  }
  bool Run(T x) { return m_op.Run(x); }
  T Result() const { return m_op.Result(); }
  // Returns one output per input. The histories are not cleared first, so a second call continues
  // the signal where the last one stopped unless the test calls Reset between them.
  std::vector<T> Outputs(const std::vector<T>& inputs) {
    std::vector<T> out;
    for (T x : inputs) {
      EXPECT_TRUE(Run(x));
      out.push_back(Result());
    }
    return out;
  }
  OperationHandle Handle() const { return m_op.Handle(); }

 private:
  TypedOperation<T, T> m_op;
};

// A repeatable signal made of a sine and a three-step ramp of 0, 0.25 and 0.5. Sample 1, for
// example, is sin(0.7) + 0.25 = 0.894.
std::vector<double> TestSignal(std::size_t n) {
  std::vector<double> x;
  for (std::size_t i = 0; i < n; ++i) x.push_back(std::sin(0.7 * static_cast<double>(i)) + 0.25 * (i % 3));
  return x;
}

std::vector<float> AsFloats(const std::vector<double>& x) { return {x.begin(), x.end()}; }

TEST(Butterworth, LowPassStepResponseAndItsFloat32Rounding) {
  Filter<double> d(ButterworthKind::LowPass, 1);
  Filter<float> f(ButterworthKind::LowPass, 1);
  ASSERT_TRUE(d.Design(2, {100, 10}));
  ASSERT_TRUE(f.Design(2, {100, 10}));
  // The first output is b[0] = 0.0674553. The second is b[0] + b[1] - a[1] * 0.0674553 = 0.2023658
  // + 0.0771001 = 0.2794659.
  const std::vector<double> expected = {0.06745527389, 0.2794658845, 0.5613995078,
                                        0.7961258234,  0.9480307753, 1.024759775};
  for (double e : expected) {
    ASSERT_TRUE(d.Run(1));
    ASSERT_TRUE(f.Run(1));
    EXPECT_NEAR(d.Result(), e, 6e-10);
    EXPECT_EQ(f.Result(), static_cast<float>(d.Result()));
  }
  // Float32 rounds only the written result; the states stay double.
  const std::vector<float> x = AsFloats(TestSignal(50));
  // The double filter gets the float samples widened again, not the original signal, so both
  // filters see identical inputs. Both also start from the same history, the six ones fed above.
  const std::vector<double> outD = d.Outputs({x.begin(), x.end()});
  const std::vector<float> outF = f.Outputs(x);
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_EQ(outF[i], static_cast<float>(outD[i])) << i;
}

TEST(Butterworth, StepResponseSettlesAtTheGainOfZeroFrequency) {
  for (unsigned order = 1; order <= 8; ++order) {
    Filter<double> low(ButterworthKind::LowPass, 0);
    Filter<double> stop(ButterworthKind::BandStop, 0);
    Filter<double> high(ButterworthKind::HighPass, 0);
    ASSERT_TRUE(low.Design(order, {100, 20}));
    ASSERT_TRUE(stop.Design(order, {100, 10, 20}));
    ASSERT_TRUE(high.Design(order, {100, 20}));
    // A constant input is zero frequency, so the output settles at that gain: 1 for low-pass and
    // band-stop, 0 for high-pass. 400 samples leave room for the start-up response to die down
    // below 1e-7 at order 8.
    const std::vector<double> ones(400, 1.0);
    EXPECT_NEAR(low.Outputs(ones).back(), 1, 1e-7) << order;
    EXPECT_NEAR(stop.Outputs(ones).back(), 1, 1e-7) << order;
    EXPECT_NEAR(high.Outputs(ones).back(), 0, 1e-7) << order;
  }
}

struct RefusedCase {
  ButterworthKind kind;
  unsigned order;
  std::vector<double> parameters;  // rate, frequencies
};

const RefusedCase kRefused[] = {
    {ButterworthKind::LowPass, 0, {100, 10}},
    {ButterworthKind::LowPass, 2, {0, 10}},
    {ButterworthKind::LowPass, 2, {0, 0}},
    {ButterworthKind::LowPass, 2, {-100, -10}},
    {ButterworthKind::LowPass, 2, {kNaN, 10}},
    {ButterworthKind::LowPass, 2, {kInf, 10}},
    {ButterworthKind::HighPass, 2, {100, 0}},
    // At half the rate the prewarped corner is infinite.
    {ButterworthKind::LowPass, 2, {100, 50}},
    {ButterworthKind::HighPass, 2, {100, 50}},
    {ButterworthKind::HighPass, 2, {100, 50.000001}},
    {ButterworthKind::HighPass, 2, {100, kNaN}},
    {ButterworthKind::HighPass, 2, {100, kInf}},
    {ButterworthKind::BandPass, 0, {100, 10, 20}},
    {ButterworthKind::BandPass, 2, {100, 10, 10}},
    {ButterworthKind::BandPass, 2, {100, 0, 20}},
    {ButterworthKind::BandPass, 2, {100, 10, 50}},
    {ButterworthKind::BandPass, 2, {100, 10, 60}},
    {ButterworthKind::BandPass, 2, {100, 60, 70}},
    {ButterworthKind::BandPass, 2, {100, 0, 0.5}},
    {ButterworthKind::BandPass, 2, {100, 10, kNaN}},
    {ButterworthKind::BandPass, 2, {0, 10, 20}},
    {ButterworthKind::BandStop, 2, {100, 10, 10}},
    {ButterworthKind::BandStop, 2, {100, 10, 60}},
    // The centred band would reach above half the rate.
    {ButterworthKind::BandStop, 2, {100, 10, 45}},
    {ButterworthKind::BandStop, 2, {-100, 10, 20}},
};

TEST(Butterworth, RefusedDesignsReturnFalseAndOutputZero) {
  for (const RefusedCase& c : kRefused) {
    for (std::uint8_t nvMode : {0, 1}) {
      SCOPED_TRACE(testing::Message() << NameOf(c.kind) << " order " << c.order << " rate " << c.parameters[0] << " "
                                      << c.parameters[1] << " " << c.parameters.back());
      Filter<double> filter(c.kind, nvMode);
      // A high-pass or low-pass keeps a second frequency for its next call.
      const bool band = c.kind == ButterworthKind::BandPass || c.kind == ButterworthKind::BandStop;
      // A valid design and one sample come first, so the zero expected below cannot come from a
      // filter that never had coefficients or history.
      ASSERT_TRUE(filter.Design(2, band ? std::vector<double>{100, 10, 20} : std::vector<double>{100, 10}));
      ASSERT_TRUE(filter.Run(1));
      EXPECT_FALSE(filter.Design(c.order, c.parameters));
      // A refused design replaces the working one: Run still succeeds, in the plain class and the
      // twin, but the output is 0 for an input of 5.
      ASSERT_TRUE(filter.Run(5));
      EXPECT_EQ(filter.Result(), 0);
    }
  }
}

// Every order of every kind is accepted from 1e-7 of the rate to just below
// half of it, bands from 1e-6 of the rate with a width of 1 % of their lower
// edge.
TEST(Butterworth, DesignsFromATenMillionthOfTheRateAreAccepted) {
  const struct {
    ButterworthKind kind;
    double f1, f2;
  } cases[] = {
      {ButterworthKind::LowPass, 1e-7, 0},          {ButterworthKind::LowPass, 0.4999999, 0},
      {ButterworthKind::HighPass, 1e-7, 0},         {ButterworthKind::HighPass, 0.4999999, 0},
      {ButterworthKind::BandPass, 1e-6, 1.01e-6},   {ButterworthKind::BandStop, 1e-6, 1.01e-6},
      {ButterworthKind::BandPass, 0.2, 0.202},      {ButterworthKind::BandStop, 0.2, 0.202},
      {ButterworthKind::BandPass, 0.49, 0.4949},    {ButterworthKind::BandPass, 1e-6, 0.4999999},
      {ButterworthKind::BandStop, 0.3, 0.303},      {ButterworthKind::BandStop, 1e-6, 0.3},
  };
  for (const auto& c : cases) {
    for (unsigned order = 1; order <= 8; ++order) {
      SCOPED_TRACE(testing::Message() << NameOf(c.kind) << " order " << order << ": " << c.f1 << " " << c.f2);
      Filter<double> filter(c.kind, 1);
      EXPECT_TRUE(filter.Design(order, {1, c.f1, c.f2}));
    }
  }
}

// Either side of the limit beyond which double precision cannot hold a
// design (ButterworthDesign.h).
TEST(Butterworth, DesignsDoublePrecisionCannotHoldAreRefused) {
  const struct {
    ButterworthKind kind;
    unsigned order;
    double rate, f1, f2;
    bool accepted;
  } cases[] = {
      {ButterworthKind::LowPass, 1, 1, 2e-10, 0, true},
      {ButterworthKind::LowPass, 1, 1, 1.5e-10, 0, false},
      {ButterworthKind::LowPass, 2, 1, 2.6e-10, 0, true},
      {ButterworthKind::LowPass, 2, 1, 2.4e-10, 0, false},
      {ButterworthKind::HighPass, 8, 1, 1.9e-9, 0, true},
      {ButterworthKind::HighPass, 8, 1, 1.8e-9, 0, false},
      {ButterworthKind::LowPass, 8, 1, 0.499999998, 0, true},
      {ButterworthKind::LowPass, 8, 1, 0.4999999982, 0, false},
      {ButterworthKind::BandPass, 2, 100, 0.002, 49.998, true},
      {ButterworthKind::BandPass, 2, 1, 1e-4, 0.49999999974, true},
      {ButterworthKind::BandPass, 2, 1, 1e-4, 0.49999999976, false},
      {ButterworthKind::BandPass, 8, 1, 6.5e-7, 6.565e-7, true},
      {ButterworthKind::BandPass, 8, 1, 6.4e-7, 6.464e-7, false},
      {ButterworthKind::BandStop, 8, 1, 6.5e-7, 6.565e-7, true},
      {ButterworthKind::BandStop, 8, 1, 6.4e-7, 6.464e-7, false},
      // Narrow bands away from 0 and half the rate keep their poles apart.
      {ButterworthKind::BandPass, 4, 1, 0.25, 0.2500001, true},
      {ButterworthKind::BandStop, 4, 1, 0.25, 0.2500001, true},
      {ButterworthKind::BandPass, 4, 1, 0.25, 0.250000011, true},
      {ButterworthKind::BandPass, 4, 1, 0.25, 0.250000009, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << NameOf(c.kind) << " order " << c.order << " at " << c.rate << ": " << c.f1
                                    << " " << c.f2);
    Filter<double> filter(c.kind, 1);
    EXPECT_EQ(filter.Design(c.order, {c.rate, c.f1, c.f2}), c.accepted);
  }
}

// Designs are made at the rate 1 from the frequencies' ratios to the rate,
// so every rate gives the same coefficients: bit for bit where the rate is a
// power of two, to the rounding of the ratios elsewhere.
TEST(Butterworth, EveryRateGivesTheSameDesign) {
  const struct {
    ButterworthKind kind;
    unsigned order;
    double f1, f2;  // ratios to the rate
  } cases[] = {
      {ButterworthKind::LowPass, 3, 0.1, 0},
      {ButterworthKind::HighPass, 4, 1e-5, 0},
      {ButterworthKind::BandPass, 2, 0.1, 0.2},
      {ButterworthKind::BandStop, 5, 0.01, 0.03},
  };
  const double kPowersOfTwo[] = {std::ldexp(1.0, -997), std::ldexp(1.0, -500), 1024, std::ldexp(1.0, 1000)};
  const double kPowersOfTen[] = {1e-300, 1e-160, 1e160, 1e300};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << NameOf(c.kind) << " order " << c.order);
    const Design atOne = DesignOf<double>(c.kind, c.order, 1, c.f1, c.f2);
    ASSERT_TRUE(atOne.ok);
    for (const double rate : kPowersOfTwo) {
      SCOPED_TRACE(rate);
      const Design d = DesignOf<double>(c.kind, c.order, rate, c.f1 * rate, c.f2 * rate);
      EXPECT_TRUE(d.ok);
      EXPECT_EQ(d.b, atOne.b);
      EXPECT_EQ(d.a, atOne.a);
    }
    for (const double rate : kPowersOfTen) {
      SCOPED_TRACE(rate);
      const Design d = DesignOf<double>(c.kind, c.order, rate, c.f1 * rate, c.f2 * rate);
      EXPECT_TRUE(d.ok);
      ExpectNear(d.b, atOne.b, 1e-14);
      ExpectNear(d.a, atOne.a, 1e-14);
    }
  }
  // The worked band-pass of order 2, edges 0.1 and 0.2 of the rate.
  EXPECT_NEAR(DesignOf<double>(ButterworthKind::BandPass, 2, 1e-160, 1e-161, 2e-161).b[0], 0.06745527389, 1e-11);
}

// A finite input whose sample overflows a state leaves the filter at rest:
// that sample's output is what the arithmetic gives (infinite or NaN), the
// next ones are those of a filter from rest.  An input of 1e308 overflows
// nothing.
TEST(Butterworth, AFiniteInputThatOverflowsRestartsTheSections) {
  const double kHuge = std::numeric_limits<double>::max();
  const std::vector<double> after = TestSignal(40);
  for (ButterworthKind kind : kKinds) {
    SCOPED_TRACE(NameOf(kind));
    Filter<double> fresh(kind, 0);
    ASSERT_TRUE(fresh.Design(8, {100, 5, 10}));
    const std::vector<double> fromRest = fresh.Outputs(after);

    Filter<double> filter(kind, 0);
    ASSERT_TRUE(filter.Design(8, {100, 5, 10}));
    filter.Outputs(TestSignal(20));
    // A full-scale tone at the band's (or the cut-off's) frequency.
    bool overflowed = false;
    for (std::size_t n = 0; n < 1000 && !overflowed; ++n) {
      ASSERT_TRUE(filter.Run(kHuge * std::cos(2 * kPi * 0.07 * static_cast<double>(n))));
      overflowed = !std::isfinite(filter.Result());
    }
    ASSERT_TRUE(overflowed);
    EXPECT_EQ(filter.Outputs(after), fromRest);
  }
  for (ButterworthKind kind : {ButterworthKind::HighPass, ButterworthKind::BandStop}) {
    SCOPED_TRACE(NameOf(kind));
    Filter<double> filter(kind, 0);
    ASSERT_TRUE(filter.Design(4, {1, 0.01, 0.02}));
    filter.Outputs(TestSignal(20));
    ASSERT_TRUE(filter.Run(1e308));
    EXPECT_TRUE(std::isfinite(filter.Result()));
    const std::vector<double> outputs = filter.Outputs(TestSignal(2000));
    EXPECT_TRUE(std::all_of(outputs.begin(), outputs.end(), [](double y) { return std::isfinite(y); }));
  }
}

// An input that is not finite stays in the states, as the no-value marker of
// a plain filter does, until Reset.
TEST(Butterworth, AnInputThatIsNotFiniteStaysUntilReset) {
  for (const double bad : {kNaN, kInf, -kInf}) {
    SCOPED_TRACE(bad);
    Filter<double> filter(ButterworthKind::LowPass, 0);
    ASSERT_TRUE(filter.Design(4, {100, 10}));
    const std::vector<double> x = TestSignal(30);
    const std::vector<double> fromRest = filter.Outputs(x);
    ASSERT_TRUE(filter.Run(bad));
    const std::vector<double> outputs = filter.Outputs(x);
    EXPECT_TRUE(std::none_of(outputs.begin(), outputs.end(), [](double y) { return std::isfinite(y); }));
    Reset(filter.Handle());
    EXPECT_EQ(filter.Outputs(x), fromRest);
  }
}

TEST(Butterworth, WrongParameterCountKeepsTheDesign) {
  Filter<double> filter(ButterworthKind::LowPass, 0);
  // A second plain filter (mode 0) that receives only the valid design and serves as the
  // reference.
  Filter<double> twin(ButterworthKind::LowPass, 0);
  ASSERT_TRUE(filter.Design(3, {100, 10}));
  ASSERT_TRUE(twin.Design(3, {100, 10}));
  // A wrong count also returns false, but unlike refused values it must leave the design in use.
  // The three calls send one value too few, one too many and the order alone.
  EXPECT_FALSE(filter.Design(3, {100}));
  EXPECT_FALSE(filter.Design(3, {100, 20, 30, 40}));
  EXPECT_FALSE(filter.Design(3, {}));
  const std::vector<double> x = TestSignal(20);
  // Equal outputs show that neither the coefficients nor the histories were touched by the refused
  // calls.
  EXPECT_EQ(filter.Outputs(x), twin.Outputs(x));
}

TEST(Butterworth, UndesignedFilterOutputsZero) {
  for (ButterworthKind kind : {ButterworthKind::BandPass, ButterworthKind::BandStop}) {
    Filter<float> filter(kind, 1);
    // Without a design Run still returns true, and its result is a real 0 and not the marker -77.
    EXPECT_TRUE(filter.Run(3));
    EXPECT_EQ(filter.Result(), 0);
    // Without a second edge the band is empty.
    EXPECT_FALSE(filter.Design(2, {100, 10}));
    EXPECT_TRUE(filter.Run(3));
    EXPECT_EQ(filter.Result(), 0);
  }
}

TEST(Butterworth, ResetRepeatsTheResponseAndInitializeKeepsTheHistories) {
  for (ButterworthKind kind : kKinds) {
    SCOPED_TRACE(NameOf(kind));
    Filter<double> filter(kind, 1);
    ASSERT_TRUE(filter.Design(5, {100, 10, 20}));
    const std::vector<double> x = TestSignal(60);
    const std::vector<double> first = filter.Outputs(x);
    Reset(filter.Handle());
    EXPECT_EQ(filter.Outputs(x), first);

    Reset(filter.Handle());
    const std::vector<double> head(x.begin(), x.begin() + 30);
    const std::vector<double> tail(x.begin() + 30, x.end());
    filter.Outputs(head);
    ASSERT_TRUE(filter.Design(5, {100, 10, 20}));
    EXPECT_EQ(filter.Outputs(tail), std::vector<double>(first.begin() + 30, first.end()));
  }
}

// A new design runs on from the states when it has as many sections as
// the one before, and starts from rest when it has not; a refused design
// has no sections.
TEST(Butterworth, ANewDesignOfAnotherSizeStartsFromRest) {
  const std::vector<double> x = TestSignal(40);
  Filter<double> fresh(ButterworthKind::LowPass, 1);
  ASSERT_TRUE(fresh.Design(4, {100, 10}));
  const std::vector<double> fromRest = fresh.Outputs(x);
  const struct {
    unsigned order;  // of the design before, at the corner 20
    bool refusedBetween;
    bool startsFromRest;
  } cases[] = {{4, false, false}, {3, false, false}, {2, false, true}, {4, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "order " << c.order << (c.refusedBetween ? " then refused" : ""));
    Filter<double> filter(ButterworthKind::LowPass, 1);
    ASSERT_TRUE(filter.Design(c.order, {100, 20}));
    filter.Outputs(x);
    if (c.refusedBetween) {
      ASSERT_FALSE(filter.Design(4, {100, 60}));
    }
    ASSERT_TRUE(filter.Design(4, {100, 10}));
    EXPECT_EQ(filter.Outputs(x) == fromRest, c.startsFromRest);
  }
}

// Once the input falls silent the filter comes to rest at exact zeros: no
// output is ever a subnormal number.  A subnormal input counts as 0.
TEST(Butterworth, SilenceComesToRestAtExactZeros) {
  for (ButterworthKind kind : kKinds) {
    SCOPED_TRACE(NameOf(kind));
    Filter<double> filter(kind, 0);
    ASSERT_TRUE(filter.Design(8, {1000, 50, 150}));
    filter.Outputs(TestSignal(100));
    const std::vector<double> outputs = filter.Outputs(std::vector<double>(40000, 0.0));
    const auto subnormal = [](double y) { return std::fpclassify(y) == FP_SUBNORMAL; };
    EXPECT_TRUE(std::none_of(outputs.begin(), outputs.end(), subnormal));
    EXPECT_TRUE(std::all_of(outputs.end() - 1000, outputs.end(), [](double y) { return y == 0; }));
    const double tiny = std::numeric_limits<double>::min() / 2;
    EXPECT_EQ(filter.Outputs(std::vector<double>(10, tiny)), std::vector<double>(10, 0.0));
  }
}

// ---- Long runs against the designed transfer function. ----

// anchor - e^jw for an anchor of 1 or -1, without the cancellation near the
// anchor: 1 - e^jw = 2 sin²(w/2) - j sin w, -1 - e^jw = -2 cos²(w/2) - j sin w.
std::complex<double> AnchorLessPhasor(double anchor, double w) {
  const double s = std::sin(w / 2), c = std::cos(w / 2);
  return anchor > 0 ? std::complex<double>(2 * s * s, -std::sin(w)) : std::complex<double>(-2 * c * c, -std::sin(w));
}

// 1 - root / z at z = e^jw (of the root's conjugate when asked), from its
// anchor and offset, so that a root close to the unit circle loses nothing:
// 1 - anchor / z = anchor conj(anchor - e^jw).
std::complex<double> FactorAt(const ReferenceRoot& root, bool conjugate, double w) {
  const std::complex<double> base = root.anchor * std::conj(AnchorLessPhasor(root.anchor, w));
  return base - (conjugate ? std::conj(root.offset) : root.offset) * std::polar(1.0, -w);
}

// H(e^jw) of a reference design.
std::complex<double> ResponseOf(const ReferenceRoots& r, double w) {
  const auto factor = [&](const ReferenceRoot& root) {
    const std::complex<double> f = FactorAt(root, false, w);
    return root.offset.imag() > 0 ? f * FactorAt(root, true, w) : f;
  };
  std::complex<double> h = r.gain;
  for (const ReferenceRoot& zero : r.zeros) h *= factor(zero);
  for (const ReferenceRoot& pole : r.poles) h /= factor(pole);
  return h;
}

// 1 - |p| for the pole closest to the unit circle.
double SmallestMargin(const ReferenceRoots& r) {
  double smallest = 1;
  for (const ReferenceRoot& p : r.poles) {
    const double lost = -(2 * p.anchor * p.offset.real() + std::norm(p.offset));  // 1 - |p|²
    smallest = std::min(smallest, lost / (1 + std::sqrt(1 - lost)));
  }
  return smallest;
}

// Tone frequencies per sample around the corners.
std::vector<double> ToneFrequencies(const ReferenceRoots& r) {
  if (r.frequency2 == 0) return {r.frequency1 / 2, r.frequency1, std::min(2 * r.frequency1, 0.49)};
  return {r.frequency1, std::sqrt(r.frequency1 * r.frequency2), r.frequency2};
}

// 20 time constants of the slowest pole, and at least a quarter period of
// the lowest tone and 2000 samples after them.
std::size_t TwentyTimeConstants(const ReferenceRoots& r) {
  return static_cast<std::size_t>(20 / SmallestMargin(r)) +
         std::max<std::size_t>(2000, static_cast<std::size_t>(0.25 / ToneFrequencies(r)[0]));
}

// The input 0.25 + 0.25 (cos(w1 n + 1) + cos(w2 n + 2) + cos(w3 n + 3)),
// bounded by 1, from n = 0, and a design's response to it from rest:
//   y[n] = Re sum over the tones c e^jwn of c (H(e^jw) e^jwn + sum over the
//          poles of residue / (p - e^jw) p^n),
// the poles' terms the start that dies away; a term is dropped once below
// 1e-20.  Each phasor, e^jwn or p^n, turns by one complex multiplication a
// sample, in long double so that it drifts by less than 1e-19 a sample,
// written out over plain arrays to keep the millions of samples quick in
// unoptimised builds; the constant is added as it is.
class DesignedRun {
 public:
  explicit DesignedRun(const ReferenceRoots& r) {
    const std::vector<double> frequencies = ToneFrequencies(r);
    m_dAtZero = 0.25 * ResponseOf(r, 0).real();
    AddTone(r, 0.25, 0);
    for (std::size_t k = 0; k < frequencies.size(); ++k) {
      AddTone(r, std::polar(0.25, k + 1.0), 2 * kPi * frequencies[k]);
    }
    m_nFirstTurning = 1;
    for (std::size_t i = 0; i < r.poles.size(); ++i) {
      const ReferenceRoot& p = r.poles[i];
      // A pole above the real axis stands for its conjugate as well:
      // Re(a p^n + b conj(p)^n) = Re((a + conj(b)) p^n).
      std::complex<double> start = StartOf(p, r.residues[i], false);
      if (p.offset.imag() > 0) start += std::conj(StartOf(p, std::conj(r.residues[i]), true));
      m_Poles[m_nPoles++] = {p.anchor, p.offset.real(), p.offset.imag(), start.real(), start.imag()};
    }
  }

  double Input() const { return static_cast<double>(m_dInput); }
  long double Output() const { return m_dOutput; }

  void Next() {
    long double input = 0.25L, output = m_dAtZero;
    for (Tone* t = m_Tones + m_nFirstTurning; t != m_Tones + m_nTones; ++t) {
      const long double re = t->re, im = t->im;
      input += t->amplitudeRe * re - t->amplitudeIm * im;
      output += t->responseRe * re - t->responseIm * im;
      t->re = re * t->turnRe - im * t->turnIm;
      t->im = re * t->turnIm + im * t->turnRe;
    }
    for (Pole* p = m_Poles; p != m_Poles + m_nPoles; ++p) {
      const long double re = p->re, im = p->im;
      output += re;
      p->re = p->anchor * re + re * p->offsetRe - im * p->offsetIm;
      p->im = p->anchor * im + re * p->offsetIm + im * p->offsetRe;
    }
    m_dInput = input;
    m_dOutput = output;
    if (++m_nSample % 1024 == 0) DropTheDecayed();
  }

 private:
  struct Tone {
    long double re, im, turnRe, turnIm, amplitudeRe, amplitudeIm, responseRe, responseIm;
    std::complex<double> amplitude;
    double w;
  };
  struct Pole {
    long double anchor, offsetRe, offsetIm, re, im;
  };

  void DropTheDecayed() {
    for (std::size_t i = 0; i < m_nPoles;) {
      if (std::fabs(m_Poles[i].re) + std::fabs(m_Poles[i].im) < 1e-20L) {
        m_Poles[i] = m_Poles[--m_nPoles];
      } else {
        ++i;
      }
    }
  }

  void AddTone(const ReferenceRoots& r, std::complex<double> amplitude, double w) {
    const std::complex<double> response = amplitude * ResponseOf(r, w);
    m_Tones[m_nTones++] = {1, 0, std::cos(static_cast<long double>(w)), std::sin(static_cast<long double>(w)),
                           amplitude.real(), amplitude.imag(), response.real(), response.imag(), amplitude, w};
  }

  // The start of the pole's term: the sum over the tones of
  // c residue / (p - e^jw), p - e^jw = (anchor - e^jw) + offset.
  std::complex<double> StartOf(const ReferenceRoot& p, std::complex<double> residue, bool conjugate) const {
    const std::complex<double> offset = conjugate ? std::conj(p.offset) : p.offset;
    std::complex<double> sum = 0;
    for (std::size_t k = 0; k < m_nTones; ++k) {
      sum += m_Tones[k].amplitude * residue / (AnchorLessPhasor(p.anchor, m_Tones[k].w) + offset);
    }
    return sum;
  }

  Tone m_Tones[4];  // the constant first, for the poles' starts
  std::size_t m_nTones = 0;
  std::size_t m_nFirstTurning = 0;
  long double m_dAtZero = 0;
  std::size_t m_nSample = 0;
  Pole m_Poles[2 * kMaxButterworthOrder];
  std::size_t m_nPoles = 0;
  long double m_dInput = 0;
  long double m_dOutput = 0;
};

// The largest deviation of a filter from the design's response over its
// first `samples` samples from rest; the response's peak gain is 1.
double LargestDeviation(const ReferenceRoots& r, std::size_t samples) {
  Filter<double> filter(r.kind, 0);
  EXPECT_TRUE(filter.Design(r.order, {1, r.frequency1, r.frequency2}));
  DesignedRun run(r);
  long double largest = 0;
  for (std::size_t n = 0; n < samples; ++n) {
    run.Next();
    filter.Run(run.Input());
    const long double deviation = std::fabs(filter.Result() - run.Output());
    if (!(deviation <= largest)) largest = deviation;  // a NaN sticks
  }
  return static_cast<double>(largest);
}

// What the design promises for rounding (ButterworthDesign.h).
double RoundingBound(const ReferenceRoots& r) {
  const auto design = DesignButterworth({r.kind, r.order, 1, r.frequency1, r.frequency2});
  return design ? design->roundingBound : 0;
}

// Runs the design of `r` over its first `samples` samples and holds each to
// 1e-6 and to the design's bound; the largest deviation.
double ExpectHeld(const ReferenceRoots& r, std::size_t samples) {
  SCOPED_TRACE(testing::Message() << NameOf(r.kind) << " order " << r.order << ": " << r.frequency1 << " "
                                  << r.frequency2 << " over " << samples);
  const double deviation = LargestDeviation(r, samples);
  EXPECT_LE(deviation, 1e-6);
  EXPECT_LE(deviation, RoundingBound(r));
  return deviation;
}

// Orders 1 to 8 of every kind at corner ratios from 1e-4 to 0.45 over 20
// time constants of the slowest pole, runs of up to about a million samples.
TEST(Butterworth, LongRunsFollowTheDesignedTransferFunction) {
  for (const ReferenceRoots& r : kReferenceRoots) ExpectHeld(r, TwentyTimeConstants(r));
}

// Designs at the limits, from 1e-7 of the rate: their slowest poles take
// millions of samples, of which the suite runs the start; the full runs
// below.
TEST(Butterworth, RunsAtTheLimitsStartAsDesigned) {
  for (const ReferenceRoots& r : kLimitRoots) ExpectHeld(r, 4096);
}

// The designs of `kind` at the limits over 20 time constants of their
// slowest poles, with a line for each; the narrowest bands, 1 % wide at
// 1e-6 of the rate, take up to 3.3e9 samples.
void HoldAtTheLimits(ButterworthKind kind) {
  double largest = 0, largestShare = 0;
  for (const ReferenceRoots& r : kLimitRoots) {
    if (r.kind != kind) continue;
    const std::size_t samples = TwentyTimeConstants(r);
    const double deviation = ExpectHeld(r, samples);
    largest = std::max(largest, deviation);
    largestShare = std::max(largestShare, deviation / RoundingBound(r));
    std::printf("%-26s %u %-8g %-8g %10zu samples (%4.1f time constants)  deviation %.3g  of the bound %.3f\n",
                NameOf(r.kind), r.order, r.frequency1, r.frequency2, samples,
                static_cast<double>(samples) * SmallestMargin(r), deviation, deviation / RoundingBound(r));
  }
  std::printf("%s: largest deviation %.3g, largest share of the bound %.3f\n", NameOf(kind), largest, largestShare);
}

// Run by hand, in an optimised build (each minutes, the band filters hours):
//   filters_tests --gtest_also_run_disabled_tests --gtest_filter='*AtTheLimitsOverTwentyTimeConstants*'
TEST(Butterworth, DISABLED_HighPassAtTheLimitsOverTwentyTimeConstants) { HoldAtTheLimits(ButterworthKind::HighPass); }
TEST(Butterworth, DISABLED_LowPassAtTheLimitsOverTwentyTimeConstants) { HoldAtTheLimits(ButterworthKind::LowPass); }
TEST(Butterworth, DISABLED_BandPassAtTheLimitsOverTwentyTimeConstants) { HoldAtTheLimits(ButterworthKind::BandPass); }
TEST(Butterworth, DISABLED_BandStopAtTheLimitsOverTwentyTimeConstants) { HoldAtTheLimits(ButterworthKind::BandStop); }

// Low corners, whose poles crowd z = 1: a constant input settles at the gain
// of zero frequency.
TEST(Butterworth, LowCornersSettleAtOne) {
  const struct {
    unsigned order;
    double rate;
    std::size_t samples;
  } cases[] = {{8, 1000, 100000}, {4, 10000, 300000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "order " << c.order << " at " << c.rate);
    Filter<double> low(ButterworthKind::LowPass, 1);
    ASSERT_TRUE(low.Design(c.order, {c.rate, 1}));
    double largest = 0;
    for (std::size_t n = 0; n < c.samples; ++n) {
      ASSERT_TRUE(low.Run(1));
      largest = std::max(largest, std::fabs(low.Result()));
    }
    EXPECT_NEAR(low.Result(), 1, 1e-9);
    EXPECT_LT(largest, 1.2);
  }
}

// The twin skips a sample without value; the plain class filters the marker.
TEST(Butterworth, NoValueGapInTheTwinOnly) {
  std::vector<double> x = TestSignal(30);
  // The copy without sample 10 is what the twin should in effect have filtered, while x itself
  // carries the input's marker at that place.
  std::vector<double> gapless = x;
  gapless.erase(gapless.begin() + 10);
  x[10] = -99;
  for (ButterworthKind kind : {ButterworthKind::HighPass, ButterworthKind::BandStop}) {
    SCOPED_TRACE(NameOf(kind));
    Filter<float> twin(kind, 1);
    Filter<float> plain(kind, 0);
    Filter<float> reference(kind, 0);
    // One type serves twin and plain filters alike, because the mode is a constructor argument and
    // not part of the type.
    for (Filter<float>* f : {&twin, &plain, &reference}) ASSERT_TRUE(f->Design(4, {100, 10, 20}));

    const std::vector<float> expected = reference.Outputs(AsFloats(gapless));
    std::vector<float> outputs;
    for (std::size_t i = 0; i < x.size(); ++i) {
      const bool valued = twin.Run(static_cast<float>(x[i]));
      EXPECT_EQ(valued, i != 10);
      // Only samples with a value are collected, so outputs has 29 entries and lines up with the
      // gapless run.
      if (valued) {
        outputs.push_back(twin.Result());
      } else {
        // For the skipped sample the twin writes the result's marker and does not repeat its last
        // output.
        EXPECT_EQ(twin.Result(), -77.0f);
      }
    }
    // Equality after the gap shows that the refused sample never entered the histories; had it
    // been filtered, or shifted them, later outputs would differ.
    EXPECT_EQ(outputs, expected);

    // The reference has already filtered the gapless signal and must start from rest again, as
    // plain does. Both then take -99 as an ordinary sample.
    Reset(reference.Handle());
    EXPECT_EQ(plain.Outputs(AsFloats(x)), reference.Outputs(AsFloats(x)));
  }
}

}  // namespace
