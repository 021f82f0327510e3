#include "formula/model/EngineTables.h"

#include "TavFormulaFormula.h"

namespace Tarvano::Formula {

// Defined in this order so that unloading deletes the formulas before the
// workspaces they were parsed against.
CFormulaWorkspaceArray g_Workspaces;
CFormulaArray g_Formulas;

}  // namespace Tarvano::Formula
