#include "ops/filters/ButterworthDesign.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace Tarvano::Operation {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kUnitRoundoff = std::numeric_limits<double>::epsilon() / 2;
// The most that rounding may move a kept design's response, relative to its
// peak: a tenth of the 1e-6 a filter is held to.
constexpr double kRoundingLimit = 1e-7;

// The poles e^jθ of the order-n prototype with π/2 < θ < π, ascending in θ:
// one of each conjugate pair, θ = (2k + 1) π / (2n) for an even order and
// k π / n for an odd one, whose real pole -1 comes besides.
template <class Visit>
void ForEachConjugatePole(unsigned n, Visit visit) {
  const double step = kPi / n;
  const double offset = n % 2 == 0 ? step * 0.5 : 0.0;
  for (unsigned k = 0; k < n; ++k) {
    const double theta = k * step + offset;
    if (std::cos(theta) < 0) visit(std::complex<double>(std::cos(theta), std::sin(theta)));
  }
}

// An analogue section (n2 s² + n1 s + n0) / (s² + d1 s + d0), or of first
// order (n1 s + n0) / (s + d0).
struct AnalogSection {
  bool firstOrder;
  double n2, n1, n0;
  double d1, d0;
};

// The bilinear transform s = k (1 - z^-1) / (1 + z^-1), numerator and
// denominator multiplied by (1 + z^-1) to the section's order.
SecondOrderSection Bilinear(const AnalogSection& s, double k) {
  if (s.firstOrder) {
    const double a0 = k + s.d0;
    return {(s.n1 * k + s.n0) / a0, (s.n0 - s.n1 * k) / a0, 0, (s.d0 - k) / a0, 0};
  }
  const double k2 = k * k;
  const double a0 = k2 + s.d1 * k + s.d0;
  return {(s.n2 * k2 + s.n1 * k + s.n0) / a0, 2 * (s.n0 - s.n2 * k2) / a0, (s.n2 * k2 - s.n1 * k + s.n0) / a0,
          2 * (s.d0 - k2) / a0, (k2 - s.d1 * k + s.d0) / a0};
}

// ---- High-pass and low-pass: s = 2 (1 - z^-1) / (1 + z^-1). ----

// Per pole pair Wc² / (s² + 2c Wc s + Wc²), or s² / (...) for the high-pass;
// the real pole Wc / (s + Wc), or s / (s + Wc).
std::optional<SectionList> CornerSections(const ButterworthRequest& request) {
  const double ratio = request.frequency1 / request.sampleRate;
  if (!(ratio > 0 && ratio < 0.5)) return std::nullopt;
  const bool highPass = request.kind == ButterworthKind::HighPass;
  const double wc = 2 * std::tan(0.5 * (2 * request.frequency1 / request.sampleRate) * kPi);
  const double wc2 = wc * wc;
  SectionList sections;
  ForEachConjugatePole(request.order, [&](std::complex<double> pole) {
    const double damping = -pole.real();
    sections.Add(Bilinear({false, highPass ? 1.0 : 0.0, 0, highPass ? 0.0 : wc2, 2 * damping * wc, wc2}, 2));
  });
  if (request.order % 2 != 0) sections.Add(Bilinear({true, 0, highPass ? 1.0 : 0.0, highPass ? 0.0 : wc, 0, wc}, 2));
  return sections;
}

// ---- Band filters: s = K (1 - z^-1) / (1 + z^-1), K = 2 / T, T = 1 / fs. ----

// The band at prewarped angular frequencies.
struct Band {
  double k;      // of the bilinear transform
  double w0;     // geometric centre of the prewarped edges
  double width;  // their distance
};

// Edges as angles per sample (2π f / fs), prewarped.
Band BandOf(double sampleRate, double angle1, double angle2) {
  const double t = 1 / sampleRate;
  const double k = 2 / t;
  const double w1 = std::tan(0.5 * angle1) * k;
  const double w2 = std::tan(0.5 * angle2) * k;
  return {k, std::sqrt(w2 * w1), w2 - w1};
}

// The band transform p = (s² + w0²) / (width s) of the prototype, or
// p = width s / (s² + w0²) for the band-stop, turns its pole q into the two
// roots of s² - 2h s + w0², h = q width / 2 (band-stop: conj(q) width / 2);
// each root gives a section with its conjugate.  The numerator of a section
// is width s (band-pass) or s² + w0² (band-stop); the real pole -1 gives one
// section over s² + width s + w0².
SectionList BandSectionsOf(bool stop, unsigned order, const Band& band) {
  const double w02 = band.w0 * band.w0;
  const auto section = [&](double d1, double d0) {
    return Bilinear({false, stop ? 1.0 : 0.0, stop ? 0.0 : band.width, stop ? w02 : 0.0, d1, d0}, band.k);
  };
  SectionList sections;
  ForEachConjugatePole(order, [&](std::complex<double> pole) {
    const std::complex<double> h = (stop ? std::conj(pole) : pole) * (band.width / 2);
    const std::complex<double> r = std::sqrt(h * h - w02);
    // The root of the larger magnitude first, the other from the product
    // w0², so that neither loses digits when one root is much the smaller.
    const std::complex<double> large = (std::conj(h) * r).real() >= 0 ? h + r : h - r;
    for (const std::complex<double> root : {large, w02 / large}) {
      sections.Add(section(-2 * root.real(), std::norm(root)));
    }
  });
  if (order % 2 != 0) sections.Add(section(band.width, w02));
  return sections;
}

std::optional<SectionList> BandSections(const ButterworthRequest& request) {
  const double fs = request.sampleRate;
  const double f1 = request.frequency1;
  const double f2 = request.frequency2;
  if (!(0 < f1 / fs && f1 / fs < f2 / fs && f2 / fs < 0.5)) return std::nullopt;
  const bool stop = request.kind == ButterworthKind::BandStop;
  if (!stop) return BandSectionsOf(false, request.order, BandOf(fs, (2 * f1 / fs) * kPi, (2 * f2 / fs) * kPi));
  // Same bandwidth, geometric centre on the arithmetic mean of the edges.
  const BandStopCentre centre = CentreOf(f1, f2);
  const double q0 = centre.frequency / centre.bandwidth;
  const double r = std::sqrt(1 + 0.25 / (q0 * q0));
  const double e = 1 / (q0 * 2);
  const double lower = (r - e) * centre.frequency;
  const double upper = (r + e) * centre.frequency;
  if (!(upper / fs < 0.5)) return std::nullopt;
  return BandSectionsOf(true, request.order, BandOf(fs, lower * kPi * 2 / fs, upper * kPi * 2 / fs));
}

// ---- Whether double precision holds the design. ----

// A lower bound of |A(e^jω)|, A(z) = 1 + a1 z^-1 + a2 z^-2, from the poles of
// A; 0 or NaN when a pole is not inside the unit circle.
double SmallestDenominator(const SecondOrderSection& s) {
  const double discriminant = s.a1 * s.a1 - 4 * s.a2;
  if (discriminant < 0) {  // r e^±jθ: r² = a2, r sin θ = sqrt(-discriminant) / 2
    const double margin = 1 - std::sqrt(s.a2);
    return std::max(margin, 0.0) * std::max(margin, std::sqrt(-discriminant) / 2);
  }
  const double large = -(s.a1 + std::copysign(std::sqrt(discriminant), s.a1)) / 2;
  const double small = large != 0 ? s.a2 / large : 0.0;
  return std::max(1 - std::fabs(large), 0.0) * std::max(1 - std::fabs(small), 0.0);
}

bool HoldsInDoublePrecision(const SectionList& sections) {
  double bound = 0;
  for (std::size_t i = 0; i < sections.count; ++i) {
    const double smallest = SmallestDenominator(sections.items[i]);
    if (!(smallest > 0)) return false;
    bound += kUnitRoundoff / smallest;
  }
  return bound <= kRoundingLimit;
}

// ---- The sections multiplied out. ----

using Polynomial = std::array<double, kMaxIirCoefficients>;

// P'[i] = sum over j ascending of P[j] S[i - j], section by section in order,
// S the part of each section that `factor` gives.
template <class Factor>
Polynomial Expand(const SectionList& sections, Factor factor) {
  Polynomial p{1};
  std::size_t size = 1;
  for (std::size_t s = 0; s < sections.count; ++s) {
    const std::array<double, 3> f = factor(sections.items[s]);
    Polynomial next{};
    for (std::size_t i = 0; i < size + 2; ++i) {
      double sum = 0;
      for (std::size_t j = 0; j < size && j <= i; ++j) {
        if (i - j < f.size()) sum += p[j] * f[i - j];
      }
      next[i] = sum;
    }
    p = next;
    size += 2;
  }
  return p;
}

}  // namespace

std::optional<ButterworthDesign> DesignButterworth(const ButterworthRequest& request) {
  if (request.order < 1 || request.order > kMaxButterworthOrder) return std::nullopt;
  if (!(std::isfinite(request.sampleRate) && request.sampleRate > 0)) return std::nullopt;
  const bool band = request.kind == ButterworthKind::BandPass || request.kind == ButterworthKind::BandStop;
  const std::optional<SectionList> sections = band ? BandSections(request) : CornerSections(request);
  if (!sections || !HoldsInDoublePrecision(*sections)) return std::nullopt;
  ButterworthDesign design{.sections = *sections, .equation = {}};
  // An odd order's first-order section makes the product's top coefficient
  // zero; it is left out.
  design.equation.count = band ? 2 * request.order + 1 : request.order + 1;
  const Polynomial b = Expand(*sections, [](const SecondOrderSection& s) { return std::array{s.b0, s.b1, s.b2}; });
  const Polynomial a = Expand(*sections, [](const SecondOrderSection& s) { return std::array{1.0, s.a1, s.a2}; });
  std::copy_n(b.begin(), design.equation.count, design.equation.b.begin());
  std::copy_n(a.begin(), design.equation.count, design.equation.a.begin());
  return design;
}

}  // namespace Tarvano::Operation
