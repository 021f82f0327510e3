// User functions and user objects against the fixture library: what the
// engine loads, binds and calls, in which order, and what it answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/formula/external/ExternalOperationSupport.h"

namespace Tarvano::Formula {
namespace {

using Testing::Bits;
using Testing::ExternalOperationTest;
using Tarvano::Testing::FixtureLog;
using Testing::kFixturePath;
using Testing::kNoValueBits;
using Testing::ObjectNames;
using Testing::RegisterScaleFunction;
using Testing::RegisterScaleObject;
using Log = std::vector<std::string>;

using UserOperationTest = ExternalOperationTest;

// Parsing makes the operations without touching their library; loading, binding and initialising
// wait for the prepare step. Reset and deletion must then also cope with operations that have
// nothing to end, which the empty log proves.
TEST_F(UserOperationTest, CalculatesTheNoValueAndLoadsNothingBeforePrepare) {
  RegisterScaleFunction(L"F(;;)");
  RegisterScaleObject(L"G(;;)", L"k");
  ASSERT_EQ(Parse(L"F(\"x\")+G(\"x\")"), Result::kOk);
  // Compared by bits, because the no-value is a NaN and would not compare equal to itself as a
  // double.
  EXPECT_EQ(Bits(Calculate()), kNoValueBits);
  EXPECT_EQ(ResetFormula(m_lFormula), Result::kOk);
  RenewTheFormula();
  EXPECT_EQ(FixtureLog(), Log{});
}

// The parser stops at the 1 after the bracket, when F already exists as an element. Preparing
// works from the start element, which a failed parse does not set, so it succeeds with nothing to
// do.
TEST_F(UserOperationTest, AFormulaWithoutStartElementPreparesNothing) {
  RegisterScaleFunction(L"F(;;)");
  ASSERT_EQ(Parse(L"F(\"x\") 1"), Result::kOperandAfterBracketClose);  // the operation was made, not linked
  EXPECT_EQ(PrepareFormula(m_lFormula), Result::kOk);
  EXPECT_EQ(FixtureLog(), Log{});
}

// A bad path shows only at the prepare step: registration and parsing accept it. An operation
// registered without a library gives the same code as one whose file is not found.
TEST_F(UserOperationTest, APathThatDoesNotLoadIsRefused) {
  ASSERT_EQ(AddUserFunction(L"BAD()", L"", L"", L"/no/such/library.so", nullptr, nullptr, L"FnCalc"), Result::kOk);
  ASSERT_EQ(AddParameterToExternalOperator(0x10, 0, 0.0), Result::kOk);
  ASSERT_EQ(AddExternalOperation(L"EMPTY()", L"", L"", 0), Result::kOk);  // no library at all
  ASSERT_EQ(AddParameterToExternalOperator(0x10, 0, 0.0), Result::kOk);
  for (const wchar_t* formula : {L"BAD(1)", L"EMPTY(1)"}) {
    SCOPED_TRACE(testing::Message() << formula);
    ASSERT_EQ(Parse(formula), Result::kOk);
    EXPECT_EQ(PrepareFormula(m_lFormula), Result::kLibraryNotLoaded);
    EXPECT_EQ(Bits(Calculate()), kNoValueBits);
  }
}

// The flag chooses the style to register, and with it which of the two sets of names is read; the
// other one is ignored.
struct MissingFunctionCase {
  const char* what;
  bool object;
  const wchar_t* fn[3];  // init, exit, calc
  ObjectNames names;
  long code;
};

TEST_F(UserOperationTest, EachMissingFunctionHasItsCode) {
  // The first character is 0x0146, and its low byte 0x46 is the letter F. The lookup must refuse
  // the name rather than shorten it, or it would bind a function nobody named.
  const wchar_t* const sameLowBytes = L"\u0146nCalc";  // narrowed bytewise it would read "FnCalc"
  // A null calculate name counts as missing for both styles, but an empty one is looked up for a
  // function and not found. A null init or exit is allowed, so the row beyond ASCII gets as far as
  // the calculate name. The name exit exists in the C library, and a search that went on into the
  // libraries the fixture depends on would wrongly find it.
  const MissingFunctionCase cases[] = {
      {"function init", false, {L"NoInit", L"FnExit", L"FnCalc"}, {}, Result::kInitFunctionNotFound},
      {"function calc name", false, {L"FnInit", L"FnExit", nullptr}, {}, Result::kFunctionNameMissing},
      {"function calc", false, {L"FnInit", L"FnExit", L"NoCalc"}, {}, Result::kCalculateFunctionNotFound},
      {"function empty calc", false, {L"FnInit", L"FnExit", L""}, {}, Result::kCalculateFunctionNotFound},
      {"function calc beyond ASCII", false, {nullptr, nullptr, sameLowBytes}, {}, Result::kCalculateFunctionNotFound},
      {"function exit", false, {L"FnInit", L"NoExit", L"FnCalc"}, {}, Result::kExitFunctionNotFound},
      {"the C library's exit", false, {L"FnInit", L"exit", L"FnCalc"}, {}, Result::kExitFunctionNotFound},
      {"object init", true, {}, {.init = L"NoInit"}, Result::kInitFunctionNotFound},
      {"object create name", true, {}, {.create = nullptr}, Result::kFunctionNameMissing},
      {"object destroy name", true, {}, {.destroy = L""}, Result::kFunctionNameMissing},
      {"object calc name", true, {}, {.calc = nullptr}, Result::kFunctionNameMissing},
      {"object create", true, {}, {.create = L"NoCreate"}, Result::kCreateFunctionNotFound},
      {"object destroy", true, {}, {.destroy = L"NoDestroy"}, Result::kDestroyFunctionNotFound},
      {"object calc", true, {}, {.calc = L"NoCalc"}, Result::kCalculateFunctionNotFound},
      {"object reset", true, {}, {.reset = L"NoReset"}, Result::kResetFunctionNotFound},
      {"object exit", true, {}, {.exit = L"NoExit"}, Result::kExitFunctionNotFound},
  };
  for (const MissingFunctionCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.object) {
      RegisterScaleObject(L"OP(;;)", L"k", c.names);
    } else {
      RegisterScaleFunction(L"OP(;;)", c.fn[0], c.fn[1], c.fn[2]);
    }
    ASSERT_EQ(Parse(L"OP(\"x\")"), Result::kOk);
    // Just one name is wrong in each row, so the code names the function that stopped the binding.
    EXPECT_EQ(PrepareFormula(m_lFormula), c.code);
    EXPECT_EQ(Bits(Calculate()), kNoValueBits);  // a partial Prepare calculates nothing
    RenewTheFormula();
    // The load entry appears even where a name is null, so the library is opened before the names
    // are checked. It must be released again although the preparation failed.
    EXPECT_EQ(FixtureLog(), (Log{"load", "unload"}));  // nothing was called, the library was freed
    // The rows share the name OP, and the first registration of a name wins, so the old one has to
    // go before the next row registers its own.
    ASSERT_EQ(DeleteExternalOperations(), Result::kOk);
    FixtureLogClear();
  }
}

// The operand is not handed to init; the numbers after it are, with defaults for those left out.
// The fixture calculates x times scale plus offset, so with x = 2 the rows give 2*3+0.5 = 6.5,
// 2*1+0.5 = 2.5 and 2*3-1 = 5.
TEST_F(UserOperationTest, InitReceivesTheArgumentsAfterTheOperandsAndTheDefaults) {
  RegisterScaleFunction(L"F(;;)");
  RegisterScaleObject(L"G(;;)", L"k");
  struct Case {
    const wchar_t* formula;
    const char* init;
    double value;  // of x = 2
  };
  const Case cases[] = {
      {L"F(\"x\";3)", "fn.init 3 0.5", 6.5},
      {L"F(\"x\")", "fn.init 1 0.5", 2.5},
      {L"F(\"x\";3;-1)", "fn.init 3 -1", 5.0},
      {L"G(\"x\";3)", "obj.init 3 0.5", 6.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.formula);
    FixtureLogClear();
    ASSERT_EQ(Parse(c.formula), Result::kOk);
    ASSERT_EQ(PrepareFormula(m_lFormula), Result::kOk);
    // Looks at the last entry alone, because parsing over a prepared formula first logs the end of
    // the earlier use.
    EXPECT_EQ(FixtureLog().back(), c.init);
    EXPECT_EQ(Calculate(), c.value);
  }
}

TEST_F(UserOperationTest, InitReceivesNullWithoutInitialisationParameters) {
  ASSERT_EQ(AddUserFunction(L"F()", L"", L"", kFixturePath.c_str(), L"FnInit", nullptr, L"FnCalc"), Result::kOk);
  ASSERT_EQ(AddParameterToExternalOperator(0x10, 0, 0.0), Result::kOk);
  ASSERT_EQ(AddUserObject(L"G()", L"k", L"", kFixturePath.c_str(), L"ObjCreate", L"ObjDestroy", L"ObjInit",
                          nullptr, L"ObjCalc", nullptr),
            Result::kOk);
  ASSERT_EQ(AddParameterToExternalOperator(0x10, 0, 0.0), Result::kOk);
  ASSERT_EQ(Parse(L"F(\"x\")+G(\"x\")"), Result::kOk);
  ASSERT_EQ(PrepareFormula(m_lFormula), Result::kOk);
  // The library is loaded once although two operations use it, and the log follows the order of
  // the operations in the formula.
  EXPECT_EQ(FixtureLog(), (Log{"load", "fn.init null", "obj.create 1 k", "obj.init null"}));
  EXPECT_EQ(Calculate(), 4.0);  // scale 1, offset 0 in both
}

TEST_F(UserOperationTest, ASampleWithoutValueGivesTheNoValueForThatSampleOnly) {
  RegisterScaleFunction(L"F(;;)");
  RegisterScaleObject(L"G(;;)", L"k");
  for (const wchar_t* formula : {L"F(\"x\")", L"G(\"x\")"}) {
    SCOPED_TRACE(testing::Message() << formula);
    ASSERT_EQ(Parse(formula), Result::kOk);
    ASSERT_EQ(PrepareFormula(m_lFormula), Result::kOk);
    // The variable is bound to this member's address, so assigning it changes the next sample
    // without another parse or prepare.
    m_dX = -1.0;  // the fixture has no value for a negative x
    EXPECT_EQ(Bits(Calculate()), kNoValueBits);
    m_dX = 4.0;
    // The earlier refusal leaves no trace: 4*1+0.5 = 4.5.
    EXPECT_EQ(Calculate(), 4.5);
  }
}

TEST_F(UserOperationTest, AFunctionsResultStartsAsTheNoValueAndAnAbsentOptionalOperandIsTheNoValue) {
  // Neither init nor exit is named, which is allowed, so the log holds calculations and library
  // entries only.
  ASSERT_EQ(AddUserFunction(L"P(;)", L"", L"", kFixturePath.c_str(), nullptr, nullptr, L"FnCalcPair"),
            Result::kOk);
  ASSERT_EQ(AddParameterToExternalOperator(0x10, 0, 0.0), Result::kOk);
  ASSERT_EQ(AddParameterToExternalOperator(0x8010, 0, 0.0), Result::kOk);
  ASSERT_EQ(Parse(L"P(\"x\")"), Result::kOk);
  ASSERT_EQ(PrepareFormula(m_lFormula), Result::kOk);
  EXPECT_EQ(Bits(Calculate()), kNoValueBits);  // true without writing the result
  ASSERT_EQ(Parse(L"P(\"x\";\"y\")"), Result::kOk);
  ASSERT_EQ(PrepareFormula(m_lFormula), Result::kOk);
  // The value does not matter here; the call is made for its log entry, which shows the second
  // operand arriving as 5.
  Calculate();
  // The absent operand arrives as a NaN and not as zero. Parsing the second formula ends the first
  // one's use, hence the unload between the two loads.
  EXPECT_EQ(FixtureLog(), (Log{"load", "fn.calcpair 2 nan", "unload", "load", "fn.calcpair 2 5"}));
}

// Both styles can be reset without error when they have no reset function, and the library then
// hears nothing of it. The key reset-fails makes the fixture's reset report a failure, which has
// to reach the caller.
TEST_F(UserOperationTest, ResetReachesAnObjectOnlyThroughItsResetFunction) {
  RegisterScaleObject(L"R(;;)", L"k");
  RegisterScaleObject(L"N(;;)", L"k", {.reset = nullptr});
  RegisterScaleObject(L"FAILS(;;)", L"reset-fails");
  RegisterScaleFunction(L"F(;;)");
  struct Case {
    const wchar_t* formula;
    long code;
    bool told;
  };
  const Case cases[] = {
      {L"R(\"x\")", Result::kOk, true},
      {L"N(\"x\")", Result::kOk, false},
      {L"FAILS(\"x\")", Result::kFail, true},  // the reset's failure, as the formula reports it
      {L"F(\"x\")", Result::kOk, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.formula);
    ASSERT_EQ(Parse(c.formula), Result::kOk);
    ASSERT_EQ(PrepareFormula(m_lFormula), Result::kOk);
    // Drops the entries of loading and initialising, so that what remains was caused by the reset.
    FixtureLogClear();
    EXPECT_EQ(ResetFormula(m_lFormula), c.code);
    EXPECT_EQ(FixtureLog(), c.told ? Log{"obj.reset"} : Log{});
  }
}

TEST_F(UserOperationTest, DestructionEndsTheUseInOrderAndFreesTheLibrary) {
  RegisterScaleFunction(L"F(;;)");
  RegisterScaleObject(L"G(;;)", L"k");
  ASSERT_EQ(Parse(L"G(\"x\")"), Result::kOk);
  ASSERT_EQ(PrepareFormula(m_lFormula), Result::kOk);
  RenewTheFormula();
  // The end mirrors the start: exit before destroy, since exit still needs the object, and unload
  // last, since both functions live in the library.
  EXPECT_EQ(FixtureLog(), (Log{"load", "obj.create 1 k", "obj.init 1 0.5", "obj.exit", "obj.destroy", "unload"}));

  // Each use holds its own reference: init and exit twice.
  FixtureLogClear();
  ASSERT_EQ(Parse(L"F(\"x\")*F(\"y\")"), Result::kOk);
  ASSERT_EQ(PrepareFormula(m_lFormula), Result::kOk);
  // The operands are 2 and 5, each with scale 1 and offset 0.5.
  EXPECT_EQ(Calculate(), 2.5 * 5.5);
  RenewTheFormula();
  // One load and one unload serve both uses; the library must stay until the second exit has run.
  EXPECT_EQ(FixtureLog(), (Log{"load", "fn.init 1 0.5", "fn.init 1 0.5", "fn.calc 2", "fn.calc 5", "fn.exit",
                               "fn.exit", "unload"}));
}

// A scale of -1 makes the fixture's init fail. Exit is called all the same, and for an object
// destroy as well, so a library can release in exit what a failed init had already set up.
TEST_F(UserOperationTest, AFailedInitLeavesTheOperationUnpreparedAndEndsItsUse) {
  RegisterScaleFunction(L"F(;;)");
  RegisterScaleObject(L"G(;;)", L"k");
  struct Case {
    const wchar_t* formula;
    long code;
    Log log;
  };
  const Case cases[] = {
      {L"F(\"x\";-1)", Result::kInitFailed, {"load", "fn.init -1 0.5", "fn.exit", "unload"}},
      {L"G(\"x\";-1)",
       Result::kExitFunctionNotFound,  // the library contract's code for an object's failed init
       {"load", "obj.create 1 k", "obj.init -1 0.5", "obj.exit", "obj.destroy", "unload"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.formula);
    FixtureLogClear();
    ASSERT_EQ(Parse(c.formula), Result::kOk);
    EXPECT_EQ(PrepareFormula(m_lFormula), c.code);
    EXPECT_EQ(Bits(Calculate()), kNoValueBits);
    // The object has a reset function, but an unprepared operation must not call it; the expected
    // log has no such entry.
    EXPECT_EQ(ResetFormula(m_lFormula), Result::kOk);
    RenewTheFormula();
    // Read after the formula is gone, so it would also show an exit or destroy that ran a second
    // time on deletion.
    EXPECT_EQ(FixtureLog(), c.log);
  }
}

// The key null makes the fixture's create return a null pointer. Without an object there is
// nothing to pass to init, exit or destroy, so the log goes straight from create to unload.
TEST_F(UserOperationTest, ACreateThatReturnsNullIsNeitherInitialisedNorDestroyed) {
  RegisterScaleObject(L"G(;;)", L"null");
  ASSERT_EQ(Parse(L"G(\"x\")"), Result::kOk);
  EXPECT_EQ(PrepareFormula(m_lFormula), Result::kCreateFailed);
  EXPECT_EQ(Bits(Calculate()), kNoValueBits);
  RenewTheFormula();
  EXPECT_EQ(FixtureLog(), (Log{"load", "obj.create 1 null", "unload"}));
}

// The first use is ended completely, down to the unload, before the library is loaded again.
// Otherwise the first object would be lost without its exit and destroy.
TEST_F(UserOperationTest, ARepeatedPrepareEndsTheEarlierUseFirst) {
  RegisterScaleObject(L"G(;;)", L"k");
  ASSERT_EQ(Parse(L"G(\"x\";2)"), Result::kOk);
  ASSERT_EQ(PrepareFormula(m_lFormula), Result::kOk);
  ASSERT_EQ(PrepareFormula(m_lFormula), Result::kOk);
  // Calculated by the second object alone: 2*2+0.5 = 4.5, with a single calculate entry in the
  // log.
  EXPECT_EQ(Calculate(), 4.5);
  RenewTheFormula();
  EXPECT_EQ(FixtureLog(), (Log{"load", "obj.create 1 k", "obj.init 2 0.5", "obj.exit", "obj.destroy", "unload",
                               "load", "obj.create 1 k", "obj.init 2 0.5", "obj.calc 2", "obj.exit",
                               "obj.destroy", "unload"}));
}

// Parsing puts a clone with its own names and parameters into the formula, so preparing and
// calculating do not need the registry.
TEST_F(UserOperationTest, FormulasKeepTheirOperationsWhenTheRegistryIsCleared) {
  RegisterScaleFunction(L"F(;;)");
  ASSERT_EQ(Parse(L"F(\"x\";3)"), Result::kOk);
  // Cleared between parsing and preparing, so the library path and function names must come from
  // the clone.
  ASSERT_EQ(DeleteExternalOperations(), Result::kOk);
  ASSERT_EQ(PrepareFormula(m_lFormula), Result::kOk);
  EXPECT_EQ(Calculate(), 6.5);
  long other = -1;
  ASSERT_EQ(AddFormula(&other), Result::kOk);
  unsigned short position = 0;
  // A new formula does need the registry, so the same name is now an unknown token.
  EXPECT_EQ(ParseFormula(other, m_lWorkspace, const_cast<wchar_t*>(L"F(\"x\")"), &position),
            Result::kUnknownToken);
}

}  // namespace
}  // namespace Tarvano::Formula
