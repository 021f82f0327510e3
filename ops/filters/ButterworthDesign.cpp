#include "ops/filters/ButterworthDesign.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace Tarvano::Operation {
namespace {

constexpr double kPi = std::numbers::pi;

// One factor of the transfer function: numerator and denominator in powers
// of z^-1, second order (3 coefficients) for high-pass and low-pass, fourth
// order (5) for band filters; a section of lower order ends in zeros.
struct Section {
  std::array<double, 5> b{};
  std::array<double, 5> a{};
};

// At most one section per two orders.
struct Sections {
  std::size_t count = 0;
  std::size_t length = 0;  // coefficients per section
  std::array<Section, (kMaxButterworthOrder + 1) / 2> items{};

  void Add(const Section& s) { items[count++] = s; }
  Section& Last() { return items[count - 1]; }
};

// The damping |cos θ| of each pole of the order-n prototype in the left
// half of the upper half-plane (π/2 < θ <= π), ascending in θ.  An odd order
// ends with the real pole θ = π.
template <class Visit>
void ForEachDamping(unsigned n, Visit visit) {
  const double step = kPi / n;
  const double offset = n % 2 == 0 ? step * 0.5 : 0.0;
  for (unsigned k = 0; k < 2 * n; ++k) {
    const double theta = k * step + offset;
    if (std::cos(theta) < 0 && std::sin(theta) >= 0) visit(std::fabs(std::cos(theta)));
  }
}

// ---- High-pass and low-pass: s = 2 (1 - z^-1) / (1 + z^-1). ----

// Wc² / (s² + 2c Wc s + Wc²), or s² / (...) for the high-pass.
Section CornerSection(bool highPass, double wc, double c) {
  const double wc2 = wc * wc;
  const double d = wc2 + 4 + 4 * c * wc;
  Section s;
  s.a = {1, (2 * wc2 - 8) / d, (4 - 4 * c * wc + wc2) / d};
  s.b = highPass ? std::array<double, 5>{4 / d, -8 / d, 4 / d} : std::array<double, 5>{wc2 / d, 2 * wc2 / d, wc2 / d};
  return s;
}

// Wc / (s + Wc), or s / (s + Wc) for the high-pass.
Section FirstOrderCornerSection(bool highPass, double wc) {
  const double d = wc + 2;
  Section s;
  s.a = {1, (wc - 2) / d};
  s.b = highPass ? std::array<double, 5>{2 / d, -2 / d} : std::array<double, 5>{wc / d, wc / d};
  return s;
}

std::optional<Sections> CornerSections(const ButterworthRequest& request) {
  const double ratio = request.frequency1 / request.sampleRate;
  if (!(ratio > 0 && ratio <= 0.5)) return std::nullopt;
  const bool highPass = request.kind == ButterworthKind::HighPass;
  const double wc = 2 * std::tan(0.5 * (2 * request.frequency1 / request.sampleRate) * kPi);
  Sections sections{.length = 3};
  ForEachDamping(request.order, [&](double c) { sections.Add(CornerSection(highPass, wc, c)); });
  if (request.order % 2 != 0) sections.Last() = FirstOrderCornerSection(highPass, wc);
  return sections;
}

// ---- Band filters: s = K (1 - z^-1) / (1 + z^-1), K = 2 / T, T = 1 / fs. ----

// The band at prewarped angular frequencies: centre w0 and quality Q.
struct Band {
  double t;   // sampling time
  double w0;  // geometric centre of the prewarped edges
  double q;   // w0 over the prewarped bandwidth
};

// Edges as angles per sample (2π f / fs), prewarped.
Band BandOf(double sampleRate, double angle1, double angle2) {
  const double t = 1 / sampleRate;
  const double k = 2 / t;
  const double w1 = std::tan(0.5 * angle1) * k;
  const double w2 = std::tan(0.5 * angle2) * k;
  const double w0 = std::sqrt(w2 * w1);
  return {t, w0, w0 / (w2 - w1)};
}

// The band transform of 1 / (p² + 2cp + 1): w0² s² / D(s) for the band-pass,
// Q² (s² + w0²)² / D(s) for the band-stop, scaled by (1 + z^-1)⁴ T⁴.
Section BandSection(bool stop, const Band& band, double c) {
  const double q2 = band.q * band.q;
  const double cq = c * band.q;
  const double tw = band.t * band.w0;
  const double tw2 = tw * tw;
  const double tw3 = tw2 * tw;
  const double tw4 = tw2 * tw2;
  const double a0 = 16 * q2 + 8 * q2 * tw2 + q2 * tw4 + 16 * cq * tw + 4 * cq * tw3 + 4 * tw2;
  const double a1 = -(64 * q2 - 4 * q2 * tw4 + 32 * cq * tw - 8 * cq * tw3);
  const double a2 = 96 * q2 - 16 * q2 * tw2 + 6 * q2 * tw4 - 8 * tw2;
  const double a3 = -(64 * q2 - 4 * q2 * tw4 - 32 * cq * tw + 8 * cq * tw3);
  const double a4 = 16 * q2 + 8 * q2 * tw2 + q2 * tw4 - 16 * cq * tw - 4 * cq * tw3 + 4 * tw2;
  Section s;
  s.a = {1, a1 / a0, a2 / a0, a3 / a0, a4 / a0};
  if (stop) {
    const double outer = (4 + tw2) * (4 + tw2) * q2 / a0;
    const double next = (2 * tw2 - 8) * 2 * q2 * (tw2 + 4) / a0;
    const double middle = ((2 * tw2 - 8) * (2 * tw2 - 8) + 2 * (tw2 + 4) * (tw2 + 4)) * q2 / a0;
    s.b = {outer, next, middle, next, outer};
  } else {
    const double g = 4 * tw2 / a0;
    s.b = {g, 0, -2 * g, 0, g};
  }
  return s;
}

// The band transform of 1 / (p + 1), scaled by (1 + z^-1)² T².
Section FirstOrderBandSection(bool stop, const Band& band) {
  const double q = band.q;
  const double tw = band.t * band.w0;
  const double tw2 = tw * tw;
  const double d = 4 * q + q * tw2 + 2 * tw;
  Section s;
  s.a = {1, (2 * q * tw2 - 8 * q) / d, (q * tw2 - 2 * tw + 4 * q) / d};
  if (stop) {
    s.b = {q * (tw2 + 4) / d, q * (2 * tw2 - 8) / d, q * (tw2 + 4) / d};
  } else {
    s.b = {2 * tw / d, 0, -2 * tw / d};
  }
  return s;
}

std::optional<Sections> BandSections(const ButterworthRequest& request) {
  const double fs = request.sampleRate;
  const double f1 = request.frequency1;
  const double f2 = request.frequency2;
  if (!(0 < f1 / fs && f1 / fs < f2 / fs && f2 / fs < 0.5)) return std::nullopt;
  const bool stop = request.kind == ButterworthKind::BandStop;
  Band band;
  if (stop) {
    // Same bandwidth, geometric centre on the arithmetic mean of the edges.
    const BandStopCentre centre = CentreOf(f1, f2);
    const double q0 = centre.frequency / centre.bandwidth;
    const double r = std::sqrt(1 + 0.25 / (q0 * q0));
    const double e = 1 / (q0 * 2);
    const double lower = (r - e) * centre.frequency;
    const double upper = (r + e) * centre.frequency;
    if (!(upper / fs < 0.5)) return std::nullopt;
    band = BandOf(fs, lower * kPi * 2 / fs, upper * kPi * 2 / fs);
  } else {
    band = BandOf(fs, (2 * f1 / fs) * kPi, (2 * f2 / fs) * kPi);
  }
  Sections sections{.length = 5};
  ForEachDamping(request.order, [&](double c) { sections.Add(BandSection(stop, band, c)); });
  if (request.order % 2 != 0) sections.Last() = FirstOrderBandSection(stop, band);
  return sections;
}

// ---- The product of the sections. ----

using Product = std::array<double, kMaxIirCoefficients>;

// P'[i] = sum over j ascending of P[j] S[i - j], section by section in order.
Product Expand(const Sections& sections, std::array<double, 5> Section::*part) {
  Product p{};
  std::copy_n((sections.items[0].*part).begin(), sections.length, p.begin());
  std::size_t size = sections.length;
  for (std::size_t s = 1; s < sections.count; ++s) {
    const std::array<double, 5>& factor = sections.items[s].*part;
    Product next{};
    const std::size_t nextSize = size + sections.length - 1;
    for (std::size_t i = 0; i < nextSize; ++i) {
      double sum = 0;
      for (std::size_t j = 0; j < size && j <= i; ++j) {
        if (i - j < sections.length) sum += p[j] * factor[i - j];
      }
      next[i] = sum;
    }
    p = next;
    size = nextSize;
  }
  return p;
}

}  // namespace

std::optional<IirCoefficients> DesignButterworth(const ButterworthRequest& request) {
  if (request.order < 1 || request.order > kMaxButterworthOrder) return std::nullopt;
  if (!(std::isfinite(request.sampleRate) && request.sampleRate > 0)) return std::nullopt;
  const bool band = request.kind == ButterworthKind::BandPass || request.kind == ButterworthKind::BandStop;
  const std::optional<Sections> sections = band ? BandSections(request) : CornerSections(request);
  if (!sections) return std::nullopt;
  IirCoefficients design;
  // An odd order's last section is of lower order: its product's top
  // coefficients are zeros and are left out.
  design.count = band ? 2 * request.order + 1 : request.order + 1;
  const Product b = Expand(*sections, &Section::b);
  const Product a = Expand(*sections, &Section::a);
  std::copy_n(b.begin(), design.count, design.b.begin());
  std::copy_n(a.begin(), design.count, design.a.begin());
  return design;
}

}  // namespace Tarvano::Operation
