// Digital Butterworth designs: the analogue prototype of order 1 to 8
// (ButterworthPrototype.h), transformed to its kind at prewarped corners
// (ButterworthKinds.h) and discretised by the bilinear transform
// (Bilinear.h), all at the sampling rate 1 with the frequencies as ratios of
// the rate, so a design is the same for every rate that gives the same
// ratios.  A design comes in two forms:
//   sections   what a filter runs (SectionCascade.h): one section for each
//              analogue section, that is for each pair of conjugate poles,
//              and for an odd order one for the prototype's real pole, of
//              first order in a high-pass or low-pass.  A high-pass or
//              low-pass of order n has (n + 1) / 2 sections, a band filter n:
//              the band transform turns each prototype pole into two (a
//              band-pass of odd order so wide that the real pole's two
//              become real has n + 1, two of first order).
//   equation   the sections' transfer functions multiplied out into one
//              difference equation, b and a in powers of z^-1, for a record of
//              the design: n + 1 coefficients for a high-pass or low-pass,
//              2n + 1 for a band filter.
//
// DesignButterworth refuses a request that names no stable filter: a
// sampling rate that is not finite and positive, an order outside 1 to 8,
// and edges whose ratios to the rate are not
//   high-pass, low-pass   0 < f1/fs < 0.5
//   band-pass             0 < f1/fs < f2/fs < 0.5
//   band-stop             the same, and the centred upper edge below 0.5
// (NaN fails every test).
//
// It also refuses a design whose sections cannot hold its response in
// double precision.  A section anchors its states at z = 1 or z = -1
// (SectionCascade.h); each sample rounds a state by up to u = 2^-53 of its
// size, plus the rounding of its increment, of the order of d times that
// (d the distance of the section's slowest pole p from its anchor), and the
// section forgets such an error only over its time constant 1 / m,
// m = 1 - |p|.  A constant input can do worse: a state stops moving once its
// increment rounds away, which leaves a first-order section up to u / m
// from its steady value and a second-order one of damping ζ up to
// 2ζ² u / m.  The coefficients, held as small numbers of full precision, add
// errors of the order of u only.  So the bound kept with a design, relative
// to its peak, is
//   u Σ (512 + w (1 + 2d) / m),   w = max(1, 2ζ²), or 1 at first order,
// over its sections; the 512 covers what a section loses however short its
// memory.  Calibrated against a reference over every kind and order, at
// corners from 1e-7 of the rate to 0.49999, with constant inputs and
// tones: a constant input to a filter of order 1 or 2 comes to 0.99 of the
// bound, every other case stays below 0.4 of it.  A design is kept when the
// bound is at most 1e-7, a tenth of the 1e-6 of its peak that a filter is
// held to.  That places the limits at
//   high-pass, low-pass   corners of about 1.8e-10 of the rate at order 1,
//                         2.5e-10 at order 2 and 1.9e-9 at order 8, and as
//                         close below half the rate;
//   band filters          a lower edge of about 3.5e-8 (order 1) to 6.5e-7
//                         (order 8) for a band 1 % wide, 3.5e-10 to 7.1e-9
//                         for an octave; narrow bands away from 0 and half
//                         the rate keep their poles apart (at a quarter of
//                         the rate, order 4, a width of 1e-8 of the rate).
//
// The arithmetic is IEEE double in a fixed order, so a design is the same
// bit for bit on every run.  Nothing allocates.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "ops/filters/ButterworthKinds.h"
#include "ops/filters/SectionCascade.h"

namespace Tarvano::Operation {

inline constexpr unsigned kMaxButterworthOrder = 8;
inline constexpr std::size_t kMaxIirCoefficients = 2 * kMaxButterworthOrder + 1;
static_assert(SectionList::kMaxSections == kMaxButterworthOrder, "a band filter of order 8 has 8 sections");

struct ButterworthRequest {
  ButterworthKind kind;
  unsigned order;
  double sampleRate;  // in the unit of the frequencies
  double frequency1;  // the cut-off, or the lower band edge
  double frequency2;  // the upper band edge; unused by high-pass and low-pass
};

struct IirCoefficients {
  std::size_t count = 0;
  std::array<double, kMaxIirCoefficients> b{};  // b[k] multiplies the input k samples ago
  std::array<double, kMaxIirCoefficients> a{};  // a[0] = 1; a[k] the output k samples ago
};

struct ButterworthDesign {
  SectionList sections;
  IirCoefficients equation;
  double roundingBound;  // how far rounding may move the response, relative to its peak
};

std::optional<ButterworthDesign> DesignButterworth(const ButterworthRequest& request);

}  // namespace Tarvano::Operation
