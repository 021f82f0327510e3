/*
 * Copies a text whole or not at all, unlike LoadTableString, which cuts.
 */
#include "formula/text/TextCopy.h"

#include <cwchar>

namespace Tarvano::Formula {

bool CopyText(const wchar_t* text, wchar_t* buffer, unsigned long length) {
  if (text == nullptr) text = L"";
  // Includes the terminator, so "abc" needs a length of 4.
  const std::size_t size = std::wcslen(text) + 1;
  if (size > length) {
    if (length > 0) buffer[0] = L'\0';
    return false;
  }
  std::wmemcpy(buffer, text, size);
  return true;
}

}  // namespace Tarvano::Formula
