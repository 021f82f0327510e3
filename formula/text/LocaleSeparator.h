// The separators of the formula language as the C runtime's locale gives them.
#pragma once

namespace Tarvano::Formula {

// The first character of a separator text of the locale (decimal point or
// thousands separator), decoded in the locale's character set; 0 for an empty
// or undecodable text.
wchar_t SeparatorFromLocaleText(const char* text);

}  // namespace Tarvano::Formula
