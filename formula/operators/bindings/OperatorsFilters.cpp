/*
 * Filters one sample per Calculate call through an operation that Init has configured beforehand.
 * CheckParameters vets the argument slots; Init has PrepareParameters derive corner frequencies,
 * order and rate, then creates the operation and hands it the design. Samples reach the operation
 * through the cell m_dInput, which is bound at creation, so Calculate depends on Init having run.
 */
#include "formula/operators/bindings/OperatorsFilters.h"

#include <cmath>

#include "formula/operands/VariableOperand.h"

namespace Tarvano::Formula {

// m_pOperand1 points into this same object, so a memberwise copy would still refer to the cell of
// the original.
COperatorFilterButterworth::COperatorFilterButterworth(long type, std::uint8_t argumentCount)
    : CBuiltInOperator(type),
      m_pOperand1(&m_dInput),
      m_dInput(CFormulaWorkspace::m_dNoValueValue),
      m_dCornerFrequency1(0.0),
      m_dCornerFrequency2(0.0),
      m_byOrder(0),
      m_dRate(0.0),
      m_byArgumentCount(argumentCount) {}

bool COperatorFilterButterworth::IsBand() const { return m_byArgumentCount == 5; }

long COperatorFilterButterworth::CheckParameters() {
  const long lastCorner = IsBand() ? 3 : 2;
  for (long slot = 1; slot <= lastCorner; ++slot) {
    const CElement* argument = GetArgument(slot);
    if (argument == nullptr) return Result::kMissingArgument;
    if (slot > 1 && argument->IsConstant() == 0) return Result::kInvalidArgument;
  }
  // The order sits just before the rate: slot 3 of 4, or slot 4 of 5 for the band types.
  CElement* order = GetArgument(m_byArgumentCount - 1);
  if (order == nullptr) return Result::kOk;
  if (order->IsConstant() == 0) return Result::kInvalidArgument;
  const std::uint8_t value = TruncateTowardZero<std::uint8_t>(order->Calculate());
  return value >= 1 && value <= 8 ? Result::kOk : Result::kInvalidArgument;
}

bool COperatorFilterButterworth::PrepareParameters() {
  m_dCornerFrequency1 = CalculateArgument(2);
  if (IsBand()) m_dCornerFrequency2 = CalculateArgument(3);
  CElement* order = GetArgument(m_byArgumentCount - 1);
  m_byOrder = order != nullptr ? TruncateTowardZero<std::uint8_t>(order->Calculate()) : 8;
  if (m_byOrder < 1 || m_byOrder > 8) return false;
  m_dRate = GetArgument(m_byArgumentCount) != nullptr ? CalculateArgument(m_byArgumentCount) : 0.0;
  const COperandVariableDouble* input = AsVariable(GetArgument(1));
  // A zero or negative rate counts as missing, while a NaN fails this comparison, is not replaced
  // and ends in the refusal below.
  if (m_dRate <= 0.0 && input != nullptr) m_dRate = input->GetRate();
  // A NaN rate or corner (an operator expression there is not initialised
  // yet, so it answers the no-value) designs nothing.
  if (std::isnan(m_dRate) || std::isnan(m_dCornerFrequency1) || std::isnan(m_dCornerFrequency2)) return false;
  // The limit is inclusive: at a rate of 1000 a corner of 500 passes and 501 is refused.
  return m_dRate > 0.0 && m_dCornerFrequency1 <= m_dRate * 0.5;
}

int COperatorFilterButterworth::Init() {
  if (!BeginInit() || !PrepareParameters()) return 0;
  m_hOperation = Create(1, GetOperationName(), "dd", &m_pResult, &m_pOperand1);
  if (m_hOperation == nullptr) return 0;
  const std::uint32_t order = m_byOrder;
  const bool accepted = IsBand() ? Initialize(m_hOperation, "Bddd", order, m_dRate, m_dCornerFrequency1,
                                              m_dCornerFrequency2)
                                 : Initialize(m_hOperation, "Bdd", order, m_dRate, m_dCornerFrequency1);
  return accepted ? 1 : 0;
}

double COperatorFilterButterworth::Calculate() {
  // The operation reads this cell through m_pOperand1, so it must be filled before Execute.
  m_dInput = CalculateArgument(1);
  if (!Execute(m_hOperation)) return CFormulaWorkspace::m_dNoValueValue;
  return m_dResult;
}

}  // namespace Tarvano::Formula
