#include "ops/filters/ButterworthKinds.h"

#include <cmath>
#include <complex>
#include <numbers>

#include "ops/filters/ButterworthPrototype.h"

namespace Tarvano::Operation {
namespace {

// 2 tan(π f) for 0 < f < 0.5; above a quarter of the rate as 2 / tan(π (0.5 - f)),
// whose argument is exact, so that a corner close to half the rate keeps its
// digits.
double Prewarped(double f) {
  constexpr double kPi = std::numbers::pi;
  return f <= 0.25 ? 2 * std::tan(kPi * f) : 2 / std::tan(kPi * (0.5 - f));
}

bool CornerSections(unsigned order, double f, double hp, double lp, AnalogueSections& out) {
  const double w = Prewarped(f);
  ForEachPrototypePole(order, [&](std::complex<double> q) {
    const bool real = q.imag() == 0;
    out.Add({real, w, -q.real(), hp, 0, lp});
  });
  return true;
}

bool HighPass(unsigned order, const Edges& edges, AnalogueSections& out) {
  return CornerSections(order, edges.f1, 1, 0, out);
}

bool LowPass(unsigned order, const Edges& edges, AnalogueSections& out) {
  return CornerSections(order, edges.f1, 0, 1, out);
}

// Sections over the roots of s² - 2h s + w0², h = q B / 2 (the band-stop's
// B / (2q)).  For a pole of a pair, the root of the larger magnitude first and
// the other from the product w0², so that neither loses digits when one is
// much the smaller; each root and its conjugate make a section.  The
// band-pass gives the larger root the numerator B² and the smaller s², rather
// than B s to each, so that in a wide band neither section lifts what the
// other has cut.  The real pole gives one section over both its roots, or,
// where they are real in a band-pass, a first-order section for each.
void BandSections(bool stop, unsigned order, const Edges& edges, AnalogueSections& out) {
  const double w1 = Prewarped(edges.f1);
  const double w2 = Prewarped(edges.f2);
  const double width = w2 - w1;
  const double w02 = w1 * w2;
  const auto notch = [&](double frequency, double damping) {
    out.Add({false, frequency, damping, 1, 0, w02 / (frequency * frequency)});
  };
  ForEachPrototypePole(order, [&](std::complex<double> q) {
    if (q.imag() == 0) {
      const double w0 = std::sqrt(w02);
      const double damping = width / (2 * w0);
      if (stop) return notch(w0, damping);
      if (damping <= 1) return out.Add({false, w0, damping, 0, width / w0, 0});
      const double large = width / 2 + std::sqrt(width / 2 - w0) * std::sqrt(width / 2 + w0);
      out.Add({true, large, 1, 0, 0, width / large});
      out.Add({true, w02 / large, 1, 1, 0, 0});
      return;
    }
    const std::complex<double> h = (stop ? std::conj(q) : q) * (width / 2);
    const std::complex<double> r = std::sqrt(h * h - w02);
    const std::complex<double> large = (std::conj(h) * r).real() >= 0 ? h + r : h - r;
    const std::complex<double> small = w02 / large;
    const auto frequency = [](std::complex<double> root) { return std::abs(root); };
    const auto damping = [](std::complex<double> root) { return -root.real() / std::abs(root); };
    if (stop) {
      notch(frequency(large), damping(large));
      notch(frequency(small), damping(small));
      return;
    }
    const double fl = frequency(large);
    out.Add({false, fl, damping(large), 0, 0, width * width / (fl * fl)});
    out.Add({false, frequency(small), damping(small), 1, 0, 0});
  });
}

bool BandPass(unsigned order, const Edges& edges, AnalogueSections& out) {
  BandSections(false, order, edges, out);
  return true;
}

// The centred band's edges are (r ∓ e) F0, e = B / (2 F0), r = sqrt(1 + e²);
// the lower one is taken as F0 / (r + e), which loses nothing to cancellation.
bool BandStop(unsigned order, const Edges& edges, AnalogueSections& out) {
  const BandStopCentre centre = CentreOf(edges.f1, edges.f2);
  const double e = centre.bandwidth / (2 * centre.frequency);
  const double r = std::sqrt(1 + e * e);
  const Edges moved{centre.frequency / (r + e), (r + e) * centre.frequency};
  if (!(moved.f2 < 0.5)) return false;
  BandSections(true, order, moved, out);
  return true;
}

constexpr bool RowsAreInKindOrder(const std::array<KindRow, 4>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (static_cast<std::size_t>(rows[i].kind) != i) return false;
  }
  return true;
}

}  // namespace

// kind                       band   transform
constexpr std::array<KindRow, 4> kKinds{{
    {ButterworthKind::HighPass, false, HighPass},
    {ButterworthKind::LowPass, false, LowPass},
    {ButterworthKind::BandPass, true, BandPass},
    {ButterworthKind::BandStop, true, BandStop},
}};
static_assert(RowsAreInKindOrder(kKinds), "RowOf indexes kKinds by the kind");

}  // namespace Tarvano::Operation
