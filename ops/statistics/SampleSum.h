// The sum of the samples a mean covers, which samples enter and, in a
// sliding window, later leave again, so that a sample that has left takes
// its whole effect along: its digits, and its NaN or infinity.
//
// Enter() and Leave() sum finite samples by Neumaier's summation: beside the
// rounded sum it keeps a compensation, the running total of what each
// addition rounded away (that error is exact).  A large sample entering and
// later leaving therefore leaves the small ones intact: 1e17, nine times
// 1.0, then 1e17 leaving gives 9, where a plain double sum gives 0.  The
// compensation itself rounds at its own magnitude only, which stays small
// unless large samples meet whose sum rounds: while their rounding error is
// held, each addition may lose about 2^-106 of their sum, for good.
// EnterUncompensated() adds a sample that never leaves as a plain double sum
// does.
//
// NaN, +infinity and -infinity samples are counted apart.  Once the sum is
// not finite it stays so until Clear(); the value is then a NaN while a NaN,
// or both infinities, are among the samples, else the infinity among them,
// else (finite samples that overflowed) the sum's infinity.  NeedsFreshSum()
// says that the sum is not finite while every sample is: only summing the
// samples again (Clear(), then Enter() each) gives their sum then.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Tarvano::Operation {

class SampleSum {
 public:
  void Enter(double x) {
    Add(x);
    CountIfNonFinite(x);
  }

  void EnterUncompensated(double x) {
    m_dSum += x;
    CountIfNonFinite(x);
  }

  // A finite sum holds only finite samples; one that is not finite needs no
  // subtraction.
  void Leave(double x) {
    if (std::isfinite(m_dSum)) {
      Add(-x);
    } else if (!std::isfinite(x)) {
      --NonFiniteCount(x);
    }
  }

  void Replace(double leaving, double entering) {
    Leave(leaving);
    Enter(entering);
  }

  double Value() const {
    if (std::isfinite(m_dSum)) return m_dSum + m_dCompensation;
    if (m_ddwNaNs != 0 || (m_ddwPlusInfinities != 0 && m_ddwMinusInfinities != 0)) {
      return std::numeric_limits<double>::quiet_NaN();
    }
    if (m_ddwPlusInfinities != 0) return std::numeric_limits<double>::infinity();
    if (m_ddwMinusInfinities != 0) return -std::numeric_limits<double>::infinity();
    return m_dSum;
  }

  bool NeedsFreshSum() const {
    return !std::isfinite(m_dSum) && (m_ddwNaNs | m_ddwPlusInfinities | m_ddwMinusInfinities) == 0;
  }

  void Clear() { *this = SampleSum{}; }

 private:
  // Neumaier's step; once the sum is not finite, the compensation means nothing.
  void Add(double x) {
    const double sum = m_dSum + x;
    m_dCompensation += std::fabs(m_dSum) >= std::fabs(x) ? (m_dSum - sum) + x : (x - sum) + m_dSum;
    m_dSum = sum;
  }

  // A sample that is not finite leaves the sum so: a finite sum needs no test.
  void CountIfNonFinite(double x) {
    if (!std::isfinite(m_dSum) && !std::isfinite(x)) ++NonFiniteCount(x);
  }

  std::uint64_t& NonFiniteCount(double x) {
    if (std::isnan(x)) return m_ddwNaNs;
    return x > 0 ? m_ddwPlusInfinities : m_ddwMinusInfinities;
  }

  double m_dSum = 0.0;
  std::uint64_t m_ddwNaNs = 0;
  std::uint64_t m_ddwPlusInfinities = 0;
  std::uint64_t m_ddwMinusInfinities = 0;
  // Not beside the sum: stored side by side, both are written at once and
  // the next sample's sum waits for the compensation.
  double m_dCompensation = 0.0;
};

}  // namespace Tarvano::Operation
