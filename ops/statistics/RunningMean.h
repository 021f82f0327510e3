// The mean of a stream of samples, over all of them or over a sliding
// window of the most recent m_dwWindowLength (0: no window), counted in
// samples.
//
// Float32 and Float64 (FloatSamples.h): the mean of the samples now in the
// window, or of every sample without one, to within 4 * 2^-53 of the
// largest magnitude among them plus the rounding to T, at every sample and
// whatever passed before: the sums neither subtract a leaving sample nor
// overflow.
// A NaN, or both infinities, among those samples make the mean a NaN, else
// an infinity among them that infinity.  Each Add() costs the same however
// long the window, since no sum is ever formed again from its samples.
//
// The integer types (SampleSum.h) sum their samples as doubles, with a
// window by a compensated sum from which a leaving sample is subtracted
// again, without one by a plain double sum; their sums are exact while
// they stay within 2^53.
//
// Samples are stored only while a window is set.  The window length is read
// at every Add(): lowering it leaves the stored samples in place (the window
// keeps its size and replaces its oldest sample), 0 stops the storing and
// keeps the stored samples in the mean for good.  Raising it from 0 while
// samples are counted starts the mean afresh, since the samples counted
// without a window were never stored and could not leave it; so whenever a
// window is set, the count equals the number of stored samples.
//
// Mean() converts the double mean into T: truncated toward zero for the
// integer types, saturating at T's ends where the doubles' inexactness
// carries it beyond them (64-bit samples near their type's ends); rounded to
// nearest for Float32.  It may be called only while HasMean().
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "opcore/Conversions.h"
#include "ops/statistics/FloatSamples.h"
#include "ops/statistics/SampleSum.h"

namespace Tarvano::Operation {

// A double into integer type T, truncated toward zero and saturating
// (a NaN gives the largest value).
template <class T>
constexpr T SaturatingTruncate(double a) {
  constexpr double kAboveMax = 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);  // exact
  constexpr double kMin = static_cast<double>(std::numeric_limits<T>::min());
  if (!(a < kAboveMax)) return std::numeric_limits<T>::max();
  if (a <= kMin) return std::numeric_limits<T>::min();
  return static_cast<T>(a);
}

template <class T>
class RunningMean {
 public:
  bool HasMean() const { return m_ddwSampleCount > 0; }

  T Mean() const {
    const double mean = m_Samples.Mean(m_ddwSampleCount, m_dwWindowLength != 0);
    if constexpr (std::is_floating_point_v<T>) {
      return CastValue<T>(mean);
    } else {
      return SaturatingTruncate<T>(mean);
    }
  }

  void SetWindowLength(std::uint32_t length) {
    if (length == 0) {
      if (m_dwWindowLength != 0) m_Samples.EndWindow();
    } else {
      if (m_dwWindowLength == 0 && HasMean()) Clear();
      m_Samples.Reserve(std::max<std::uint64_t>(length, m_ddwSampleCount));
    }
    m_dwWindowLength = length;
  }

  void Add(T x) {
    if (m_dwWindowLength == 0) {
      m_Samples.Enter(x);
    } else if (m_ddwSampleCount < m_dwWindowLength) {
      m_Samples.Grow(x);
    } else {  // full: the store holds m_ddwSampleCount >= 1 samples
      m_Samples.Slide(x);
      return;
    }
    ++m_ddwSampleCount;
  }

  // Forgets every sample and releases the store; the window length stays.
  void Clear() {
    m_ddwSampleCount = 0;
    m_Samples.Clear();
    if (m_dwWindowLength != 0) m_Samples.Reserve(m_dwWindowLength);
  }

 private:
  std::uint64_t m_ddwSampleCount = 0;  // samples in the mean
  std::uint32_t m_dwWindowLength = 0;
  std::conditional_t<std::is_floating_point_v<T>, FloatSamples<T>, IntegerSamples<T>> m_Samples;
};

}  // namespace Tarvano::Operation
