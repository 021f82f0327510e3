// The parser's limits.
#pragma once

namespace Tarvano::Formula {

// A longer formula text ends its parse with Result::kTooManyElements.
inline constexpr unsigned long kMaxFormulaTextLength = 0xFFFF;
// Brackets and argument lists nested deeper, counting the grouping the parser
// adds, end the parse with Result::kTooManyElements: linking and calculating
// recurse once per level.
inline constexpr unsigned short kMaxNestingDepth = 1000;

}  // namespace Tarvano::Formula
