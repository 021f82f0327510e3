// Test support: operator elements built from their type ids and linked by
// hand, as the parser would link them, over constants and host variables.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "TavFormulaWorkspace.h"
#include "formula/operands/Operands.h"
#include "formula/operands/VariableOperand.h"
#include "formula/operators/OperatorsCatalogue.h"

namespace Tarvano::Formula::Testing {

class OperatorTree {
 public:
  CElement* Constant(double value) { return Keep(std::make_unique<COperandConstantDouble>(value)); }

  CElement* Variable(double* cell, double rate = 1.0) {
    return Keep(std::make_unique<COperandVariableDouble>(1, L"x", nullptr, cell, rate, nullptr));
  }

  // An element of `type` joined to the workspace, with `arguments` linked in
  // order: an infix operator's first as its left operand.
  COperator* Operator(long type, std::initializer_list<CElement*> arguments = {}) {
    COperator* op = NewOperator(type);
    Keep(std::unique_ptr<COperator>(op));
    op->SetWorkspace(&m_Workspace);
    bool left = op->HasPreviousElement() != 0;
    for (CElement* argument : arguments) {
      if (left) {
        op->SetPreviousElement(argument);
        left = false;
      } else {
        m_lLastLinkResult = op->SetNextElement(argument);
      }
    }
    return op;
  }

  // Marks the roots used and initialises every element in creation order,
  // as the parser does; the first Init answer of 0, else 1.
  int Init(std::initializer_list<CElement*> roots) {
    for (CElement* root : roots) root->SetUsed();
    for (const auto& element : m_Elements) {
      if (element->Init() == 0) return 0;
    }
    return 1;
  }

  // Init, then one sample; the no-value double when Init fails.
  double Evaluate(CElement* root) {
    return Init({root}) != 0 ? root->Calculate() : CFormulaWorkspace::m_dNoValueValue;
  }

  long LastLinkResult() const { return m_lLastLinkResult; }
  CFormulaWorkspace& Workspace() { return m_Workspace; }

 private:
  template <class T>
  T* Keep(std::unique_ptr<T> element) {
    T* raw = element.get();
    m_Elements.push_back(std::move(element));
    return raw;
  }

  CFormulaWorkspace m_Workspace;
  std::vector<std::unique_ptr<CElement>> m_Elements;
  long m_lLastLinkResult = 0;
};

}  // namespace Tarvano::Formula::Testing
