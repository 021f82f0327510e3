// The sum of a sliding window of floating samples without ever subtracting
// one: a leaving sample takes nothing along but itself, since no sum that
// is still used ever held it.  Grow(x) lets x join the window, Slide(x) lets
// the oldest sample leave (and returns it) as x joins; Sum() is the wide
// sum (WideSum.h) of the window's finite samples, NaNs and infinities
// counting as 0.  Grow and Slide do two additions of sums (now and then a
// third), Sum() at most two, however long the window: nothing ever passes
// over it, and nothing is ever subtracted, which is what lost digits.
//
// The method is the two-stacks queue with its rebuild spread over the
// calls, after Tangwongsan, Hirzel and Schneider's de-amortised aggregator.
// Positions run in stream order; the window [front, end) splits at `back`:
// the back [back, end) keeps only its running sum, each position of the
// front [front, back) the sum from itself to `back`, so
//   Sum() = (sum at front) + (sum of the back).
// Once the back is at least as long as the front it joins the front (a
// flip): `middle` marks where it began and `oldBack` keeps its sum.  From
// then on each call does one step of the rebuild: first, from the new
// `back` down to `middle`, each joined position gets its sum to `back`;
// then, from `middle` down, each position of the old front (whose sums end
// at `middle`) has `oldBack` added; until then the front's sum is its
// stored one plus `oldBack`.  Counting calls shows that the joined part is
// done before the old front has left and the whole rebuild before the next
// flip: a flip finds the front f and the back b <= f + 1 long, and the next
// one comes no sooner than after f + b calls minus the old front's samples
// that left unprocessed.
//
// Every sum is one of samples now in the window, built by TwoSum steps, so
// its error stays relative to those samples only.  Per position the store
// keeps the sample and one wide sum (WindowStore.h).  The plain two-stacks
// queue rebuilds its front in one pass over the window, now and then; an
// exact accumulator could subtract, but would scan its 2100 bits to round
// the mean at every sample.
#pragma once

#include <cmath>
#include <cstdint>

#include "ops/statistics/WideSum.h"
#include "ops/statistics/WindowStore.h"

namespace Tarvano::Operation {

template <class T>
class SlidingSum {
 public:
  static double Finite(T x) { return std::isfinite(x) ? static_cast<double>(x) : 0.0; }

  std::uint64_t Size() const { return m_ddwEnd - m_ddwFront; }

  // Room for `capacity` samples; the window keeps its own.
  void Reserve(std::uint64_t capacity) { m_Store.Reserve(capacity, m_ddwFront, m_ddwEnd); }

  // Only within the capacity.
  void Grow(T x) {
    Push(x);
    Rebalance();
  }

  // Only while the window holds a sample.
  T Slide(T x) {
    const T oldest = m_Store.At(m_ddwFront).sample;
    ++m_ddwFront;
    if (m_ddwFixed < m_ddwFront) m_ddwFixed = m_ddwFront;
    Push(x);
    Rebalance();
    return oldest;
  }

  WideSum Sum() const {
    if (m_ddwFront == m_ddwEnd) return {};
    WideSum front = m_Store.At(m_ddwFront).Sum();
    if (m_ddwFront < m_ddwFixed) front = Plus(front, m_OldBack);
    return Plus(front, m_Back);
  }

  // Forgets every sample and releases the store.
  void Clear() { *this = SlidingSum{}; }

 private:
  void Push(T x) {
    m_Store.Prepare(m_ddwEnd);
    m_Store.At(m_ddwEnd).sample = x;
    m_Back = Plus(m_Back, Finite(x));
    if ((++m_ddwEnd & (kNormalizingPeriod - 1)) == 0) m_Back = Normalized(m_Back);
  }

  void Rebalance() {
    if (m_ddwEnd - m_ddwBack >= m_ddwBack - m_ddwFront) Flip();
    RebuildStep();
  }

  void Flip() {
    m_ddwMiddle = m_ddwBack;
    m_ddwBack = m_ddwEnd;
    m_ddwCursor = m_ddwEnd;
    m_ddwFixed = m_ddwMiddle;
    // Field by field: as one block the copy would wait for the fields just stored.
    m_OldBack.hi = m_Back.hi;
    m_OldBack.scaled = m_Back.scaled;
    m_OldBack.lo = m_Back.lo;
    m_Back = {};
    m_Joined = {};
  }

  void RebuildStep() {
    if (m_ddwCursor > m_ddwMiddle) {
      auto& entry = m_Store.At(--m_ddwCursor);
      m_Joined = Plus(m_Joined, Finite(entry.sample));
      if ((m_ddwCursor & (kNormalizingPeriod - 1)) == 0) m_Joined = Normalized(m_Joined);
      entry.SetSum(m_Joined);
    } else if (m_ddwFixed > m_ddwFront) {
      auto& entry = m_Store.At(--m_ddwFixed);
      entry.SetSum(Plus(entry.Sum(), m_OldBack));
    }
  }

  // Positions in the stream since Clear: front <= fixed, middle <= cursor
  // <= back <= end.  [front, fixed) holds sums to `middle` that still lack
  // `oldBack`; [middle, cursor) holds no sum yet; the rest of the front
  // holds sums to `back`.
  std::uint64_t m_ddwFront = 0;
  std::uint64_t m_ddwFixed = 0;
  std::uint64_t m_ddwMiddle = 0;
  std::uint64_t m_ddwCursor = 0;
  std::uint64_t m_ddwBack = 0;
  std::uint64_t m_ddwEnd = 0;
  WideSum m_Back;     // of [back, end)
  WideSum m_OldBack;  // of [middle, back) at the last flip
  WideSum m_Joined;   // of [cursor, back)
  WindowStore<T> m_Store;
};

}  // namespace Tarvano::Operation
