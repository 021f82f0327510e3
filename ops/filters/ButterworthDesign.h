// Digital Butterworth designs: the analogue Butterworth prototype of order 1
// to 8, moved to its corner frequencies (prewarped) and discretised by the
// bilinear transform, as the coefficients of one recursive difference
// equation of at most 17 coefficients.
//
// DesignButterworth refuses a request that names no stable filter: a
// sampling rate that is not finite and positive, an order outside 1 to 8,
// and corners whose ratios to the rate are not
//   high-pass, low-pass   0 < f1/fs <= 0.5
//   band-pass             0 < f1/fs < f2/fs < 0.5
//   band-stop             the same, and the moved upper edge below 0.5
// (NaN fails every test).  The band-stop keeps the bandwidth of the given
// edges and centres the band geometrically on their arithmetic mean
// (BandStopCentre), so its upper edge moves up.
//
// A high-pass or low-pass of order n has n + 1 coefficients, a band filter
// 2n + 1.  The arithmetic is IEEE double in a fixed order, so a design is
// the same bit for bit on every run.  Nothing allocates.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace Tarvano::Operation {

inline constexpr unsigned kMaxButterworthOrder = 8;
inline constexpr std::size_t kMaxIirCoefficients = 2 * kMaxButterworthOrder + 1;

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

std::optional<IirCoefficients> DesignButterworth(const ButterworthRequest& request);

// The band a band-stop is centred on: the mean of the edges and their distance.
struct BandStopCentre {
  double frequency;
  double bandwidth;
};
constexpr BandStopCentre CentreOf(double lower, double upper) {
  return {0.5 * (lower + upper), upper - lower};
}

}  // namespace Tarvano::Operation
