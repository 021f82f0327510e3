// The catalogue of the 79 built-in operator types (ids 0 to 78) and
// CBuiltInOperator, the base of every built-in type that computes through an
// operation: it answers the element queries from its type's catalogue row.
//
// A row gives the type's class (its constructor), its symbol (GetName), its
// tree name (GetTreeName; null where it reads as the symbol), its slot
// count, kind, priority, the id of its description in the string table, and
// the traits below.  The brackets answer the same values from their own
// class (formula/operators/StructuralElements.h).
#pragma once

#include "formula/operators/Operator.h"

namespace Tarvano::Formula {

enum OperatorTrait : unsigned {
  kNoTraits = 0,
  // Its value depends on earlier samples or on time (COperator::IsStateful).
  kStateful = 1,
  // It uses only the leading non-empty argument slots (GetUsedOperandCount).
  kUsesLeadingArguments = 2,
  // It may answer a value for a no-value argument (NoValueReturnsNoValue 0).
  kDecidesOnNoValue = 4,
};

struct OperatorTypeRow {
  long id;
  COperator* (*create)();
  const wchar_t* symbol;
  const wchar_t* treeName;
  long slots;
  ElementKind kind;
  unsigned long priority;
  unsigned short descriptionId;
  unsigned traits;
};

// The row of built-in type `type` (0 to 78).
const OperatorTypeRow& OperatorTypeRowOf(long type);

class CBuiltInOperator : public COperator {
 public:
  explicit CBuiltInOperator(long type);

  unsigned short GetDescriptionId() const override;
  int NoValueReturnsNoValue() const override;
  ElementKind GetElementKind() const override;
  unsigned long GetPriority() const override;
  const wchar_t* GetName() const override;
  const wchar_t* GetTreeName() override;
  long GetOperatorType() const override;
  long GetUsedOperandCount() const override;
  bool IsStateful() const override;

 private:
  bool Has(OperatorTrait trait) const;

  const OperatorTypeRow& m_Type;
};

}  // namespace Tarvano::Formula
