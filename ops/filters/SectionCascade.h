// A recursive filter run as a cascade of up to eight sections, each a
// trapezoidal state-variable filter written in increments.  A section's two
// states are those of its two integrators, b (band-pass) and l (low-pass),
// both at the level of the signal; per sample, with x the section's input
// (the filter's input for the first section, the output of the one before
// for the others) and the states before the update,
//   y = d x + cb b + cl l                 the section's output
//   u = x - l
//   b = sign (b + (kc u - kb b))
//   l = sign (l + (kc b + kl u))          (b before its update)
// The sign is 1, or -1 for a section run mirrored, whose poles lie near
// z = -1 (Bilinear.h): its states are those of its mirror image, whose
// poles lie near z = 1, times (-1)^n.  A first-order section has
// kb = kc = cb = 0: b stays 0.  The last section's output is the filter's.  Example: the low-pass of
// order 1 at 1e-6 of the rate is one section with kl = 6.3e-6, d = 3.1e-6,
// cl = 1 - 3.1e-6, kb = kc = cb = 0; fed 1 from rest, l climbs by 6.3e-6 of
// the distance still to go each sample.
//
// Why increments: poles close to z = 1 (corners far below the rate) make the
// changes per sample small; a section holds them as small numbers of full
// relative precision, where a direct form holds its poles in coefficients
// near -2 and 1 and so loses their distance from 1 to rounding.  Rounding a
// state each sample still moves it by the unit roundoff, and a section
// forgets that only over its time constant; this is the error the design's
// bound counts (ButterworthDesign.h).
//
// Values below the smallest normal double (2.3e-308) are taken as 0: the
// input and each section's output each sample, the states every 16th
// sample.  So a filter whose input falls silent comes to rest at exact
// zeros, a state lingering among the subnormal numbers, whose arithmetic is
// slow on most processors, for 15 samples at most; the floating-point mode
// is left alone.  At rest, with every state 0, a zero input gives 0 at once.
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

#include "ops/filters/Sections.h"

namespace Tarvano::Operation {

struct SecondOrderSection {
  double kb, kc, kl;  // the states' update
  double sign;        // 1, or -1 for a mirrored section
  double d, cb, cl;   // the output
};

using SectionList = Sections<SecondOrderSection>;

class SectionCascade {
 public:
  void Load(const SectionList& sections) {
    if (sections.count != m_Sections.count) Reset();
    m_Sections = sections;
  }

  void Reset() {
    m_States.fill({});
    m_nSinceSweep = 0;
    m_bAtRest = true;
    m_bHoldsNonFinite = false;
  }

  // One sample through every section; with no sections the input itself.
  double Filter(double x) {
    if (m_bAtRest) {
      if (x == 0) return 0;
      m_bAtRest = false;
    }
    double signal = Kept(x);
    const SecondOrderSection* s = m_Sections.items.data();
    State* state = m_States.data();
    for (const SecondOrderSection* end = s + m_Sections.count; s != end; ++s, ++state) {
      signal = s->sign > 0 ? Step<1>(*s, *state, signal) : Step<-1>(*s, *state, signal);
    }
    if (++m_nSinceSweep == kSweepEvery) Sweep();
    if (!std::isfinite(signal)) NotFinite(x);
    return signal;
  }

 private:
  struct State {
    double b = 0;
    double l = 0;
  };

  static constexpr unsigned kSweepEvery = 16;
  static constexpr double kSmallestNormal = std::numeric_limits<double>::min();

  // A branch rather than a select keeps the comparison off the path of the
  // value; it is taken only while a filter falls silent.
  static double Kept(double v) {
    if (std::fabs(v) < kSmallestNormal) [[unlikely]]
      return 0.0;
    return v;
  }

  // The section's output for the input x; its states updated.
  template <int kSign>
  static double Step(const SecondOrderSection& s, State& state, double x) {
    const double b = state.b;
    const double l = state.l;
    // The states' terms first: they need not wait for the section before.
    const double past = s.cb * b + s.cl * l;
    const double u = x - l;
    state.b = kSign * (b + (s.kc * u - s.kb * b));
    state.l = kSign * (l + (s.kc * b + s.kl * u));
    return Kept(past + s.d * x);
  }

  void Sweep() {
    m_nSinceSweep = 0;
    bool atRest = true;
    for (std::size_t i = 0; i < m_Sections.count; ++i) {
      State& state = m_States[i];
      state.b = Kept(state.b);
      state.l = Kept(state.l);
      atRest = atRest && state.b == 0 && state.l == 0;
    }
    m_bAtRest = atRest;
  }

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
  unsigned m_nSinceSweep = 0;
  bool m_bAtRest = true;           // every state is 0
  bool m_bHoldsNonFinite = false;  // an infinite or NaN input has entered since the last rest
};

}  // namespace Tarvano::Operation
