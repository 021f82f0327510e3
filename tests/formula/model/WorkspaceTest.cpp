/*
 * Checks the list of variables a workspace keeps and its few settings. Variables sit in numbered
 * slots: a delete leaves a hole, and later adds and sets fill holes by different rules, so many
 * tests delete ids and then ask which id a slot holds. Lookups go by id or by name and alias, and
 * a name lookup can itself add a variable when that is switched on. The rest covers the 65535-slot
 * limit and the copying of texts into caller buffers. The variables point at one shared cell in
 * the fixture unless a test brings its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "formula/operands/VariableOperand.h"
#include "platform/PerformanceCounter.h"
#include "tests/support/EngineState.h"

namespace Tarvano::Formula {
namespace {

using Testing::Bits;
using Testing::kNoValueBits;

// A workspace whose variables are told apart by id and name.
class WorkspaceTest : public Testing::EngineTest {
 protected:
  // Adds ids 0..count-1 named "v0", "v1", ... in slots 0..count-1.
  void AddVariables(long count) {
    // A failed ASSERT leaves this helper but not the test that called it, so the test would go on
    // with fewer variables.
    for (long id = 0; id < count; ++id) {
      ASSERT_EQ(workspace.AddVariableDouble(id, Name(id).c_str(), nullptr, &cell, 1.0, nullptr), Result::kOk);
    }
  }
  static std::wstring Name(long id) { return L"v" + std::to_wstring(id); }
  // Goes from slot to name and from name to id, so it gives the right answer only if no earlier
  // slot has the same name or alias. With adding of unknown names switched on it still adds
  // nothing, because the name was just read from a slot. The result -2 means the slot could not be
  // read; -1 would not do, as it is the id of variables added by a lookup.
  long IdInSlot(unsigned long slot) {
    wchar_t name[16];
    wchar_t description[16];
    if (workspace.GetVariableDoubleInfo(slot, name, 16, nullptr, 0, description, 16) != Result::kOk) return -2;
    return static_cast<const COperandVariableDouble*>(workspace.FindVariableDoubleByName(name))->GetId();
  }

  double cell = 0.0;
  CFormulaWorkspace workspace;
};

TEST_F(WorkspaceTest, NewWorkspace) {
  EXPECT_EQ(workspace.GetSystemRate(), static_cast<double>(Platform::GetPerformanceCounterFrequency()));
  EXPECT_EQ(Bits(workspace.GetTimeStamp()), kNoValueBits);
  EXPECT_FALSE(workspace.GetAddUnknownVariables());
  EXPECT_EQ(workspace.GetVariableDoubleCount(), 0u);
}

TEST_F(WorkspaceTest, TimeStampCopiesTheNoValueCurrentAtCreation) {
  workspace.ChangeNoValueValue(-1.0);
  // The time stamp is a copy made at construction, so the change reaches the no-value but not this
  // stamp. The temporary workspace below is created after the change and starts with -1.
  EXPECT_EQ(Bits(workspace.GetTimeStamp()), kNoValueBits);  // created before the change
  EXPECT_EQ(workspace.GetNoValueValue(), -1.0);
  EXPECT_EQ(CFormulaWorkspace().GetTimeStamp(), -1.0);
}

TEST_F(WorkspaceTest, Settings) {
  workspace.ChangeSystemRate(100.0);
  workspace.SetTimeStamp(12.5);
  workspace.SetAddUnknownVariables(true);
  EXPECT_EQ(workspace.GetSystemRate(), 100.0);
  EXPECT_EQ(workspace.GetTimeStamp(), 12.5);
  EXPECT_TRUE(workspace.GetAddUnknownVariables());
}

// Ids 0 to 4 start in slots 0 to 4. Id 9 takes slot 2, the one hole. Then slots 1 and 3 are empty:
// the set with id 10 goes to 3, the lookup that adds a name goes to 1, and the add of id 11 finds
// no hole and makes slot 5.
TEST_F(WorkspaceTest, AddsTakeTheFirstHoleAndSetsWithANewIdTheLast) {
  AddVariables(5);
  ASSERT_EQ(workspace.DeleteVariableDouble(2), Result::kOk);
  ASSERT_EQ(workspace.SetVariableDouble(9, L"v9", nullptr, &cell, 1.0, nullptr), Result::kOk);
  EXPECT_EQ(IdInSlot(2), 9);

  ASSERT_EQ(workspace.DeleteVariableDouble(1), Result::kOk);
  ASSERT_EQ(workspace.DeleteVariableDouble(3), Result::kOk);
  EXPECT_EQ(workspace.GetVariableDoubleCount(), 5u);  // deleting keeps the slots
  ASSERT_EQ(workspace.SetVariableDouble(10, L"v10", nullptr, &cell, 1.0, nullptr), Result::kOk);
  EXPECT_EQ(IdInSlot(3), 10);  // the last hole
  workspace.SetAddUnknownVariables(true);
  // This lookup is what adds the variable, so it must run before slot 1 is read.
  ASSERT_NE(workspace.FindVariableDoubleByName(L"added"), nullptr);
  wchar_t name[16], description[16];
  ASSERT_EQ(workspace.GetVariableDoubleInfo(1, name, 16, nullptr, 0, description, 16), Result::kOk);
  EXPECT_EQ(std::wstring(name), L"added");  // the first hole
  ASSERT_EQ(workspace.AddVariableDouble(11, L"v11", nullptr, &cell, 1.0, nullptr), Result::kOk);
  EXPECT_EQ(IdInSlot(5), 11);  // no hole left: appended
}

TEST_F(WorkspaceTest, SetWithAnExistingIdReplacesInItsSlot) {
  AddVariables(3);
  double other = 7.0;
  ASSERT_EQ(workspace.SetVariableDouble(1, L"renamed", L"d", &other, 3.0, L"r"), Result::kOk);
  EXPECT_EQ(workspace.GetVariableDoubleCount(), 3u);
  // The old name is gone and the count is unchanged, so the set replaced the variable instead of
  // adding a second one with id 1.
  EXPECT_EQ(workspace.FindVariableDoubleByName(L"v1"), nullptr);
  const auto* variable = static_cast<COperandVariableDouble*>(workspace.FindVariableDoubleById(1));
  ASSERT_NE(variable, nullptr);
  EXPECT_EQ(std::wstring(variable->GetName()), L"renamed");
  EXPECT_EQ(variable->GetRate(), 3.0);
  EXPECT_EQ(IdInSlot(1), 1);
}

TEST_F(WorkspaceTest, DeleteAndClear) {
  AddVariables(3);
  EXPECT_EQ(workspace.DeleteVariableDouble(7), Result::kFail);
  ASSERT_EQ(workspace.DeleteVariableDouble(0), Result::kOk);
  // The slot still exists but is empty, and an empty slot matches no id, so a second delete fails
  // just like the unknown id 7.
  EXPECT_EQ(workspace.DeleteVariableDouble(0), Result::kFail);
  EXPECT_EQ(workspace.FindVariableDoubleById(0), nullptr);
  EXPECT_EQ(workspace.ClearVariables(), Result::kOk);
  // Clearing drops the slots themselves, unlike a delete, which keeps the count.
  EXPECT_EQ(workspace.GetVariableDoubleCount(), 0u);
  EXPECT_EQ(workspace.DeleteVariableDouble(1), Result::kFail);
}

TEST_F(WorkspaceTest, IdLookupFindsTheFirstSlotWithTheId) {
  ASSERT_EQ(workspace.AddVariableDouble(4, L"first", nullptr, &cell, 1.0, nullptr), Result::kOk);
  ASSERT_EQ(workspace.AddVariableDouble(4, L"second", nullptr, &cell, 1.0, nullptr), Result::kOk);  // unchecked
  EXPECT_EQ(std::wstring(workspace.FindVariableDoubleById(4)->GetName()), L"first");
  // A delete by id removes one variable, the first match. The second with the same id stays and is
  // what the lookup finds next.
  ASSERT_EQ(workspace.DeleteVariableDouble(4), Result::kOk);
  EXPECT_EQ(std::wstring(workspace.FindVariableDoubleById(4)->GetName()), L"second");
}

// Slots are walked in order, and within a slot the name is compared before the alias. For "v" the
// walk stops at slot 0, whose alias is "v", and does not reach slot 1, whose name is "v". Matching
// all names first would return id 2 instead of 1.
TEST_F(WorkspaceTest, NameLookupIsExactByNameThenAliasInSlotOrder) {
  ASSERT_EQ(workspace.AddVariableDouble(1, L"Speed", nullptr, &cell, 1.0, L"v"), Result::kOk);
  ASSERT_EQ(workspace.AddVariableDouble(2, L"v", nullptr, &cell, 1.0, nullptr), Result::kOk);
  ASSERT_EQ(workspace.AddVariableDouble(3, L"", nullptr, &cell, 1.0, nullptr), Result::kOk);
  const struct {
    const wchar_t* name;
    long id;  // 0: not found
  } cases[] = {
      {L"Speed", 1}, {L"v", 1},  // the earlier variable's alias wins over the later one's name
      {L"speed", 0}, {L"Spee", 0}, {L"Speed ", 0}, {L"", 3},  // "" matches the empty name, no empty alias
  };
  for (const auto& c : cases) {
    const auto* found = static_cast<COperandVariableDouble*>(workspace.FindVariableDoubleByName(c.name));
    EXPECT_EQ(found != nullptr ? found->GetId() : 0, c.id) << "name '" << testing::PrintToString(c.name) << "'";
  }
  EXPECT_EQ(workspace.FindVariableDoubleByName(nullptr), nullptr);
}

TEST_F(WorkspaceTest, AnEmptyAliasMatchesNothing) {
  ASSERT_EQ(workspace.AddVariableDouble(1, L"a", nullptr, &cell, 1.0, nullptr), Result::kOk);
  ASSERT_EQ(workspace.AddVariableDouble(2, L"b", nullptr, &cell, 1.0, L""), Result::kOk);
  // Variable 1 got no alias and variable 2 an empty one; neither counts as a match for the empty
  // name.
  EXPECT_EQ(workspace.FindVariableDoubleByName(L""), nullptr);
}

TEST_F(WorkspaceTest, UnknownNamesAreAddedOnceWhenSwitchedOn) {
  EXPECT_EQ(workspace.FindVariableDoubleByName(L"x"), nullptr);
  EXPECT_EQ(workspace.GetVariableDoubleCount(), 0u);
  workspace.SetAddUnknownVariables(true);
  auto* added = static_cast<COperandVariableDouble*>(workspace.FindVariableDoubleByName(L"x"));
  ASSERT_NE(added, nullptr);
  // The added variable gets id -1, a rate of 1 and no cell, so it calculates the no-value.
  EXPECT_EQ(added->GetId(), -1);
  EXPECT_EQ(std::wstring(added->GetDescription()), L"DUMMY");
  EXPECT_EQ(added->GetRate(), 1.0);
  EXPECT_EQ(std::wstring(added->GetAlias()), L"");
  EXPECT_EQ(Bits(added->Calculate()), kNoValueBits);  // no cell
  // The second lookup must return the same pointer: it finds the variable by name and adds no
  // other.
  EXPECT_EQ(workspace.FindVariableDoubleByName(L"x"), added);
  EXPECT_EQ(workspace.GetVariableDoubleCount(), 1u);
}

TEST_F(WorkspaceTest, NullNameIsRefused) {
  EXPECT_EQ(workspace.AddVariableDouble(1, nullptr, nullptr, &cell, 1.0, nullptr), Result::kFail);
  EXPECT_EQ(workspace.SetVariableDouble(1, nullptr, nullptr, &cell, 1.0, nullptr), Result::kFail);
  EXPECT_EQ(workspace.GetVariableDoubleCount(), 0u);
}

TEST_F(WorkspaceTest, AtMost65535Slots) {
  // Fills slots 0 to 65534 with ids of the same numbers, so there is no hole and no room to
  // append.
  AddVariables(0xFFFF);
  EXPECT_EQ(workspace.AddVariableDouble(-5, L"x", nullptr, &cell, 1.0, nullptr), Result::kFail);
  EXPECT_EQ(workspace.SetVariableDouble(-5, L"x", nullptr, &cell, 1.0, nullptr), Result::kFail);
  workspace.SetAddUnknownVariables(true);
  // With the table full, a lookup that may add still returns null, so callers have to check the
  // result even when adding is switched on.
  EXPECT_EQ(workspace.FindVariableDoubleByName(L"x"), nullptr);
  EXPECT_EQ(workspace.GetVariableDoubleCount(), 0xFFFFu);
  // None of the refused calls left a variable behind. The set with id 0xFFFE below succeeds
  // because that id exists and needs no new slot.
  EXPECT_EQ(workspace.FindVariableDoubleById(-5), nullptr);
  // A replacement or a hole still takes a variable.
  EXPECT_EQ(workspace.SetVariableDouble(0xFFFE, L"last", nullptr, &cell, 1.0, nullptr), Result::kOk);
  ASSERT_EQ(workspace.DeleteVariableDouble(3), Result::kOk);
  EXPECT_EQ(workspace.SetVariableDouble(-5, L"x", nullptr, &cell, 1.0, nullptr), Result::kOk);
  EXPECT_EQ(IdInSlot(3), -5);
}

TEST_F(WorkspaceTest, InfoCopiesNameAliasAndDescription) {
  ASSERT_EQ(workspace.AddVariableDouble(1, L"name", L"descr", &cell, 1.0, L"al"), Result::kOk);
  ASSERT_EQ(workspace.AddVariableDouble(2, L"bare", nullptr, &cell, 1.0, nullptr), Result::kOk);
  // The sizes are the text lengths plus the terminator: 4 + 1, 2 + 1 and 5 + 1.
  wchar_t name[5], alias[3], description[6];
  ASSERT_EQ(workspace.GetVariableDoubleInfo(0, name, 5, alias, 3, description, 6), Result::kOk);  // exact fits
  EXPECT_EQ(std::wstring(name), L"name");
  EXPECT_EQ(std::wstring(alias), L"al");
  EXPECT_EQ(std::wstring(description), L"descr");
  ASSERT_EQ(workspace.GetVariableDoubleInfo(1, name, 5, alias, 3, description, 6), Result::kOk);
  EXPECT_EQ(std::wstring(alias), L"");
  EXPECT_EQ(std::wstring(description), L"");  // none given
}

// Texts are copied in the order name, alias, description. The one that does not fit leaves an
// empty string, those before it are already copied, and those after it keep the "?" they were
// filled with. With lengths 5, 2 and 6 the name arrives, the alias "al" lacks one character of
// room and is emptied, and the description stays "?".
TEST_F(WorkspaceTest, InfoStopsAtTheFirstTextThatDoesNotFit) {
  ASSERT_EQ(workspace.AddVariableDouble(1, L"name", L"descr", &cell, 1.0, L"al"), Result::kOk);
  const struct {
    unsigned long nameLength, aliasLength, descriptionLength;
    std::wstring name, alias, description;
  } cases[] = {
      {4, 3, 6, L"", L"?", L"?"},  // name one short: the later buffers untouched
      {5, 2, 6, L"name", L"", L"?"},
      {5, 3, 5, L"name", L"al", L""},
  };
  for (const auto& c : cases) {
    wchar_t name[8] = L"?", alias[8] = L"?", description[8] = L"?";
    EXPECT_EQ(workspace.GetVariableDoubleInfo(0, name, c.nameLength, alias, c.aliasLength, description,
                                              c.descriptionLength),
              Result::kFail);
    EXPECT_EQ(std::wstring(name), c.name);
    EXPECT_EQ(std::wstring(alias), c.alias);
    EXPECT_EQ(std::wstring(description), c.description);
  }
}

TEST_F(WorkspaceTest, InfoOfAMissingOrEmptySlotFails) {
  AddVariables(2);
  // Slot 0 remains as a hole, so the first call below fails on an empty slot and the second on a
  // slot past the end.
  ASSERT_EQ(workspace.DeleteVariableDouble(0), Result::kOk);
  wchar_t text[8];
  EXPECT_EQ(workspace.GetVariableDoubleInfo(0, text, 8, text, 8, text, 8), Result::kFail);
  EXPECT_EQ(workspace.GetVariableDoubleInfo(2, text, 8, text, 8, text, 8), Result::kFail);
  // Cut to 16 bits, 0x10001 would be 1, a slot that holds a variable, so the index has to be
  // compared at full width.
  EXPECT_EQ(workspace.GetVariableDoubleInfo(0x10001, text, 8, text, 8, text, 8), Result::kFail);  // not slot 1
  EXPECT_EQ(workspace.GetVariableDoubleInfo(1, text, 8, text, 8, text, 8), Result::kOk);
}

}  // namespace
}  // namespace Tarvano::Formula
