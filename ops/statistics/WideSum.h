// A sum of finite doubles that neither overflows nor loses their digits:
// a double-double, `hi` + `lo`, where `lo` gathers what the additions into
// `hi` rounded away, in units of 1 or, once `hi` reaches 2^1020 in
// magnitude, of 2^64 (`scaled`).  (A long double of x87 would have the
// range by itself, but loading and storing its 80 bits made a windowed
// step about half again as slow.)
//
// Each addition is Knuth's TwoSum: the rounding error of `hi` is exact and
// goes to `lo`, whose own additions round at 2^-53 of `lo`.  A sum that
// grows sample by sample is normalized (`lo` folded into `hi`) once in
// kNormalizingPeriod steps, so `lo` stays below that many errors of at most
// 2^-53 of a partial sum.  n samples of at most m in magnitude then give a
// sum within about 2^-106 * 2 * kNormalizingPeriod * n^2 * m of the exact
// one: the mean within 2^-63 m for n up to 2^32, far inside 2^-53 m.  Every
// error is relative to the samples summed, never to others before them.
// Two sums add by the same step, so sums of parts combine in any order.
//
// Scaling by 2^-64 is exact for the sums that need it; what it rounds away
// of a smaller sum it meets (below 2^-1010) is nothing beside the sample of
// 2^988 or more that such a sum holds among 2^32.  Scaled, a sum of 2^32
// largest doubles stays below 2^993, and unscaled ones below 2^1021.
//
// A sum starts at +0.0 and adds its samples to it, as a double sum would:
// samples that are all -0.0 give +0.0.  Mean() rounds the sum to a double
// and divides it by the count, as the double sum's mean is formed; a scaled
// sum is divided first.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Tarvano::Operation {

struct WideSum {
  static constexpr double kScaleFrom = 0x1p1020;  // an unscaled `hi` stays below
  static constexpr double kScale = 0x1p-64;

  double hi = 0.0;
  bool scaled = false;  // between the doubles, which are then never stored as one
  double lo = 0.0;

  // A sample as a sum of its own.
  static WideSum Of(double x) {
    return std::fabs(x) < kScaleFrom ? WideSum{x, false, 0.0} : WideSum{x * kScale, true, 0.0};
  }

  WideSum Scaled() const { return scaled ? *this : WideSum{hi * kScale, true, lo * kScale}; }

  // An unscaled sum that has reached kScaleFrom, scaled.
  WideSum Limited() const {
    if (!scaled && !(std::fabs(hi) < kScaleFrom)) [[unlikely]]
      return Scaled();
    return *this;
  }

  // The mean of `count` samples summed; the mean of finite samples is finite.
  double Mean(std::uint64_t count) const {
    const double mean = (hi + lo) / static_cast<double>(count);
    if (!scaled) return mean;
    constexpr double kLargest = std::numeric_limits<double>::max();
    return std::clamp(mean / kScale, -kLargest, kLargest);  // a rounding may reach beyond
  }
};

// Knuth's TwoSum: a + b is sum + error exactly.
struct TwoSum {
  TwoSum(double a, double b) : sum(a + b) {
    const double bPart = sum - a;
    error = (a - (sum - bPart)) + (b - bPart);
  }
  double sum;
  double error;
};

inline WideSum Plus(WideSum a, WideSum b) {
  if (a.scaled != b.scaled) [[unlikely]] {
    a = a.Scaled();
    b = b.Scaled();
  }
  const TwoSum hi(a.hi, b.hi);
  return WideSum{hi.sum, a.scaled, a.lo + b.lo + hi.error}.Limited();
}

inline WideSum Plus(WideSum a, double x) {
  if (a.scaled || !(std::fabs(x) < WideSum::kScaleFrom)) [[unlikely]]
    return Plus(a, WideSum::Of(x));
  const TwoSum hi(a.hi, x);
  return WideSum{hi.sum, false, a.lo + hi.error}.Limited();
}

// A sum that grows by one sample after another is normalized once in this
// many steps, so that its `lo` stays small.
inline constexpr std::uint32_t kNormalizingPeriod = 1024;

// `lo` folded into `hi` as far as it goes.
inline WideSum Normalized(WideSum a) {
  const TwoSum hi(a.hi, a.lo);
  return WideSum{hi.sum, a.scaled, hi.error}.Limited();
}

}  // namespace Tarvano::Operation
