// Copying a text into a host's buffer.
#pragma once

namespace Tarvano::Formula {

// Copies `text` (null counts as empty) with its terminating zero into a
// buffer of `length` characters.  False when it does not fit; the buffer then
// holds an empty text if it has room for one.
bool CopyText(const wchar_t* text, wchar_t* buffer, unsigned long length);

}  // namespace Tarvano::Formula
