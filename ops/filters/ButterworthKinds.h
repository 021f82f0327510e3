// The four Butterworth kinds, each a transform of the low-pass prototype
// (ButterworthPrototype.h) into analogue sections at the sampling rate 1,
// where the bilinear transform is s = 2 (1 - z^-1) / (1 + z^-1) and an edge at
// the ratio f of the rate is prewarped to the angular frequency 2 tan(π f).
//
// An analogue section is in the form of the state-variable filter that runs it
// (SectionCascade.h): poles s² + 2ζω s + ω², numerator a mix of its high-pass,
// band-pass and low-pass outputs,
//   H(s) = (hp s² + bp ω s + lp ω²) / (s² + 2ζω s + ω²),
// or, at first order, (hp s + lp ω) / (s + ω).  Per prototype pole q, the
// sections and, after the semicolon, their numerators:
//
//   kind       edges   a pair q, q*                    the real pole -1
//   ---------  ------  ------------------------------  ----------------------
//   HighPass   f1      ω = W1, ζ = -Re q; s²           first order, s
//   LowPass    f1      ω = W1, ζ = -Re q; ω²           first order, ω
//   BandPass   f1, f2  two sections; B², s²            one, B s; or two of
//                                                      first order, B and s
//   BandStop   f1, f2  two sections; s² + w0² each     one, s² + w0²
//
// with W1, W2 the prewarped edges, B = W2 - W1, w0² = W1 W2.  The band
// transform s -> (s² + w0²) / (B s) (band-stop: B s / (s² + w0²)) turns q into
// the roots of s² - 2h s + w0², h = q B / 2 (band-stop: B / (2q)); a root and
// its conjugate make a section.  The band-stop first centres its band
// (BandStopCentre): the given width, the geometric centre on the arithmetic
// mean of the edges, so its edges move up.
//
// Adding a kind: an enumerator, its transform and its row in kKinds
// (ButterworthKinds.cpp), and a name for its family (ButterworthFamilies.h)
// with its factory row (ButterworthRows.cpp).
#pragma once

#include <array>
#include <cstddef>

#include "ops/filters/Sections.h"

namespace Tarvano::Operation {

enum class ButterworthKind { HighPass, LowPass, BandPass, BandStop };

struct AnalogueSection {
  bool firstOrder;
  double frequency;  // ω > 0
  double damping;    // ζ > 0; unused at first order
  double hp, bp, lp;
};

using AnalogueSections = Sections<AnalogueSection>;

// The edges as ratios of the sampling rate, valid for their kind
// (ButterworthDesign.h); f2 is unused by high-pass and low-pass.
struct Edges {
  double f1, f2;
};

// Appends the sections of `order`; false when the kind cannot place its band
// (a band-stop whose centred upper edge reaches half the rate).
using KindTransform = bool (*)(unsigned order, const Edges& edges, AnalogueSections& out);

struct KindRow {
  ButterworthKind kind;
  bool band;  // two edges, f1 < f2; else one
  KindTransform transform;
};

// Indexed by the kind.
extern const std::array<KindRow, 4> kKinds;

inline const KindRow& RowOf(ButterworthKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

// The band a band-stop is centred on: the mean of the edges and their distance.
struct BandStopCentre {
  double frequency;
  double bandwidth;
};
constexpr BandStopCentre CentreOf(double lower, double upper) { return {0.5 * (lower + upper), upper - lower}; }

}  // namespace Tarvano::Operation
