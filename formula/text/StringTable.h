// The engine's string table: the description texts of the operators and
// operand types by id, compiled into the library.
#pragma once

namespace Tarvano::Formula {

// The text with this id, or null when the table has none.
const wchar_t* FindStringTableText(unsigned short id);

// Copies the text with this id into a buffer of `length` characters, cut to
// length - 1 characters and terminated; returns the characters copied.
// Length 0 writes nothing; an unknown id writes an empty text.
unsigned long LoadTableString(unsigned short id, wchar_t* buffer, unsigned long length);

}  // namespace Tarvano::Formula
