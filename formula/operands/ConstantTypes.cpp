/*
 * Maps a catalogue index to a newly made operand element, which the caller owns.
 */
#include "formula/operands/ConstantTypes.h"

#include "formula/operands/Operands.h"
#include "formula/operands/VariableParameters.h"

namespace Tarvano::Formula {

// An index outside the enumeration matches no case and falls through to the null return.
std::unique_ptr<CElement> CreateConstantTypeElement(unsigned long index) {
  switch (static_cast<ConstantType>(index)) {
    case ConstantType::Pi: return std::make_unique<COperandConstantDoublePi>();
    case ConstantType::SystemRate: return std::make_unique<COperandSystemRate>();
    case ConstantType::SystemTime: return std::make_unique<COperandSystemTime>();
    case ConstantType::LocalTime: return std::make_unique<COperandLocalTime>();
    // These two start without a variable and give 0.0 until SetNextElement links one.
    case ConstantType::SampleRate: return std::make_unique<CVariableParameterSampleRate>();
    case ConstantType::SampleTime: return std::make_unique<CVariableParameterSampleTime>();
    // A literal needs a value, which an index cannot supply.
    case ConstantType::Number: break;
  }
  return nullptr;
}

}  // namespace Tarvano::Formula
