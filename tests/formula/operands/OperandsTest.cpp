/*
 * Checks the leaves of a formula tree: number literals, the built-in constants and clocks, host
 * variables, and the two functions that ask a variable for its sampling rate or interval. Tables
 * of expected answers are run through the common element interface, and Calculate is called again
 * after a source changes, to show that values are read at the time of the call. The clock tests
 * swap in a fake calendar. The last two tests cover the numbered list of constant types and the
 * text table their descriptions come from.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <ctime>
#include <string>

#include "formula/operands/ConstantTypes.h"
#include "formula/operands/Operands.h"
#include "formula/operands/VariableParameters.h"
#include "formula/text/StringTable.h"
#include "platform/CalendarClock.h"
#include "tests/support/EngineState.h"
#include "tests/support/FakeClock.h"

namespace Tarvano::Formula {
namespace {

using Platform::CalendarTime;
using Testing::Bits;
using Testing::kNoValueBits;

using OperandsTest = Testing::EngineTest;

// "%f" of the C runtime in the C locale (the test process never sets a locale).
std::wstring PrintfFixed(double value) {
  // The longest "%f" text of a double is that of -DBL_MAX: a sign, 309 digits, a point and 6
  // decimals, 317 characters, so 400 is enough.
  char text[400];
  std::snprintf(text, sizeof text, "%f", value);
  return std::wstring(text, text + std::char_traits<char>::length(text));
}

// The tree text is for display and may lose digits: 0.0000004 shows as "0.000000", yet Calculate
// must return the same bits that went in.
TEST_F(OperandsTest, NumberLiteralTextHoldsEveryDoubleInFixedForm) {
  const struct {
    double value;
    std::wstring text;
  } cases[] = {
      {2.5, L"2.500000"},
      {1E20, L"100000000000000000000.000000"},
      {-0.5, L"-0.500000"},
      {0.0000004, L"0.000000"},
      {1e300, PrintfFixed(1e300)},
      {-DBL_MAX, PrintfFixed(-DBL_MAX)},  // the longest text
  };
  for (const auto& c : cases) {
    COperandConstantDouble number(c.value);
    EXPECT_EQ(number.GetTreeName(), c.text);
    EXPECT_EQ(Bits(number.Calculate()), Bits(c.value));
  }
  // The text of 1e300 has 301 digits, a point and 6 decimals, 308 in all. The next check ties the
  // buffer length constant to the longest text plus its terminator, 318.
  EXPECT_EQ(PrintfFixed(1e300).size(), 308u);
  EXPECT_EQ(PrintfFixed(-DBL_MAX).size() + 1, kFixedTextLength);
}

TEST_F(OperandsTest, BuiltInDoubleOperands) {
  // Declared before the operands, so it is destroyed after them; they are given a pointer to it in
  // the loop.
  CFormulaWorkspace workspace;
  workspace.ChangeSystemRate(250.0);
  COperandConstantDouble number(2.5);
  COperandConstantDoublePi pi;
  COperandSystemRate rate;
  COperandSystemTime systemTime;
  COperandLocalTime localTime;
  const struct {
    COperandInternDouble* element;
    const wchar_t* name;
    const wchar_t* treeName;
    int constant;
    unsigned short descriptionId;
    ConstantType type;
  } cases[] = {
      {&number, L"CONST", L"2.500000", 1, 0, ConstantType::Number},
      {&pi, L"PI", L"3.141000", 1, 136, ConstantType::Pi},
      {&rate, L"SYSTEMRATE", L"SYSTEMRATE", 1, 139, ConstantType::SystemRate},
      {&systemTime, L"SYSTEMTIME", L"SYSTEMTIME", 0, 138, ConstantType::SystemTime},
      {&localTime, L"LOCALTIME", L"LOCALTIME", 0, 184, ConstantType::LocalTime},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type));
    c.element->SetWorkspace(&workspace);
    EXPECT_EQ(c.element->GetElementKind(), ElementKind::Operand);
    EXPECT_EQ(c.element->GetPriority(), 0xFFFFFFFFu);
    EXPECT_EQ(c.element->IsOperand(), 1);
    EXPECT_EQ(c.element->IsOperator(), 0);
    EXPECT_EQ(c.element->IsVariableDouble(), 0);
    EXPECT_EQ(c.element->IsConstant(), c.constant);
    EXPECT_EQ(c.element->GetDescriptionId(), c.descriptionId);
    EXPECT_EQ(std::wstring(c.element->GetName()), c.name);
    EXPECT_EQ(std::wstring(c.element->GetTreeName()), c.treeName);
    EXPECT_EQ(std::wstring(c.element->GetDescription()), L"");
    EXPECT_EQ(c.element->GetConstantType(), c.type);
    // Init answers 0 for an element not yet linked into a tree and 1 once it is an argument of
    // another.
    EXPECT_EQ(c.element->Init(), 0);  // not linked
  }
  EXPECT_EQ(Bits(pi.Calculate()), 0x400920C49BA5E354u);
  EXPECT_EQ(pi.Calculate(), 3.141);
  EXPECT_EQ(rate.Calculate(), 250.0);
  // The operand asks the workspace at each Calculate, so a later change shows through, and a
  // negative rate is passed on as it is.
  workspace.ChangeSystemRate(-3.0);
  EXPECT_EQ(rate.Calculate(), -3.0);
}

TEST_F(OperandsTest, SystemRateOutsideAWorkspaceIsTheNoValue) {
  COperandSystemRate rate;
  // No workspace was set on this operand, and it must answer the no-value instead of following a
  // missing pointer.
  EXPECT_EQ(Bits(rate.Calculate()), kNoValueBits);
}

class ClockOperandsTest : public OperandsTest {
 protected:
  Tarvano::Testing::FakeCalendarClock m_calendar;
};

// Seconds from 2000-01-01 to a date after it, by the C runtime.
double RuntimeSecondsSince2000(int year, int month, int day, int hour) {
  // The tm structure counts years from 1900 and months from 0, hence the subtractions; the epoch's
  // month stays 0 for January. timegm reads the fields as UTC, so the machine's time zone does not
  // shift the result, as it would with mktime.
  std::tm date{};
  date.tm_year = year - 1900;
  date.tm_mon = month - 1;
  date.tm_mday = day;
  date.tm_hour = hour;
  std::tm epoch{};
  epoch.tm_year = 100;
  epoch.tm_mday = 1;
  return static_cast<double>(timegm(&date) - timegm(&epoch));
}

TEST_F(ClockOperandsTest, SecondsSince2000OfTheCalendarClock) {
  // The third field is the day of the week, with the day of the month after it. March 1, 2000 is
  // 31 + 29 = 60 days after the start. The year 2100 is not a leap year, so counting each fourth
  // year as one would be a day off. For the last second of 1999 the difference is -10^7 intervals
  // of 100 ns; taken as unsigned 64-bit and divided by 10^7 it gives 2^64 / 10^7 - 1 seconds.
  const struct {
    CalendarTime time;
    double seconds;
  } cases[] = {
      {{2000, 1, 6, 1, 0, 0, 1, 500}, 1.5},
      {{2000, 3, 3, 1, 0, 0, 0, 0}, 60 * 86400.0},
      {{2024, 2, 4, 29, 12, 0, 0, 0}, RuntimeSecondsSince2000(2024, 2, 29, 12)},
      {{2100, 3, 1, 1, 0, 0, 0, 0}, RuntimeSecondsSince2000(2100, 3, 1, 0)},
      // Before 2000 the unsigned difference wraps: 2^64 - 10^7 intervals.
      {{1999, 12, 5, 31, 23, 59, 59, 0}, 18446744073709551616.0 / 10000000.0 - 1.0},
  };
  COperandSystemTime systemTime;
  COperandLocalTime localTime;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.time.wYear << "-" << c.time.wMonth << "-" << c.time.wDay);
    m_calendar.SetUtc(c.time);
    // The clock that is not being read gets blank fields, so an operand that asked the wrong clock
    // would miss the expected seconds.
    m_calendar.SetLocal(CalendarTime{});
    EXPECT_DOUBLE_EQ(systemTime.Calculate(), c.seconds);
    m_calendar.SetLocal(c.time);
    m_calendar.SetUtc(CalendarTime{});
    EXPECT_DOUBLE_EQ(localTime.Calculate(), c.seconds);  // local fields counted as if UTC
  }
  m_calendar.SetUtc({2000, 1, 6, 1, 0, 0, 1, 500});
  EXPECT_EQ(systemTime.Calculate(), 1.5);  // exactly, and read anew at every Calculate
}

TEST_F(OperandsTest, Variables) {
  double cell = 4.25;
  COperandVariableDouble plain(7, L"speed", nullptr, &cell, 2.0, nullptr);
  COperandVariableDouble full(8, L"rpm", L"engine speed", &cell, 1.0, L"n");
  EXPECT_EQ(plain.GetElementKind(), ElementKind::Operand);
  EXPECT_EQ(plain.GetPriority(), 0xFFFFFFFFu);
  EXPECT_EQ(plain.IsOperand(), 1);
  EXPECT_EQ(plain.IsVariableDouble(), 1);
  EXPECT_EQ(plain.IsConstant(), 0);
  EXPECT_EQ(plain.GetDescriptionId(), 0);
  EXPECT_EQ(std::wstring(plain.GetName()), L"speed");
  EXPECT_EQ(std::wstring(plain.GetTreeName()), L"speed");
  EXPECT_EQ(std::wstring(plain.GetAlias()), L"");
  // A missing description stays null while a missing alias becomes an empty string, so callers
  // must check the description before using it.
  EXPECT_EQ(plain.GetDescription(), nullptr);
  EXPECT_EQ(plain.GetId(), 7);
  EXPECT_EQ(plain.GetRate(), 2.0);
  EXPECT_EQ(std::wstring(full.GetAlias()), L"n");
  EXPECT_EQ(std::wstring(full.GetDescription()), L"engine speed");
  EXPECT_EQ(plain.Calculate(), 4.25);
  // Both variables hold a pointer to this cell, not its value, so the cell has to outlive them.
  cell = -1.0;
  EXPECT_EQ(full.Calculate(), -1.0);  // read anew from the host's cell
}

TEST_F(OperandsTest, VariableWithoutCellCalculatesTheCurrentNoValue) {
  COperandVariableDouble added(-1, L"x", L"DUMMY", nullptr, 1.0, nullptr);
  EXPECT_EQ(Bits(added.Calculate()), kNoValueBits);
  // The no-value is looked up at Calculate, not stored in the variable, so a change reaches
  // variables that already exist.
  CFormulaWorkspace::m_dNoValueValue = -99.0;
  EXPECT_EQ(added.Calculate(), -99.0);
}

TEST_F(OperandsTest, VariableCopyIsANewElementWithItsOwnTextsAndTheSameCell) {
  double cell = 1.0;
  auto original = std::make_unique<COperandVariableDouble>(3, L"a", L"d", &cell, 5.0, nullptr);
  // Marked before copying, so the Init check below shows that the copy starts out unlinked
  // whatever the original's state.
  original->SetUsed();
  COperandVariableDouble copy(*original);
  // Destroying the original first means the copy can pass the text checks only with texts of its
  // own. The cell stays shared: the change to 2 is seen even by a copy of the copy.
  original.reset();
  EXPECT_EQ(copy.Init(), 0);
  EXPECT_EQ(std::wstring(copy.GetName()), L"a");
  EXPECT_EQ(std::wstring(copy.GetAlias()), L"");
  EXPECT_EQ(std::wstring(copy.GetDescription()), L"d");
  EXPECT_EQ(copy.GetId(), 3);
  EXPECT_EQ(copy.GetRate(), 5.0);
  cell = 2.0;
  EXPECT_EQ(COperandVariableDouble(copy).Calculate(), 2.0);
}

// The sample time is 1 / rate for a positive rate, so 4 gives 0.25. For 0 and negative rates it is
// 0, which avoids a division by zero, while the sample rate is handed through unchanged, -1
// included. The variable has no cell, since neither function needs its value.
TEST_F(OperandsTest, SampleRateAndSampleTimeOfAVariable) {
  const struct {
    double rate;
    double sampleRate;
    double sampleTime;
  } cases[] = {{4.0, 4.0, 0.25}, {0.0, 0.0, 0.0}, {-1.0, -1.0, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    COperandVariableDouble variable(1, L"v", nullptr, nullptr, c.rate, nullptr);
    CVariableParameterSampleRate sampleRate;
    CVariableParameterSampleTime sampleTime;
    ASSERT_EQ(sampleRate.SetNextElement(&variable), Result::kOk);
    ASSERT_EQ(sampleTime.SetNextElement(&variable), Result::kOk);
    EXPECT_EQ(variable.Init(), 1);  // linked
    EXPECT_EQ(sampleRate.Calculate(), c.sampleRate);
    EXPECT_EQ(sampleTime.Calculate(), c.sampleTime);
  }
}

TEST_F(OperandsTest, SampleRateAndSampleTimeAnswers) {
  CVariableParameterSampleRate sampleRate;
  CVariableParameterSampleTime sampleTime;
  const struct {
    CVariableParameter* element;
    unsigned short descriptionId;
    const wchar_t* name;
    const wchar_t* treeName;
  } cases[] = {{&sampleRate, 172, L"SAMPLERATE()", L"SAMPLERATE"},
               {&sampleTime, 173, L"SAMPLETIME()", L"SAMPLETIME"}};
  // A number is an operand but not a variable, so both functions must refuse it. One object serves
  // both rounds because a refusal leaves it unlinked.
  COperandConstantDouble number(4.0);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.descriptionId);
    EXPECT_EQ(c.element->GetElementKind(), ElementKind::Function);
    EXPECT_EQ(c.element->GetPriority(), 2u);
    EXPECT_EQ(c.element->GetOperandCount(), 1);
    EXPECT_EQ(c.element->IsOperator(), 0);
    EXPECT_EQ(c.element->IsOperand(), 0);
    EXPECT_EQ(c.element->IsConstant(), 1);
    EXPECT_EQ(c.element->GetDescriptionId(), c.descriptionId);
    EXPECT_EQ(std::wstring(c.element->GetName()), c.name);
    EXPECT_EQ(std::wstring(c.element->GetTreeName()), c.treeName);
    EXPECT_EQ(c.element->Calculate(), 0.0);  // no variable linked
    EXPECT_EQ(c.element->SetNextElement(&number), Result::kStructure);
    EXPECT_EQ(number.Init(), 0);  // a refused argument stays unlinked
  }
}

TEST(ConstantTypes, CatalogueOfOperandTypes) {
  const struct {
    const wchar_t* symbol;
    const wchar_t* description;
  } cases[] = {
      {L"PI", L"PI"},
      {L"SYSTEMRATE", L"System sampling rate in Hertz"},
      {L"SYSTEMTIME", L"System time in seconds"},
      {L"LOCALTIME", L"Local time in seconds"},
      {L"SAMPLERATE()", L"Channel sampling rate"},
      {L"SAMPLETIME()", L"Channel sampling interval"},
  };
  // Must hold before the loop, which indexes the cases up to the constant.
  ASSERT_EQ(std::size(cases), kConstantTypeCount);
  for (unsigned long index = 0; index < kConstantTypeCount; ++index) {
    const std::unique_ptr<CElement> element = CreateConstantTypeElement(index);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(std::wstring(element->GetName()), cases[index].symbol);
    EXPECT_EQ(std::wstring(FindStringTableText(element->GetDescriptionId())), cases[index].description);
  }
  EXPECT_EQ(CreateConstantTypeElement(6), nullptr);
  // An index this large must be refused as it stands; cut to fewer bits or increased by one it
  // would change into another number.
  EXPECT_EQ(CreateConstantTypeElement(0xFFFFFFFFFFFFFFFF), nullptr);
}

TEST(StringTable, LoadCutsToTheBuffer) {
  wchar_t buffer[8];
  // The return value counts characters without the terminator, while the length passed in includes
  // it: "PI" needs 3 and returns 2.
  EXPECT_EQ(LoadTableString(136, buffer, 3), 2u);  // "PI" and its terminator fit exactly
  EXPECT_EQ(std::wstring(buffer), L"PI");
  // The text is "System time in seconds"; a buffer of 8 takes 7 characters and the terminator, so
  // the cut falls after the space.
  EXPECT_EQ(LoadTableString(138, buffer, 8), 7u);
  EXPECT_EQ(std::wstring(buffer), L"System ");
  EXPECT_EQ(LoadTableString(136, buffer, 1), 0u);
  EXPECT_EQ(std::wstring(buffer), L"");
  // Marks the buffer so that a write would show: length 1 above still stored a terminator, length
  // 0 must leave even that out.
  buffer[0] = L'x';
  EXPECT_EQ(LoadTableString(136, buffer, 0), 0u);
  EXPECT_EQ(buffer[0], L'x');  // nothing written
  // An id without a text returns 0 like a length of 1 does, and it empties the buffer, so the
  // count alone does not tell the two apart.
  EXPECT_EQ(LoadTableString(1, buffer, 8), 0u);
  EXPECT_EQ(std::wstring(buffer), L"");
  EXPECT_EQ(FindStringTableText(1), nullptr);
}

}  // namespace
}  // namespace Tarvano::Formula
