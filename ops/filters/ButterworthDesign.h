// Digital Butterworth designs: the analogue Butterworth prototype of order 1
// to 8, moved to its corner frequencies (prewarped) and discretised by the
// bilinear transform.  A design comes in two forms:
//   sections   what a filter runs (SectionCascade.h): one second-order
//              section for each pair of conjugate poles, made from those
//              poles and the section's zeros; an odd order adds a section
//              for the prototype's real pole, of first order in a
//              high-pass or low-pass.  A high-pass or low-pass of order n
//              has (n + 1) / 2 sections, a band filter n: the band transform
//              turns each prototype pole into two.
//   equation   the sections multiplied out into one difference equation,
//              b and a in powers of z^-1, for a record of the design: n + 1
//              coefficients for a high-pass or low-pass, 2n + 1 for a band
//              filter.
//
// DesignButterworth refuses a request that names no stable filter: a
// sampling rate that is not finite and positive, an order outside 1 to 8,
// and corners whose ratios to the rate are not
//   high-pass, low-pass   0 < f1/fs < 0.5
//   band-pass             0 < f1/fs < f2/fs < 0.5
//   band-stop             the same, and the moved upper edge below 0.5
// (NaN fails every test).  The band-stop keeps the bandwidth of the given
// edges and centres the band geometrically on their arithmetic mean
// (BandStopCentre), so its upper edge moves up.
//
// It also refuses a design whose sections cannot hold its response in
// double precision, which happens where poles crowd the unit circle: corner
// ratios far below 1e-4, narrow bands low down, corners just below half the
// rate.  Rounding a section's coefficients, and the rounding in each step,
// move the section's response by about u / min|A| of its peak (u = 2^-53,
// A(z) = 1 + a1 z^-1 + a2 z^-2 on the unit circle).  min|A| is bounded
// below from the poles of the rounded section: (1 - r) max(1 - r, r sin θ)
// for a pair r e^±jθ, (1 - |p1|)(1 - |p2|) for real poles, and a pole on or
// outside the unit circle refuses the design outright.  A design is kept
// when u · Σ 1 / bound over its sections is at most 1e-7, a tenth of the
// 1e-6 of its peak that a filter is held to.  A high-pass or low-pass is
// then refused below a ratio of about 7.5e-6 at order 2 and 1.7e-5 at order
// 8 (and as close below half the rate), at order 1 only below 2e-10.
//
// The arithmetic is IEEE double in a fixed order, so a design is the same
// bit for bit on every run.  Nothing allocates.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "ops/filters/SectionCascade.h"

namespace Tarvano::Operation {

inline constexpr unsigned kMaxButterworthOrder = 8;
inline constexpr std::size_t kMaxIirCoefficients = 2 * kMaxButterworthOrder + 1;
static_assert(SectionList::kMaxSections == kMaxButterworthOrder, "a band filter of order 8 has 8 sections");

enum class ButterworthKind { HighPass, LowPass, BandPass, BandStop };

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
};

std::optional<ButterworthDesign> DesignButterworth(const ButterworthRequest& request);

// The band a band-stop is centred on: the mean of the edges and their distance.
struct BandStopCentre {
  double frequency;
  double bandwidth;
};
constexpr BandStopCentre CentreOf(double lower, double upper) {
  return {0.5 * (lower + upper), upper - lower};
}

}  // namespace Tarvano::Operation
