/*
 * Looks up fixed texts by numeric id and copies them, cut short if need be, into a caller's
 * buffer.
 */
#include "formula/StringTable.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace Tarvano::Formula {
namespace {

struct StringTableEntry {
  unsigned short id;
  const wchar_t* text;
};

// Texts as the host sees them, typos included.
constexpr StringTableEntry kEntries[] = {
    {136, L"PI"},
    {138, L"System time in seconds"},
    {139, L"System sampling rate in Hertz"},
    {172, L"Channel sampling rate"},
    {173, L"Channel sampling interval"},
    {184, L"Local time in seconds"},
};

}  // namespace

const wchar_t* FindStringTableText(unsigned short id) {
  const auto* entry = std::find_if(std::begin(kEntries), std::end(kEntries),
                                   [id](const StringTableEntry& e) { return e.id == id; });
  // Null for an unknown id, which LoadTableString turns into an empty string.
  return entry != std::end(kEntries) ? entry->text : nullptr;
}

unsigned long LoadTableString(unsigned short id, wchar_t* buffer, unsigned long length) {
  // No room even for the terminator, and length - 1 below would wrap around.
  if (length == 0) return 0;
  const wchar_t* text = FindStringTableText(id);
  // The terminator takes one place: length 3 copies "PI" whole, length 2 only "P", returning 1.
  const std::size_t copied = text != nullptr ? std::min<std::size_t>(std::wcslen(text), length - 1) : 0;
  if (copied > 0) std::wmemcpy(buffer, text, copied);
  buffer[copied] = L'\0';
  return static_cast<unsigned long>(copied);
}

}  // namespace Tarvano::Formula
