#include "ops/filters/ButterworthDesign.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ops/filters/Bilinear.h"

namespace Tarvano::Operation {
namespace {

constexpr double kUnitRoundoff = std::numeric_limits<double>::epsilon() / 2;
// The most that rounding may move a kept design's response, relative to its
// peak: a tenth of the 1e-6 a filter is held to.
constexpr double kRoundingLimit = 1e-7;
constexpr double kRoundingsPerSection = 512;

// How far a constant input can leave a section's output from its steady
// value, in units of u / margin: a state stops moving once its increment
// rounds away, which a second-order section of damping ζ allows for up to
// 2ζ² u / margin, a first-order one for u / margin.
double DeadBand(const AnalogueSection& s) { return s.firstOrder ? 1.0 : std::max(1.0, 2 * s.damping * s.damping); }

bool EdgesAreValid(const KindRow& row, const Edges& edges) {
  if (!(edges.f1 > 0)) return false;
  return row.band ? edges.f1 < edges.f2 && edges.f2 < 0.5 : edges.f1 < 0.5;
}

// ---- The sections multiplied out. ----

using Polynomial = std::array<double, kMaxIirCoefficients>;

// P'[i] = sum over j ascending of P[j] S[i - j], section by section in order,
// S the part of each section that `factor` gives.
template <class Factor>
Polynomial Expand(const std::array<SectionPolynomials, SectionList::kMaxSections>& sections, std::size_t count,
                  Factor factor) {
  Polynomial p{1};
  std::size_t size = 1;
  for (std::size_t s = 0; s < count; ++s) {
    const std::array<double, 3> f = factor(sections[s]);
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
  const KindRow& row = RowOf(request.kind);
  const Edges edges{request.frequency1 / request.sampleRate, request.frequency2 / request.sampleRate};
  AnalogueSections analogue;
  if (!EdgesAreValid(row, edges) || !row.transform(request.order, edges, analogue)) return std::nullopt;

  ButterworthDesign design{.sections = {}, .equation = {}, .roundingBound = 0};
  std::array<SectionPolynomials, SectionList::kMaxSections> polynomials{};
  double roundings = 0;
  for (std::size_t i = 0; i < analogue.count; ++i) {
    const CriticalPole pole = CriticalPoleOf(analogue.items[i]);
    if (!(pole.margin > 0)) return std::nullopt;
    roundings += kRoundingsPerSection + DeadBand(analogue.items[i]) * (1 + 2 * pole.distance) / pole.margin;
    design.sections.Add(Discretised(analogue.items[i]));
    polynomials[i] = Polynomials(analogue.items[i]);
  }
  design.roundingBound = kUnitRoundoff * roundings;
  if (!(design.roundingBound <= kRoundingLimit)) return std::nullopt;

  // An odd order's first-order section makes the product's top coefficient
  // zero; it is left out.
  design.equation.count = row.band ? 2 * request.order + 1 : request.order + 1;
  const Polynomial b =
      Expand(polynomials, analogue.count, [](const SectionPolynomials& s) { return std::array{s.b0, s.b1, s.b2}; });
  const Polynomial a =
      Expand(polynomials, analogue.count, [](const SectionPolynomials& s) { return std::array{1.0, s.a1, s.a2}; });
  std::copy_n(b.begin(), design.equation.count, design.equation.b.begin());
  std::copy_n(a.begin(), design.equation.count, design.equation.a.begin());
  return design;
}

}  // namespace Tarvano::Operation
