// The class of an operation, written as the library's documentation writes
// it: "CPlusNV<Float64,Float64,Float64>", "CGangermittlung".
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <typeinfo>

#include "opcore/Operation.h"

namespace Tarvano::Testing {

inline std::string ClassName(const Operation::COperation& op) {
  int status = 0;
  // __cxa_demangle allocates its text with malloc, so free must release it; on failure it returns
  // null and the mangled name is used instead.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(typeid(op).name(), nullptr, nullptr, &status), &std::free);
  std::string name = status == 0 ? demangled.get() : typeid(op).name();

  // The order matters, since each rewrite works on the previous one's result. "unsigned char" goes
  // before "signed char", which would otherwise turn it into "unSInt8"; spaces go before the twin
  // patterns, which need ">>" unbroken. So NoValueTwin<CPlus<double, double, double> > ends as
  // CPlusNV<Float64,Float64,Float64>.
  static const std::pair<std::regex, const char*> kRewrites[] = {
      {std::regex("Tarvano::Operation::"), ""},
      {std::regex("unsigned char"), "UInt8"},
      {std::regex("unsigned short"), "UInt16"},
      {std::regex("unsigned int"), "UInt32"},
      {std::regex("unsigned long"), "UInt64"},
      {std::regex("signed char"), "SInt8"},
      {std::regex("\\bshort\\b"), "SInt16"},
      {std::regex("\\bint\\b"), "SInt32"},
      {std::regex("\\blong\\b"), "SInt64"},
      {std::regex("\\bfloat\\b"), "Float32"},
      {std::regex("\\bdouble\\b"), "Float64"},
      {std::regex(" "), ""},
      // The standard twin template reads as the twin's own name.
      {std::regex("^NoValueTwin<(\\w+)<(.*)>>$"), "$1NV<$2>"},
      {std::regex("^NoValueTwin<(\\w+)>$"), "$1NV"},
  };
  for (const auto& [pattern, replacement] : kRewrites) name = std::regex_replace(name, pattern, replacement);
  return name;
}

// Null is answered here because the reference overload needs an object to take the typeid of.
inline std::string ClassName(const Operation::COperation* op) {
  return op == nullptr ? std::string("null") : ClassName(*op);
}

}  // namespace Tarvano::Testing
