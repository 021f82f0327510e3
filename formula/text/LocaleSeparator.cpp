/*
 * Decodes the leading multibyte character with mbrtowc, starting from a fresh conversion state.
 */
#include "formula/text/LocaleSeparator.h"

#include <cstring>
#include <cwchar>

namespace Tarvano::Formula {

wchar_t SeparatorFromLocaleText(const char* text) {
  std::mbstate_t state{};
  wchar_t separator = L'\0';
  const std::size_t read = std::mbrtowc(&separator, text, std::strlen(text), &state);
  // -1 marks an invalid sequence, -2 an incomplete or empty one.
  return read == static_cast<std::size_t>(-1) || read == static_cast<std::size_t>(-2) ? L'\0' : separator;
}

}  // namespace Tarvano::Formula
