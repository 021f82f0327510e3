// The parser's limits, and its hook for names the tokenizer does not know.
#pragma once

#include "TavFormulaElement.h"

namespace Tarvano::Formula {

// A longer formula text ends its parse with Result::kTooManyElements.
inline constexpr unsigned long kMaxFormulaTextLength = 0xFFFF;
// Brackets and argument lists nested deeper, counting the grouping the parser
// adds, end the parse with Result::kTooManyElements: linking and calculating
// recurse once per level.
inline constexpr unsigned short kMaxNestingDepth = 1000;

// For a token the tokenizer does not know: a new copy of the first registered
// external operation whose name, up to and including its "(", begins `text`
// (`available` characters left), with `length` the characters before the "("
// (the bracket is the next token).  Null when none matches.
CElement* NewExternalOperationAt(const wchar_t* text, unsigned short available, unsigned short& length);

}  // namespace Tarvano::Formula
