/*
 * Checks the catalogue that turns a type number into an operator object and describes the built-in
 * types. One test walks the whole number range and checks what holds for each type, another
 * compares sample rows of names, slot counts and priorities, and a third checks traits such as
 * keeping state. The last two cover the call that copies a type's symbol and description into
 * caller buffers. Descriptions are reached through the id an operator reports, so operators and
 * the text table must stay in step.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>

#include "formula/operators/OperatorsCatalogue.h"
#include "formula/text/StringTable.h"
#include "tests/support/EngineState.h"

namespace Tarvano::Formula {
namespace {

using CatalogueTest = Testing::EngineTest;

// Takes ownership of the new operator, so temporaries in the checks are freed at the end of their
// statement. The result is null for a number the catalogue does not make, and then must not be
// followed.
std::unique_ptr<COperator> Make(long type) { return std::unique_ptr<COperator>(NewOperator(type)); }

TEST_F(CatalogueTest, EveryBuiltInTypeIsMadeWithItsIdAndDescribed) {
  for (long type = 0; type < kBuiltInOperatorTypeCount; ++type) {
    SCOPED_TRACE(type);
    const std::unique_ptr<COperator> element = Make(type);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetOperatorType(), type);
    EXPECT_EQ(element->IsOperator(), 1);
    // An infix operator has an operand to its left; the other kinds, functions and brackets among
    // them, must answer 0.
    EXPECT_EQ(element->HasPreviousElement(), element->GetElementKind() == ElementKind::Infix ? 1 : 0);
    EXPECT_NE(FindStringTableText(element->GetDescriptionId()), nullptr);
    EXPECT_EQ(Testing::Bits(element->Calculate()), Testing::kNoValueBits);  // no operation yet
  }
  // The separator lies outside the loop's range but can still be made. The external operation, by
  // contrast, cannot be made from its number alone.
  EXPECT_EQ(Make(kSeparator)->GetOperatorType(), kSeparator);
  EXPECT_EQ(Make(kBuiltInOperatorTypeCount), nullptr);
  EXPECT_EQ(Make(kExternalOperation), nullptr);
  EXPECT_EQ(Make(-1), nullptr);
}

// The slots are the operand places an operator reserves, which can exceed what its symbol
// suggests: "LIN(;;;;)" has 33 and "IS_NOVALUE()" has 3.
struct RowCase {
  long type;
  const wchar_t* symbol;
  const wchar_t* treeName;
  long slots;
  ElementKind kind;
  unsigned long priority;
  const wchar_t* description;
};

// A sample of rows, the texts that repeat or do not match their symbol among them.
TEST_F(CatalogueTest, Rows) {
  const RowCase cases[] = {
      {kBracketOpen, L"(", L"(", 0, ElementKind::BracketOpen, 0, L"Begin of bracket block"},
      {kAdd, L"+", L"Add", 1, ElementKind::Infix, 6, L"Addition"},
      {kRaise, L"^", L"Raise", 1, ElementKind::Infix, 4, L"Potentiation"},
      {kShiftRight, L"SHR", L"SHR", 1, ElementKind::Infix, 3, L"Shift right"},
      {kCosine, L"COS()", L"COS", 1, ElementKind::Function, 2, L"Sine function"},
      {kACosine, L"ACOS()", L"ACOS", 1, ElementKind::Function, 2, L"Arcus sine function"},
      {kIf, L"IF(;;)", L"IF", 3, ElementKind::Function, 2, L"Condition"},
      {kOrB, L"ORB", L"ORB", 1, ElementKind::Infix, 9, L"Bitwise Or operator"},
      {kTestmask, L"TESTMASK()", L"TESTMASK()", 2, ElementKind::Function, 2, L"Comparison with test mask"},
      {kMinor, L"MINOR(;)", L"MINOR", 2, ElementKind::Function, 2, L"Smaller of of both values"},
      {kIntegral, L"INT()", L"INT", 1, ElementKind::Function, 2, L"Integration"},
      {kAddIntegral, L"INT_ADD()", L"INT_ADD", 1, ElementKind::Function, 2, L"Integration"},
      {kLin, L"LIN(;;;;)", L"LIN", 33, ElementKind::Function, 2, L"Linearization"},
      {kPrevN, L"PREVN(;)", L"PREVN", 3, ElementKind::Function, 2, L"Previous value with setable depth"},
      {kFilterButterworthBandStop, L"FILT_BW_BS(;;;;)", L"FILT_BW_BS", 5, ElementKind::Function, 2,
       L"Butterworth band stop filter"},
      {kIsNoValue, L"IS_NOVALUE()", L"IS_NOVALUE", 3, ElementKind::Function, 2, L"NoValue check"},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.type);
    const std::unique_ptr<COperator> element = Make(c.type);
    EXPECT_EQ(std::wstring(element->GetName()), c.symbol);
    EXPECT_EQ(std::wstring(element->GetTreeName()), c.treeName);
    EXPECT_EQ(element->GetOperandCount(), c.slots);
    EXPECT_EQ(element->GetElementKind(), c.kind);
    EXPECT_EQ(element->GetPriority(), c.priority);
    EXPECT_EQ(std::wstring(FindStringTableText(element->GetDescriptionId())), c.description);
  }
}

TEST_F(CatalogueTest, Traits) {
  // The lists in this test are samples, so a new type is not checked here until it is added to the
  // fitting ones.
  for (const long type : {kAnd, kOr, kIf, kValid, kIsNoValue}) {
    EXPECT_EQ(Make(type)->NoValueReturnsNoValue(), 0) << type;
  }
  for (const long type : {kAdd, kXor, kNot, kMinor, kPrev}) {
    EXPECT_EQ(Make(type)->NoValueReturnsNoValue(), 1) << type;
  }
  for (const long type : {kPrev, kIntegral, kCounter, kTimer, kFlipFlopT, kIsNoValue, kFilterButterworthLowPass}) {
    EXPECT_TRUE(Make(type)->IsStateful()) << type;
  }
  for (const long type : {kAdd, kIf, kLin, kSecond, kAngle}) {
    EXPECT_FALSE(Make(type)->IsStateful()) << type;
  }
  // Without arguments: the leading-argument types use none, the others all slots.
  for (const long type : {kPrev, kTestbit, kTestmask, kMin, kMean, kValid, kLin, kPosEdge, kMonoFlop, kIsNoValue}) {
    // Compare the slot counts in the rows above: LIN reserves 33 slots but uses 0 of them until
    // arguments arrive, while IF counts its 3 from the start.
    EXPECT_EQ(Make(type)->GetUsedOperandCount(), 0) << type;
  }
  EXPECT_EQ(Make(kIf)->GetUsedOperandCount(), 3);
  EXPECT_EQ(Make(kTimer)->GetUsedOperandCount(), 2);
  EXPECT_EQ(Make(kIf)->GetExternalKind(), 0);
}

TEST_F(CatalogueTest, TypeInfoCopiesWithExactFitAndRefusesOneShort) {
  wchar_t symbol[16];
  wchar_t description[32];
  std::wcscpy(description, L"untouched");
  // "PREV()" has 6 characters and needs 7 with its terminator. One short, the symbol is emptied
  // and the call returns before it touches the description.
  EXPECT_EQ(GetBuiltInOperatorTypeInfo(11, symbol, 6, description, 32), Result::kFail);
  EXPECT_EQ(std::wstring(symbol), L"");
  EXPECT_EQ(std::wstring(description), L"untouched");
  EXPECT_EQ(GetBuiltInOperatorTypeInfo(11, symbol, 7, description, 32), Result::kOk);
  EXPECT_EQ(std::wstring(symbol), L"PREV()");
  EXPECT_EQ(std::wstring(description), L"Previous value");
  // The description is cut to fit.
  EXPECT_EQ(GetBuiltInOperatorTypeInfo(11, symbol, 16, description, 5), Result::kOk);
  // The two texts are treated differently: a symbol that does not fit fails the call, a
  // description is shortened to 4 characters plus the terminator and the call succeeds.
  EXPECT_EQ(std::wstring(description), L"Prev");
}

TEST_F(CatalogueTest, TypeInfoOutsideTheBuiltInTypesAndEmptyBuffers) {
  wchar_t symbol[16] = L"x";
  wchar_t description[32] = L"y";
  // Type 78 is the last one this call describes. For 79 and beyond it fails before writing, so
  // both buffers keep their marks.
  EXPECT_EQ(GetBuiltInOperatorTypeInfo(79, symbol, 16, description, 32), Result::kFail);
  EXPECT_EQ(GetBuiltInOperatorTypeInfo(0xFFFFFFFF, symbol, 16, description, 32), Result::kFail);
  EXPECT_EQ(std::wstring(symbol), L"x");
  EXPECT_EQ(GetBuiltInOperatorTypeInfo(78, symbol, 0, description, 32), Result::kFail);
  EXPECT_EQ(std::wstring(symbol), L"x");  // a length of 0 writes nothing
  // Without room for a description the call still succeeds and leaves that buffer alone, so a
  // caller can ask for the symbol by itself.
  EXPECT_EQ(GetBuiltInOperatorTypeInfo(78, symbol, 16, description, 0), Result::kOk);
  EXPECT_EQ(std::wstring(symbol), L"IS_NOVALUE()");
  EXPECT_EQ(std::wstring(description), L"y");
  EXPECT_EQ(GetBuiltInOperatorTypeInfo(0, symbol, 16, description, 32), Result::kOk);
  EXPECT_EQ(std::wstring(description), L"Begin of bracket block");
}

}  // namespace
}  // namespace Tarvano::Formula
