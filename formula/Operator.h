// COperator: the base of every operator element: the operators and
// functions, the external operations, and the structural elements "(", ")"
// and ";".
//
// An operator has a fixed number of argument slots and a type id of the
// operator catalogue.
#pragma once

#include "TavFormulaElement.h"

namespace Tarvano::Formula {

class COperator : public CElement {
 public:
  explicit COperator(long operandCount);

  int IsOperator() const override;
  long GetOperandCount() const override;
  // The type id of the operator catalogue.
  virtual long GetOperatorType() const = 0;

 protected:
  long m_nOperandCount;
};

}  // namespace Tarvano::Formula
