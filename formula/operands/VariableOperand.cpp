/*
 * Holds a host variable's texts in a single buffer and reads its value through the host's pointer.
 * The alias is found by a stored offset and the description by stepping over the alias, so the
 * order name, alias, description must not change. Calculate dereferences the cell on every call,
 * so the host must keep it alive as long as any copy of the element.
 */
#include "formula/operands/VariableOperand.h"

#include <cwchar>
#include <initializer_list>

#include "TavFormulaWorkspace.h"

namespace Tarvano::Formula {
namespace {

// The texts one after the other, each with its terminator; a null text is left out.
std::unique_ptr<wchar_t[]> PackTexts(std::initializer_list<const wchar_t*> texts) {
  // The first pass adds up the lengths so that one allocation fits; the second must skip the same
  // null texts.
  std::size_t length = 0;
  for (const wchar_t* text : texts) length += text != nullptr ? std::wcslen(text) + 1 : 0;
  auto packed = std::make_unique_for_overwrite<wchar_t[]>(length);
  wchar_t* next = packed.get();
  for (const wchar_t* text : texts) {
    if (text == nullptr) continue;
    const std::size_t size = std::wcslen(text) + 1;
    std::wmemcpy(next, text, size);
    next += size;
  }
  return packed;
}

}  // namespace

// A null alias still takes one terminator, so the description can always be located. For "T1", "x"
// and "Temp" the buffer holds 3 + 2 + 5 = 10 characters, with the alias at 3 and the description
// at 5.
COperandVariableDouble::COperandVariableDouble(long id, const wchar_t* name, const wchar_t* description,
                                               double* value, double rate, const wchar_t* alias)
    : m_nAliasAt(static_cast<std::uint32_t>(std::wcslen(name) + 1)),
      m_bDescription(description != nullptr ? 1 : 0),
      m_pwszTexts(PackTexts({name, alias != nullptr ? alias : L"", description})),
      m_lId(id),
      m_pdValue(value),
      m_dRate(rate) {}

COperandVariableDouble::COperandVariableDouble(const COperandVariableDouble& source)
    : COperand(source),
      m_nAliasAt(source.m_nAliasAt),
      m_bDescription(source.m_bDescription),
      m_pwszTexts(std::make_unique_for_overwrite<wchar_t[]>(source.TextLength())),
      m_lId(source.m_lId),
      m_pdValue(source.m_pdValue),
      m_dRate(source.m_dRate) {
  // The offsets are relative to the buffer's start, so they hold for the copied block unchanged.
  std::wmemcpy(m_pwszTexts.get(), source.m_pwszTexts.get(), source.TextLength());
}

int COperandVariableDouble::IsVariableDouble() const { return 1; }

double COperandVariableDouble::Calculate() {
  return m_pdValue != nullptr ? *m_pdValue : CFormulaWorkspace::m_dNoValueValue;
}

const wchar_t* COperandVariableDouble::GetName() const { return m_pwszTexts.get(); }

// The flag has to be tested first: without a description, Description() points just past the end
// of the buffer.
const wchar_t* COperandVariableDouble::GetDescription() const { return m_bDescription != 0 ? Description() : nullptr; }

const wchar_t* COperandVariableDouble::Description() const { return GetAlias() + std::wcslen(GetAlias()) + 1; }

// Without a description the pointer difference alone is the length, 5 in the example of "T1" and
// "x".
std::size_t COperandVariableDouble::TextLength() const {
  const wchar_t* description = Description();
  const std::size_t withoutDescription = static_cast<std::size_t>(description - m_pwszTexts.get());
  return m_bDescription != 0 ? withoutDescription + std::wcslen(description) + 1 : withoutDescription;
}

long COperandVariableDouble::GetId() const { return m_lId; }
const double* COperandVariableDouble::GetCell() const { return m_pdValue; }
const wchar_t* COperandVariableDouble::GetAlias() const { return m_pwszTexts.get() + m_nAliasAt; }
double COperandVariableDouble::GetRate() const { return m_dRate; }

}  // namespace Tarvano::Formula
