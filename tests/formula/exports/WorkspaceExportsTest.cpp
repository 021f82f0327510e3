/*
 * Drives the exported workspace functions and checks their effect both through other exports and
 * directly in the process-wide workspace table. A test first makes workspaces and keeps the
 * returned handles, which are slots of that table. Variables are bound to doubles owned by the
 * test, so these must outlive their use. Results are compared with exact codes, because an invalid
 * handle, a null pointer and a refused argument are told apart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TavFormula.h"
#include "formula/operands/VariableOperand.h"
#include "tests/support/EngineState.h"

namespace Tarvano::Formula {
namespace {

using Testing::Bits;
using Testing::kNoValueBits;

using WorkspaceExportsTest = Testing::EngineTest;

// Starts from -1, so a call that succeeds without writing the handle would hand on a value the
// other functions refuse.
long Add() {
  long handle = -1;
  EXPECT_EQ(AddWorkspace(&handle), Result::kOk);
  return handle;
}

// Looks past the exports into the table, because alias, rate and value are easier to compare on
// the variable itself. The handle must name a live workspace, since the slot is dereferenced
// without a check. An unknown id is for the caller to catch as null.
const COperandVariableDouble* VariableById(long handle, long id) {
  return static_cast<const COperandVariableDouble*>(g_Workspaces.GetAt(handle)->FindVariableDoubleById(id));
}

// Wraps an export so that just the handle stays open; the other arguments are bound to valid
// values in the lambda, which leaves the handle as the sole reason for a refusal.
struct HandleCase {
  const char* function;
  std::function<long(long)> call;
};

TEST_F(WorkspaceExportsTest, EveryFunctionChecksItsWorkspaceHandle) {
  double cell = 0;
  bool flag = false;
  unsigned long count = 0;
  wchar_t text[8];
  const HandleCase cases[] = {
      {"ChangeNoValueValueOfWorkspace", [](long w) { return ChangeNoValueValueOfWorkspace(w, 1.0); }},
      {"ChangeSystemRateOfWorkspace", [](long w) { return ChangeSystemRateOfWorkspace(w, 1.0); }},
      {"SetTimeStampOfWorkspace", [](long w) { return SetTimeStampOfWorkspace(w, 1.0); }},
      {"SetAddUnknownVariablesToWorkspace", [](long w) { return SetAddUnknownVariablesToWorkspace(w, true); }},
      {"GetAddUnknownVariablesToWorkspace", [&](long w) { return GetAddUnknownVariablesToWorkspace(w, &flag); }},
      {"SetVariableDoubleInWorkspace",
       [&](long w) { return SetVariableDoubleInWorkspace(w, 1, L"a", nullptr, &cell); }},
      {"SetVariableDoubleInWorkspaceEx",
       [&](long w) { return SetVariableDoubleInWorkspaceEx(w, 1, L"a", nullptr, 1.0, &cell); }},
      {"SetVariableDoubleInWorkspaceExEx",
       [&](long w) { return SetVariableDoubleInWorkspaceExEx(w, 1, L"a", nullptr, nullptr, 1.0, &cell); }},
      {"DeleteVariableDoubleFromWorkspace", [](long w) { return DeleteVariableDoubleFromWorkspace(w, 1); }},
      {"ClearVariablesOfWorkspace", [](long w) { return ClearVariablesOfWorkspace(w); }},
      {"GetVariableCountOfWorkspace", [&](long w) { return GetVariableCountOfWorkspace(w, &count); }},
      {"GetVariableInfoOfWorkspace", [&](long w) { return GetVariableInfoOfWorkspace(w, 0, text, 8, text, 8); }},
      {"GetVariableInfoOfWorkspaceEx",
       [&](long w) { return GetVariableInfoOfWorkspaceEx(w, 0, text, 8, text, 8, text, 8); }},
  };
  // Three workspaces get the handles 0, 1 and 2, and deleting the middle one leaves a hole at 1
  // between two live neighbours.
  Add();
  const long empty = Add();
  Add();
  ASSERT_EQ(DeleteWorkspace(empty), Result::kOk);
  for (const HandleCase& c : cases) {
    SCOPED_TRACE(c.function);
    // The four values cover a negative handle, the hole at 1, the first handle past the last one
    // given, and one far outside.
    for (const long invalid : {-1L, empty, 3L, 1000L}) EXPECT_EQ(c.call(invalid), Result::kInvalidHandle);
  }
  // Nothing reached a workspace or the process-wide no-value.
  EXPECT_EQ(Bits(CFormulaWorkspace::m_dNoValueValue), kNoValueBits);
  // The neighbours of the hole must still be empty, which shows that no refused set call landed in
  // a nearby slot.
  for (const long w : {0L, 2L}) EXPECT_EQ(g_Workspaces.GetAt(w)->GetVariableDoubleCount(), 0u);
}

// Deleting tells a handle outside the table, which fails, from an empty slot inside it, which
// succeeds. Deleting handle 1 twice therefore gives kOk both times, while 3 fails because the
// slots are 0 to 2. A setter reports the bad handle with a different code, kInvalidHandle.
TEST_F(WorkspaceExportsTest, DeleteWorkspaceOutsideTheTableAndOnAnEmptySlot) {
  Add();
  Add();
  Add();
  EXPECT_EQ(DeleteWorkspace(1000), Result::kFail);
  EXPECT_EQ(DeleteWorkspace(3), Result::kFail);
  EXPECT_EQ(DeleteWorkspace(-1), Result::kFail);
  EXPECT_EQ(SetTimeStampOfWorkspace(1000, 1.0), Result::kInvalidHandle);
  EXPECT_EQ(DeleteWorkspace(1), Result::kOk);
  EXPECT_EQ(DeleteWorkspace(1), Result::kOk);
}

// A freed handle is given out again, so a stale copy of it may later name another workspace. After
// 0, 1 and 2 are in use, deleting 0 makes the next handle 0, and with no hole left the one after
// that is 3.
TEST_F(WorkspaceExportsTest, HandlesStartAtZeroAndReuseTheLowestHole) {
  EXPECT_EQ(Add(), 0);
  ASSERT_EQ(DeleteWorkspace(0), Result::kOk);
  EXPECT_EQ(Add(), 0);
  EXPECT_EQ(Add(), 1);
  EXPECT_EQ(Add(), 2);
  ASSERT_EQ(DeleteWorkspace(0), Result::kOk);
  EXPECT_EQ(Add(), 0);
  EXPECT_EQ(Add(), 3);
}

TEST_F(WorkspaceExportsTest, NewWorkspaceAndItsSettings) {
  const long w = Add();
  // Starts as true, so that reading false proves the getter wrote the default.
  bool add = true;
  ASSERT_EQ(GetAddUnknownVariablesToWorkspace(w, &add), Result::kOk);
  EXPECT_FALSE(add);
  ASSERT_EQ(SetAddUnknownVariablesToWorkspace(w, true), Result::kOk);
  ASSERT_EQ(GetAddUnknownVariablesToWorkspace(w, &add), Result::kOk);
  EXPECT_TRUE(add);
  ASSERT_EQ(ChangeSystemRateOfWorkspace(w, 400.0), Result::kOk);
  ASSERT_EQ(SetTimeStampOfWorkspace(w, 3.25), Result::kOk);
  EXPECT_EQ(g_Workspaces.GetAt(w)->GetSystemRate(), 400.0);
  EXPECT_EQ(g_Workspaces.GetAt(w)->GetTimeStamp(), 3.25);
}

// Handle 1000 is invalid as well, yet the answer is kNullPointer, so the pointer check comes
// first. The second call shows the same code with a valid handle.
TEST_F(WorkspaceExportsTest, NullOutPointerIsCheckedBeforeTheHandle) {
  EXPECT_EQ(GetAddUnknownVariablesToWorkspace(1000, nullptr), Result::kNullPointer);
  EXPECT_EQ(GetAddUnknownVariablesToWorkspace(Add(), nullptr), Result::kNullPointer);
}

// These exports take no handle and write static members, so the change holds for workspaces made
// before and after it.
TEST_F(WorkspaceExportsTest, SeparatorsAreProcessWide) {
  EXPECT_EQ(ChangeDecimalSeparator(L','), Result::kOk);
  EXPECT_EQ(ChangeThousandsSeparator(L'\''), Result::kOk);
  EXPECT_EQ(CFormulaWorkspace::m_wszDecimalSeparator, L',');
  EXPECT_EQ(CFormulaWorkspace::m_wszThousandsSeparator, L'\'');
}

// The no-value is a single static value that can be changed through a workspace handle. The
// refused call with handle 1000 must leave its bits alone, and the change through the first
// workspace must then show in the second.
TEST_F(WorkspaceExportsTest, NoValueChangeThroughOneWorkspaceReachesAll) {
  const long first = Add();
  const long second = Add();
  EXPECT_EQ(ChangeNoValueValueOfWorkspace(1000, -1.0), Result::kInvalidHandle);
  EXPECT_EQ(Bits(CFormulaWorkspace::m_dNoValueValue), kNoValueBits);
  ASSERT_EQ(ChangeNoValueValueOfWorkspace(first, -1.0), Result::kOk);
  EXPECT_EQ(g_Workspaces.GetAt(second)->GetNoValueValue(), -1.0);
  EXPECT_EQ(Bits(g_Workspaces.GetAt(second)->GetTimeStamp()), kNoValueBits);  // taken at creation
  // A workspace made after the change starts with -1.0 as its time stamp, while the older one
  // keeps the former no-value.
  EXPECT_EQ(g_Workspaces.GetAt(Add())->GetTimeStamp(), -1.0);
}

// The longest variant puts the alias before the description and the rate after both. Every text
// and number here differs between the variables, so two swapped arguments would show up in the
// comparison.
TEST_F(WorkspaceExportsTest, SetFunctionsPassTheirArgumentsInTheirOwnOrder) {
  const long w = Add();
  double a = 1.0, b = 2.0, c = 3.0;
  ASSERT_EQ(SetVariableDoubleInWorkspace(w, 1, L"plain", L"d1", &a), Result::kOk);
  ASSERT_EQ(SetVariableDoubleInWorkspaceEx(w, 2, L"rated", L"d2", 8.0, &b), Result::kOk);
  ASSERT_EQ(SetVariableDoubleInWorkspaceExEx(w, 3, L"aliased", L"al", L"d3", 16.0, &c), Result::kOk);
  const struct {
    long id;
    const wchar_t *name, *alias, *description;
    // The shorter functions leave out the alias and, in the first case, the rate. The expected
    // rows hold what then applies: an empty alias and a rate of 1.0.
    double rate, value;
  } cases[] = {{1, L"plain", L"", L"d1", 1.0, 1.0},
               {2, L"rated", L"", L"d2", 8.0, 2.0},
               {3, L"aliased", L"al", L"d3", 16.0, 3.0}};
  for (const auto& e : cases) {
    const COperandVariableDouble* v = VariableById(w, e.id);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::wstring(v->GetName()), e.name);
    EXPECT_EQ(std::wstring(v->GetAlias()), e.alias);
    EXPECT_EQ(std::wstring(v->GetDescription()), e.description);
    EXPECT_EQ(v->GetRate(), e.rate);
    // Calculating reads the bound double and gives it unscaled: the second variable has rate 8.0
    // but yields 2.0. The cast is needed because the lookup helper returns a const pointer.
    EXPECT_EQ(const_cast<COperandVariableDouble*>(v)->Calculate(), e.value);
  }
}

// The id is the identity of a variable, so setting id 5 again replaces the name in place and the
// count stays 1.
TEST_F(WorkspaceExportsTest, SetTwiceWithOneIdKeepsOneVariableWithTheSecondName) {
  const long w = Add();
  double cell = 0;
  ASSERT_EQ(SetVariableDoubleInWorkspace(w, 5, L"first", nullptr, &cell), Result::kOk);
  ASSERT_EQ(SetVariableDoubleInWorkspace(w, 5, L"second", nullptr, &cell), Result::kOk);
  unsigned long count = 0;
  ASSERT_EQ(GetVariableCountOfWorkspace(w, &count), Result::kOk);
  EXPECT_EQ(count, 1u);
  wchar_t name[8], description[8];
  ASSERT_EQ(GetVariableInfoOfWorkspace(w, 0, name, 8, description, 8), Result::kOk);
  EXPECT_EQ(std::wstring(name), L"second");
  // The null description passed above reads back as an empty string.
  EXPECT_EQ(std::wstring(description), L"");
}

TEST_F(WorkspaceExportsTest, ANullNameIsRefusedByEverySetFunction) {
  const long w = Add();
  double cell = 0;
  EXPECT_EQ(SetVariableDoubleInWorkspace(w, 1, nullptr, nullptr, &cell), Result::kFail);
  EXPECT_EQ(SetVariableDoubleInWorkspaceEx(w, 1, nullptr, nullptr, 1.0, &cell), Result::kFail);
  EXPECT_EQ(SetVariableDoubleInWorkspaceExEx(w, 1, nullptr, nullptr, nullptr, 1.0, &cell), Result::kFail);
  // Starts at 9, so that the zero below must come from the call and proves that none of the
  // refused variables was stored.
  unsigned long count = 9;
  ASSERT_EQ(GetVariableCountOfWorkspace(w, &count), Result::kOk);
  EXPECT_EQ(count, 0u);
}

TEST_F(WorkspaceExportsTest, DeleteClearAndInfo) {
  const long w = Add();
  double cell = 0;
  ASSERT_EQ(SetVariableDoubleInWorkspace(w, 1, L"one", L"first", &cell), Result::kOk);
  ASSERT_EQ(SetVariableDoubleInWorkspace(w, 2, L"two", nullptr, &cell), Result::kOk);
  ASSERT_EQ(SetVariableDoubleInWorkspace(w, 3, L"three", nullptr, &cell), Result::kOk);
  // The question marks show that an empty result was really written and not merely left over.
  wchar_t name[8] = L"?", alias[8] = L"?", description[8] = L"?";
  // Buffer sizes count the terminating zero: "one" needs 4 characters and "first" needs 6.
  ASSERT_EQ(GetVariableInfoOfWorkspaceEx(w, 0, name, 4, alias, 8, description, 6), Result::kOk);  // exact fits
  EXPECT_EQ(std::wstring(name), L"one");
  EXPECT_EQ(std::wstring(alias), L"");
  EXPECT_EQ(std::wstring(description), L"first");
  EXPECT_EQ(GetVariableInfoOfWorkspace(w, 0, name, 3, description, 8), Result::kFail);  // one short
  EXPECT_EQ(GetVariableInfoOfWorkspace(w, -1, name, 8, description, 8), Result::kFail);
  // The index would become 0 if it were cut to 16 bits, and the call would then wrongly report the
  // first variable.
  EXPECT_EQ(GetVariableInfoOfWorkspace(w, 0x10000, name, 8, description, 8), Result::kFail);  // not slot 0

  EXPECT_EQ(DeleteVariableDoubleFromWorkspace(w, 9), Result::kFail);
  ASSERT_EQ(DeleteVariableDoubleFromWorkspace(w, 2), Result::kOk);
  // The info functions go by slot, not by id. Id 2 was set second and so sits in slot 1, which is
  // empty after the deletion.
  EXPECT_EQ(GetVariableInfoOfWorkspace(w, 1, name, 8, description, 8), Result::kFail);
  unsigned long count = 0;
  ASSERT_EQ(GetVariableCountOfWorkspace(w, &count), Result::kOk);
  // The count is that of the slots, including the emptied one, so a caller walking up to it must
  // expect kFail for holes. Clearing brings it down to 0.
  EXPECT_EQ(count, 3u);
  ASSERT_EQ(ClearVariablesOfWorkspace(w), Result::kOk);
  ASSERT_EQ(GetVariableCountOfWorkspace(w, &count), Result::kOk);
  EXPECT_EQ(count, 0u);
}

}  // namespace
}  // namespace Tarvano::Formula
