// The registry of external operations, the name match of the parser, the
// argument check of the clones and what the catalogue and the element
// queries report of them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "TavFormulaFormula.h"
#include "formula/external/ExternalOperation.h"
#include "formula/external/ExternalOperationRegistry.h"
#include "formula/model/EngineTables.h"
#include "tests/formula/external/ExternalOperationSupport.h"

namespace Tarvano::Formula {
namespace {

using Testing::ExternalOperationTest;
using Testing::kFixturePath;
using Testing::RegisterScaleFunction;
using Testing::RegisterScaleObject;

// First argument of a parameter registration. Zero marks an initialisation parameter, whose type
// and default count; 0x10 marks an operand calculated for each sample. Adding 0x8000 to the
// operand value makes the operand optional, hence 0x8010.
constexpr long kInit = 0;
constexpr long kOperand = 0x10;
constexpr long kOptionalOperand = 0x8010;

// The table hands out base class pointers, so the cast relies on the registry holding nothing but
// external operations. The index must be that of a registered one, since the result is
// dereferenced unchecked.
const CExternalOperation& RegisteredAt(unsigned short index) {
  return *static_cast<const CExternalOperation*>(g_ExternalOperations.GetAt(index));
}

// A parameter registration names no operation, so it depends on the order of calls. With the three
// null names refused the registry is still empty, and the parameter has nothing to go to.
TEST_F(ExternalOperationTest, RegistrationRefusesANullNameAndParametersWithoutTarget) {
  EXPECT_EQ(AddUserFunction(nullptr, L"k", L"d", L"lib", nullptr, nullptr, L"c"), Result::kFail);
  EXPECT_EQ(AddUserObject(nullptr, L"k", L"d", L"lib", L"a", L"b", nullptr, nullptr, L"c", nullptr), Result::kFail);
  EXPECT_EQ(AddExternalOperation(nullptr, L"k", L"d", 0), Result::kFail);
  EXPECT_EQ(CFormulaWorkspace::GetExternalOperatorCount(), 0u);
  EXPECT_EQ(AddParameterToExternalOperator(kOperand, 0, 0.0), Result::kFail);

  // Unlike the name, key and description may be null; they read back as empty strings further
  // down.
  ASSERT_EQ(AddExternalOperation(L"E(;)", nullptr, nullptr, 0), Result::kOk);
  EXPECT_EQ(AddParameterToExternalOperator(kOperand, 0, 0.0), Result::kOk);
  // Neither 5 nor 0x20 is a known kind. The count of 1 below shows that the refused parameters
  // were not appended.
  EXPECT_EQ(AddParameterToExternalOperator(5, 0, 0.0), Result::kInvalidArgument);
  EXPECT_EQ(AddParameterToExternalOperator(0x20, 0, 0.0), Result::kInvalidArgument);
  EXPECT_EQ(RegisteredAt(0).GetParameterCount(), 1);
  EXPECT_STREQ(RegisteredAt(0).GetKey(), L"");
  EXPECT_STREQ(RegisteredAt(0).GetDescription(), L"");

  // Parameters go to the operation registered last.
  ASSERT_EQ(AddUserFunction(L"F()", L"k", L"d", L"lib", nullptr, nullptr, L"c"), Result::kOk);
  EXPECT_EQ(AddParameterToExternalOperator(kInit, 3, 7.0), Result::kOk);
  // The first operation still has its single parameter, so the new one went to F alone.
  EXPECT_EQ(RegisteredAt(0).GetParameterCount(), 1);
  EXPECT_EQ(RegisteredAt(1).GetParameterCount(), 1);
  EXPECT_EQ(CFormulaWorkspace::GetExternalOperatorCount(), 2u);

  EXPECT_EQ(DeleteExternalOperations(), Result::kOk);
  EXPECT_EQ(CFormulaWorkspace::GetExternalOperatorCount(), 0u);
}

TEST_F(ExternalOperationTest, AFullRegistryRefusesAndKeepsNothing) {
  g_ExternalOperations.SetSize(CElementArray::kMaxSize);  // empty slots, but no room
  EXPECT_EQ(AddUserFunction(L"F()", L"k", L"d", L"lib", nullptr, nullptr, L"c"), Result::kFail);
  EXPECT_EQ(AddUserObject(L"G()", L"k", L"d", L"lib", L"a", L"b", nullptr, nullptr, L"c", nullptr), Result::kFail);
  // Takes the empty slots out again, so that the clean-up after the test starts with an empty
  // registry.
  g_ExternalOperations.SetSize(0);
}

// An external name is matched up to its opening bracket, with upper and lower case kept apart.
// Built-in words and numbers are read before external names, so a registered name that begins with
// one of them cannot be reached. The last registration repeats the first name with another key, to
// show which of the two is used.
TEST_F(ExternalOperationTest, TheParserTriesTheNamesUpToTheirBracketInRegistrationOrder) {
  RegisterScaleFunction(L"myfn(;;)");
  RegisterScaleFunction(L"SINC(;;)");  // reads as SIN
  RegisterScaleFunction(L"MYCONST");   // no bracket
  RegisterScaleFunction(L"4U(;;)");    // reads as a number
  ASSERT_EQ(AddUserFunction(L"myfn(;;)", L"second", L"", L"", nullptr, nullptr, L"c"), Result::kOk);
  struct Case {
    const wchar_t* formula;
    long code;
    unsigned short position;
  };
  // The position is that of the first character that could not be read, or 0xFFFF on success. In
  // SINC the parser takes SIN and stops at the C, position 3; in 4U it takes the number 4 and
  // stops at the U, position 1. A name registered without a bracket is not found even when the
  // formula supplies one.
  const Case cases[] = {
      {L"myfn(\"x\")", Result::kOk, 0xFFFF},
      {L"1+myfn (\"x\")", Result::kUnknownToken, 2},  // the bracket must follow the name
      {L"MYFN(\"x\")", Result::kUnknownToken, 0},
      {L"SINC(\"x\")", Result::kUnknownToken, 3},
      {L"MYCONST", Result::kUnknownToken, 0},
      {L"MYCONST()", Result::kUnknownToken, 0},
      {L"4U(\"x\")", Result::kUnknownToken, 1},
      {L"myfn", Result::kUnknownToken, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.formula);
    unsigned short position = 0;
    EXPECT_EQ(ParseFormula(m_lFormula, m_lWorkspace, const_cast<wchar_t*>(c.formula), &position), c.code);
    EXPECT_EQ(position, c.position);
  }
  // The first registration of a name wins.
  ASSERT_EQ(Parse(L"myfn(\"x\")"), Result::kOk);
  wchar_t key[16];
  wchar_t library[512];
  // Element 0 is an opening bracket put around the whole formula, so the operation is element 1.
  ASSERT_EQ(GetExternalOperatorOfFormula(m_lFormula, 1, key, library, 512), Result::kOk);
  EXPECT_STREQ(key, L"fn-key");
}

TEST_F(ExternalOperationTest, TheMatchNeverReadsBeyondTheText) {
  RegisterScaleFunction(L"MYF(;;)");
  unsigned short length = 0;
  const wchar_t text[] = {L'M', L'Y', L'F', L'('};  // no terminating zero
  // With three characters the bracket lies outside the given length, so there is no match even
  // though it stands next in memory.
  EXPECT_EQ(NewExternalOperationAt(text, 3, length), nullptr);
  // The caller owns the returned clone. With four characters the bracket is seen, and the reported
  // length is 3 because the bracket itself is left for the parser to read.
  const std::unique_ptr<CElement> clone(NewExternalOperationAt(text, 4, length));
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(length, 3);
  // The count is that of the registered parameters, one operand and two initialisation parameters,
  // not of arguments in the text.
  EXPECT_EQ(clone->GetOperandCount(), 3);
  EXPECT_STREQ(clone->GetName(), L"MYF(;;)");
}

TEST_F(ExternalOperationTest, AUseAnswersAsAFunctionThatIsNeverConstant) {
  RegisterScaleFunction(L"F(;;)");
  unsigned short length = 0;
  const std::unique_ptr<CElement> unlinked(NewExternalOperationAt(L"F(1)", 4, length));
  // A clone straight from the matcher has no arguments linked to it, and its Init answers 0. The
  // same operation inside a parsed formula answers 1 below.
  EXPECT_EQ(unlinked->Init(), 0);

  // The argument is a plain number on purpose: a built-in function of it could count as constant,
  // so the answer below must come from the external operation itself.
  ASSERT_EQ(Parse(L"F(1)"), Result::kOk);
  CFormula& formula = *g_Formulas.GetAt(m_lFormula);
  CElement& use = *formula.GetElement(1);
  EXPECT_EQ(use.GetElementKind(), ElementKind::Function);
  EXPECT_EQ(use.GetPriority(), Priority::kFunction);
  EXPECT_EQ(use.GetDescriptionId(), 0);
  EXPECT_STREQ(use.GetDescription(), L"Scaling");
  EXPECT_STREQ(use.GetTreeName(), L"F(;;)");
  EXPECT_EQ(use.Init(), 1);
  EXPECT_EQ(formula.IsConstant(), 0);  // the library may answer differently at every sample
}

// An operand takes any expression, while an initialisation parameter needs a single constant that
// fits its type. Left out initialisation parameters fall back to their defaults, but a left out
// operand is an error unless it is optional.
TEST_F(ExternalOperationTest, ArgumentsAreCheckedAgainstTheParameters) {
  RegisterScaleFunction(L"SCALE(;;)");
  ASSERT_EQ(AddExternalOperation(L"TWO(;)", L"", L"", 0), Result::kOk);
  ASSERT_EQ(AddParameterToExternalOperator(kOperand, 0, 0.0), Result::kOk);
  ASSERT_EQ(AddParameterToExternalOperator(kOperand, 0, 0.0), Result::kOk);
  ASSERT_EQ(AddExternalOperation(L"OPT(;)", L"", L"", 0), Result::kOk);
  ASSERT_EQ(AddParameterToExternalOperator(kOperand, 0, 0.0), Result::kOk);
  ASSERT_EQ(AddParameterToExternalOperator(kOptionalOperand, 0, 0.0), Result::kOk);
  ASSERT_EQ(AddExternalOperation(L"BYTE()", L"", L"", 0), Result::kOk);  // a single slot is checked too
  ASSERT_EQ(AddParameterToExternalOperator(kInit, 0, 0.0), Result::kOk);
  // One operand and seven initialisation parameters of type 0, which takes whole numbers from 0 to
  // 255. They fill the positions 0 to 7, so both sides of the last checked position can be tried.
  ASSERT_EQ(AddExternalOperation(L"EIGHT(;;;;;;;)", L"", L"", 0), Result::kOk);
  ASSERT_EQ(AddParameterToExternalOperator(kOperand, 0, 0.0), Result::kOk);
  for (int i = 1; i < 8; ++i) ASSERT_EQ(AddParameterToExternalOperator(kInit, 0, 0.0), Result::kOk);
  struct Case {
    const wchar_t* formula;
    long code;
  };
  // PI passes for type 9 because it is one constant element, whereas 1+1 is refused although its
  // value would fit. Empty brackets already fail by the bracket rules. In the EIGHT rows, 256 at
  // position 6 is refused, but -1E300 at position 7 passes.
  const Case cases[] = {
      {L"SCALE(\"x\";2;0.25)", Result::kOk},
      {L"SCALE(\"x\")", Result::kOk},
      {L"SCALE(\"x\";2.5;0.25)", Result::kInvalidArgument},  // not an integer for type 5
      {L"SCALE(\"x\";\"y\";0.25)", Result::kInvalidArgument},  // not a constant
      {L"SCALE(\"x\";1+1)", Result::kInvalidArgument},        // an operator is no constant element
      {L"SCALE(\"x\";2;1E39)", Result::kInvalidArgument},     // beyond single precision for type 9
      {L"SCALE(\"x\";2;PI)", Result::kOk},
      {L"SCALE()", Result::kBracketCloseAfterBracketOpen},
      {L"SCALE(\"x\";1;2;3)", Result::kTooManyArguments},
      {L"TWO(\"x\")", Result::kMissingArgument},
      {L"TWO(\"x\";\"y\")", Result::kOk},
      {L"OPT(\"x\")", Result::kOk},
      {L"BYTE(255)", Result::kOk},
      {L"BYTE(256)", Result::kInvalidArgument},
      {L"BYTE(\"x\")", Result::kInvalidArgument},
      {L"EIGHT(\"x\";1;2;3;4;5;6;\"y\")", Result::kOk},  // position 7 is not checked
      {L"EIGHT(\"x\";1;2;3;4;5;6;-1E300)", Result::kOk},
      {L"EIGHT(\"x\";1;2;3;4;5;\"y\";1)", Result::kInvalidArgument},
      {L"EIGHT(\"x\";1;2;3;4;5;256)", Result::kInvalidArgument},
  };
  // The same formula is parsed again for each row, so a refused text must leave it fit for the
  // next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.formula);
    EXPECT_EQ(Parse(c.formula), c.code);
  }
}

struct AcceptCase {
  long type;
  double value;
  bool accepted;
};

// Types 0 to 8 take whole numbers within the range of an integer type, so a fraction, a NaN or an
// infinity is refused. Type 9 takes what lies within single precision and also a NaN, but no
// infinity. Type 10 takes both, and type -1, outside the list, sets no limit here.
TEST(ExternalInitParameter, TheTypeLimitsTheAcceptedConstants) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Both powers are exact as doubles, but the largest 64-bit integers are not and would round up
  // to them. The limit must therefore exclude the power itself. The next lower doubles are 2048
  // below 2 to the 64th and 1024 below 2 to the 63rd, and these are accepted.
  const double two63 = 9223372036854775808.0;
  const double two64 = 18446744073709551616.0;
  const AcceptCase cases[] = {
      {0, 0.0, true},           {0, 255.0, true},          {0, 256.0, false},         {0, -1.0, false},
      {0, 1.5, false},          {0, nan, false},           {1, 255.0, true},          {1, 256.0, false},
      {2, -128.0, true},        {2, 127.0, true},          {2, 128.0, false},         {2, -129.0, false},
      {3, 65535.0, true},       {3, 65536.0, false},       {4, -32768.0, true},       {4, 32767.0, true},
      {4, 32768.0, false},      {5, -2147483648.0, true},  {5, 2147483647.0, true},   {5, 2147483648.0, false},
      {5, -2147483649.0, false}, {6, 4294967295.0, true},  {6, 4294967296.0, false},  {6, -1.0, false},
      {7, two64 - 2048.0, true}, {7, two64, false},        {7, -1.0, false},          {7, inf, false},
      {8, -two63, true},        {8, two63 - 1024.0, true}, {8, two63, false},         {8, -inf, false},
      {8, nan, false},          {9, FLT_MAX, true},        {9, -FLT_MAX, true},       {9, 1E39, false},
      {9, inf, false},          {9, -inf, false},          {9, nan, true},            {9, 1E-45, true},
      {10, inf, true},          {10, nan, true},           {-1, -1E300, true},
  };
  for (const AcceptCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " value " << c.value);
    EXPECT_EQ(CExternalInitParameterDouble(c.type, 0.0).Accepts(c.value), c.accepted);
  }
}

// Registered operations follow the built-in types in registration order. With 79 built-in types,
// the indexes 0 to 78 are theirs, F gets 79 and G gets 80, and 81 is past the end. These indexes
// thus shift if a built-in type is added.
TEST_F(ExternalOperationTest, TheCatalogueListsTheRegisteredOperationsAfterTheBuiltInTypes) {
  unsigned long count = 0;
  ASSERT_EQ(GetOperatorTypeCount(&count), Result::kOk);
  EXPECT_EQ(count, 79u);
  RegisterScaleFunction(L"F(;;)");
  ASSERT_EQ(AddExternalOperation(L"G()", L"", nullptr, 0), Result::kOk);
  ASSERT_EQ(GetOperatorTypeCount(&count), Result::kOk);
  EXPECT_EQ(count, 81u);

  wchar_t symbol[8];
  wchar_t description[8];
  ASSERT_EQ(GetOperatorTypeInfo(79, symbol, 8, description, 8), Result::kOk);
  EXPECT_STREQ(symbol, L"F(;;)");
  EXPECT_STREQ(description, L"Scaling");
  ASSERT_EQ(GetOperatorTypeInfo(80, symbol, 8, description, 8), Result::kOk);
  EXPECT_STREQ(symbol, L"G()");
  EXPECT_STREQ(description, L"");
  EXPECT_EQ(GetOperatorTypeInfo(81, symbol, 8, description, 8), Result::kFail);
  EXPECT_EQ(GetOperatorTypeInfo(79, symbol, 5, description, 8), Result::kFail);  // "F(;;)" needs 6
  EXPECT_EQ(GetOperatorTypeInfo(79, symbol, 6, description, 7), Result::kFail);  // "Scaling" needs 8
}

// The element type tells the two styles apart, 1 for a function and 2 for an object, whereas key
// and library identify the registration.
TEST_F(ExternalOperationTest, TheElementQueriesReportKindKeyAndLibrary) {
  RegisterScaleFunction(L"F(;;)");
  RegisterScaleObject(L"G(;;)", L"obj-key");
  struct Case {
    const wchar_t* formula;  // elements: ( OP ( x ... ) )
    long kind;
    unsigned long arguments;
    const wchar_t* key;
  };
  const Case cases[] = {
      {L"F(\"x\")", 1, 1, L"fn-key"},
      {L"G(\"x\";2)", 2, 2, L"obj-key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.formula);
    ASSERT_EQ(Parse(c.formula), Result::kOk);
    long type = -1;
    ASSERT_EQ(GetElementTypeOfFormula(m_lFormula, 1, &type), Result::kOk);
    EXPECT_EQ(type, c.kind);
    ASSERT_EQ(GetOperatorOfFormula(m_lFormula, 1, &type), Result::kOk);
    // Both operations report 80, although F stands at 79 in the catalogue, so this number marks an
    // external operation and is no catalogue index.
    EXPECT_EQ(type, 80);
    unsigned long count = 0;
    ASSERT_EQ(GetElementCountOfFormulaElement(m_lFormula, 1, &count), Result::kOk);
    // Counts the arguments written in the formula: one for F, although three parameters are
    // registered, and two for G.
    EXPECT_EQ(count, c.arguments);
    wchar_t key[512];
    wchar_t library[512];
    ASSERT_EQ(GetExternalOperatorOfFormula(m_lFormula, 1, key, library, 512), Result::kOk);
    EXPECT_STREQ(key, c.key);
    EXPECT_EQ(std::wstring(library), kFixturePath);
    EXPECT_EQ(GetExternalOperatorOfFormula(m_lFormula, 1, key, library, 8), Result::kFail);  // the path does not fit
    wchar_t untouched[8] = L"same";
    // A bracket is no external operation. The query still succeeds and leaves the buffers as they
    // were, so a caller must fill them beforehand to notice it.
    ASSERT_EQ(GetExternalOperatorOfFormula(m_lFormula, 0, untouched, untouched, 8), Result::kOk);  // "("
    EXPECT_STREQ(untouched, L"same");
    // Just one formula exists in this test, so the next handle is invalid.
    EXPECT_EQ(GetExternalOperatorOfFormula(m_lFormula + 1, 1, key, library, 512), Result::kInvalidHandle);
  }
}

}  // namespace
}  // namespace Tarvano::Formula
