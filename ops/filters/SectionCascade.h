// A recursive filter run as a cascade of up to eight sections, each a
// trapezoidal state-variable filter written in increments.  A section's two
// states are those of its two integrators, b (band-pass) and l (low-pass),
// both at the level of the signal; per sample, with x the section's input
// (the filter's input for the first section, the output of the one before
// for the others) and the states before the update,
//   y  = d x + cb b + cl l                     the section's output
//   u  = x - l
//   b += kc u - kb b
//   l += kc b + kl u
// A first-order section has kb = kc = cb = 0: b stays 0.  The last section's
// output is the filter's.
//
// Why increments: poles close to z = 1 (corners far below the rate) make the
// changes per sample small; a section holds them as small numbers of full
// relative precision, where a direct form holds its poles in coefficients
// near -2 and 1 and so loses their distance from 1 to rounding.  Rounding a
// state each sample still moves it by the unit roundoff, and a section
// forgets that only over its time constant; this is the error the design's
// bound counts (ButterworthDesign.h).
//
// A state or output whose magnitude is below the smallest normal double is
// taken as 0, and a subnormal input as 0, so a filter whose input falls
// silent comes to rest at exact zeros instead of decaying through subnormal
// numbers, whose arithmetic is slow on most processors; the floating-point
// mode is left alone.  A value that small differs from 0 by less than 2.3e-308.
//
// A sample whose output is not finite from a finite input, while the states
// held finite values (no infinite or NaN input since the last rest), has
// overflowed: that output stands as computed and, if a state overflowed, all
// sections start from rest, so the next finite inputs give finite outputs.
// An infinite or NaN input stays in the states until Reset.
//
// Load takes new sections and keeps the states when their number is
// unchanged (the filter runs on with new coefficients), else starts from
// rest.  Everything lives in the object; nothing allocates.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace Tarvano::Operation {

struct SecondOrderSection {
  double kb, kc, kl;  // the states' update
  double sign;        // 1, or -1 for a mirrored section
  double d, cb, cl;   // the output
};

// The sections of one filter, in the order the signal runs through them.
struct SectionList {
  static constexpr std::size_t kMaxSections = 8;

  std::size_t count = 0;
  std::array<SecondOrderSection, kMaxSections> items{};

  void Add(const SecondOrderSection& s) { items[count++] = s; }
};

class SectionCascade {
 public:
  void Load(const SectionList& sections) {
    if (sections.count != m_Sections.count) Reset();
    m_Sections = sections;
  }

  void Reset() {
    m_States.fill({});
    m_bHoldsNonFinite = false;
  }

  // One sample through every section; with no sections the input itself.
  double Filter(double x) {
    double signal = Kept(x);
    for (std::size_t i = 0; i < m_Sections.count; ++i) {
      const SecondOrderSection& s = m_Sections.items[i];
      State& state = m_States[i];
      const double b = state.b;
      const double l = state.l;
      // The states' terms first: they need not wait for the section before.
      const double past = s.cb * b + s.cl * l;
      const double u = signal - l;
      state.b = Kept(s.sign * (b + (s.kc * u - s.kb * b)));
      state.l = Kept(s.sign * (l + (s.kc * b + s.kl * u)));
      signal = Kept(past + s.d * signal);
    }
    if (!std::isfinite(signal)) NotFinite(x);
    return signal;
  }

 private:
  struct State {
    double b = 0;
    double l = 0;
  };

  static constexpr double kSmallestNormal = std::numeric_limits<double>::min();
  static double Kept(double v) { return std::fabs(v) < kSmallestNormal ? 0.0 : v; }

  void NotFinite(double x) {
    if (!std::isfinite(x)) {
      m_bHoldsNonFinite = true;
      return;
    }
    if (m_bHoldsNonFinite) return;
    for (std::size_t i = 0; i < m_Sections.count; ++i) {
      if (!std::isfinite(m_States[i].b) || !std::isfinite(m_States[i].l)) {
        Reset();
        return;
      }
    }
  }

  SectionList m_Sections;
  std::array<State, SectionList::kMaxSections> m_States{};
  bool m_bHoldsNonFinite = false;  // an infinite or NaN input has entered since the last rest
};

}  // namespace Tarvano::Operation
