// Loading shared libraries that a host names at run time.
//
// LoadLibrary opens the library at a wide path: the text (one Unicode code
// point per wchar_t) is converted to UTF-8 explicitly, every symbol of the
// library is bound at once (a library with an unresolved symbol does not
// load) and its symbols stay out of the process's global scope.  A null or
// empty path, or one that is not valid Unicode, loads nothing: an empty name
// would otherwise open the host program itself.  A path without "/" is
// searched for the way the system's loader searches for libraries, not in the
// host's directory.
//
// GetProcAddress finds a function only when the library itself defines it;
// a symbol that one of its dependencies defines (the C library's "exit", for
// instance) does not count, as on a system whose libraries export only their
// own functions.
//
// Every successful LoadLibrary takes one reference, which FreeLibrary
// releases; the library is unloaded with its last reference.
#pragma once

#include <optional>
#include <string>

namespace Tarvano::Platform {

// A loaded library; null for none.
using ModuleHandle = void*;

ModuleHandle LoadLibrary(const wchar_t* path);
// The address of the function `name` of the library; null when the library
// does not define it itself, or for a null module or name.
void* GetProcAddress(ModuleHandle module, const char* name);
// Releases one reference; a null module is ignored.
void FreeLibrary(ModuleHandle module);

// The UTF-8 form of a wide text; nothing for a surrogate or a value above
// 0x10FFFF.
std::optional<std::string> Utf8FromWide(const wchar_t* text);

}  // namespace Tarvano::Platform
