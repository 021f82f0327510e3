/*
 * Checks the conversion of wide paths to UTF-8 on its own, then loading, symbol lookup and
 * unloading against a fixture library. A path that cannot be converted must load nothing, and a
 * non-ASCII one must reach the file whose name holds the matching UTF-8 bytes.
 */
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Tarvano::Platform {
namespace {

const std::string kFixture = TAV_USER_OPERATION_FIXTURE;  // a build path in ASCII

TEST(Utf8FromWide, EncodesEveryCodePointAndRefusesNonCharacters) {
  struct Case {
    const wchar_t* wide;
    std::optional<std::string> utf8;
  };
  const wchar_t surrogate[] = {L'a', static_cast<wchar_t>(0xD800), L'\0'};
  const wchar_t beyond[] = {static_cast<wchar_t>(0x110000), L'\0'};
  // The code points sit at the edges of the encoded lengths: U+07FF is the last of two bytes,
  // U+0800 the first of three, U+10000 the first of four.
  const Case cases[] = {
      {L"", ""},
      {L"lib/a.so", "lib/a.so"},
      {L"\u00E9", "\xC3\xA9"},
      {L"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80"},
      {L"\uFFFF\U00010000", "\xEF\xBF\xBF\xF0\x90\x80\x80"},
      {L"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {surrogate, std::nullopt},
      {beyond, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8FromWide(c.wide), c.utf8);
}

TEST(DynamicLibrary, LoadsNothingForAMissingEmptyOrUnloadablePath) {
  EXPECT_EQ(LoadLibrary(nullptr), nullptr);
  EXPECT_EQ(LoadLibrary(L""), nullptr);  // would be the host program itself
  EXPECT_EQ(LoadLibrary(L"/no/such/library.so"), nullptr);
  const wchar_t surrogate[] = {L'/', static_cast<wchar_t>(0xDC00), L'\0'};
  EXPECT_EQ(LoadLibrary(surrogate), nullptr);
  FreeLibrary(nullptr);
}

TEST(DynamicLibrary, FindsOnlyTheFunctionsTheLibraryDefinesItself) {
  ModuleHandle module = LoadLibrary(std::wstring(kFixture.begin(), kFixture.end()).c_str());
  ASSERT_NE(module, nullptr);
  EXPECT_NE(GetProcAddress(module, "FnCalc"), nullptr);
  EXPECT_EQ(GetProcAddress(module, "NoSuchFunction"), nullptr);
  // A plain dlsym on a handle also searches the library's dependencies, so a lookup without a
  // check on the defining library could find these two names.
  EXPECT_EQ(GetProcAddress(module, "exit"), nullptr);              // the C library's
  EXPECT_EQ(GetProcAddress(module, "FixtureLogAppend"), nullptr);  // the log library's
  EXPECT_EQ(GetProcAddress(module, nullptr), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "FnCalc"), nullptr);
  FreeLibrary(module);
}

TEST(DynamicLibrary, ConvertsAWidePathBeyondAscii) {
  const std::string temp = testing::TempDir();  // ASCII, with a trailing "/"
  const std::filesystem::path directory = temp + "biblioth\xC3\xA8que";
  std::filesystem::create_directories(directory);
  std::filesystem::copy_file(kFixture, directory / "op\xC3\xA9rations\xE2\x82\xAC.so",
                             std::filesystem::copy_options::overwrite_existing);
  // Spells in wide characters the path created above in UTF-8; U+20AC, for one, is E2 82 AC there.
  const std::wstring wide = std::wstring(temp.begin(), temp.end()) + L"biblioth\u00E8que/op\u00E9rations\u20AC.so";
  ModuleHandle module = LoadLibrary(wide.c_str());
  EXPECT_NE(module, nullptr);
  FreeLibrary(module);
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace Tarvano::Platform
