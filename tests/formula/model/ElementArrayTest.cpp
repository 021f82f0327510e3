/*
 * Exercises the element array's size, its allocated slots and its ownership of the pointers it
 * holds. Each test fills the array with probes that report their deletion to a shared counter, so
 * that a pointer merely dropped can be told from one deleted. The size bounds reading, inserting
 * and deleting by index, while SetAt and ReplaceAt reach every allocated slot, even those above
 * the size.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineState.h"

namespace Tarvano::Formula {
namespace {

using Testing::ProbeElement;

// An array of probes that count their deletions in `deletions`.
class ElementArrayTest : public ::testing::Test {
 protected:
  // Deletes just the elements below the size, so a test that displaces a probe or leaves one above
  // the size must delete it itself.
  ~ElementArrayTest() override { array.DeleteContent(); }

  CElement* Probe() { return new ProbeElement(ElementKind::Operand, &deletions); }
  void Fill(int count) {
    // A failed assertion here leaves Fill only; the calling test runs on.
    for (int i = 0; i < count; ++i) ASSERT_EQ(array.Add(Probe()), Result::kOk);
  }

  int deletions = 0;
  CElementArray array;
};

TEST_F(ElementArrayTest, GetAtAnswersNullOutsideTheArray) {
  EXPECT_EQ(array.GetAt(0), nullptr);
  Fill(2);
  EXPECT_NE(array.GetAt(1), nullptr);
  EXPECT_EQ(array.GetAt(2), nullptr);
  // The size stops at 65535, so index 0xFFFF can never hold an element.
  EXPECT_EQ(array.GetAt(0xFFFF), nullptr);
}

TEST_F(ElementArrayTest, AddRefusesTheSlotAfter65535AndLeavesTheArrayUnchanged) {
  ASSERT_EQ(array.SetSize(CElementArray::kMaxSize), Result::kOk);
  CElement* last = Probe();
  ASSERT_EQ(array.SetAt(0xFFFE, last), Result::kOk);
  CElement* refused = Probe();
  EXPECT_EQ(array.Add(refused), Result::kFail);
  EXPECT_EQ(array.InsertAt(0, refused), Result::kFail);
  EXPECT_EQ(array.GetSize(), 0xFFFF);
  EXPECT_EQ(array.GetAt(0xFFFE), last);
  // A refused element stays with the caller, so the test must delete it.
  delete refused;
}

TEST_F(ElementArrayTest, InsertAtMovesTheLaterElementsUp) {
  Fill(3);
  CElement* before[3] = {array.GetAt(0), array.GetAt(1), array.GetAt(2)};
  CElement* inserted = Probe();
  ASSERT_EQ(array.InsertAt(0, inserted), Result::kOk);
  ASSERT_EQ(array.GetSize(), 4);
  EXPECT_EQ(array.GetAt(0), inserted);
  for (unsigned short i = 0; i < 3; ++i) EXPECT_EQ(array.GetAt(i + 1), before[i]);
  CElement* appended = Probe();
  ASSERT_EQ(array.InsertAt(4, appended), Result::kOk);  // at the size: appends
  EXPECT_EQ(array.GetAt(4), appended);
  CElement* beyond = Probe();
  // The size is 5 here: index 5 would still append, but 6 would leave a gap.
  EXPECT_EQ(array.InsertAt(6, beyond), Result::kFail);
  delete beyond;
}

TEST_F(ElementArrayTest, DeleteAtDeletesAndMovesDown) {
  Fill(1);
  ASSERT_EQ(array.DeleteAt(0), Result::kOk);
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_EQ(array.DeleteAt(0), Result::kFail);

  Fill(3);
  CElement* third = array.GetAt(2);
  ASSERT_EQ(array.DeleteAt(1), Result::kOk);
  EXPECT_EQ(deletions, 2);
  EXPECT_EQ(array.GetSize(), 2);
  EXPECT_EQ(array.GetAt(1), third);
  EXPECT_EQ(array.DeleteAt(2), Result::kFail);
  // The vacated slot holds no second pointer: replacing it deletes nothing.
  EXPECT_EQ(array.ReplaceAt(2, nullptr), Result::kOk);
  EXPECT_EQ(deletions, 2);
}

TEST_F(ElementArrayTest, SetAtAndReplaceAtWorkUpToTheAllocatedCount) {
  Fill(2);
  CElement* first = array.GetAt(0);
  CElement* replacement = Probe();
  ASSERT_EQ(array.SetAt(0, replacement), Result::kOk);  // does not delete
  EXPECT_EQ(deletions, 0);
  // SetAt dropped this pointer without deleting it. Deleting it here brings the count to 1, and
  // ReplaceAt then deletes the replacement, which makes 2.
  delete first;
  ASSERT_EQ(array.ReplaceAt(0, nullptr), Result::kOk);  // deletes
  EXPECT_EQ(deletions, 2);
  EXPECT_EQ(array.SetAt(2, nullptr), Result::kFail);
  EXPECT_EQ(array.ReplaceAt(2, nullptr), Result::kFail);
}

TEST_F(ElementArrayTest, ShrinkingKeepsTheElementsAboveTheSize) {
  Fill(3);
  ASSERT_EQ(array.SetSize(1), Result::kOk);
  EXPECT_EQ(array.GetSize(), 1);
  EXPECT_EQ(array.GetAt(2), nullptr);
  EXPECT_EQ(deletions, 0);
  array.DeleteContent();  // deletes below the size only
  EXPECT_EQ(deletions, 1);
  // Slots 1 and 2 lie above the size but are still allocated, so ReplaceAt can delete their
  // probes: 1 + 2 = 3. Without this they would leak.
  ASSERT_EQ(array.ReplaceAt(1, nullptr), Result::kOk);
  ASSERT_EQ(array.ReplaceAt(2, nullptr), Result::kOk);
  EXPECT_EQ(deletions, 3);
}

TEST_F(ElementArrayTest, GrowingAddsEmptySlotsAndZeroFreesTheBuffer) {
  Fill(1);
  ASSERT_EQ(array.SetSize(4), Result::kOk);
  EXPECT_EQ(array.GetSize(), 4);
  EXPECT_NE(array.GetAt(0), nullptr);
  for (unsigned short i = 1; i < 4; ++i) EXPECT_EQ(array.GetAt(i), nullptr);
  array.DeleteContent();
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_EQ(array.SetAt(3, nullptr), Result::kOk);  // DeleteContent keeps the buffer
  ASSERT_EQ(array.SetSize(0), Result::kOk);
  // With the buffer gone not even slot 0 can be set, although index 3 was accepted just before.
  EXPECT_EQ(array.SetAt(0, nullptr), Result::kFail);
  EXPECT_EQ(deletions, 1);
}

}  // namespace
}  // namespace Tarvano::Formula
