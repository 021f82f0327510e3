/*
 * Marks an element as an operator and reports the operand count given at construction.
 */
#include "formula/Operator.h"

namespace Tarvano::Formula {

COperator::COperator(long operandCount) : m_nOperandCount(operandCount) {}

int COperator::IsOperator() const { return 1; }

long COperator::GetOperandCount() const { return m_nOperandCount; }

}  // namespace Tarvano::Formula
