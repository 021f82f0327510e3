// The engine's process-wide tables: workspaces and formulas by handle, and
// the registry of external operations.
//
// They live as long as the library is loaded.  At unload they go in the
// reverse order of their definition: the registry frees only its buffer, then
// the formulas are deleted, then the workspaces with their variables.
#pragma once

#include "TavFormulaWorkspace.h"

namespace Tarvano::Formula {

extern CFormulaWorkspaceArray g_Workspaces;
extern CFormulaArray g_Formulas;
extern CElementArray g_ExternalOperations;

}  // namespace Tarvano::Formula
