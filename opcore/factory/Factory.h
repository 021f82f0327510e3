// The operation factory behind the exported Create.
//
// From an operation name, a type signature and the no-value mode it chooses
// one class by a fixed sequence of tests (special names first, then the
// operand count, the data-type relations and the name), reads exactly as many
// holder addresses as that class takes and constructs it.  Otherwise it
// returns nullptr after at most one message through ReportMessage; a null
// name, signature or holder address, a result holder that points at no cell
// (any output's, for the operations with several), four or more operands
// with an ordinary name, and "If" in its three-operand pattern with an
// invalid result type return nullptr silently: no message text tells of a
// missing cell.  An operand holder may point nowhere: that operand has no
// no-value marker.  Exceptions of the allocation pass through.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "opcore/Operation.h"

namespace Tarvano::Operation {

COperation* CreateOperation(std::uint8_t nvMode, const char* opName, const char* typeSig,
                            va_list holders);

}  // namespace Tarvano::Operation
