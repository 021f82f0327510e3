/*
 * Evaluates VALID through one of two operation forms: Init picks the form and binds the operands
 * by address, then Calculate refills them and runs it.
 */
#include "formula/operators/bindings/OperatorsStateless.h"

namespace Tarvano::Formula {

COperatorValid::COperatorValid()
    : CBuiltInOperator(kValid),
      m_dOperand1(CFormulaWorkspace::m_dNoValueValue),
      m_pOperand1(&m_dOperand1),
      m_dOperand2(CFormulaWorkspace::m_dNoValueValue),
      m_pOperand2(&m_dOperand2),
      m_bTwoOperands(false) {}

int COperatorValid::Init() {
  if (!BeginInit()) return 0;
  m_dOperand1 = CFormulaWorkspace::m_dNoValueValue;
  m_dOperand2 = CFormulaWorkspace::m_dNoValueValue;
  // A count of 1 or 3 gives the one-operand form, which reads slot 1 alone.
  m_bTwoOperands = GetUsedOperandCount() == 2;
  m_hOperation = m_bTwoOperands ? Create(1, "Valid", "ddd", &m_pResult, &m_pOperand1, &m_pOperand2)
                                : Create(1, "Valid", "Wd", &UseUInt16Result(), &m_pOperand1);
  return m_hOperation != nullptr ? 1 : 0;
}

double COperatorValid::Calculate() {
  // The operation reads this member through the pointer bound in Init, so it must be stored before
  // Execute.
  m_dOperand1 = CalculateArgument(1);
  if (m_bTwoOperands) m_dOperand2 = CalculateArgument(2);
  if (!Execute(m_hOperation)) return CFormulaWorkspace::m_dNoValueValue;
  // The result member read must match the form created, a double or a UInt16.
  return m_bTwoOperands ? m_dResult : ResultToDouble(m_wResult);
}

}  // namespace Tarvano::Formula
