/*
 * Wraps the dlopen family with wide paths and a stricter symbol lookup. A path is checked and
 * converted to UTF-8 before it reaches the loader. A symbol is looked up first, then accepted only
 * if its defining object is the module itself.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>
#include <link.h>

namespace Tarvano::Platform {
namespace {

// Expects a code point that Utf8FromWide has already checked. The lead byte tells the length, and
// each later byte carries six bits: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& text, char32_t c) {
  const auto byte = [&text](char32_t bits) { text.push_back(static_cast<char>(bits)); };
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    byte(0xC0 | (c >> 6));
    byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    byte(0xE0 | (c >> 12));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  } else {
    byte(0xF0 | (c >> 18));
    byte(0x80 | ((c >> 12) & 0x3F));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
}

// The loaded object (the library or one of its dependencies) that defines
// the code at `address`; null when none does.
link_map* ObjectDefining(void* address) {
  Dl_info info{};
  link_map* object = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void**>(&object), RTLD_DL_LINKMAP) == 0) return nullptr;
  return object;
}

link_map* ObjectOf(ModuleHandle module) {
  link_map* object = nullptr;
  if (dlinfo(module, RTLD_DI_LINKMAP, &object) != 0) return nullptr;
  return object;
}

}  // namespace

std::optional<std::string> Utf8FromWide(const wchar_t* text) {
  static_assert(sizeof(wchar_t) == 4, "a wide character holds one code point");
  std::string utf8;
  for (; *text != L'\0'; ++text) {
    const auto c = static_cast<char32_t>(*text);
    // The unsigned conversion turns a negative wchar_t into a huge value, so the upper limit
    // rejects it too.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
    AppendUtf8(utf8, c);
  }
  return utf8;
}

ModuleHandle LoadLibrary(const wchar_t* path) {
  if (path == nullptr || *path == L'\0') return nullptr;
  const std::optional<std::string> utf8 = Utf8FromWide(path);
  if (!utf8) return nullptr;
  return dlopen(utf8->c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* GetProcAddress(ModuleHandle module, const char* name) {
  if (module == nullptr || name == nullptr) return nullptr;
  void* address = dlsym(module, name);
  if (address == nullptr) return nullptr;
  const link_map* own = ObjectOf(module);
  // dlsym also searches the module's dependencies. Each loaded object has one link_map, so
  // comparing the pointers tells whose symbol it is.
  return own != nullptr && ObjectDefining(address) == own ? address : nullptr;
}

void FreeLibrary(ModuleHandle module) {
  if (module != nullptr) dlclose(module);
}

}  // namespace Tarvano::Platform
