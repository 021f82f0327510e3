// The discretisation of an analogue section (ButterworthKinds.h) by the
// bilinear transform at the sampling rate 1, s = 2 (1 - z^-1) / (1 + z^-1),
// in the three forms the design needs:
//   Discretised   the section a filter runs (SectionCascade.h): a trapezoidal
//                 state-variable filter of integrator gain g = ω / 2 and
//                 k = 2ζ, whose transfer function is exactly that transform;
//                 with a1 = 1 / (1 + g (g + k)),
//                   kb = 2 g (g + k) a1,  kc = 2 g a1,  kl = 2 g² a1
//                 (first order: kb = kc = 0, kl = 2g / (1 + g)), and the
//                 output mixing x, b and l as the numerator asks;
//   Polynomials   b0 + b1 z^-1 + b2 z^-2 over 1 + a1 z^-1 + a2 z^-2 (b2 = a2 = 0
//                 at first order), for the record of the design;
//   CriticalPole  the section's pole p closest to the unit circle: 1 - |p|,
//                 and its distance from the nearer of z = 1 and z = -1, where
//                 the section anchors its states (SectionCascade.h).
// Every small quantity (kb, kc, kl, the margin) is computed as a product, so
// that it keeps its relative precision however small it is.
#pragma once

#include "ops/filters/ButterworthKinds.h"
#include "ops/filters/SectionCascade.h"

namespace Tarvano::Operation {

struct SectionPolynomials {
  double b0, b1, b2;
  double a1, a2;
};

struct CriticalPole {
  double margin;    // 1 - |p|
  double distance;  // |p - 1|, or |p + 1| when negative
  bool negative;    // Re p < 0
};

SecondOrderSection Discretised(const AnalogueSection& s);
SectionPolynomials Polynomials(const AnalogueSection& s);
CriticalPole CriticalPoleOf(const AnalogueSection& s);

}  // namespace Tarvano::Operation
