// The formula engine end to end, through its exported functions only.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <functional>
#include <string>

#include "TavFormula.h"
#include "tests/support/EngineState.h"

namespace Tarvano::Formula {
namespace {

using Testing::Bits;
using Testing::kNoValueBits;

// A successful parse leaves this in the position output. The fixture starts position at 0, so a
// parse that never wrote it would be noticed.
constexpr unsigned short kNoPosition = 0xFFFF;
constexpr unsigned long kParsedLength = 1024;  // the parsed text with its terminator

// A workspace with x (id 5, rate 100) and y (id 7), and one formula.
class FormulaExportsTest : public Testing::EngineTest {
 protected:
  // The base class sets up first because the calls after it already use the engine's tables. A
  // fatal failure here keeps gtest from running the test body, so no test works with a handle of
  // -1.
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(AddWorkspace(&workspace), Result::kOk);
    // The workspace is given the address of x, not a copy of its value. Tests therefore assign to
    // x and y directly and calculate again without another parse.
    ASSERT_EQ(SetVariableDoubleInWorkspaceEx(workspace, 5, L"x", L"input x", 100.0, &x), Result::kOk);
    ASSERT_EQ(SetVariableDoubleInWorkspace(workspace, 7, L"y", nullptr, &y), Result::kOk);
    ASSERT_EQ(AddFormula(&formula), Result::kOk);
  }

  // Each parse reports through the shared position member, so a test has to check it before the
  // next parse overwrites it.
  long Parse(const wchar_t* text) { return ParseFormula(formula, workspace, text, &position); }
  // Uses EXPECT rather than ASSERT because a fatal gtest assertion cannot be used in a function
  // that returns a value. The no-value also comes with kOk, so callers recognise it by its bits;
  // comparing a NaN with == would be false.
  double Calculate() {
    double result = 0.0;
    EXPECT_EQ(CalculateFormula(formula, &result), Result::kOk);
    return result;
  }

  // These cells must outlive every calculation that reads them. As fixture members they last for
  // the whole test body.
  double x = 0.0, y = 0.0;
  long workspace = -1;
  long formula = -1;
  unsigned short position = 0;
};

TEST_F(FormulaExportsTest, EveryFormulaFunctionChecksItsHandle) {
  double value = 0;
  long number = 0;
  unsigned long count = 0;
  wchar_t text[8];
  // std::function gives lambdas with different captures one type, so a single loop can pass each
  // of them the same bad handles.
  const std::function<long(long)> calls[] = {
      [&](long f) { return ParseFormula(f, workspace, L"1", nullptr); },
      [](long f) { return PrepareFormula(f); },
      [](long f) { return ResetFormula(f); },
      [&](long f) { return CalculateFormula(f, &value); },
      [&](long f) { return GetStartElementOfFormula(f, &number); },
      [&](long f) { return GetElementCountOfFormulaElement(f, 0, &count); },
      [&](long f) { return GetElementIndexOfFormulaElement(f, 0, 0, &number); },
      [&](long f) { return GetElementTypeOfFormula(f, 0, &number); },
      [&](long f) { return GetConstantDoubleOfFormula(f, 0, &value); },
      [&](long f) { return GetInternalDoubleOfFormula(f, 0, &number); },
      [&](long f) { return GetVariableDoubleOfFormula(f, 0, &number, &value); },
      [&](long f) { return GetVariableDoubleOfFormulaWithName(f, 0, &number, &value, text, 8); },
      [&](long f) { return GetOperatorOfFormula(f, 0, &number); },
  };
  // Two more formulas are added and the first of them is deleted. That leaves a hole at empty
  // while last still occupies the slot after it, so an index inside the table but without a
  // formula can be tried too.
  long empty = -1;
  long last = -1;
  ASSERT_EQ(AddFormula(&empty), Result::kOk);
  ASSERT_EQ(AddFormula(&last), Result::kOk);
  ASSERT_EQ(DeleteFormula(empty), Result::kOk);
  for (const auto& call : calls) {
    // The four handles lie below the table, on the hole, just past the end and far past the end.
    // With 13 calls this makes 52 checks.
    for (const long invalid : {-1L, empty, last + 1, 1000L}) EXPECT_EQ(call(invalid), Result::kInvalidHandle);
  }
  EXPECT_EQ(DeleteFormula(empty), Result::kOk);  // an empty slot
  // Deleting outside the table gives kFail, not the kInvalidHandle of the calls above, while
  // deleting the hole succeeds.
  EXPECT_EQ(DeleteFormula(last + 1), Result::kFail);
  EXPECT_EQ(DeleteFormula(-1), Result::kFail);
}

TEST_F(FormulaExportsTest, EveryWorkspaceFunctionChecksItsHandle) {
  unsigned short count = 0;
  // One cell is enough, since count is 0 and the handle is refused before an id could be stored.
  long ids[1];
  long constant = 0;
  double value = 0;
  wchar_t text[kParsedLength];
  const std::function<long(long)> calls[] = {
      [&](long w) { return ParseFormula(formula, w, L"1", nullptr); },
      [](long w) { return ParseFormulaOfWorkspace(w, L"1", nullptr); },
      [&](long w) { return ParseFormulaOfWorkspaceEx(w, L"1", nullptr, &count, ids); },
      [&](long w) { return ParseFormulaOfWorkspaceCheckConstant(w, L"1", nullptr, &count, ids, &constant); },
      [&](long w) { return ParseAndCalculateFormulaOfWorkspace(w, L"1", nullptr, &value, text); },
      [&](long w) { return GetVisibleFormulaFromFormulaOfWorkspace(w, L"1", text, 8); },
  };
  for (const auto& call : calls) {
    // The fixture adds a single workspace, so the handle after it has not been given out.
    for (const long invalid : {-1L, workspace + 1}) EXPECT_EQ(call(invalid), Result::kInvalidHandle);
  }
}

TEST_F(FormulaExportsTest, ParseAndCalculateSampleBySample) {
  // A formula without a parsed text is not an error: the call returns kOk and the result is the
  // no-value.
  EXPECT_EQ(Bits(Calculate()), kNoValueBits);  // never parsed
  ASSERT_EQ(Parse(L"\"x\"*2.5+\"y\""), Result::kOk);
  EXPECT_EQ(position, kNoPosition);
  ASSERT_EQ(PrepareFormula(formula), Result::kOk);
  // Each row holds x, y and the expected result, for example 2.0 * 2.5 + 1.0 = 6.0 and -4.0 * 2.5
  // + 0.5 = -9.5. All these numbers are exact in binary, so the comparison needs no tolerance.
  const double samples[][3] = {{1.0, 0.0, 2.5}, {2.0, 1.0, 6.0}, {-4.0, 0.5, -9.5}};
  for (const auto& sample : samples) {
    x = sample[0];
    y = sample[1];
    // The formula refers to no time, so the stamp moves on with each sample without affecting the
    // expected result.
    ASSERT_EQ(SetTimeStampOfWorkspace(workspace, x), Result::kOk);
    EXPECT_EQ(Calculate(), sample[2]);
  }
  x = std::nan("");
  EXPECT_EQ(Bits(Calculate()), kNoValueBits);  // a no-value input
  EXPECT_EQ(ResetFormula(formula), Result::kOk);

  // A refused workspace handle changes nothing; a failed text leaves the no-value.
  x = 1.0;
  y = 0.0;
  // The formula handle is valid here and only the workspace is wrong. The refusal must come before
  // the old parse is discarded: 1.0 * 2.5 + 0.0 still gives 2.5 afterwards.
  EXPECT_EQ(ParseFormula(formula, workspace + 1, L"1", &position), Result::kInvalidHandle);
  EXPECT_EQ(Calculate(), 2.5);
  EXPECT_EQ(Parse(L"\"x\"*"), Result::kMissingArgument);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(Bits(Calculate()), kNoValueBits);
}

TEST_F(FormulaExportsTest, InspectingAnInfixOperator) {
  ASSERT_EQ(Parse(L"1+2"), Result::kOk);
  long index = 0;
  ASSERT_EQ(GetStartElementOfFormula(formula, &index), Result::kOk);
  EXPECT_EQ(index, 2);  // behind the added "(" and the 1
  // Starts at a value that is not expected, so a call that returns kOk without writing would fail
  // the next check.
  unsigned long count = 9;
  ASSERT_EQ(GetElementCountOfFormulaElement(formula, 2, &count), Result::kOk);
  EXPECT_EQ(count, 2u);
  // The elements are "(" 0, 1 at 1, "+" at 2, 2 at 3 and ")" at 4. Arguments 0 and 1 of the "+"
  // are therefore elements 1 and 3. A missing third argument, an element without arguments and
  // element 9 past the end give -1 with kOk, not an error code.
  const struct {
    unsigned short element;
    unsigned long argument;
    long index;
  } operands[] = {{2, 0, 1}, {2, 1, 3}, {2, 2, -1}, {1, 0, -1}, {0, 0, -1}, {9, 0, -1}};
  for (const auto& operand : operands) {
    ASSERT_EQ(GetElementIndexOfFormulaElement(formula, operand.element, operand.argument, &index), Result::kOk);
    EXPECT_EQ(index, operand.index) << operand.element << " " << operand.argument;
  }
  ASSERT_EQ(GetElementCountOfFormulaElement(formula, 1, &count), Result::kOk);
  EXPECT_EQ(count, 0u);
}

TEST_F(FormulaExportsTest, InspectingAFunction) {
  // The function is element 1 and its own bracket takes index 2. The separator is an element as
  // well, at index 4, which is why the two arguments are 3 and 5 and not neighbours.
  ASSERT_EQ(Parse(L"MAJOR(1;\"y\")"), Result::kOk);
  unsigned long count = 0;
  ASSERT_EQ(GetElementCountOfFormulaElement(formula, 1, &count), Result::kOk);
  EXPECT_EQ(count, 2u);
  long index = 0;
  ASSERT_EQ(GetElementIndexOfFormulaElement(formula, 1, 0, &index), Result::kOk);
  EXPECT_EQ(index, 3);
  ASSERT_EQ(GetElementIndexOfFormulaElement(formula, 1, 1, &index), Result::kOk);
  EXPECT_EQ(index, 5);
}

TEST_F(FormulaExportsTest, ElementTypesAndValues) {
  // The written plus before SIN turns into a minus inside the added bracket, because a - x + s
  // equals a - (x - s). That is why element 12 reports the same operator code 3 as element 9.
  ASSERT_EQ(Parse(L"2.5+PI*LOCALTIME-\"x\"+SIN(1)"), Result::kOk);
  // Elements: ( 2.5 + ( ( PI * LOCALTIME ) - ( x - ( SIN ( 1 ) ) ) ) )
  const struct {
    unsigned short element;
    long type;
    // A getter asked about an element of another kind still returns kOk and gives 0.0 or -1. Both
    // 2.5 and PI are constants; the internal number tells them apart: PI gives 0, its index in the
    // constant catalogue, and the literal gives 6, one past the catalogue's last index.
    double constant;
    long internal;
    long op;
  } cases[] = {
      {0, ElementType::kBuiltInOperator, 0.0, -1, 0},  {1, ElementType::kConstantDouble, 2.5, 6, -1},
      {2, ElementType::kBuiltInOperator, 0.0, -1, 2},  {5, ElementType::kConstantDouble, 3.141, 0, -1},
      {6, ElementType::kBuiltInOperator, 0.0, -1, 4},  {7, ElementType::kInternalDouble, 0.0, 3, -1},
      {9, ElementType::kBuiltInOperator, 0.0, -1, 3},  {11, ElementType::kVariableDouble, 0.0, -1, -1},
      {12, ElementType::kBuiltInOperator, 0.0, -1, 3}, {14, ElementType::kBuiltInOperator, 0.0, -1, 25},
      {21, ElementType::kBuiltInOperator, 0.0, -1, 1}, {22, ElementType::kNone, 0.0, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "element " << c.element);
    // The value 99 stands in none of the constant, internal and op columns, so an output left
    // unwritten there cannot pass for a right answer.
    long type = 99;
    double constant = 99;
    long internal = 99;
    long op = 99;
    ASSERT_EQ(GetElementTypeOfFormula(formula, c.element, &type), Result::kOk);
    ASSERT_EQ(GetConstantDoubleOfFormula(formula, c.element, &constant), Result::kOk);
    ASSERT_EQ(GetInternalDoubleOfFormula(formula, c.element, &internal), Result::kOk);
    ASSERT_EQ(GetOperatorOfFormula(formula, c.element, &op), Result::kOk);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(constant, c.constant);
    EXPECT_EQ(internal, c.internal);
    EXPECT_EQ(op, c.op);
  }
  ASSERT_EQ(Parse(L"MAJOR(1;2)"), Result::kOk);
  long op = 0;
  ASSERT_EQ(GetOperatorOfFormula(formula, 4, &op), Result::kOk);
  EXPECT_EQ(op, 81);  // ";"
}

TEST_F(FormulaExportsTest, Variables) {
  ASSERT_EQ(Parse(L"1+\"x\""), Result::kOk);
  long id = 0;
  double rate = 0;
  // Room for one character and the terminator, exactly what the name x needs.
  wchar_t name[2] = L"?";
  ASSERT_EQ(GetVariableDoubleOfFormulaWithName(formula, 3, &id, &rate, name, 2), Result::kOk);
  EXPECT_EQ(id, 5);
  EXPECT_EQ(rate, 100.0);
  EXPECT_STREQ(name, L"x");
  // A length of 1 leaves no room for "x" beside the terminator. The call fails and empties the
  // buffer instead of cutting the name. The null rate is not the cause, as the last call of this
  // test shows.
  EXPECT_EQ(GetVariableDoubleOfFormulaWithName(formula, 3, &id, nullptr, name, 1), Result::kFail);
  EXPECT_STREQ(name, L"");
  // Puts the marker back so that the next call can show it leaves the name alone for an element
  // that is no variable.
  std::wcscpy(name, L"?");
  // Element 1 is the constant. The call succeeds and says "no variable" through id -1 and rate
  // 0.0.
  ASSERT_EQ(GetVariableDoubleOfFormulaWithName(formula, 1, &id, &rate, name, 2), Result::kOk);
  EXPECT_EQ(id, -1);
  EXPECT_EQ(rate, 0.0);
  EXPECT_STREQ(name, L"?");
  ASSERT_EQ(GetVariableDoubleOfFormula(formula, 3, &id, nullptr), Result::kOk);
  EXPECT_EQ(id, 5);
}

TEST_F(FormulaExportsTest, OperatorCatalogue) {
  unsigned long count = 0;
  ASSERT_EQ(GetOperatorTypeCount(&count), Result::kOk);
  // The valid indexes are 0 to 78. Operator codes of elements can lie beyond them: ";" reports 81.
  EXPECT_EQ(count, 79u);
  wchar_t symbol[16];
  wchar_t description[40] = L"untouched";
  // "PREV()" has six characters and needs seven cells with its terminator. A symbol that does not
  // fit fails the whole call before the description is written.
  EXPECT_EQ(GetOperatorTypeInfo(11, symbol, 6, description, 40), Result::kFail);
  EXPECT_STREQ(description, L"untouched");
  ASSERT_EQ(GetOperatorTypeInfo(11, symbol, 7, description, 40), Result::kOk);
  EXPECT_STREQ(symbol, L"PREV()");
  EXPECT_STREQ(description, L"Previous value");
  // The description follows a looser rule than the symbol: five cells give four characters and a
  // terminator, and the call still succeeds.
  ASSERT_EQ(GetOperatorTypeInfo(26, symbol, 16, description, 5), Result::kOk);
  EXPECT_STREQ(symbol, L"COS()");
  EXPECT_STREQ(description, L"Sine");  // the texts as they stand, cut to the buffer
  ASSERT_EQ(GetOperatorTypeInfo(78, symbol, 16, description, 40), Result::kOk);
  EXPECT_STREQ(symbol, L"IS_NOVALUE()");
  EXPECT_EQ(GetOperatorTypeInfo(79, symbol, 16, description, 40), Result::kFail);
}

TEST_F(FormulaExportsTest, ConstantCatalogue) {
  unsigned long count = 0;
  ASSERT_EQ(GetConstantTypeCount(&count), Result::kOk);
  EXPECT_EQ(count, 6u);
  wchar_t symbol[16];
  wchar_t description[40];
  ASSERT_EQ(GetConstantTypeInfo(0, symbol, 16, description, 40), Result::kOk);
  EXPECT_STREQ(symbol, L"PI");
  EXPECT_STREQ(description, L"PI");
  // The symbol has 12 characters, so 13 cells are an exact fit, while the description is cut to
  // three characters.
  ASSERT_EQ(GetConstantTypeInfo(5, symbol, 13, description, 4), Result::kOk);
  EXPECT_STREQ(symbol, L"SAMPLETIME()");
  EXPECT_STREQ(description, L"Cha");
  std::wcscpy(description, L"untouched");
  ASSERT_EQ(GetConstantTypeInfo(1, symbol, 16, description, 0), Result::kOk);  // writes no description
  ASSERT_EQ(GetConstantTypeInfo(1, symbol, 16, description, -3), Result::kOk);
  EXPECT_STREQ(description, L"untouched");
  // With a symbol length of 0 there is not even room for a terminator, so the call fails and the
  // description stays as it was.
  EXPECT_EQ(GetConstantTypeInfo(2, symbol, 0, description, 40), Result::kFail);
  EXPECT_STREQ(description, L"untouched");
  EXPECT_EQ(GetConstantTypeInfo(2, symbol, 10, description, 40), Result::kFail);  // "SYSTEMTIME" needs 11
  // A symbol that does not fit leaves an empty string, not the text of the previous call.
  EXPECT_STREQ(symbol, L"");
  EXPECT_EQ(GetConstantTypeInfo(6, symbol, 16, description, 40), Result::kFail);
}

TEST_F(FormulaExportsTest, CheckingParse) {
  EXPECT_EQ(ParseFormulaOfWorkspace(workspace, L"1+", &position), Result::kMissingArgument);
  EXPECT_EQ(ParseFormulaOfWorkspace(workspace, L"1 2", &position), Result::kOperandAfterOperand);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(ParseFormulaOfWorkspace(workspace, L"\"x\"+1", &position), Result::kOk);
}

TEST_F(FormulaExportsTest, CollectingParses) {
  // Mixes both spellings of a variable, by id between @ signs and by name in quotes. The ids come
  // back in text order, one for each occurrence, so x is listed twice: 5, 7, 5.
  const wchar_t* text = L"@5@+\"y\"*\"x\"";
  // The count works both ways: it carries the capacity of ids in and the number of ids out. It has
  // to be set again before each call that relies on the capacity.
  unsigned short count = 10;
  long ids[10] = {};
  ASSERT_EQ(ParseFormulaOfWorkspaceEx(workspace, text, &position, &count, ids), Result::kOk);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(ids[0], 5);
  EXPECT_EQ(ids[1], 7);
  EXPECT_EQ(ids[2], 5);

  count = 2;
  EXPECT_EQ(ParseFormulaOfWorkspaceEx(workspace, text, &position, &count, ids), Result::kIdBufferTooSmall);
  count = 10;
  // An unknown name still takes its place in the list, as -1, so the caller can see which variable
  // is missing even though the code is kUnknownVariable.
  EXPECT_EQ(ParseFormulaOfWorkspaceEx(workspace, L"\"x\"+\"nope\"", &position, &count, ids), Result::kUnknownVariable);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ids[0], 5);
  EXPECT_EQ(ids[1], -1);

  count = 0;  // nothing reported
  ids[0] = 42;
  EXPECT_EQ(ParseFormulaOfWorkspaceEx(workspace, text, &position, &count, ids), Result::kOk);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ids[0], 42);
  EXPECT_EQ(ParseFormulaOfWorkspaceEx(workspace, text, &position, nullptr, ids), Result::kOk);
  count = 10;
  // Without an id buffer the occurrences are still counted.
  EXPECT_EQ(ParseFormulaOfWorkspaceEx(workspace, text, &position, &count, nullptr), Result::kOk);
  EXPECT_EQ(count, 3);

  count = 10;  // a failed parse reports nothing
  // An unknown id, unlike an unknown name, stops the parse, so count keeps the capacity of 10 that
  // went in.
  EXPECT_EQ(ParseFormulaOfWorkspaceEx(workspace, L"\"x\"+@99@", &position, &count, ids), Result::kUnknownVariable);
  EXPECT_EQ(position, 4);
  EXPECT_EQ(count, 10);

  // Starts at neither 0 nor 1, so the first check proves that the flag was written.
  long constant = 7;
  count = 10;
  ASSERT_EQ(ParseFormulaOfWorkspaceCheckConstant(workspace, L"1+2", &position, &count, ids, &constant), Result::kOk);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(constant, 1);
  ASSERT_EQ(ParseFormulaOfWorkspaceCheckConstant(workspace, L"\"nope\"*2", &position, &count, ids, &constant),
            Result::kUnknownVariable);
  EXPECT_EQ(constant, 0);
  // An empty text parses and counts as constant, since it uses no variable.
  ASSERT_EQ(ParseFormulaOfWorkspaceCheckConstant(workspace, L"", &position, &count, ids, &constant), Result::kOk);
  EXPECT_EQ(constant, 1);
}

TEST_F(FormulaExportsTest, ParseAndCalculateOnce) {
  double result = 0;
  wchar_t parsed[kParsedLength];
  // The call takes no length for the parsed text, so the buffer must have the full kParsedLength
  // cells.
  ASSERT_EQ(ParseAndCalculateFormulaOfWorkspace(workspace, L"1+2*3", &position, &result, parsed), Result::kOk);
  EXPECT_EQ(result, 7.0);
  // Shows the binding order: the product gets its own bracket inside the added outer one, so 1 +
  // (2 * 3) gives 7. Numbers are written with six decimals.
  EXPECT_STREQ(parsed, L"(1.000000Add(2.000000Mul3.000000))");
  EXPECT_EQ(ParseAndCalculateFormulaOfWorkspace(workspace, L"1+\"nope\"", &position, &result, parsed),
            Result::kUnknownVariable);
  // A failed parse gives 0.0, while an empty text succeeds and gives the no-value. The code has to
  // be checked before the result is used.
  EXPECT_EQ(result, 0.0);
  // On failure the buffer holds what was translated up to the unknown name, without the added
  // brackets.
  EXPECT_STREQ(parsed, L"1.000000Add");
  ASSERT_EQ(ParseAndCalculateFormulaOfWorkspace(workspace, L"", &position, &result, parsed), Result::kOk);
  EXPECT_EQ(Bits(result), kNoValueBits);
  EXPECT_STREQ(parsed, L"");
}

TEST_F(FormulaExportsTest, VisibleFormula) {
  wchar_t visible[16];
  ASSERT_EQ(GetVisibleFormulaFromFormulaOfWorkspace(workspace, L"@7@-@5@", visible, 16), Result::kOk);
  EXPECT_STREQ(visible, L"\"y\"-\"x\"");
  // The visible text has seven characters and needs eight cells with its terminator, so a length
  // of 7 is one too short.
  EXPECT_EQ(GetVisibleFormulaFromFormulaOfWorkspace(workspace, L"@7@-@5@", visible, 7), Result::kDestinationTooSmall);
}

TEST_F(FormulaExportsTest, AFormulaWhoseWorkspaceWasDeletedCalculatesTheNoValue) {
  x = 3.0;
  // With y still at 0 the result is 3 * ABS(0 - 1) = 3.
  ASSERT_EQ(Parse(L"\"x\"*ABS(\"y\"-1)"), Result::kOk);
  ASSERT_EQ(Calculate(), 3.0);
  // The formula was bound to this workspace. After the deletion it behaves as if it had no
  // elements, with start element -1 and type kNone, but its handle stays valid and must still be
  // deleted by its owner.
  ASSERT_EQ(DeleteWorkspace(workspace), Result::kOk);
  EXPECT_EQ(Bits(Calculate()), kNoValueBits);
  long index = 0;
  ASSERT_EQ(GetStartElementOfFormula(formula, &index), Result::kOk);
  EXPECT_EQ(index, -1);
  long type = 0;
  ASSERT_EQ(GetElementTypeOfFormula(formula, 1, &type), Result::kOk);
  EXPECT_EQ(type, ElementType::kNone);
  EXPECT_EQ(ResetFormula(formula), Result::kOk);
  EXPECT_EQ(DeleteFormula(formula), Result::kOk);
}

}  // namespace
}  // namespace Tarvano::Formula
