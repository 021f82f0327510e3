/*
 * Runs the same checks against two tables, one for workspaces and one for formulas: which slot an
 * add takes, what out-of-range indexes return, and when the table deletes what it holds. The
 * fixture derives the object type from the result of GetAt and stores a subclass whose destructor
 * raises a shared counter, so a test can read how many objects are gone. SetUp zeroes that counter
 * because it outlives a single test.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "TavFormulaFormula.h"
#include "tests/support/EngineState.h"

namespace Tarvano::Formula {
namespace {

int g_deletions = 0;

// An object of the table's type that counts its deletions.
template <class T>
struct Counted : T {
  // The override compiles only while T has a virtual destructor, which a delete through a T
  // pointer needs.
  ~Counted() override { ++g_deletions; }
};

template <class Table>
class HandleTableTest : public ::testing::Test {
 protected:
  using Object = std::remove_pointer_t<decltype(std::declval<Table&>().GetAt(0))>;

  void SetUp() override { g_deletions = 0; }
  long Add() {
    long index = -1;
    EXPECT_EQ(table.Add(new Counted<Object>(), &index), Result::kOk);
    return index;
  }

  Table table;
};

using Tables = ::testing::Types<CFormulaWorkspaceArray, CFormulaArray>;
TYPED_TEST_SUITE(HandleTableTest, Tables);

TYPED_TEST(HandleTableTest, AddTakesTheLowestHole) {
  EXPECT_EQ(this->Add(), 0);
  EXPECT_EQ(this->Add(), 1);
  EXPECT_EQ(this->Add(), 2);
  ASSERT_EQ(this->table.DeleteAt(0), Result::kOk);
  ASSERT_EQ(this->table.DeleteAt(1), Result::kOk);
  EXPECT_EQ(g_deletions, 2);
  EXPECT_EQ(this->table.GetAt(0), nullptr);
  EXPECT_NE(this->table.GetAt(2), nullptr);  // nothing moved
  // Slots 0 and 1 are empty and 2 is still taken, so the adds fill 0, then 1, then append at 3.
  EXPECT_EQ(this->Add(), 0);
  EXPECT_EQ(this->Add(), 1);
  EXPECT_EQ(this->Add(), 3);
}

TYPED_TEST(HandleTableTest, DeleteAtAndGetAtOutsideTheTable) {
  this->Add();
  EXPECT_EQ(this->table.DeleteAt(1), Result::kFail);
  EXPECT_EQ(this->table.DeleteAt(-1), Result::kFail);
  EXPECT_EQ(this->table.GetAt(1), nullptr);
  EXPECT_EQ(this->table.GetAt(-1), nullptr);
  ASSERT_EQ(this->table.DeleteAt(0), Result::kOk);
  EXPECT_EQ(this->table.DeleteAt(0), Result::kOk);  // an empty slot: nothing else
  EXPECT_EQ(g_deletions, 1);
}

TYPED_TEST(HandleTableTest, DeleteContentAndTheDestructorDeleteEveryObject) {
  this->Add();
  this->Add();
  this->table.DeleteContent();
  EXPECT_EQ(g_deletions, 2);
  EXPECT_EQ(this->table.GetAt(0), nullptr);
  // This object stays in the fixture's table, so the third deletion below comes from the table
  // that goes out of scope.
  EXPECT_EQ(this->Add(), 0);
  {
    TypeParam other;
    long index = -1;
    ASSERT_EQ(other.Add(new Counted<typename TestFixture::Object>(), &index), Result::kOk);
  }
  EXPECT_EQ(g_deletions, 3);
}

}  // namespace
}  // namespace Tarvano::Formula
