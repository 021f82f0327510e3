#include "formula/operands/VariableOperand.h"

#include "TavFormulaWorkspace.h"

namespace Tarvano::Formula {

COperandVariableDouble::COperandVariableDouble(long id, const wchar_t* name, const wchar_t* description,
                                               double* value, double rate, const wchar_t* alias)
    : m_wszName(name),
      m_wszAlias(alias != nullptr ? alias : L""),
      m_wszDescription(description != nullptr ? std::optional<std::wstring>(description) : std::nullopt),
      m_lId(id),
      m_pdValue(value),
      m_dRate(rate) {}

int COperandVariableDouble::IsVariableDouble() const { return 1; }

double COperandVariableDouble::Calculate() {
  return m_pdValue != nullptr ? *m_pdValue : CFormulaWorkspace::m_dNoValueValue;
}

const wchar_t* COperandVariableDouble::GetName() const { return m_wszName.c_str(); }

const wchar_t* COperandVariableDouble::GetDescription() const {
  return m_wszDescription ? m_wszDescription->c_str() : nullptr;
}

long COperandVariableDouble::GetId() const { return m_lId; }
const double* COperandVariableDouble::GetCell() const { return m_pdValue; }
const wchar_t* COperandVariableDouble::GetAlias() const { return m_wszAlias.c_str(); }
double COperandVariableDouble::GetRate() const { return m_dRate; }

}  // namespace Tarvano::Formula
