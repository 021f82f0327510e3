// Reads Initialize's parameters from the operation's own copy of the list.
//
// Parameters travel with the default argument promotions: floating ones as
// double, 8- and 16-bit integers as int, 32-bit and 64-bit integers at their
// width.  Count() is the number of letters of paramTypes: an operation reads
// at most that many.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstring>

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

 private:
  std::size_t m_count;
  va_list m_args;
};

}  // namespace Tarvano::Operation
