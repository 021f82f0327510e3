// CFormula: one formula text parsed into an element tree against a workspace.
//
// The formula owns the elements of its latest parse (in text order, with the
// brackets the parser adds) and knows the root of their tree.  Without a
// root (never parsed, a failed parse, or a workspace deleted under it) it
// calculates the double no-value.
//
// While it holds a parse the formula is registered with its workspace; when
// that workspace is destroyed it un-parses the formula, so no element is left
// pointing at the freed workspace.
#pragma once

#include "TavFormulaElement.h"

namespace Tarvano::Formula {

class TAV_FORMULA_API CFormula {
 public:
  CFormula();
  CFormula(const CFormula&) = delete;
  CFormula& operator=(const CFormula&) = delete;
  // Deletes every element (operators dispose of their operations).
  virtual ~CFormula();

  CElement* GetStartElement();
  // The start element's value, or the double no-value without one.
  double Calculate();
  // Drops the parse: deletes the elements, forgets the start element and
  // leaves the workspace.  The formula then calculates the no-value.
  void Unparse();

 protected:
  // The start of every parse: drops the previous one and joins `workspace`.
  void BeginParse(CFormulaWorkspace* workspace);

  CElementArray m_Elements;
  CElement* m_pStartElement;
  CFormulaWorkspace* m_pWorkspace;
};

}  // namespace Tarvano::Formula
