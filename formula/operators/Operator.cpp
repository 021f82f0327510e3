#include "formula/operators/Operator.h"

#include <limits>
#include <new>

#include "TavFormulaWorkspace.h"

namespace Tarvano::Formula {
namespace {

// n + 1 empty slots; none for n = 0, whose slot 0 no one fills (only an
// infix operator takes a left operand), so that the many brackets a parse
// adds cost no array.  A count above the 65535 elements a formula holds
// fails like an allocation that is too large.
std::unique_ptr<CElement*[]> NewSlots(long operandCount) {
  if (operandCount < 0 || operandCount > std::numeric_limits<std::uint16_t>::max()) throw std::bad_array_new_length();
  if (operandCount == 0) return nullptr;
  return std::make_unique<CElement*[]>(static_cast<std::size_t>(operandCount) + 1);
}

}  // namespace

COperator::COperator(long operandCount)
    : m_wResult(CFormulaWorkspace::m_wNoValueValue),
      m_nOperandCount(static_cast<std::uint16_t>(operandCount)),  // NewSlots refuses a count beyond 16 bits
      m_ppArgs(NewSlots(operandCount)),
      m_hOperation(nullptr),
      m_dResult(CFormulaWorkspace::m_dNoValueValue),
      m_pResult(&m_dResult) {}

COperator::~COperator() { Dispose(m_hOperation); }

int COperator::IsOperator() const { return 1; }

int COperator::HasPreviousElement() const { return GetElementKind() == ElementKind::Infix ? 1 : 0; }

long COperator::GetOperandCount() const { return m_nOperandCount; }

long COperator::SetNextElement(CElement* argument) {
  const long taken = CountLeadingArguments();
  if (taken >= m_nOperandCount) return Result::kTooManyArguments;
  m_ppArgs[taken + 1] = argument;
  argument->SetUsed();
  return Result::kOk;
}

void COperator::SetPreviousElement(CElement* leftOperand) {
  m_ppArgs[0] = leftOperand;
  leftOperand->SetUsed();
}

long COperator::Clear() {
  Reset(m_hOperation);
  return Result::kOk;
}

bool COperator::BeginInit() {
  if (m_bUsed == 0) return false;
  Dispose(m_hOperation);
  return true;
}

long COperator::GetExternalKind() const { return ElementType::kBuiltInOperator; }

long COperator::GetUsedOperandCount() const { return GetOperandCount(); }

long COperator::CheckParameters() { return Result::kOk; }

bool COperator::IsStateful() const { return false; }

long COperator::CountLeadingArguments() const {
  long count = 0;
  while (count < m_nOperandCount && m_ppArgs[count + 1] != nullptr) ++count;
  return count;
}

double COperator::CalculateArgument(long slot) const {
  CElement* argument = GetArgument(slot);
  return argument != nullptr ? argument->Calculate() : CFormulaWorkspace::m_dNoValueValue;
}

}  // namespace Tarvano::Formula
