// The sample time of the timed operations that step by a fixed interval
// instead of reading a clock ("Integral", "IntegralAdd", "UpperIntegral" and
// "Differential" on one operand, "TimeDiff" and "Time" without a time
// operand): Initialize's first parameter, seconds as a double, rounded once
// to the floating result type R and kept as R, so a Float32 operation
// computes with the float.  It is not validated: a NaN, negative or zero
// sample time is each operation's own case.
#pragma once

#include <cstdarg>
#include <type_traits>

#include "opcore/Conversions.h"
#include "opcore/Parameters.h"

namespace Tarvano::Operation {

// Reads the next parameter as the sample time.
template <class R>
R ReadSampleTime(ParameterReader& parameters) {
  static_assert(std::is_floating_point_v<R>);
  return CastValue<R>(parameters.Double());
}

// Initialize of an operation whose one parameter is the sample time: any
// other count returns false and leaves sampleTime as it was.
template <class R>
bool InitializeSampleTime(const char* paramTypes, va_list args, R& sampleTime) {
  ParameterReader parameters(paramTypes, args);
  if (parameters.Count() != 1) return false;
  sampleTime = ReadSampleTime<R>(parameters);
  return true;
}

}  // namespace Tarvano::Operation
