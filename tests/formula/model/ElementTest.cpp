/*
 * Pins down what an element answers when its class overrides nothing, and which kinds of element
 * may follow each other in a formula. CanFollow is asked on the later element and given the kind
 * before it; each forbidden pair has its own error code, checked against a table. Kinds outside
 * the table are tested apart, because there the order of the checks decides the code.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/EngineState.h"

namespace Tarvano::Formula {
namespace {

using Testing::ProbeElement;

constexpr long ok = Result::kOk;
constexpr long Code(std::uint32_t pattern) { return Result::Code(pattern); }

// Rows: this element's kind 1 to 6; columns: the previous kind 0 to 6.
constexpr long kExpected[6][7] = {
    {ok, ok, Code(0xE1000009), ok, ok, Code(0xE100000A), ok},
    {Code(0xE100000B), Code(0xE100000C), ok, Code(0xE100000D), Code(0xE100000D), ok, Code(0xE1000003)},
    {Code(0xE100000E), Code(0xE100000E), ok, Code(0xE100000F), Code(0xE100000F), ok, Code(0xE1000003)},
    {ok, ok, Code(0xE100000E), ok, Code(0xE1000013), Code(0xE100000F), ok},
    {ok, ok, Code(0xE1000010), ok, Code(0xE1000013), Code(0xE1000011), ok},
    {Code(0xE1000003), Code(0xE1000003), ok, Code(0xE1000003), Code(0xE1000003), ok, Code(0xE1000003)},
};

TEST(Element, Defaults) {
  ProbeElement element;
  ProbeElement argument;
  EXPECT_EQ(element.GetDescriptionId(), 0);
  EXPECT_EQ(element.IsOperator(), 0);
  EXPECT_EQ(element.NoValueReturnsNoValue(), 1);
  EXPECT_EQ(element.IsOperand(), 0);
  EXPECT_EQ(element.IsConstant(), 0);
  EXPECT_EQ(element.IsDouble(), 1);
  EXPECT_EQ(element.IsBracket(), 0);
  EXPECT_EQ(element.IsSeparator(), 0);
  EXPECT_EQ(element.HasPreviousElement(), 0);
  EXPECT_EQ(element.GetOperandCount(), 0);
  EXPECT_EQ(element.IsVariableDouble(), 0);
  EXPECT_EQ(element.SetNextElement(&argument), Result::kTakesNoArgument);
  element.SetPreviousElement(&argument);
  // Checked after both calls on purpose: neither the refused SetNextElement nor SetPreviousElement
  // may mark the argument as linked.
  EXPECT_EQ(argument.Init(), 0);  // not linked by either
  EXPECT_EQ(element.Prepare(), 0);
  EXPECT_EQ(element.Clear(), 0);
  EXPECT_EQ(std::wstring(element.GetDescription()), L"");
  EXPECT_EQ(element.GetTreeName(), element.GetName());
  EXPECT_EQ(element.GetWorkspace(), nullptr);
}

TEST(Element, InitAnswersWhetherTheElementWasLinked) {
  ProbeElement element;
  EXPECT_EQ(element.Init(), 0);
  // SetUsed is what marks an element as linked; Init only reports it.
  element.SetUsed();
  EXPECT_EQ(element.Init(), 1);
}

TEST(CanFollow, FullMatrix) {
  for (unsigned long own = 1; own <= 6; ++own) {
    const ProbeElement element(static_cast<ElementKind>(own));
    for (unsigned long previous = 0; previous <= 6; ++previous) {
      SCOPED_TRACE(testing::Message() << "kind " << own << " after " << previous);
      // The table has no row for kind 0, hence own - 1: kind 1 after kind 2 reads kExpected[0][2],
      // which is 0xE1000009.
      EXPECT_EQ(element.CanFollow(static_cast<ElementKind>(previous)), kExpected[own - 1][previous]);
    }
  }
}

TEST(CanFollow, KindsOutOfRange) {
  const ProbeElement none(ElementKind::None);
  EXPECT_EQ(none.CanFollow(ElementKind::Operand), Result::kStructure);
  EXPECT_EQ(none.CanFollow(static_cast<ElementKind>(7)), Result::kStructure);  // own kind 0 comes first
  const ProbeElement seventh(static_cast<ElementKind>(7));
  // The own kind is range-checked as well, even when the previous kind is valid.
  EXPECT_EQ(seventh.CanFollow(ElementKind::None), Result::kKindOutOfRange);
  const ProbeElement operand(ElementKind::Operand);
  EXPECT_EQ(operand.CanFollow(static_cast<ElementKind>(7)), Result::kKindOutOfRange);
  // An all-ones kind must fail the range check too, rather than wrap round to a small index.
  EXPECT_EQ(operand.CanFollow(static_cast<ElementKind>(0xFFFFFFFFFFFFFFFF)), Result::kKindOutOfRange);
}

}  // namespace
}  // namespace Tarvano::Formula
