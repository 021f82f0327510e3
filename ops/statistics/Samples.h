// What the statistics and windowed aggregates share about their samples:
// the sample limits and how Initialize passes them.  Their twins repeat the
// current result instead of taking a sample (RepeatingTwin, NoValueTwins.h).
//
// SampleLimits<T> accepts a sample that is neither below m_LowerLimit nor
// above m_UpperLimit, compared in T (so a NaN always passes); the limits
// start at the lowest and the largest finite value of T, which rejects the
// infinities of Float32 and Float64.  The limits are never compared with
// each other: a lower limit above the upper one rejects every sample but a
// NaN.
//
// Each limit travels as a value of T in Initialize's list, whatever its
// letter says (ParameterReader::Value: 300 becomes 44 for UInt8).
#pragma once

#include <limits>

#include "opcore/Parameters.h"

namespace Tarvano::Operation {

template <class T>
class SampleLimits {
 protected:
  bool Accepts(T x) const { return !(x < m_LowerLimit) && !(x > m_UpperLimit); }
  // Lower limit first, then the upper one.
  void ReadLimits(ParameterReader& parameters) {
    m_LowerLimit = parameters.Value<T>();
    m_UpperLimit = parameters.Value<T>();
  }

  T m_LowerLimit = std::numeric_limits<T>::lowest();
  T m_UpperLimit = std::numeric_limits<T>::max();
};

}  // namespace Tarvano::Operation
