/*
 * Checks that BracketGroups adds brackets to an element sequence until no group holds more than
 * one operator. Sequences are written as strings: Fill turns each character into an element, a
 * BracketGroups built on the array inserts the pairs, and MoveTo puts the result back, from where
 * Text spells it out for comparison. Text therefore has to come after MoveTo to show the added
 * brackets.
 */
#include "formula/parse/BracketGroups.h"

#include <gtest/gtest.h>

#include <string>

#include "formula/operands/Operands.h"
#include "formula/operators/Operator.h"
#include "formula/operators/OperatorsCatalogue.h"

namespace Tarvano::Formula {
namespace {

// Element sequences written one character per element: x an operand, S the
// function SIN, and the symbols ( ) ; + * ^.
constexpr struct {
  char symbol;
  OperatorType type;
} kSymbols[] = {{'(', kBracketOpen}, {')', kBracketClose}, {';', kSeparator},
                {'+', kAdd},         {'*', kMultiply},     {'^', kRaise},      {'S', kSine}};

// Any character without a table entry becomes the operand 1.0, so x needs no entry, and a mistyped
// symbol turns into an operand too.
CElement* NewElement(char symbol) {
  for (const auto& s : kSymbols) {
    if (s.symbol == symbol) return NewOperator(s.type);
  }
  return new COperandConstantDouble(1.0);
}

char SymbolOf(const CElement* element) {
  if (element->GetElementKind() == ElementKind::Operand) return 'x';
  const long type = static_cast<const COperator*>(element)->GetOperatorType();
  for (const auto& s : kSymbols) {
    if (s.type == type) return s.symbol;
  }
  return '?';
}

class BracketGroupsTest : public testing::Test {
 protected:
  ~BracketGroupsTest() override { elements.DeleteContent(); }

  void Fill(const std::string& sequence) {
    elements.SetSize(static_cast<unsigned short>(sequence.size()));
    for (unsigned short i = 0; i < sequence.size(); ++i) elements.SetAt(i, NewElement(sequence[i]));
  }

  // Brackets every plane in turn, as the parse does.
  std::string BracketAll(const std::string& sequence, unsigned short& deepest) {
    Fill(sequence);
    BracketGroups groups(elements);
    // The deepest plane is read again on each pass because a new pair can add a plane: (x+x*x)
    // starts with plane 1 only, and the added (x*x) lies on plane 2. A plane is left only once a
    // call adds nothing to it.
    for (unsigned short plane = 1; plane <= groups.GetDeepestPlane();) {
      if (groups.AddBrackets(plane) == 0) ++plane;
    }
    deepest = groups.GetDeepestPlane();
    groups.MoveTo(elements, [](long type) { return NewOperator(type); });
    return Text();
  }

  std::string Text() const {
    std::string text;
    for (unsigned short i = 0; i < elements.GetSize(); ++i) text += SymbolOf(elements.GetAt(i));
    return text;
  }

  CElementArray elements;
};

TEST_F(BracketGroupsTest, EveryGroupEndsWithOneOperator) {
  const struct {
    const char* sequence;
    const char* bracketed;
    unsigned short deepest;
  } cases[] = {
      {"(x)", "(x)", 1},
      {"(x+x*x)", "(x+(x*x))", 2},
      {"(x^x^x)", "(x^(x^x))", 2},  // equals group from the right
      {"(x+x+x+x)", "(x+(x+(x+x)))", 3},
      {"(x*x+x*x)", "((x*x)+(x*x))", 2},
      {"(S(x)+x)", "((S(x))+x)", 3},              // a function with its argument list
      {"(x*(x+x))", "(x*(x+x))", 2},              // an inner group is one operand
      {"(x*(x+x+x)+x)", "((x*(x+(x+x)))+x)", 4},  // and is bracketed on its own plane
      {"(S(x+x;x*x+x))", "(S(x+x;((x*x)+x)))", 4},  // ";" ends an operand
  };
  for (const auto& c : cases) {
    unsigned short deepest = 0;
    EXPECT_EQ(BracketAll(c.sequence, deepest), c.bracketed) << c.sequence;
    EXPECT_EQ(deepest, c.deepest) << c.sequence;
    elements.DeleteContent();
  }
}

TEST_F(BracketGroupsTest, OneInsertionPerCallRightmostGroupFirst) {
  Fill("((x+x*x)*(x*x+x))");
  // Plane 1 has one operator between two groups, so nothing is added. On plane 2 both groups need
  // a pair, yet one call changes only the right one.
  BracketGroups groups(elements);
  ASSERT_EQ(groups.AddBrackets(1), 0);
  ASSERT_EQ(groups.AddBrackets(2), 1);
  groups.MoveTo(elements, [](long type) { return NewOperator(type); });
  EXPECT_EQ(Text(), "((x+x*x)*((x*x)+x))");
}

TEST_F(BracketGroupsTest, APairMustFitIntoTheArray) {
  std::string sum = "(x";
  while (sum.size() < CElementArray::kMaxSize - 3) sum += "+x";
  Fill(sum + ")");  // 65533 elements
  BracketGroups groups(elements);
  EXPECT_EQ(groups.AddBrackets(1), 1);
  // The first pair brings 65533 elements to 65535, the limit; a second would need 65537 and is
  // refused, with the first pair left in place.
  EXPECT_EQ(groups.AddBrackets(1), Result::kTooManyElements);
  groups.MoveTo(elements, [](long type) { return NewOperator(type); });
  EXPECT_EQ(elements.GetSize(), CElementArray::kMaxSize);
}

}  // namespace
}  // namespace Tarvano::Formula
