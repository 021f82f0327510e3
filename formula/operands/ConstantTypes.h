// The catalogue of operand types a host can list: PI, SYSTEMRATE,
// SYSTEMTIME, LOCALTIME, SAMPLERATE() and SAMPLETIME(), indexes 0 to 5 in the
// order of ConstantType.
#pragma once

#include <memory>

#include "TavFormulaElement.h"

namespace Tarvano::Formula {

inline constexpr unsigned long kConstantTypeCount = 6;

// A new element of catalogue type `index`; null for an index above 5.
std::unique_ptr<CElement> CreateConstantTypeElement(unsigned long index);

}  // namespace Tarvano::Formula
