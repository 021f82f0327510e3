// SAMPLERATE() and SAMPLETIME(): functions of one variable giving its sample
// rate or its sample interval.
//
// They take only a variable as argument (anything else: Result::kStructure)
// and count as constant.  Without a linked variable both give 0.0.
#pragma once

#include "formula/operands/VariableOperand.h"

namespace Tarvano::Formula {

class CVariableParameter : public CElement {
 public:
  CVariableParameter();
  int IsConstant() const override;
  long GetOperandCount() const override;
  long SetNextElement(CElement* argument) override;
  ElementKind GetElementKind() const override;
  unsigned long GetPriority() const override;

 protected:
  COperandVariableDouble* m_pVariable;  // not owned
};

class CVariableParameterSampleRate final : public CVariableParameter {
 public:
  unsigned short GetDescriptionId() const override;
  double Calculate() override;  // the variable's rate
  const wchar_t* GetName() const override;
  const wchar_t* GetTreeName() override;
};

class CVariableParameterSampleTime final : public CVariableParameter {
 public:
  unsigned short GetDescriptionId() const override;
  double Calculate() override;  // 1 / rate for a rate above 0, else 0.0
  const wchar_t* GetName() const override;
  const wchar_t* GetTreeName() override;
};

}  // namespace Tarvano::Formula
