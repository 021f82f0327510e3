/*
 * Reads single tokens from the start of a text and checks the element made, its name, its length
 * in characters and, for numbers, its value. ReadToken takes the workspace to look variables up
 * in, an optional array for unknown names, and whether an operand may start here, which decides
 * how a minus is read. Read wraps it, and each call replaces the element and length of the call
 * before. A success without an element means that white space or a comment was skipped. The last
 * test checks the reading of variable ids on its own.
 */
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <optional>
#include <string>

#include "formula/operands/VariableOperand.h"
#include "formula/parse/Tokenizer.h"
#include "tests/support/EngineState.h"

namespace Tarvano::Formula {
namespace {

// A workspace with the variable 12 "speed" (alias "v") and the variable -5 "minus five".
class TokenizerTest : public Testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    workspace.SetVariableDouble(12, L"speed", L"vehicle speed", &speed, 4.0, L"v");
    workspace.SetVariableDouble(-5, L"minus five", nullptr, &speed, 1.0, nullptr);
  }

  // Reads the first token of `text` where an operand may start (or not).
  long Read(const std::wstring& text, bool operandMayStart = true, CElementArray* unknown = nullptr) {
    // Starts as null so that a read that makes no element leaves none from an earlier read behind.
    CElement* made = nullptr;
    length = 0;
    const long result = ReadToken({&workspace, unknown, operandMayStart}, text.c_str(),
                                  static_cast<unsigned short>(text.size()), &made, length);
    element.reset(made);
    return result;
  }

  double speed = 88.0;
  CFormulaWorkspace workspace;
  std::unique_ptr<CElement> element;
  unsigned short length = 0;
};

struct TokenCase {
  const wchar_t* text;
  long result;
  const wchar_t* name;  // GetName of the element; null for none
  // Characters consumed, with quotes, @ signs and comment marks included; the 0 of the error rows
  // is not compared.
  unsigned short length;
  std::optional<double> value = std::nullopt;  // for numbers
};

constexpr long kOk = Result::kOk;
constexpr long kUnknown = Result::kUnknownToken;

// Several spellings can share an operator, as % and MOD do. Keywords are matched as prefixes, and
// the letters read settle the choice between longer and shorter names: MINO fails although MIN is
// a keyword, because the O has already led to MINOR. Function names carry their brackets, so INT()
// stands for three characters of text.
TEST_F(TokenizerTest, SymbolsAndKeywords) {
  const TokenCase cases[] = {
      {L"(1)", kOk, L"(", 1},
      {L")", kOk, L")", 1},
      {L";", kOk, L";", 1},
      {L"+", kOk, L"+", 1},
      {L"*", kOk, L"*", 1},
      {L"/", kOk, L"/", 1},
      {L"^", kOk, L"^", 1},
      {L"%", kOk, L"MOD", 1},
      {L"MOD", kOk, L"MOD", 3},
      {L"=1", kOk, L"=", 1},
      {L"==1", kOk, L"=", 2},
      {L"<>", kOk, L"<>", 2},
      {L"!=", kOk, L"<>", 2},
      {L"!1", kUnknown, nullptr, 0},
      {L"<1", kOk, L"<", 1},
      {L"<=", kOk, L"<=", 2},
      {L"<<", kOk, L"SHL", 2},
      {L">1", kOk, L">", 1},
      {L">=", kOk, L">=", 2},
      {L">>", kOk, L"SHR", 2},
      {L"SHL", kOk, L"SHL", 3},
      {L"AND 1", kOk, L"AND", 3},
      {L"ANDB", kOk, L"ANDB", 4},
      {L"ORB", kOk, L"ORB", 3},
      {L"OR(", kOk, L"OR", 2},
      {L"XORB", kOk, L"XORB", 4},
      {L"SIN(1)", kOk, L"SIN()", 3},
      {L"SINH(1)", kOk, L"SINH()", 4},
      {L"SINX", kOk, L"SIN()", 3},  // a keyword is a prefix
      {L"sin(1)", kUnknown, nullptr, 0},
      {L"TIME(", kOk, L"TIME()", 4},
      {L"TIMEX", kOk, L"TIME()", 4},
      {L"TIMED(", kUnknown, nullptr, 0},  // committed to TIMEDIFF, no way back to TIME
      {L"TIMEDIFF(", kOk, L"TIMEDIFF(;)", 8},
      {L"TIMER(", kOk, L"TIMER(;)", 5},
      {L"INT(", kOk, L"INT()", 3},
      {L"INT_(", kUnknown, nullptr, 0},
      {L"INT_ADD(", kOk, L"INT_ADD()", 7},
      {L"INT_UP(", kOk, L"INT_UP()", 6},
      {L"MIN(", kOk, L"MIN()", 3},
      {L"MINO", kUnknown, nullptr, 0},
      {L"MINOR(", kOk, L"MINOR(;)", 5},
      {L"MINUTE(1)", kUnknown, nullptr, 0},  // listed by the catalogue only
      {L"PREV(", kOk, L"PREV()", 4},
      {L"PREVN(", kUnknown, nullptr, 0},
      {L"NOT(1)", kUnknown, nullptr, 0},
      {L"HOUR(1)", kUnknown, nullptr, 0},
      {L"VALID(1)", kUnknown, nullptr, 0},
      {L"SYSTEMTIME", kUnknown, nullptr, 0},
      {L"IS_NOVALUE(", kOk, L"IS_NOVALUE()", 10},
      {L"IS_X", kUnknown, nullptr, 0},
      {L"EDGE_POS(", kOk, L"EDGE_POS()", 8},
      {L"EDGE_(", kUnknown, nullptr, 0},
      {L"TESTMASK(", kOk, L"TESTMASK()", 8},
      {L"TESTMASKS(", kOk, L"TESTMASKS(;)", 9},
      {L"IF(", kOk, L"IF(;;)", 2},
      {L"PI", kOk, L"PI", 2},
      {L"LOCALTIME", kOk, L"LOCALTIME", 9},
      {L"LOC", kUnknown, nullptr, 0},
      {L"\t1", kUnknown, nullptr, 0},
      {L".5", kUnknown, nullptr, 0},
      {L",5", kUnknown, nullptr, 0},
      {L"a", kUnknown, nullptr, 0},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "text " << std::wstring(c.text));
    ASSERT_EQ(Read(c.text), c.result);
    if (c.result != kOk) continue;
    ASSERT_NE(element, nullptr);
    EXPECT_STREQ(element->GetName(), c.name);
    EXPECT_EQ(length, c.length);
  }
}

TEST_F(TokenizerTest, WhiteSpaceAndComments) {
  const TokenCase cases[] = {
      {L" 1", kOk, nullptr, 1},      {L"\n", kOk, nullptr, 1}, {L"\r", kOk, nullptr, 1},
      {L"#note#1", kOk, nullptr, 6}, {L"##", kOk, nullptr, 2}, {L"#open", Result::kUnclosedComment, nullptr, 0},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "text " << std::wstring(c.text));
    ASSERT_EQ(Read(c.text), c.result);
    // Skipped text succeeds with a length but no element, and white space goes one character per
    // read.
    EXPECT_EQ(element, nullptr);
    if (c.result == kOk) {
      EXPECT_EQ(length, c.length);
    }
  }
}

// Whatever is collected as a number must convert as a whole, so 1.5.5 fails instead of giving 1.5,
// while 1+5 stops at the plus and gives 1. A minus belongs to the number only with a digit
// directly after it: -3 is read whole, -.5 gives just the operator. A value too large for a double
// becomes infinity and is no error.
TEST_F(TokenizerTest, Numbers) {
  const TokenCase cases[] = {
      {L"12", kOk, L"CONST", 2, 12.0},  // a number ending the text
      {L"2)", kOk, L"CONST", 1, 2.0},
      {L"1.5", kOk, L"CONST", 3, 1.5},
      {L"1,5", kOk, L"CONST", 3, 1.5},
      {L"1.", kOk, L"CONST", 2, 1.0},
      {L"1e-3", kOk, L"CONST", 4, 0.001},
      {L"1E+5*", kOk, L"CONST", 4, 100000.0},
      {L"1+5", kOk, L"CONST", 1, 1.0},  // a sign only after the exponent mark
      {L"1E999", kOk, L"CONST", 5, std::bit_cast<double>(std::uint64_t{0x7FF0000000000000})},
      {L"1.5.5", Result::kMalformedNumber, nullptr, 0},
      {L"1E5E5", Result::kMalformedNumber, nullptr, 0},
      {L"1E5.5", Result::kMalformedNumber, nullptr, 0},  // the whole text must convert
      {L"1E", Result::kMalformedNumber, nullptr, 0},
      {L"1'000", kOk, L"CONST", 1, 1.0},  // no thousands separator by default
      {L"-3", kOk, L"CONST", 2, -3.0},
      {L"-0.5E1", kOk, L"CONST", 6, -5.0},
      {L"-a", kOk, L"-", 1},
      {L"-.5", kOk, L"-", 1},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "text " << std::wstring(c.text));
    ASSERT_EQ(Read(c.text), c.result);
    if (c.result != kOk) continue;
    EXPECT_STREQ(element->GetName(), c.name);
    EXPECT_EQ(length, c.length);
    if (c.value) {
      EXPECT_EQ(element->Calculate(), *c.value);
    }
  }
}

TEST_F(TokenizerTest, AMinusAfterAnOperandIsTheSubtraction) {
  // The same text gives the number -3 of length 2 where an operand may start. Without this
  // distinction 10-4 would read as two operands in a row.
  ASSERT_EQ(Read(L"-3", false), kOk);
  EXPECT_STREQ(element->GetName(), L"-");
  EXPECT_EQ(length, 1);
}

TEST_F(TokenizerTest, HostSeparators) {
  // The separators are static members, so each setting stays for the reads after it. As thousands
  // separator the apostrophe makes 1'000 an error, where the default ends the number after the 1.
  CFormulaWorkspace::m_wszThousandsSeparator = L'\'';
  EXPECT_EQ(Read(L"1'000"), Result::kThousandsSeparatorInNumber);
  CFormulaWorkspace::m_wszThousandsSeparator = L'.';  // a separator that is also a decimal point is one
  ASSERT_EQ(Read(L"1.5"), kOk);
  EXPECT_EQ(element->Calculate(), 1.5);
  // The dot is still the thousands separator here, and the apostrophe now serves as a decimal
  // point: 2'5 gives 2.5 over 3 characters.
  CFormulaWorkspace::m_wszDecimalSeparator = L'\'';
  ASSERT_EQ(Read(L"2'5"), kOk);
  EXPECT_EQ(element->Calculate(), 2.5);
  EXPECT_EQ(length, 3);
}

TEST_F(TokenizerTest, VariablesByNameAndId) {
  // The expected name is that of the variable found, so the alias v answers speed. Both delimiters
  // count: @12@ is 4 characters long.
  const TokenCase cases[] = {
      {L"\"speed\"*2", kOk, L"speed", 7},
      {L"\"v\"", kOk, L"speed", 3},
      {L"\"minus five\"", kOk, L"minus five", 12},
      {L"@12@", kOk, L"speed", 4},
      {L"@+12@", kOk, L"speed", 5},
      {L"@-5@", kOk, L"minus five", 4},
      {L"\"nope\"", Result::kUnknownVariable, nullptr, 0},
      {L"\"speed", Result::kUnknownVariable, nullptr, 0},  // no closing quote
      {L"\"", Result::kUnknownVariable, nullptr, 0},
      {L"@12", Result::kUnknownVariable, nullptr, 0},
      {L"@x@", Result::kUnknownVariable, nullptr, 0},
      {L"@12abc@", Result::kUnknownVariable, nullptr, 0},
      {L"@@", Result::kUnknownVariable, nullptr, 0},
      {L"@99@", Result::kUnknownVariable, nullptr, 0},
      {L"@4294967308@", Result::kUnknownVariable, nullptr, 0},  // 2^32 + 12 is no 32-bit id
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "text " << std::wstring(c.text));
    ASSERT_EQ(Read(c.text), c.result);
    if (c.result != kOk) {
      EXPECT_EQ(element, nullptr);
      continue;
    }
    EXPECT_STREQ(element->GetName(), c.name);
    EXPECT_EQ(length, c.length);
  }
}

TEST_F(TokenizerTest, AVariableTokenIsACopyOfTheWorkspaceVariable) {
  ASSERT_EQ(Read(L"\"speed\""), kOk);
  EXPECT_NE(element.get(), workspace.FindVariableDoubleById(12));
  const auto& copy = static_cast<const COperandVariableDouble&>(*element);
  EXPECT_EQ(copy.GetId(), 12);
  EXPECT_EQ(copy.GetRate(), 4.0);
  EXPECT_EQ(element->Calculate(), 88.0);
  // The copy reads the host's double directly, so deleting the workspace's variable does not touch
  // its value; the double itself must still live.
  workspace.DeleteVariableDouble(12);
  EXPECT_EQ(element->Calculate(), 88.0);  // the copy does not depend on the workspace's element
}

TEST_F(TokenizerTest, UnknownNamesAreCollectedWhenAsked) {
  CElementArray unknown;
  // An array to collect in turns the unknown name from an error into a success. The name makes two
  // elements, one in the array and one for the formula, and the workspace still counts its own 2
  // variables.
  ASSERT_EQ(Read(L"\"nope\"", true, &unknown), kOk);
  ASSERT_EQ(Read(L"\"other\"", true, &unknown), kOk);
  ASSERT_EQ(unknown.GetSize(), 2);
  const auto& collected = static_cast<const COperandVariableDouble&>(*unknown.GetAt(1));
  EXPECT_STREQ(collected.GetName(), L"other");
  EXPECT_EQ(collected.GetId(), -1);
  EXPECT_EQ(collected.GetDescription(), nullptr);
  EXPECT_NE(element.get(), unknown.GetAt(1));  // the formula gets its own copy
  EXPECT_EQ(Testing::Bits(element->Calculate()), Testing::kNoValueBits);
  EXPECT_EQ(workspace.GetVariableDoubleCount(), 2u);
  EXPECT_EQ(Read(L"@99@", true, &unknown), Result::kUnknownVariable);  // ids are never collected
  unknown.DeleteContent();
}

TEST_F(TokenizerTest, AutomaticAddingFindsUnknownNames) {
  workspace.SetAddUnknownVariables(true);
  ASSERT_EQ(Read(L"\"new\""), kOk);
  // Here the unknown name joins the workspace's own variables, which grow from 2 to 3; no host
  // variable is bound to it, so it calculates the no-value.
  EXPECT_EQ(workspace.GetVariableDoubleCount(), 3u);
  EXPECT_EQ(Testing::Bits(element->Calculate()), Testing::kNoValueBits);
}

// The range is checked at both ends: 2147483647 is read, 2147483648 refused. Nothing is trimmed,
// so a blank on either side fails too.
TEST(VariableId, IsAWhole32BitInteger) {
  const struct {
    const wchar_t* text;
    bool read;
    long id;
  } cases[] = {
      {L"0", true, 0},
      {L"2147483647", true, 2147483647},
      {L"-2147483648", true, -2147483647 - 1},
      {L"+7", true, 7},
      {L"2147483648", false, 0},
      {L"-2147483649", false, 0},
      {L"", false, 0},
      {L"-", false, 0},
      {L" 7", false, 0},
      {L"7 ", false, 0},
      {L"1.5", false, 0},
      {L"99999999999999999999", false, 0},
  };
  for (const auto& c : cases) {
    // No row expects 123 from a success, so the check below sees whether a failed read left id
    // alone.
    long id = 123;
    EXPECT_EQ(ReadVariableId(c.text, id), c.read) << std::wstring(c.text);
    EXPECT_EQ(id, c.read ? c.id : 123) << std::wstring(c.text);
  }
}

}  // namespace
}  // namespace Tarvano::Formula
