// The first step of the exported functions that take a handle: the object
// it names in its process-wide table, or Result::kInvalidHandle.
#pragma once

#include "TavFormulaFormula.h"
#include "formula/model/EngineTables.h"

namespace Tarvano::Formula {

// Runs `action` on the workspace of a valid handle; kInvalidHandle otherwise.
template <class Action>
long WithWorkspace(long workspace, Action action) {
  CFormulaWorkspace* found = g_Workspaces.GetAt(workspace);
  return found != nullptr ? action(*found) : Result::kInvalidHandle;
}

// The same for formula handles.
template <class Action>
long WithFormula(long formula, Action action) {
  CFormula* found = g_Formulas.GetAt(formula);
  return found != nullptr ? action(*found) : Result::kInvalidHandle;
}

}  // namespace Tarvano::Formula
