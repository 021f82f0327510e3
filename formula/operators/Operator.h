// COperator: the base of every operator element: the operators and
// functions, the external operations, and the structural elements "(", ")"
// and ";".
//
// An operator has a fixed number of argument slots n and a type id of the
// operator catalogue.  Its slot array holds n + 1 entries: entry 0 is the
// left operand of an infix operator, entries 1 to n the arguments in order
// (for an infix operator entry 1 is the right operand); an operator without
// slots (n = 0) has no array.  The slots point at elements of the formula's
// element array; the operator owns the array only.
//
// An operator that computes something owns one operation of the operation
// library: created by its Init at the end of a successful parse, executed by
// every Calculate, reset by Clear and disposed of by the destructor.  The two
// shared result cells start at the engine's double and UInt16 no-values, so
// these become the operation's result markers when it is created.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "TavFormulaElement.h"

namespace Tarvano::Formula {

class COperator : public CElement {
 public:
  explicit COperator(long operandCount);
  // Disposes of the operation (a null handle included).
  ~COperator() override;

  int IsOperator() const override;          // 1
  int HasPreviousElement() const override;  // 1 for the infix kind
  long GetOperandCount() const override;    // the slot count n
  // Fills the first empty slot of 1 to n and marks the argument used;
  // Result::kTooManyArguments when slots 1 to n are all taken.
  long SetNextElement(CElement* argument) override;
  // Slot 0: the left operand of an infix operator, marked used.
  void SetPreviousElement(CElement* leftOperand) override;
  // Resets the operation's run-time state (its parameters stay); 0.
  long Clear() override;

  // The type id of the operator catalogue (80 external, 81 separator).
  virtual long GetOperatorType() const = 0;
  // ElementType::kBuiltInOperator; the external operations answer their kind.
  virtual long GetExternalKind() const;
  // The argument slots the type uses: GetOperandCount(), or for the types
  // with optional trailing arguments CountLeadingArguments().
  virtual long GetUsedOperandCount() const;
  // The type's argument check, run once after linking: 0 or the code that
  // ends the parse.
  virtual long CheckParameters();
  // True for the types whose value depends on earlier samples or on time
  // (INT, COUNT, TIMER, the filters, ...): a formula holding one is never
  // constant, whatever its arguments.
  virtual bool IsStateful() const;

  // The number of non-empty slots 1, 2, ... up to the first empty one, for
  // every type alike; the formula's element queries use it.
  long CountLeadingArguments() const;
  // The element in slot 0 to n; null for an empty slot or any other index.
  CElement* GetArgument(long slot) const {
    return slot >= 0 && slot <= m_nOperandCount && m_ppArgs ? m_ppArgs[slot] : nullptr;
  }
  // The value of the element in `slot` for this sample; the current double
  // no-value for an empty slot.
  double CalculateArgument(long slot) const;

 protected:
  // The start of every Init that creates an operation: false for an element
  // not linked into the tree (it creates nothing); otherwise the operation of
  // an earlier Init is disposed of, as the new one replaces it.
  bool BeginInit();

  // First, so that it fills the space after the element's own members.
  // The holder the operation reads its result cell from: a Float64
  // operation's m_dResult, or m_wResult once UseUInt16Result chose it.
  std::uint16_t*& UseUInt16Result() {
    m_pWResult = &m_wResult;
    return m_pWResult;
  }

  std::uint16_t m_wResult;  // result cell of UInt16 operations
  std::uint16_t m_nOperandCount;
  std::unique_ptr<CElement*[]> m_ppArgs;
  OperationHandle m_hOperation;
  double m_dResult;  // result cell of Float64 operations
  // An operation has one result cell: one holder serves either type.
  union {
    double* m_pResult;
    std::uint16_t* m_pWResult;
  };
};

// The element as an operator: only operators answer IsOperator, and every
// operator is a COperator.  Null for a null element or any other one.
template <class Element>
auto* AsOperator(Element* element) {
  using Operator = std::conditional_t<std::is_const_v<Element>, const COperator, COperator>;
  return element != nullptr && element->IsOperator() != 0 ? static_cast<Operator*>(element) : nullptr;
}

}  // namespace Tarvano::Formula
