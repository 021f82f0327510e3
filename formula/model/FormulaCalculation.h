// CalculateParsed: a formula's value for this sample, through its plan or,
// for a tree linked by a derived class rather than by a parse, through its
// start element.  Inline, so that the exported CalculateFormula reaches the
// plan's steps without a call of its own.
#pragma once

#include "TavFormulaFormula.h"
#include "TavFormulaWorkspace.h"
#include "formula/model/EvaluationPlan.h"

namespace Tarvano::Formula {

inline double CalculateParsed(CFormula& formula) {
  if (formula.m_pPlan != nullptr) return formula.m_pPlan->Run();
  return formula.m_pStartElement != nullptr ? formula.m_pStartElement->Calculate() : CFormulaWorkspace::m_dNoValueValue;
}

}  // namespace Tarvano::Formula
