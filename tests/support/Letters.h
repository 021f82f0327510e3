// The signature letter of a C++ value type, for building signatures in tests.
#pragma once

#include <string>

#include "opcore/DataType.h"

namespace Tarvano::Testing {

template <class T>
constexpr char LetterOf() {
  constexpr const char* kLetters = "?BWLQbwlqFD";
  return kLetters[static_cast<int>(Operation::CodeOf<T>)];
}

// The signature of a result and its operands: Signature<double, double>() is "dd".
template <class... Ts>
std::string Signature() {
  return std::string{LetterOf<Ts>()...};
}

}  // namespace Tarvano::Testing
