#include "formula/text/NumberText.h"

#include <algorithm>
#include <charconv>

namespace Tarvano::Formula {

void FormatFixed(double value, wchar_t (&text)[kFixedTextLength]) {
  char narrow[kFixedTextLength];
  // to_chars never consults the locale; the buffer holds the longest text.
  const std::to_chars_result written =
      std::to_chars(narrow, narrow + kFixedTextLength - 1, value, std::chars_format::fixed, 6);
  char* end = written.ec == std::errc{} ? written.ptr : narrow;
  *std::copy(narrow, end, text) = L'\0';
}

}  // namespace Tarvano::Formula
