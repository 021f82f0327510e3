/*
 * Implements the leaves of a formula tree, which take no inputs and produce their value in
 * Calculate. Literals and PI return a stored number, SYSTEMRATE asks the workspace it belongs to,
 * and the two time operands read a clock. Only the first three declare themselves constant here.
 */
#include "formula/operands/Operands.h"

#include <bit>
#include <cstdint>
#include <cwchar>

#include "TavFormulaWorkspace.h"
#include "platform/CalendarClock.h"

namespace Tarvano::Formula {

int COperand::IsOperand() const { return 1; }
ElementKind COperand::GetElementKind() const { return ElementKind::Operand; }
unsigned long COperand::GetPriority() const { return Priority::kOperand; }

COperandConstantDouble::COperandConstantDouble(double value) : m_dValue(value) {}
int COperandConstantDouble::IsConstant() const { return 1; }
double COperandConstantDouble::Calculate() { return m_dValue; }
const wchar_t* COperandConstantDouble::GetName() const { return L"CONST"; }
ConstantType COperandConstantDouble::GetConstantType() const { return ConstantType::Number; }

// The text is built once and cached, which works because m_dValue never changes after
// construction. The returned pointer belongs to the element and lives as long as it does.
const wchar_t* COperandConstantDouble::GetTreeName() {
  if (!m_pwszText) {
    wchar_t text[kFixedTextLength];
    FormatFixed(m_dValue, text);
    const std::size_t length = std::wcslen(text) + 1;
    m_pwszText = std::make_unique<wchar_t[]>(length);
    std::wmemcpy(m_pwszText.get(), text, length);
  }
  return m_pwszText.get();
}

// GetTreeName is inherited, so a tree shows the value 3.141000 where GetName gives PI.
COperandConstantDoublePi::COperandConstantDoublePi()
    : COperandConstantDouble(std::bit_cast<double>(std::uint64_t{0x400920C49BA5E354})) {}
unsigned short COperandConstantDoublePi::GetDescriptionId() const { return 136; }
const wchar_t* COperandConstantDoublePi::GetName() const { return L"PI"; }
ConstantType COperandConstantDoublePi::GetConstantType() const { return ConstantType::Pi; }

// Counts as constant although ChangeSystemRate can alter it, so a caller that keeps the calculated
// value does not see a later change.
int COperandSystemRate::IsConstant() const { return 1; }
unsigned short COperandSystemRate::GetDescriptionId() const { return 139; }
const wchar_t* COperandSystemRate::GetName() const { return L"SYSTEMRATE"; }
ConstantType COperandSystemRate::GetConstantType() const { return ConstantType::SystemRate; }

double COperandSystemRate::Calculate() {
  return m_pWorkspace != nullptr ? m_pWorkspace->GetSystemRate() : CFormulaWorkspace::m_dNoValueValue;
}

unsigned short COperandSystemTime::GetDescriptionId() const { return 138; }
// Two time operands in one formula each read the clock, so their values can differ slightly.
double COperandSystemTime::Calculate() { return Platform::SecondsSince2000(Platform::GetSystemTime()); }
const wchar_t* COperandSystemTime::GetName() const { return L"SYSTEMTIME"; }
ConstantType COperandSystemTime::GetConstantType() const { return ConstantType::SystemTime; }

unsigned short COperandLocalTime::GetDescriptionId() const { return 184; }
// At 12:00 UTC with local time 13:00, this is 3600 more than SYSTEMTIME.
double COperandLocalTime::Calculate() { return Platform::SecondsSince2000(Platform::GetLocalTime()); }
const wchar_t* COperandLocalTime::GetName() const { return L"LOCALTIME"; }
ConstantType COperandLocalTime::GetConstantType() const { return ConstantType::LocalTime; }

}  // namespace Tarvano::Formula
