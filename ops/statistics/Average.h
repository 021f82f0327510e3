// "Average": the mean of the accepted samples of a stream, over all of them
// or over a sliding window (CAverage<T>, built for each of the ten data
// types; the mean as RunningMean.h computes and converts it).
//
// A sample within the limits (Samples.h) is accepted and enters the mean.
// Execute writes the mean and returns true whenever one exists, also after
// a rejected sample; before the first accepted sample it writes nothing and
// returns false.  A NaN, or an infinity that the limits admit, stays in the
// mean while it is in the window (without a window, until Reset).
//
// No-value hold of the plain class, only while m_dwNoValueHoldCount is not
// 0: an input at its marker is no sample.  The unary base's CheckNoValue
// writes the result's marker; the first m_dwNoValueHoldCount - 1 no-value
// inputs in a row then write the mean again (true; false while there is no
// mean), and from the m_dwNoValueHoldCount-th on Execute is false with the
// marker left in the cell.  The run counter stops at its largest value
// rather than wrapping, and an input with a value ends the run.  Without a
// hold count the plain class takes an input at its marker as a sample.  The
// twin CAverageNV writes the mean again for any number of no-value inputs.
//
// Initialize takes at least three parameters (otherwise false, nothing
// changes): the window length (32-bit unsigned), the lower and the upper
// limit, and with exactly four the hold count (32-bit unsigned), the call
// then answering whether it is not 0.  It clears nothing, except that
// raising the window from 0 starts the mean afresh.  Reset forgets every
// sample and the run, keeping the parameters.  The operation owns its
// window; the caller owns the cells.
#pragma once

#include <cstdint>
#include <limits>

#include "opcore/ArityBases.h"
#include "opcore/NoValueTwins.h"
#include "ops/statistics/RunningMean.h"
#include "ops/statistics/Samples.h"

namespace Tarvano::Operation {

template <class T>
class CAverage : public CUnaryOperation<T, T>, protected SampleLimits<T> {
 public:
  using CUnaryOperation<T, T>::CUnaryOperation;

  bool Execute() override {
    if (m_dwNoValueHoldCount != 0) {
      if (!this->CheckNoValue()) {
        if (m_dwNoValueRun < std::numeric_limits<std::uint32_t>::max()) ++m_dwNoValueRun;
        return m_dwNoValueRun < m_dwNoValueHoldCount && WriteCurrent();
      }
      m_dwNoValueRun = 0;
    }
    const T x = **this->m_ppOperand;
    if (this->Accepts(x)) m_Mean.Add(x);
    return WriteCurrent();
  }

  bool Initialize(const char* paramTypes, va_list args) override {
    ParameterReader parameters(paramTypes, args);
    if (parameters.Count() < 3) return false;
    m_Mean.SetWindowLength(parameters.UInt32());
    this->ReadLimits(parameters);
    if (parameters.Count() != 4) return true;
    m_dwNoValueHoldCount = parameters.UInt32();
    return m_dwNoValueHoldCount != 0;
  }

  void Reset() override {
    m_Mean.Clear();
    m_dwNoValueRun = 0;
  }

 protected:
  // Writes the mean, if one exists.
  bool WriteCurrent() {
    if (!m_Mean.HasMean()) return false;
    **this->m_ppResult = m_Mean.Mean();
    return true;
  }

 private:
  RunningMean<T> m_Mean;
  std::uint32_t m_dwNoValueHoldCount = 0;
  std::uint32_t m_dwNoValueRun = 0;  // no-value inputs in a row seen by the hold
};

TAV_NAMED_TWIN(CAverage, RepeatingTwin);

}  // namespace Tarvano::Operation
