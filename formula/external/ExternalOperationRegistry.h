// The registry of external operations (g_ExternalOperations): the
// prototypes the host registered through the static members of
// CFormulaWorkspace, in registration order, as the operator catalogue sees
// them.  The parser finds them by name through NewExternalOperationAt
// (Parser.h), which the registry defines.
//
// At unload the registry frees only its buffer: hosts delete the registered
// operations first (ClearExternalOperations).
#pragma once

namespace Tarvano::Formula {

// The catalogue entry of registered operation `number` (0 for the first):
// its name and its description, each kFail when it does not fit its buffer;
// kFail when there is no such operation.
long GetExternalOperationTypeInfo(unsigned long number, wchar_t* symbol, unsigned long symbolLength,
                                  wchar_t* description, unsigned long descriptionLength);

}  // namespace Tarvano::Formula
