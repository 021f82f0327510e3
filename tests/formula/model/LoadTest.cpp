#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>

#include "formula/text/LocaleSeparator.h"
#include "tests/support/EngineState.h"

namespace Tarvano::Formula {
namespace {

using Testing::Bits;

// The static values this process got when the library's data was
// initialised (no test changes them before this runs in its own process, and
// the fixture of the other tests restores the same values).
TEST(Load, SettingsOfAFreshProcess) {
  EXPECT_EQ(Bits(CFormulaWorkspace::m_dNoValueValue), 0x7FFFFFFFFFFFFFFFu);
  EXPECT_EQ(CFormulaWorkspace::m_wNoValueValue, 0xFFFFu);
  EXPECT_EQ(CFormulaWorkspace::m_dwNoValueValue, 0xFFFFFFFFu);
  EXPECT_EQ(CFormulaWorkspace::m_sqwNoValueValue, INT64_C(0x7FFFFFFFFFFFFFFF));
  EXPECT_EQ(CFormulaWorkspace::m_ddwNoValueValue, UINT64_C(0xFFFFFFFFFFFFFFFF));
  // The default C locale: a point and no thousands separator.
  EXPECT_EQ(CFormulaWorkspace::m_wszDecimalSeparator, L'.');
  EXPECT_EQ(CFormulaWorkspace::m_wszThousandsSeparator, L'\0');
}

TEST(Load, SeparatorsAreDecodedInTheLocalesCharacterSet) {
  EXPECT_EQ(SeparatorFromLocaleText("."), L'.');
  EXPECT_EQ(SeparatorFromLocaleText(","), L',');
  EXPECT_EQ(SeparatorFromLocaleText(""), L'\0');
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no UTF-8 locale";
  EXPECT_EQ(SeparatorFromLocaleText("\xE2\x80\xAF"), L'\x202F');  // narrow no-break space
  EXPECT_EQ(SeparatorFromLocaleText("\xA0"), L'\0');              // not UTF-8
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace Tarvano::Formula
