// The registry of external operations (g_ExternalOperations): the
// prototypes the host registered through the static members of
// CFormulaWorkspace, in registration order, as the parser and the operator
// catalogue see them.  Every entry is a CExternalOperation that the registry
// owns.
//
// At unload the registry frees only its buffer: hosts delete the registered
// operations first (ClearExternalOperations).
#pragma once

#include <memory>

#include "TavFormulaElement.h"
#include "formula/external/ExternalOperation.h"

namespace Tarvano::Formula {

extern CElementArray g_ExternalOperations;

// Appends `operation`; Result::kFail, keeping nothing, when the registry
// holds 65535 operations.
long RegisterExternalOperation(std::unique_ptr<CExternalOperation> operation);

// Appends a parameter to the operation registered last: kind 0 an
// initialisation parameter of `type` with the default `value`, 0x10 an
// operand, 0x8010 an optional operand.  kFail with no operation registered,
// kInvalidArgument for another kind.
long AddParameterToLastExternalOperation(long kind, long type, double value);

// For a token the tokenizer does not know: a new copy of the first registered
// external operation whose name, up to and including its "(", begins `text`
// (`available` characters left), with `length` the characters before the "("
// (the bracket is the next token).  Null when none matches.
CElement* NewExternalOperationAt(const wchar_t* text, unsigned short available, unsigned short& length);

// The catalogue entry of registered operation `number` (0 for the first):
// its name and its description, each kFail when it does not fit its buffer;
// kFail when there is no such operation.
long GetExternalOperationTypeInfo(unsigned long number, wchar_t* symbol, unsigned long symbolLength,
                                  wchar_t* description, unsigned long descriptionLength);

}  // namespace Tarvano::Formula
