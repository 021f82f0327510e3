// Reads an Initialize parameter that is a value of the operation's own data
// type T, in the width the variable argument list carries it: integers of up
// to 32 bits from a 4-byte slot (an 8- or 16-bit T keeps the low bits),
// 64-bit integers from an 8-byte slot, floating values from a double (a
// Float32 T rounds it to nearest).  The caller counts the parameters; this
// reads exactly one.
#pragma once

#include <type_traits>

#include "opcore/Conversions.h"
#include "opcore/Parameters.h"

namespace Tarvano::Operation {

template <class T>
T ReadValueParameter(ParameterReader& parameters) {
  if constexpr (std::is_floating_point_v<T>) {
    return CastValue<T>(parameters.Double());
  } else if constexpr (sizeof(T) == sizeof(UInt64)) {
    return CastValue<T>(parameters.UInt64());
  } else {
    return CastValue<T>(parameters.UInt32());
  }
}

}  // namespace Tarvano::Operation
