// "Statistics": minimum, maximum and mean of one input stream, written to
// three output cells of the input's type (CStatistics<T,T>, built for each
// of the ten data types; holders: minimum, maximum, mean, input).
//
// A sample within the limits (Samples.h) is accepted: it moves the minimum
// when it is <= the kept one and the maximum when it is >= (so on a tie the
// newer sample is kept: -0.0 after +0.0 gives -0.0 for both; a NaN moves
// neither), and enters the mean (RunningMean.h).  The minimum and maximum
// cover every sample accepted since construction or Reset, the mean all of
// them or only the most recent window.  After an accepted sample the
// extremes that exist and the mean are written; a rejected sample changes
// nothing and writes only the mean, if there is one.  Execute is true when
// all three statistics exist; for Float32 and Float64 it stays false while
// every accepted sample is a NaN (the mean then being a NaN).
//
// Initialize takes exactly three parameters (otherwise false, nothing
// changes): the window length as a 32-bit unsigned integer, then the lower
// and the upper limit.  It clears no statistic, except that raising the
// window from 0 starts the mean afresh.  Reset forgets every sample and
// keeps the parameters.
//
// The plain class treats an input at its marker as an ordinary sample.  The
// twin CStatisticsNV takes no sample from it and writes the three existing
// statistics again.  CheckNoValue of both only tests the input.  The caller
// owns the four cells; the operation owns its window.
#pragma once

#include <limits>
#include <type_traits>

#include "opcore/ArityBases.h"
#include "opcore/NoValueTwins.h"
#include "ops/statistics/RunningMean.h"
#include "ops/statistics/Samples.h"

namespace Tarvano::Operation {

template <class R, class A>
class CStatistics : public COperation, protected SampleLimits<A> {
  static_assert(std::is_same_v<R, A>, "the statistics keep the input's type");

 public:
  CStatistics(R** minimum, R** maximum, R** mean, A** operand)
      : m_ppMinimum(minimum),
        m_ppMaximum(maximum),
        m_ppMean(mean),
        m_ppOperand(operand),
        m_bHasNoValue(NoValueMarker<A>::Capture(operand).has),
        m_MinimumNoValue(**minimum),
        m_MaximumNoValue(**maximum),
        m_MeanNoValue(**mean),
        m_OperandNoValue(NoValueMarker<A>::Capture(operand).value) {}

  bool CheckNoValue() override { return !OperandIsNoValue(); }

  bool Execute() override {
    const A x = **m_ppOperand;
    if (!this->Accepts(x)) {
      if (m_Mean.HasMean()) **m_ppMean = m_Mean.Mean();
      return HasAll();
    }
    if (x <= m_Minimum) {
      m_Minimum = x;
      m_bMinValid = true;
    }
    if (x >= m_Maximum) {
      m_Maximum = x;
      m_bMaxValid = true;
    }
    m_Mean.Add(x);
    return WriteCurrent();
  }

  bool Initialize(const char* paramTypes, va_list args) override {
    ParameterReader parameters(paramTypes, args);
    if (parameters.Count() != 3) return false;
    m_Mean.SetWindowLength(parameters.UInt32());
    this->ReadLimits(parameters);
    return true;
  }

  void Reset() override {
    m_bMinValid = false;
    m_bMaxValid = false;
    m_Minimum = std::numeric_limits<R>::max();
    m_Maximum = std::numeric_limits<R>::lowest();
    m_Mean.Clear();
  }

 protected:
  bool OperandIsNoValue() const { return NoValueMarker<A>{m_bHasNoValue, m_OperandNoValue}.Matches(m_ppOperand); }

  // Writes the statistics that exist; true when all three do.
  bool WriteCurrent() {
    if (m_bMinValid) **m_ppMinimum = m_Minimum;
    if (m_bMaxValid) **m_ppMaximum = m_Maximum;
    if (m_Mean.HasMean()) **m_ppMean = m_Mean.Mean();
    return HasAll();
  }

 private:
  bool HasAll() const { return m_bMinValid && m_bMaxValid && m_Mean.HasMean(); }

  bool m_bMinValid = false;
  bool m_bMaxValid = false;
  R m_Minimum = std::numeric_limits<R>::max();
  R m_Maximum = std::numeric_limits<R>::lowest();
  RunningMean<R> m_Mean;
  R** m_ppMinimum;
  R** m_ppMaximum;
  R** m_ppMean;
  A** m_ppOperand;
  bool m_bHasNoValue;
  // The outputs' markers, captured like every operation's; nothing reads them.
  [[maybe_unused]] R m_MinimumNoValue;
  [[maybe_unused]] R m_MaximumNoValue;
  [[maybe_unused]] R m_MeanNoValue;
  A m_OperandNoValue;
};

TAV_NAMED_TWIN(CStatistics, RepeatingTwin);

}  // namespace Tarvano::Operation
