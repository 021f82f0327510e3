// The operation factory behind the exported Create.
//
// From an operation name, a type signature and the no-value mode it chooses
// one class by a fixed sequence of tests (special names first, then the
// operand count, the data-type relations and the name), reads exactly as many
// holder addresses as that class takes and constructs it.  Otherwise it
// returns nullptr after at most one message through ReportMessage; a null
// name, signature or holder address, four or more operands with an ordinary
// name, and "If" in its three-operand pattern with an invalid result type
// return nullptr silently.  (A holder address may not be null; the holder it
// points at may, for an operand without no-value marker.)  Exceptions of the allocation pass through.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "opcore/Operation.h"

namespace Tarvano::Operation {

COperation* CreateOperation(std::uint8_t nvMode, const char* opName, const char* typeSig,
                            va_list holders);

}  // namespace Tarvano::Operation
