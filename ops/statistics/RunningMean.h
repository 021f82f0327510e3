// The mean of a stream of samples, over all of them or over a sliding
// window of the most recent m_dwWindowLength (0: no window), counted in
// samples.
//
// With a window the sum is updated incrementally and compensated
// (SampleSum.h): a sample leaving a full window is subtracted with all its
// digits, so the mean is that of the samples now in the window to within
// the rounding of their own magnitudes, also after a spike has passed
// through, and a NaN or an infinity that has left no longer counts.  The
// window is summed afresh only when the sum is not finite while every sample
// in it is; that costs one pass over the window at each sample for as long
// as the samples in it overflow a double.  Without a window the samples only
// enter, into a plain double sum (compensating it costs measurably more per
// sample), which is never formed again: an overflow, a NaN or an infinity
// stays in it until Clear().
//
// Samples are stored only while a window is set.  The window length is read
// at every Add(): lowering it leaves the stored samples in place (the window
// keeps its size and replaces its oldest sample), 0 stops the storing.
// Raising it from 0 while samples are counted starts the mean afresh, since
// the samples counted without a window were never stored and could not
// leave it; so whenever a window is set, the count equals the number of
// stored samples.
//
// Mean() converts the double mean into T: truncated toward zero for the
// integer types, saturating at T's ends where the doubles' inexactness
// carries it beyond them (64-bit samples near their type's ends); rounded to
// nearest for Float32.  It may be called only while HasMean().
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <type_traits>

#include "opcore/Conversions.h"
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
    const double mean = m_RunningSum.Value() / static_cast<double>(m_ddwSampleCount);
    if constexpr (std::is_floating_point_v<T>) {
      return CastValue<T>(mean);
    } else {
      return SaturatingTruncate<T>(mean);
    }
  }

  void SetWindowLength(std::uint32_t length) {
    if (m_dwWindowLength == 0 && length != 0 && HasMean()) Clear();
    m_dwWindowLength = length;
  }

  void Add(T x) {
    if (m_dwWindowLength == 0) {
      ++m_ddwSampleCount;
      m_RunningSum.EnterUncompensated(CastValue<double>(x));
      return;
    }
    // The sum is updated before the store: writing the store, the compiler
    // would assume it may change the sum and reload it.
    if (m_ddwSampleCount < m_dwWindowLength) {
      ++m_ddwSampleCount;
      m_RunningSum.Enter(CastValue<double>(x));
    } else {  // full: the store holds m_ddwSampleCount >= 1 samples
      m_RunningSum.Replace(CastValue<double>(m_WindowSamples.front()), CastValue<double>(x));
      m_WindowSamples.pop_front();
    }
    m_WindowSamples.push_back(x);
    if (m_RunningSum.NeedsFreshSum()) SumWindowAfresh();
  }

  // Forgets every sample and releases the store; the window length stays.
  void Clear() {
    m_ddwSampleCount = 0;
    m_RunningSum.Clear();
    std::deque<T>{}.swap(m_WindowSamples);
  }

 private:
  void SumWindowAfresh() {
    m_RunningSum.Clear();
    for (T sample : m_WindowSamples) m_RunningSum.Enter(CastValue<double>(sample));
  }

  std::uint64_t m_ddwSampleCount = 0;  // samples in the sum
  std::uint32_t m_dwWindowLength = 0;
  SampleSum m_RunningSum;
  std::deque<T> m_WindowSamples;  // oldest first; only while a window is set
};

}  // namespace Tarvano::Operation
