/*
 * Checks the operator base class through a bare subclass, the conversions between doubles and the
 * operators' flag and integer types, and the life of the operation behind an element. That
 * operation exists only after Init of an element marked as used; until then Calculate answers the
 * no-value. Several tests replace the workspace's static no-value by -1, and whether they do so
 * before or after Init decides which inputs see it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>

#include "formula/operators/OperatorConversions.h"
#include "tests/support/EngineState.h"
#include "tests/support/OperatorTree.h"

namespace Tarvano::Formula {
namespace {

using Testing::Bits;
using Testing::kNoValueBits;

constexpr double kOtherNaN = std::numeric_limits<double>::quiet_NaN();  // not the no-value's bits

using OperatorTest = Testing::EngineTest;

// An operator whose type answers nothing but its slot count.
class BareOperator final : public COperator {
 public:
  // Counts the slots that SetNextElement fills; a previous element comes on top of them.
  explicit BareOperator(long slots) : COperator(slots) {}
  ElementKind GetElementKind() const override { return ElementKind::Function; }
  unsigned long GetPriority() const override { return Priority::kFunction; }
  double Calculate() override { return 0.0; }
  const wchar_t* GetName() const override { return L"BARE()"; }
  long GetOperatorType() const override { return 99; }
};

// The left operand takes index 0 and moves the slots up by one, even when it is linked last: first
// is argument 1 and second is argument 2. CountLeadingArguments leaves it out and stays at 2, and
// an index outside 0 to 2 gives null.
TEST_F(OperatorTest, SlotsFillInOrderAndRefuseOneTooMany) {
  Testing::ProbeElement left, first, second, third;
  BareOperator op(2);
  EXPECT_EQ(op.GetOperandCount(), 2);
  EXPECT_EQ(op.CountLeadingArguments(), 0);
  EXPECT_EQ(op.SetNextElement(&first), Result::kOk);
  EXPECT_EQ(op.SetNextElement(&second), Result::kOk);
  EXPECT_EQ(op.SetNextElement(&third), Result::kTooManyArguments);
  op.SetPreviousElement(&left);
  EXPECT_EQ(op.GetArgument(0), &left);
  EXPECT_EQ(op.GetArgument(1), &first);
  EXPECT_EQ(op.GetArgument(2), &second);
  EXPECT_EQ(op.GetArgument(3), nullptr);
  EXPECT_EQ(op.GetArgument(-1), nullptr);
  EXPECT_EQ(op.CountLeadingArguments(), 2);
  // Linking marks the arguments used; the refused one stays unused.
  EXPECT_EQ(left.Init(), 1);
  EXPECT_EQ(first.Init(), 1);
  EXPECT_EQ(third.Init(), 0);
}

// What a subclass gets without overriding anything. The used operand count equals the slot count
// although nothing is linked, and an empty slot calculates to the no-value.
TEST_F(OperatorTest, BaseAnswers) {
  BareOperator op(3);
  EXPECT_EQ(op.IsOperator(), 1);
  EXPECT_EQ(op.HasPreviousElement(), 0);
  EXPECT_EQ(op.GetExternalKind(), 0);
  EXPECT_EQ(op.GetUsedOperandCount(), 3);
  EXPECT_EQ(op.CheckParameters(), Result::kOk);
  EXPECT_FALSE(op.IsStateful());
  EXPECT_EQ(op.Clear(), Result::kOk);  // no operation yet
  EXPECT_EQ(Bits(op.CalculateArgument(1)), kNoValueBits);
}

// Callers can handle an impossible slot count just like exhausted memory. The constructor throws,
// so no half-built operator is left.
TEST_F(OperatorTest, ASlotCountWithoutArrayFailsLikeAnAllocation) {
  EXPECT_THROW(BareOperator(-1), std::bad_alloc);
  EXPECT_THROW(BareOperator{std::numeric_limits<long>::max()}, std::bad_alloc);
}

// A comparison with == would never find the default no-value, which is a NaN, and an isnan test
// would wrongly accept kOtherNaN.
TEST_F(OperatorTest, NoValueIsABitComparisonWithTheCurrentValue) {
  EXPECT_TRUE(IsNoValue(CFormulaWorkspace::m_dNoValueValue));
  EXPECT_FALSE(IsNoValue(kOtherNaN));
  CFormulaWorkspace::m_dNoValueValue = -1.0;
  EXPECT_TRUE(IsNoValue(-1.0));
  EXPECT_FALSE(IsNoValue(1.0));
}

// The no-value has to be recognised before the flag's condition is applied; as a NaN it would
// otherwise give 0, 1, 0 like kOtherNaN. A NaN passes only NotZero, since it is unequal to 0 but
// fails both order comparisons.
TEST_F(OperatorTest, InputConversions) {
  const double noValue = CFormulaWorkspace::m_dNoValueValue;
  const struct {
    double x;
    std::uint16_t greaterThanZero, notZero, atLeastHalf;
  } flags[] = {
      {noValue, 0xFFFF, 0xFFFF, 0xFFFF}, {kOtherNaN, 0, 1, 0}, {0.0, 0, 0, 0}, {-0.0, 0, 0, 0},
      {0.49, 1, 1, 0},  {0.5, 1, 1, 1},  {-3.0, 0, 1, 0},      {2.0, 1, 1, 1},
  };
  for (const auto& c : flags) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(AsFlag<GreaterThanZero>::Convert(c.x), c.greaterThanZero);
    EXPECT_EQ(AsFlag<NotZero>::Convert(c.x), c.notZero);
    EXPECT_EQ(AsFlag<AtLeastHalf>::Convert(c.x), c.atLeastHalf);
  }
  EXPECT_EQ(AsTruncated<std::uint32_t>::Convert(noValue), 0xFFFFFFFFu);
  EXPECT_EQ(AsTruncated<std::uint64_t>::Convert(noValue), ~std::uint64_t{0});
  // All ones would be -1 here, an ordinary number, so the signed type uses its maximum as marker.
  EXPECT_EQ(AsTruncated<std::int64_t>::Convert(noValue), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(AsTruncated<std::uint32_t>::Convert(2.9), 2u);
  EXPECT_EQ(AsTruncated<std::int64_t>::Convert(-2.9), -2);
  // 2^63 exceeds the signed range, so the unsigned conversion can't simply go through int64_t.
  EXPECT_EQ(AsTruncated<std::uint64_t>::Convert(9223372036854775808.0), std::uint64_t{1} << 63);
  // Out of range and NaN: fixed values, no undefined conversion.
  EXPECT_EQ(AsTruncated<std::int64_t>::Convert(1e300), std::numeric_limits<std::int64_t>::min());
  // The minimum, not the maximum, so a NaN operand is not mistaken for the no-value.
  EXPECT_EQ(AsTruncated<std::int64_t>::Convert(kOtherNaN), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(AsTruncated<std::uint32_t>::Convert(-1.0), 0xFFFFFFFFu);
}

// The way back: each type's marker becomes the no-value, and the neighbour 0xFFFE stays the number
// 65534. The no-value is read at the call, so the last check gives the new -1.
TEST_F(OperatorTest, IntegerResultsMapTheirNoValue) {
  EXPECT_EQ(Bits(ResultToDouble(std::uint16_t{0xFFFF})), kNoValueBits);
  EXPECT_EQ(ResultToDouble(std::uint16_t{0xFFFE}), 65534.0);
  EXPECT_EQ(Bits(ResultToDouble(std::uint32_t{0xFFFFFFFF})), kNoValueBits);
  EXPECT_EQ(Bits(ResultToDouble(~std::uint64_t{0})), kNoValueBits);
  EXPECT_EQ(Bits(ResultToDouble(std::numeric_limits<std::int64_t>::max())), kNoValueBits);
  EXPECT_EQ(ResultToDouble(std::int64_t{-4}), -4.0);
  CFormulaWorkspace::m_dNoValueValue = -1.0;
  EXPECT_EQ(ResultToDouble(std::uint16_t{0xFFFF}), -1.0);
}

TEST_F(OperatorTest, AnUnlinkedOperatorCreatesNothingAndCalculatesTheNoValue) {
  Testing::OperatorTree tree;
  COperator* sum = tree.Operator(kAdd, {tree.Constant(1.0), tree.Constant(2.0)});
  EXPECT_EQ(sum->Init(), 0);  // never marked used
  EXPECT_EQ(Bits(sum->Calculate()), kNoValueBits);
  EXPECT_EQ(sum->Clear(), Result::kOk);
  // Done by hand because nothing links to this operator; linking would have marked it.
  sum->SetUsed();
  ASSERT_EQ(sum->Init(), 1);
  EXPECT_EQ(sum->Calculate(), 3.0);
  ASSERT_EQ(sum->Init(), 1);  // a second Init replaces the operation
  EXPECT_EQ(sum->Calculate(), 3.0);
}

TEST_F(OperatorTest, AnEmptySlotIsTheNoValue) {
  Testing::OperatorTree tree;
  CFormulaWorkspace::m_dNoValueValue = -1.0;  // a number, so the operations' markers show it
  // If the empty slot counted as the number -1, the sum would be 0; likewise ABS would give 1
  // below. The result -1 therefore shows that the marker was recognised.
  COperator* sum = tree.Operator(kAdd, {tree.Constant(1.0)});
  EXPECT_EQ(tree.Evaluate(sum), -1.0);
  COperator* absolute = tree.Operator(kAbs);
  EXPECT_EQ(tree.Evaluate(absolute), -1.0);
  COperator* negation = tree.Operator(kNot);
  EXPECT_EQ(tree.Evaluate(negation), -1.0);  // 0xFFFF in, no value out
}

// Typed inputs follow a new no-value at once; "d" inputs keep the marker
// their operation captured at Create.
TEST_F(OperatorTest, ANoValueChangedAfterCreateReachesOnlyTypedInputs) {
  Testing::OperatorTree tree;
  double x = -1.0;
  COperator* absolute = tree.Operator(kAbs, {tree.Variable(&x)});
  COperator* conjunction = tree.Operator(kAnd, {tree.Variable(&x), tree.Constant(1.0)});
  // Init has to run before the no-value changes, so that ABS captures the NaN as its marker.
  // Afterwards ABS takes -1 as a number and gives 1, while AND converts its input with the current
  // no-value and gives -1, no value. With x = 2 AND has two true operands again.
  ASSERT_EQ(tree.Init({absolute, conjunction}), 1);
  CFormulaWorkspace::m_dNoValueValue = -1.0;
  EXPECT_EQ(absolute->Calculate(), 1.0);
  EXPECT_EQ(conjunction->Calculate(), -1.0);
  x = 2.0;
  EXPECT_EQ(conjunction->Calculate(), 1.0);
}

}  // namespace
}  // namespace Tarvano::Formula
