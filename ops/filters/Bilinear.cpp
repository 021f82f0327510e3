#include "ops/filters/Bilinear.h"

#include <algorithm>
#include <cmath>

namespace Tarvano::Operation {
namespace {

// The real pole z = (2 - a) / (2 + a) of s = -a, a > 0.
CriticalPole RealPole(double a) {
  const bool negative = a > 2;
  return {std::min(2 * a, 4.0) / (2 + a), (negative ? 4 : 2 * a) / (2 + a), negative};
}

}  // namespace

// A pair s = ω (-ζ ± j sqrt(1 - ζ²)), ζ < 1, maps to z = (2 + s) / (2 - s) with
// 1 - |z|² = 8ζω / |2 - s|², |z - 1| = 2ω / |2 - s| and |z + 1| = 4 / |2 - s|,
// |2 - s|² = 4 + 4ζω + ω²; z lies left of the imaginary axis when ω > 2.  An
// overdamped section has the real poles s = -ω (ζ ± sqrt(ζ² - 1)), the slower
// taken as ω / (ζ + sqrt(ζ² - 1)).
CriticalPole CriticalPoleOf(const AnalogueSection& s) {
  const double w = s.frequency;
  if (s.firstOrder) return RealPole(w);
  if (s.damping < 1) {
    const double span2 = 4 + 4 * s.damping * w + w * w;
    const double q = 8 * s.damping * w / span2;
    const bool negative = w > 2;
    return {q / (1 + std::sqrt(1 - q)), (negative ? 4 : 2 * w) / std::sqrt(span2), negative};
  }
  const double spread = s.damping + std::sqrt(s.damping * s.damping - 1);
  const CriticalPole slow = RealPole(w / spread);
  const CriticalPole fast = RealPole(w * spread);
  return slow.margin <= fast.margin ? slow : fast;
}

// The state-variable filter's outputs after the update are v1 = a1 b + a2 u
// (band-pass) and v2 = l + a2 b + a3 u (low-pass), a2 = g a1, a3 = g² a1, and
// its high-pass is x - k v1 - v2; the section's output mixes them as
// hp x + (bp - k hp) v1 + (lp - hp) v2, expanded here over x, b and l.  At
// first order the outputs are G x + (1 - G) l (low-pass) and
// (1 - G) (x - l) (high-pass), G = g / (1 + g).
//
// A section whose critical pole lies near z = -1 runs mirrored: H(-z) is the
// transform of H(4/s), the section of frequency 4/ω with hp and lp swapped,
// whose poles lie near z = 1; run on the input times (-1)^n, its output times
// (-1)^n is H's.  Kept in H's own states, that is the same section whose states
// change sign after each update (sign -1).
SecondOrderSection Discretised(const AnalogueSection& section) {
  const bool mirrored = CriticalPoleOf(section).negative;
  const AnalogueSection s =
      mirrored ? AnalogueSection{section.firstOrder, 4 / section.frequency, section.damping, section.lp, section.bp,
                                 section.hp}
               : section;
  const double sign = mirrored ? -1.0 : 1.0;
  const double g = s.frequency / 2;
  if (s.firstOrder) {
    const double rest = 1 / (1 + g);  // 1 - G
    return {0, 0, 2 * g * rest, sign, s.hp * rest + s.lp * g * rest, 0, (s.lp - s.hp) * rest};
  }
  const double k = 2 * s.damping;
  const double loop = g * (g + k);
  const double a1 = 1 / (1 + loop);
  const double a2 = g * a1;
  const double a3 = g * a2;
  const double mb = s.bp - k * s.hp;
  const double ml = s.lp - s.hp;
  const double notA3 = a1 * (1 + g * k);  // 1 - a3
  return {2 * loop * a1, 2 * a2, 2 * a3, sign, s.hp + mb * a2 + ml * a3, mb * a1 + ml * a2, ml * notA3 - mb * a2};
}

// The analogue section (n2 s² + n1 s + n0) / (s² + d1 s + d0), or
// (n1 s + n0) / (s + d0), with numerator and denominator multiplied by
// (1 + z^-1) to its order; here with k = 2.
SectionPolynomials Polynomials(const AnalogueSection& s) {
  constexpr double k = 2;
  const double w = s.frequency;
  if (s.firstOrder) {
    const double n1 = s.hp, n0 = s.lp * w, d0 = w;
    const double a0 = k + d0;
    return {(n1 * k + n0) / a0, (n0 - n1 * k) / a0, 0, (d0 - k) / a0, 0};
  }
  const double n2 = s.hp, n1 = s.bp * w, n0 = s.lp * w * w;
  const double d1 = 2 * s.damping * w, d0 = w * w;
  const double k2 = k * k;
  const double a0 = k2 + d1 * k + d0;
  return {(n2 * k2 + n1 * k + n0) / a0, 2 * (n0 - n2 * k2) / a0, (n2 * k2 - n1 * k + n0) / a0, 2 * (d0 - k2) / a0,
          (k2 - d1 * k + d0) / a0};
}

}  // namespace Tarvano::Operation
