// COperandVariableDouble: a host variable, read from the host's cell at every
// Calculate.
//
// The element owns copies of its texts, packed into one buffer; the cell
// belongs to the host and is kept by pointer.  A variable the engine adds by
// itself (id -1) has no cell and calculates the double no-value.  A copy is
// an independent element with its own texts and the same cell: each formula
// holds copies of the variables it names, so replacing a workspace variable
// leaves it working.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "formula/operands/Operands.h"

namespace Tarvano::Formula {

class COperandVariableDouble final : public COperand {
 public:
  // `name` must not be null; a null alias is stored as an empty text, a
  // null description as none.
  COperandVariableDouble(long id, const wchar_t* name, const wchar_t* description, double* value, double rate,
                         const wchar_t* alias);
  COperandVariableDouble(const COperandVariableDouble& source);

  int IsVariableDouble() const override;
  double Calculate() override;
  const wchar_t* GetName() const override;
  const wchar_t* GetDescription() const override;  // null when none was given

  long GetId() const;
  // The host's cell; null for a variable without one.
  const double* GetCell() const;
  const wchar_t* GetAlias() const;
  double GetRate() const;

 private:
  const wchar_t* Description() const;  // where the description starts in the buffer
  std::size_t TextLength() const;      // the buffer's length with every terminator

  std::uint32_t m_nAliasAt : 31;  // first, to share the base's last word
  std::uint32_t m_bDescription : 1;
  // Name, alias and, when given, the description, each with its terminator.
  std::unique_ptr<wchar_t[]> m_pwszTexts;
  long m_lId;
  double* m_pdValue;
  double m_dRate;
};

// The element as a host variable: only variables answer IsVariableDouble.
// Null for a null element or any other one.
template <class Element>
auto* AsVariable(Element* element) {
  using Variable = std::conditional_t<std::is_const_v<Element>, const COperandVariableDouble, COperandVariableDouble>;
  return element != nullptr && element->IsVariableDouble() != 0 ? static_cast<Variable*>(element) : nullptr;
}

}  // namespace Tarvano::Formula
