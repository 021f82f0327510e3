/*
 * Implements functions whose result comes from a variable's stored rate, never from its current
 * value. SetNextElement must link the variable before Calculate can give anything but 0.0.
 */
#include "formula/operands/VariableParameters.h"

namespace Tarvano::Formula {

CVariableParameter::CVariableParameter() : m_pVariable(nullptr) {}
// Constant even though the argument is a variable: the rate is set at the variable's construction
// and has no setter.
int CVariableParameter::IsConstant() const { return 1; }
long CVariableParameter::GetOperandCount() const { return 1; }
ElementKind CVariableParameter::GetElementKind() const { return ElementKind::Function; }
unsigned long CVariableParameter::GetPriority() const { return Priority::kFunction; }

long CVariableParameter::SetNextElement(CElement* argument) {
  // Only the engine's own variable elements carry a rate.
  auto* variable = dynamic_cast<COperandVariableDouble*>(argument);
  // The cast also gives null for a null argument. A refusal keeps any variable linked earlier.
  if (variable == nullptr) return Result::kStructure;
  m_pVariable = variable;
  variable->SetUsed();
  return Result::kOk;
}

unsigned short CVariableParameterSampleRate::GetDescriptionId() const { return 172; }
double CVariableParameterSampleRate::Calculate() { return m_pVariable != nullptr ? m_pVariable->GetRate() : 0.0; }
// The name carries the parentheses, the tree name does not.
const wchar_t* CVariableParameterSampleRate::GetName() const { return L"SAMPLERATE()"; }
const wchar_t* CVariableParameterSampleRate::GetTreeName() { return L"SAMPLERATE"; }

unsigned short CVariableParameterSampleTime::GetDescriptionId() const { return 173; }
const wchar_t* CVariableParameterSampleTime::GetName() const { return L"SAMPLETIME()"; }
const wchar_t* CVariableParameterSampleTime::GetTreeName() { return L"SAMPLETIME"; }

double CVariableParameterSampleTime::Calculate() {
  const double rate = m_pVariable != nullptr ? m_pVariable->GetRate() : 0.0;
  // The test avoids a division by zero and also turns a negative or NaN rate into 0.0; a rate of
  // 50 gives 0.02.
  return rate > 0.0 ? 1.0 / rate : 0.0;
}

}  // namespace Tarvano::Formula
