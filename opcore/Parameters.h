// Reads Initialize's parameters from the operation's own copy of the list.
//
// Parameters travel with the default argument promotions: floating ones as
// double, 8- and 16-bit integers as int, 32-bit and 64-bit integers at their
// width, texts as pointers.  Count() is the number of letters of paramTypes:
// an operation reads at most that many.
//
// Value<T>() reads one value of an operation's own data type T in the width
// the list carries it: integers of up to 32 bits from a 4-byte slot (an 8- or
// 16-bit T keeps the low bits), 64-bit integers from an 8-byte slot,
// floating values from a double (a Float32 rounds it to nearest).
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "opcore/Conversions.h"

namespace Tarvano::Operation {

class ParameterReader {
 public:
  ParameterReader(const char* paramTypes, va_list args)
      : m_count(paramTypes != nullptr ? std::strlen(paramTypes) : 0) {
    va_copy(m_args, args);
  }
  ~ParameterReader() { va_end(m_args); }
  ParameterReader(const ParameterReader&) = delete;
  ParameterReader& operator=(const ParameterReader&) = delete;

  std::size_t Count() const { return m_count; }

  double Double() { return va_arg(m_args, double); }
  int Int() { return va_arg(m_args, int); }
  std::uint32_t UInt32() { return va_arg(m_args, std::uint32_t); }
  std::uint64_t UInt64() { return va_arg(m_args, std::uint64_t); }
  const char* Text() { return va_arg(m_args, const char*); }

  template <class T>
  T Value() {
    if constexpr (std::is_floating_point_v<T>) {
      return CastValue<T>(Double());
    } else if constexpr (sizeof(T) == sizeof(std::uint64_t)) {
      return CastValue<T>(UInt64());
    } else {
      return CastValue<T>(UInt32());
    }
  }

 private:
  std::size_t m_count;
  va_list m_args;
};

}  // namespace Tarvano::Operation
