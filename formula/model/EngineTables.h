// The engine's process-wide handle tables: workspaces and formulas by handle.
//
// They live as long as the library is loaded.  At unload they go in the
// reverse order of their definition: the formulas are deleted first, then the
// workspaces with their variables.  (The registry of external operations is
// formula/external/ExternalOperationRegistry.h.)
#pragma once

#include "TavFormulaWorkspace.h"

namespace Tarvano::Formula {

extern CFormulaWorkspaceArray g_Workspaces;
extern CFormulaArray g_Formulas;

}  // namespace Tarvano::Formula
