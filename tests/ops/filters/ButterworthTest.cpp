#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

#include "TavOperation.h"
#include "ops/filters/BandPass.h"
#include "ops/filters/BandStop.h"
#include "ops/filters/HighPass.h"
#include "ops/filters/LowPass.h"
#include "tests/ops/filters/ButterworthReference.h"
#include "tests/support/Letters.h"
#include "tests/support/TypedOperation.h"

namespace {

using namespace Tarvano::Operation;
using Tarvano::Testing::kReferenceDesigns;
using Tarvano::Testing::kReferenceRoots;
using Tarvano::Testing::ReferenceDesign;
using Tarvano::Testing::ReferenceRoots;
using Tarvano::Testing::Signature;
using Tarvano::Testing::TypedOperation;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;
constexpr ButterworthKind kKinds[] = {ButterworthKind::HighPass, ButterworthKind::LowPass, ButterworthKind::BandPass,
                                      ButterworthKind::BandStop};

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
  Probe() : Family<T, T>(&this->resultHolder, &this->inputHolder) {}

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

struct Design {
  bool ok;
  std::vector<double> b, a;
};

template <template <class, class> class Family, class T>
Design DesignWith(unsigned order, double rate, double f1, double f2) {
  Probe<Family, T> probe;
  const bool ok = Initialize(&probe, "Bddd", order, rate, f1, f2);
  return {ok, probe.B(), probe.A()};
}

template <class T>
Design DesignOf(ButterworthKind kind, unsigned order, double rate, double f1, double f2) {
  switch (kind) {
    case ButterworthKind::HighPass: return DesignWith<CFilterButterworthHighPass, T>(order, rate, f1, f2);
    case ButterworthKind::LowPass: return DesignWith<CFilterButterworthLowPass, T>(order, rate, f1, f2);
    case ButterworthKind::BandPass: return DesignWith<CFilterButterworthBandPass, T>(order, rate, f1, f2);
    case ButterworthKind::BandStop: return DesignWith<CFilterButterworthBandStop, T>(order, rate, f1, f2);
  }
  return {};
}

// |H| at the angle w per sample (2 pi f / fs).
double GainAt(const Design& d, double w) {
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
  for (std::size_t m = a.size() - 1; m >= 1; --m) {
    const double k = a[m] / a[0];
    if (!(std::fabs(k) < 1)) return false;
    std::vector<double> next(m);
    for (std::size_t i = 0; i < m; ++i) next[i] = (a[i] - k * a[m - i]) / (1 - k * k);
    a = next;
  }
  return true;
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, double relative) {
  ASSERT_EQ(actual.size(), expected.size());
  double scale = 1;
  for (double x : expected) scale = std::max(scale, std::fabs(x));
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(actual[k], expected[k], relative * scale) << k;
}

template <class T>
class ButterworthTyped : public testing::Test {};
using FloatTypes = testing::Types<float, double>;
TYPED_TEST_SUITE(ButterworthTyped, FloatTypes);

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
    ExpectNear(d.b, e.b, 6e-10);
    ExpectNear(d.a, e.a, 6e-10);
  }
}

struct PropertyCase {
  ButterworthKind kind;
  double rate, f1, f2;
};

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
  const double width = f2 - f1;
  const double half = std::sqrt(width * width / 4 + (f1 + f2) * (f1 + f2) / 4);
  return {half - width / 2, half + width / 2};
}

// The angle whose prewarped frequency is the geometric mean of two others'.
double GeometricCentre(double w1, double w2) {
  return 2 * std::atan(std::sqrt(std::tan(w1 / 2) * std::tan(w2 / 2)));
}

// One difference equation of order up to 16 holds its poles only to some
// digits: the gains are checked to 1e-7.
TYPED_TEST(ButterworthTyped, GainsAndPolesForOrdersOneToEight) {
  const double halfPower = 1 / std::sqrt(2.0);
  constexpr double kTolerance = 1e-7;
  for (const PropertyCase& c : kPropertyCases) {
    for (unsigned order = 1; order <= 8; ++order) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " order " << order << " at " << c.rate << ": "
                                      << c.f1 << " " << c.f2);
      const Design d = DesignOf<TypeParam>(c.kind, order, c.rate, c.f1, c.f2);
      ASSERT_TRUE(d.ok);
      EXPECT_TRUE(PolesInsideUnitCircle(d.a));
      const double w1 = 2 * kPi * c.f1 / c.rate;
      const double w2 = 2 * kPi * c.f2 / c.rate;
      switch (c.kind) {
        case ButterworthKind::LowPass:
          EXPECT_NEAR(GainAt(d, 0), 1, kTolerance);
          EXPECT_NEAR(GainAt(d, w1), halfPower, kTolerance);
          break;
        case ButterworthKind::HighPass:
          EXPECT_NEAR(GainAt(d, kPi), 1, kTolerance);
          EXPECT_NEAR(GainAt(d, w1), halfPower, kTolerance);
          break;
        case ButterworthKind::BandPass:
          EXPECT_NEAR(GainAt(d, GeometricCentre(w1, w2)), 1, kTolerance);
          EXPECT_NEAR(GainAt(d, w1), halfPower, kTolerance);
          EXPECT_NEAR(GainAt(d, w2), halfPower, kTolerance);
          break;
        case ButterworthKind::BandStop: {
          const auto [m1, m2] = MovedEdges(c.f1, c.f2);
          const double v1 = 2 * kPi * m1 / c.rate;
          const double v2 = 2 * kPi * m2 / c.rate;
          EXPECT_NEAR(GainAt(d, 0), 1, kTolerance);
          EXPECT_NEAR(GainAt(d, kPi), 1, kTolerance);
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
  for (unsigned order : {9u, 12u, 255u, 256u, 257u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(order);
    Probe<CFilterButterworthLowPass, TypeParam> probe;
    ASSERT_TRUE(Initialize(&probe, "Bdd", order, 100.0, 10.0));
    EXPECT_EQ(probe.Order(), 8);
    EXPECT_EQ(probe.B(), eight.b);
    EXPECT_EQ(probe.A(), eight.a);
  }
  EXPECT_EQ(DesignOf<TypeParam>(ButterworthKind::BandPass, 7, 100, 10, 20).b.size(), 15u);
  EXPECT_EQ(DesignOf<TypeParam>(ButterworthKind::BandStop, 300, 100, 10, 20).b.size(), 17u);
}

TYPED_TEST(ButterworthTyped, FrequenciesAreMagnitudesTheSmallerFirst) {
  const auto same = [](const Design& x, const Design& y) { return x.ok && y.ok && x.b == y.b && x.a == y.a; };
  using K = ButterworthKind;
  EXPECT_TRUE(same(DesignOf<TypeParam>(K::LowPass, 3, 100, -10, 0), DesignOf<TypeParam>(K::LowPass, 3, 100, 10, 0)));
  // A positive second frequency below the first is the cut-off.
  EXPECT_TRUE(same(DesignOf<TypeParam>(K::HighPass, 3, 100, 30, 10), DesignOf<TypeParam>(K::HighPass, 3, 100, 10, 0)));
  EXPECT_TRUE(same(DesignOf<TypeParam>(K::BandPass, 4, 100, 30, 10), DesignOf<TypeParam>(K::BandPass, 4, 100, 10, 30)));
  EXPECT_TRUE(
      same(DesignOf<TypeParam>(K::BandStop, 4, 100, -30, -10), DesignOf<TypeParam>(K::BandStop, 4, 100, 10, 30)));

  BandStopProbe<TypeParam> stop;
  ASSERT_TRUE(Initialize(&stop, "Bddd", 2u, 100.0, 30.0, 10.0));
  EXPECT_EQ(stop.Centre(), 20);
  EXPECT_EQ(stop.Bandwidth(), 20);

  // Three parameters keep the second edge of the call before.
  Probe<CFilterButterworthBandPass, TypeParam> band;
  ASSERT_TRUE(Initialize(&band, "Bddd", 2u, 100.0, 10.0, 20.0));
  ASSERT_TRUE(Initialize(&band, "Bdd", 2u, 100.0, 12.0));
  const Design expected = DesignOf<TypeParam>(K::BandPass, 2, 100, 12, 20);
  EXPECT_EQ(band.B(), expected.b);
  EXPECT_EQ(band.A(), expected.a);
}

// ---- Through the exported functions. ----

const char* NameOf(ButterworthKind kind) {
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
  Filter(ButterworthKind kind, std::uint8_t nvMode)
      : m_op(nvMode, NameOf(kind), Signature<T, T>().c_str(), T(-77), T(-99)) {}

  // The order, then the rate and one to three frequencies.
  bool Design(unsigned order, const std::vector<double>& p) {
    const OperationHandle h = m_op.Handle();
    switch (p.size()) {
      case 0: return Initialize(h, "B", order);
      case 1: return Initialize(h, "Bd", order, p[0]);
      case 2: return Initialize(h, "Bdd", order, p[0], p[1]);
      case 3: return Initialize(h, "Bddd", order, p[0], p[1], p[2]);
      case 4: return Initialize(h, "Bdddd", order, p[0], p[1], p[2], p[3]);
    }
    ADD_FAILURE() << "no call for " << p.size() << " parameters";
    return false;
  }
  bool Run(T x) { return m_op.Run(x); }
  T Result() const { return m_op.Result(); }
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
  const std::vector<double> expected = {0.06745527389, 0.2794658845, 0.5613995078,
                                        0.7961258234,  0.9480307753, 1.024759775};
  for (double e : expected) {
    ASSERT_TRUE(d.Run(1));
    ASSERT_TRUE(f.Run(1));
    EXPECT_NEAR(d.Result(), e, 6e-10);
    EXPECT_EQ(f.Result(), static_cast<float>(d.Result()));
  }
  // Float32 rounds only the written result; the histories stay double.
  const std::vector<float> x = AsFloats(TestSignal(50));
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
      ASSERT_TRUE(filter.Design(2, band ? std::vector<double>{100, 10, 20} : std::vector<double>{100, 10}));
      ASSERT_TRUE(filter.Run(1));
      EXPECT_FALSE(filter.Design(c.order, c.parameters));
      ASSERT_TRUE(filter.Run(5));
      EXPECT_EQ(filter.Result(), 0);
    }
  }
}

// Either side of the limit beyond which double precision cannot hold a
// design (ButterworthDesign.h).  Accepted designs close to it of order 2 are
// among the reference's long runs below.
TEST(Butterworth, DesignsDoublePrecisionCannotHoldAreRefused) {
  const struct {
    ButterworthKind kind;
    unsigned order;
    double rate, f1, f2;
    bool accepted;
  } cases[] = {
      {ButterworthKind::LowPass, 1, 1, 2e-10, 0, true},
      {ButterworthKind::LowPass, 1, 1, 1.5e-10, 0, false},
      {ButterworthKind::LowPass, 2, 1, 8e-6, 0, true},
      {ButterworthKind::LowPass, 2, 1, 7e-6, 0, false},
      {ButterworthKind::HighPass, 8, 1, 1.8e-5, 0, true},
      {ButterworthKind::HighPass, 8, 1, 1.5e-5, 0, false},
      {ButterworthKind::LowPass, 8, 1, 0.49998, 0, true},
      {ButterworthKind::LowPass, 8, 1, 0.49999, 0, false},
      {ButterworthKind::BandPass, 2, 100, 0.002, 49.998, true},
      {ButterworthKind::BandPass, 2, 100, 0.001, 49.999, false},
      {ButterworthKind::BandPass, 8, 1, 1e-4, 1.1e-4, true},
      {ButterworthKind::BandPass, 8, 1, 1e-4, 1.09e-4, false},
      {ButterworthKind::BandStop, 8, 1, 1e-4, 1.1e-4, true},
      {ButterworthKind::BandStop, 8, 1, 1e-4, 1.09e-4, false},
      // Narrow bands away from 0 and half the rate keep their poles apart.
      {ButterworthKind::BandPass, 4, 1, 0.25, 0.2500001, true},
      {ButterworthKind::BandStop, 4, 1, 0.25, 0.2500001, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << NameOf(c.kind) << " order " << c.order << " at " << c.rate << ": " << c.f1
                                    << " " << c.f2);
    Filter<double> filter(c.kind, 1);
    EXPECT_EQ(filter.Design(c.order, {c.rate, c.f1, c.f2}), c.accepted);
  }
}

TEST(Butterworth, WrongParameterCountKeepsTheDesign) {
  Filter<double> filter(ButterworthKind::LowPass, 0);
  Filter<double> twin(ButterworthKind::LowPass, 0);
  ASSERT_TRUE(filter.Design(3, {100, 10}));
  ASSERT_TRUE(twin.Design(3, {100, 10}));
  EXPECT_FALSE(filter.Design(3, {100}));
  EXPECT_FALSE(filter.Design(3, {100, 20, 30, 40}));
  EXPECT_FALSE(filter.Design(3, {}));
  const std::vector<double> x = TestSignal(20);
  EXPECT_EQ(filter.Outputs(x), twin.Outputs(x));
}

TEST(Butterworth, UndesignedFilterOutputsZero) {
  for (ButterworthKind kind : {ButterworthKind::BandPass, ButterworthKind::BandStop}) {
    Filter<float> filter(kind, 1);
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

// A new design runs on from the histories when it has as many sections as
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
// output, and so no kept value, is ever a subnormal number.  A subnormal
// input counts as 0.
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

// H(e^jw) of a reference design.
std::complex<double> ResponseOf(const ReferenceRoots& r, double w) {
  const std::complex<double> delay = std::polar(1.0, -w);  // 1 / z
  const auto factor = [&](std::complex<double> root) {
    const std::complex<double> f = 1.0 - root * delay;
    return root.imag() > 0 ? f * (1.0 - std::conj(root) * delay) : f;
  };
  std::complex<double> h = r.gain;
  for (const std::complex<double> zero : r.zeros) h *= factor(zero);
  for (const std::complex<double> pole : r.poles) h /= factor(pole);
  return h;
}

// Tone frequencies per sample around the corners.
std::vector<double> ToneFrequencies(const ReferenceRoots& r) {
  if (r.frequency2 == 0) return {r.frequency1 / 2, r.frequency1, std::min(2 * r.frequency1, 0.49)};
  return {r.frequency1, std::sqrt(r.frequency1 * r.frequency2), r.frequency2};
}

// Samples until the slowest pole has decayed by 1e-8.
std::size_t SettlingSamples(const ReferenceRoots& r) {
  double slowest = 0;
  for (const std::complex<double> pole : r.poles) slowest = std::max(slowest, std::abs(pole));
  return static_cast<std::size_t>(std::log(1e-8) / std::log(slowest)) + 1;
}

// The filter fed 0.25 + 0.25 (cos(w1 n + 1) + cos(w2 n + 2) + cos(w3 n + 3)),
// bounded by 1, until its start has died away and then for at least a
// quarter period of the lowest tone: the largest deviation from the
// reference's steady state, whose peak gain is 1.  Each tone's phasor turns by one
// complex multiplication a sample, written out in doubles to keep the
// millions of samples quick in unoptimised builds.
double LargestDeviation(const ReferenceRoots& r) {
  Filter<double> filter(r.kind, 0);
  EXPECT_TRUE(filter.Design(r.order, {1, r.frequency1, r.frequency2}));
  const std::vector<double> frequencies = ToneFrequencies(r);
  constexpr std::size_t kTones = 3;
  double re[kTones], im[kTones], turnRe[kTones], turnIm[kTones], responseRe[kTones], responseIm[kTones];
  for (std::size_t k = 0; k < kTones; ++k) {
    const double w = 2 * kPi * frequencies[k];
    const std::complex<double> response = 0.25 * ResponseOf(r, w);
    re[k] = std::cos(k + 1.0), im[k] = std::sin(k + 1.0);
    turnRe[k] = std::cos(w), turnIm[k] = std::sin(w);
    responseRe[k] = response.real(), responseIm[k] = response.imag();
  }
  const double atZero = 0.25 * ResponseOf(r, 0).real();
  const std::size_t settling = SettlingSamples(r);
  const std::size_t length = settling + std::max<std::size_t>(2000, static_cast<std::size_t>(0.25 / frequencies[0]));
  double largest = 0;
  for (std::size_t n = 0; n < length; ++n) {
    filter.Run(0.25 + 0.25 * (re[0] + re[1] + re[2]));
    if (n >= settling) {
      double expected = atZero;
      for (std::size_t k = 0; k < kTones; ++k) expected += responseRe[k] * re[k] - responseIm[k] * im[k];
      const double deviation = std::fabs(filter.Result() - expected);
      if (!(deviation <= largest)) largest = deviation;  // a NaN sticks
    }
    for (std::size_t k = 0; k < kTones; ++k) {
      const double turned = re[k] * turnRe[k] - im[k] * turnIm[k];
      im[k] = re[k] * turnIm[k] + im[k] * turnRe[k];
      re[k] = turned;
    }
  }
  return largest;
}

// Orders 1 to 8 of every kind at corner ratios from 1e-4 to 0.45, over runs of
// up to about a million samples where the poles lie closest to the unit
// circle.
TEST(Butterworth, LongRunsFollowTheDesignedTransferFunction) {
  for (const ReferenceRoots& r : kReferenceRoots) {
    SCOPED_TRACE(testing::Message() << NameOf(r.kind) << " order " << r.order << ": " << r.frequency1 << " "
                                    << r.frequency2);
    EXPECT_LE(LargestDeviation(r), 1e-6);
  }
}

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
  std::vector<double> gapless = x;
  gapless.erase(gapless.begin() + 10);
  x[10] = -99;
  for (ButterworthKind kind : {ButterworthKind::HighPass, ButterworthKind::BandStop}) {
    SCOPED_TRACE(NameOf(kind));
    Filter<float> twin(kind, 1);
    Filter<float> plain(kind, 0);
    Filter<float> reference(kind, 0);
    for (Filter<float>* f : {&twin, &plain, &reference}) ASSERT_TRUE(f->Design(4, {100, 10, 20}));

    const std::vector<float> expected = reference.Outputs(AsFloats(gapless));
    std::vector<float> outputs;
    for (std::size_t i = 0; i < x.size(); ++i) {
      const bool valued = twin.Run(static_cast<float>(x[i]));
      EXPECT_EQ(valued, i != 10);
      if (valued) {
        outputs.push_back(twin.Result());
      } else {
        EXPECT_EQ(twin.Result(), -77.0f);
      }
    }
    EXPECT_EQ(outputs, expected);

    Reset(reference.Handle());
    EXPECT_EQ(plain.Outputs(AsFloats(x)), reference.Outputs(AsFloats(x)));
  }
}

}  // namespace
