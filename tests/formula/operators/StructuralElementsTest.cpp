/*
 * Checks the brackets and the argument separator, which answer as operators but take no operands.
 * A table holds one row of expected answers per element, and one loop makes each element afresh
 * and asks it all the questions, so a change in one answer shows up in one row. A second test, on
 * the engine fixture, covers what the elements calculate, since that depends on the no-value
 * shared through the workspace class.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "formula/operators/StructuralElements.h"
#include "tests/support/EngineState.h"

namespace Tarvano::Formula {
namespace {

using Testing::Bits;
using Testing::kNoValueBits;

struct StructuralCase {
  std::unique_ptr<COperator> (*make)();
  ElementKind kind;
  unsigned long priority;
  int open, close, separator;
  unsigned short descriptionId;
  const wchar_t* name;
  long operatorType;
};

// Gives the three classes one function type, so that the table can hold their makers as plain
// pointers.
template <class T>
std::unique_ptr<COperator> Make() {
  return std::make_unique<T>();
}

const StructuralCase kCases[] = {
    {&Make<COperatorBracketOpen>, ElementKind::BracketOpen, 0, 1, 0, 0, 101, L"(", 0},
    {&Make<COperatorBracketClose>, ElementKind::BracketClose, 0, 0, 1, 0, 102, L")", 1},
    {&Make<COperatorSeparator>, ElementKind::Separator, 2, 0, 0, 1, 0, L";", 81},
};

TEST(StructuralElements, Answers) {
  for (const StructuralCase& c : kCases) {
    const std::unique_ptr<COperator> element = c.make();
    SCOPED_TRACE(testing::Message() << "element " << static_cast<char>(c.name[0]));
    EXPECT_EQ(element->GetElementKind(), c.kind);
    EXPECT_EQ(element->GetPriority(), c.priority);
    EXPECT_EQ(element->IsOperator(), 1);
    EXPECT_EQ(element->IsOperand(), 0);
    EXPECT_EQ(element->IsBracketOpen(), c.open);
    EXPECT_EQ(element->IsBracketClose(), c.close);
    EXPECT_EQ(element->IsSeparator(), c.separator);
    EXPECT_EQ(element->IsBracket(), c.open | c.close);
    EXPECT_EQ(element->GetOperandCount(), 0);
    EXPECT_EQ(element->GetDescriptionId(), c.descriptionId);
    EXPECT_EQ(std::wstring(element->GetName()), c.name);
    EXPECT_EQ(std::wstring(element->GetTreeName()), c.name);
    EXPECT_EQ(element->GetOperatorType(), c.operatorType);
    EXPECT_EQ(element->Init(), 1);  // ready although never linked
    EXPECT_EQ(element->SetNextElement(nullptr), Result::kTakesNoArgument);
  }
}

using StructuralElementsTest = Testing::EngineTest;

TEST_F(StructuralElementsTest, BracketsCalculateTheCurrentNoValueAndTheSeparatorZero) {
  COperatorBracketOpen open;
  COperatorBracketClose close;
  COperatorSeparator separator;
  EXPECT_EQ(Bits(open.Calculate()), kNoValueBits);
  EXPECT_EQ(Bits(close.Calculate()), kNoValueBits);
  EXPECT_EQ(separator.Calculate(), 0.0);
  // The elements were made before this change, so the brackets must read the no-value at each
  // Calculate; one kept from construction would fail here.
  CFormulaWorkspace::m_dNoValueValue = -1.0;
  EXPECT_EQ(open.Calculate(), -1.0);
  EXPECT_EQ(close.Calculate(), -1.0);
}

}  // namespace
}  // namespace Tarvano::Formula
