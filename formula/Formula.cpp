/*
 * Ties a formula's element tree to its workspace registration: destruction and each new parse go
 * through Unparse, so both are dropped together.
 */
#include "formula/Formula.h"

#include "TavFormulaWorkspace.h"

namespace Tarvano::Formula {

CFormula::CFormula() : m_pStartElement(nullptr), m_pWorkspace(nullptr) {}

CFormula::~CFormula() { Unparse(); }

CElement* CFormula::GetStartElement() { return m_pStartElement; }

double CFormula::Calculate() {
  return m_pStartElement != nullptr ? m_pStartElement->Calculate() : CFormulaWorkspace::m_dNoValueValue;
}

void CFormula::Unparse() {
  if (m_pWorkspace != nullptr) m_pWorkspace->DetachFormula(this);
  m_pWorkspace = nullptr;
  // Cleared because DeleteContent frees the element it points to; Calculate then returns the
  // no-value.
  m_pStartElement = nullptr;
  m_Elements.DeleteContent();
}

void CFormula::BeginParse(CFormulaWorkspace* workspace) {
  Unparse();
  m_pWorkspace = workspace;
  workspace->AttachFormula(this);
}

}  // namespace Tarvano::Formula
