// The built-in operands, leaves of a formula tree: number literals, PI,
// SYSTEMRATE, SYSTEMTIME and LOCALTIME.
//
// All are operands of kind Operand with the loosest priority.  The built-in
// double operands answer their catalogue type with GetConstantType.  The
// clock operands read the calendar clock anew at every Calculate and give
// seconds since 2000-01-01 00:00:00 (UTC, or local wall-clock time counted as
// if it were UTC).
#pragma once

#include <memory>

#include "TavFormulaElement.h"
#include "formula/text/NumberText.h"

namespace Tarvano::Formula {

// The operand types of the catalogue (0 to 5) and the number literal (6).
enum class ConstantType : long {
  Pi = 0,
  SystemRate = 1,
  SystemTime = 2,
  LocalTime = 3,
  SampleRate = 4,
  SampleTime = 5,
  Number = 6,
};

class COperand : public CElement {
 public:
  int IsOperand() const override;
  ElementKind GetElementKind() const override;
  unsigned long GetPriority() const override;
};

class COperandInternDouble : public COperand {
 public:
  virtual ConstantType GetConstantType() const = 0;
};

class COperandConstantDouble : public COperandInternDouble {
 public:
  explicit COperandConstantDouble(double value);
  int IsConstant() const override;
  double Calculate() override;
  const wchar_t* GetName() const override;  // "CONST"
  const wchar_t* GetTreeName() override;    // the value with six decimals
  ConstantType GetConstantType() const override;

 private:
  double m_dValue;
  // The tree name, made at the first request and kept at its length: most
  // formulas never ask for it, and the longest text takes 318 characters.
  std::unique_ptr<wchar_t[]> m_pwszText;
};

// PI is the constant 3.141 (0x400920C49BA5E354), not the full-precision value.
class COperandConstantDoublePi final : public COperandConstantDouble {
 public:
  COperandConstantDoublePi();
  unsigned short GetDescriptionId() const override;
  const wchar_t* GetName() const override;
  ConstantType GetConstantType() const override;
};

// The system rate of the element's workspace (the no-value before it joins one).
class COperandSystemRate final : public COperandInternDouble {
 public:
  int IsConstant() const override;
  unsigned short GetDescriptionId() const override;
  double Calculate() override;
  const wchar_t* GetName() const override;
  ConstantType GetConstantType() const override;
};

class COperandSystemTime final : public COperandInternDouble {
 public:
  unsigned short GetDescriptionId() const override;
  double Calculate() override;
  const wchar_t* GetName() const override;
  ConstantType GetConstantType() const override;
};

class COperandLocalTime final : public COperandInternDouble {
 public:
  unsigned short GetDescriptionId() const override;
  double Calculate() override;
  const wchar_t* GetName() const override;
  ConstantType GetConstantType() const override;
};

}  // namespace Tarvano::Formula
