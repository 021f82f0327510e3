// COperation: the abstract base of every operation.
//
// The exported functions drive an operation only through these virtual
// functions, in this order of the virtual table: CheckNoValue, the
// destructor, Execute, Initialize, Terminate, Reset.
//
// No-value convention: at construction an operation captures the values its
// caller's cells hold as no-value markers.  An operand whose current value
// matches its marker has no value.  The no-value twin of a class runs
// CheckNoValue before computing and yields no value for such a sample, by
// one of the policies of NoValueTwins.h; the plain class computes with the
// marker like any value.
#pragma once

#include <cmath>
#include <cstdarg>

#include "opcore/DataType.h"

namespace Tarvano::Operation {

class COperation {
 public:
  // False when an operand the class tests has no value; the class's own rule
  // decides what it writes before it returns false.
  virtual bool CheckNoValue() = 0;
  virtual ~COperation() = 0;
  // Computes one sample; false when the sample produced no fresh value.
  virtual bool Execute() = 0;
  // Receives the parameters named by paramTypes.  The list is positioned on
  // the first parameter; an implementation reads from its own va_copy.
  virtual bool Initialize(const char* paramTypes, va_list args) = 0;
  virtual bool Terminate() { return true; }
  virtual void Reset() {}
};

inline COperation::~COperation() = default;

// Marker match of a floating operand: a NaN marker matches every NaN, any
// other marker matches by ordered comparison (so +0 matches -0).  Inline:
// every no-value twin runs it once per operand and sample, and the formula
// engine runs the same test on its own steps.
inline bool EqualsNoValue(Float32 value, Float32 marker) {
  if (std::isnan(marker)) return std::isnan(value);
  return value == marker;
}
inline bool EqualsNoValue(Float64 value, Float64 marker) {
  if (std::isnan(marker)) return std::isnan(value);
  return value == marker;
}

// Marker match in the operand's own type: exact for integers.
template <class T>
bool MatchesNoValue(T value, T marker) {
  if constexpr (std::is_floating_point_v<T>) {
    return EqualsNoValue(value, marker);
  } else {
    return value == marker;
  }
}

}  // namespace Tarvano::Operation
