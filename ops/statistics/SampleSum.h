// The samples of an integer mean (RunningMean.h), each converted to the
// nearest double, in one double sum; the window's samples also in a queue,
// oldest first, whence they leave the sum again.
//
// SampleSum::Enter() and Leave() sum by Neumaier's summation: beside the
// rounded sum it keeps a compensation, the running total of what each
// addition rounded away (that error is exact).  A large sample entering and
// later leaving therefore leaves the small ones intact: 2^63, nine times 1,
// then 2^63 leaving gives 9, where a plain double sum gives 0.  Integer
// samples are at most 2^64 in magnitude, so no sum of them overflows.
// EnterUncompensated() adds a sample that never leaves as a plain double
// sum does.
//
// IntegerSamples: Grow, Slide and Enter take a sample into the window, into
// the full window in place of its oldest, or into the sum without a window;
// EndWindow() releases the queue, whose samples will never leave.
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>

#include "opcore/Conversions.h"

namespace Tarvano::Operation {

class SampleSum {
 public:
  void Enter(double x) { Add(x); }
  void EnterUncompensated(double x) { m_dSum += x; }
  void Leave(double x) { Add(-x); }
  double Value() const { return m_dSum + m_dCompensation; }

 private:
  // Neumaier's step.
  void Add(double x) {
    const double sum = m_dSum + x;
    m_dCompensation += std::fabs(m_dSum) >= std::fabs(x) ? (m_dSum - sum) + x : (x - sum) + m_dSum;
    m_dSum = sum;
  }

  double m_dSum = 0.0;
  double m_dCompensation = 0.0;
};

template <class T>
class IntegerSamples {
 public:
  void Reserve(std::uint64_t) {}

  // The sum is updated before the queue: writing the queue, the compiler
  // would assume it may change the sum and reload it.
  void Grow(T x) {
    m_Sum.Enter(CastValue<double>(x));
    m_Window.push_back(x);
  }
  void Slide(T x) {
    m_Sum.Leave(CastValue<double>(m_Window.front()));
    m_Sum.Enter(CastValue<double>(x));
    m_Window.pop_front();
    m_Window.push_back(x);
  }
  void Enter(T x) { m_Sum.EnterUncompensated(CastValue<double>(x)); }

  void EndWindow() { std::deque<T>{}.swap(m_Window); }

  double Mean(std::uint64_t count, bool) const { return m_Sum.Value() / static_cast<double>(count); }

  void Clear() {
    m_Sum = SampleSum{};
    std::deque<T>{}.swap(m_Window);
  }

 private:
  SampleSum m_Sum;
  std::deque<T> m_Window;
};

}  // namespace Tarvano::Operation
