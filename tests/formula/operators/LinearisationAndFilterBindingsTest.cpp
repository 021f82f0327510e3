// LIN and the Butterworth filters, which no formula text makes, as operator
// elements built and linked directly over constants and a host variable x.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "tests/support/EngineState.h"
#include "tests/support/OperatorTree.h"

namespace Tarvano::Formula {
namespace {

using Testing::Bits;
using Testing::kNoValueBits;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class LinearisationAndFilterBindingsTest : public Testing::EngineTest {
 protected:
  // An element of `type` over x (of `rate` Hz) and the constants `arguments`.
  COperator* Build(long type, const std::vector<double>& arguments, double rate = 100.0) {
    COperator* op = m_Tree.Operator(type, {m_Tree.Variable(&m_dX, rate)});
    for (const double argument : arguments) EXPECT_EQ(op->SetNextElement(m_Tree.Constant(argument)), Result::kOk);
    return op;
  }

  // The element's outputs for the inputs in turn; none for the no-value.
  std::vector<std::optional<double>> Outputs(COperator* op, const std::vector<double>& inputs) {
    std::vector<std::optional<double>> outputs;
    for (const double input : inputs) {
      m_dX = input;
      const double value = op->Calculate();
      outputs.push_back(Bits(value) == kNoValueBits ? std::nullopt : std::optional<double>(value));
    }
    return outputs;
  }

  Testing::OperatorTree m_Tree;
  double m_dX = 0.0;
};

// A table of `points` points x = 0, 1, ...; y = x * x.
std::vector<double> Squares(int points) {
  std::vector<double> table;
  for (int x = 0; x < points; ++x) {
    table.push_back(x);
    table.push_back(x * x);
  }
  return table;
}

TEST_F(LinearisationAndFilterBindingsTest, LinInterpolatesTablesOfTwoToSixteenPoints) {
  const std::optional<double> none;
  const struct {
    const char* text;
    std::vector<double> table;
    std::vector<double> inputs;
    std::vector<std::optional<double>> expected;
  } cases[] = {
      {"2 points", {0, 0, 10, 100}, {5, -1, 20, 10}, {50, 0, 100, 100}},
      {"3 points", Squares(3), {0.5, 1.5, 3}, {0.5, 2.5, 4}},
      {"16 points", Squares(16), {14.5, 0, 15, 100, -3}, {210.5, 0, 225, 225, 0}},
      {"no value", Squares(2), {CFormulaWorkspace::m_dNoValueValue, 0.25}, {none, 0.25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    COperator* lin = Build(kLin, c.table);
    ASSERT_EQ(lin->CheckParameters(), Result::kOk);
    ASSERT_EQ(m_Tree.Init({lin}), 1);
    EXPECT_EQ(lin->GetUsedOperandCount(), static_cast<long>(c.table.size()) + 1);
    EXPECT_EQ(Outputs(lin, c.inputs), c.expected);
  }
}

TEST_F(LinearisationAndFilterBindingsTest, LinRefusesASeventeenthPoint) {
  COperator* lin = Build(kLin, Squares(16));
  EXPECT_EQ(lin->SetNextElement(m_Tree.Constant(16)), Result::kTooManyArguments);
  EXPECT_EQ(lin->CountLeadingArguments(), 33);
}

// Init of a filter: the defaults, the rate taken from the input variable,
// and the designs the engine or the operation refuses.
TEST_F(LinearisationAndFilterBindingsTest, FilterInit) {
  const struct {
    const char* text;
    long type;
    std::vector<double> arguments;  // after the input x
    double rate;                    // of x
    int initialised;
  } cases[] = {
      {"FILT_BW_LP(x;10), x at 100 Hz", kFilterButterworthLowPass, {10}, 100, 1},
      {"FILT_BW_LP(x;60), x at 100 Hz", kFilterButterworthLowPass, {60}, 100, 0},
      // The engine lets a corner of half the rate through; the design refuses it.
      {"FILT_BW_LP(x;50), x at 100 Hz", kFilterButterworthLowPass, {50}, 100, 0},
      {"FILT_BW_LP(x;10;4;-5), x at 200 Hz", kFilterButterworthLowPass, {10, 4, -5}, 200, 1},
      {"FILT_BW_LP(x;10;4;0), x at 0 Hz", kFilterButterworthLowPass, {10, 4, 0}, 0, 0},
      {"FILT_BW_LP(x;10;261)", kFilterButterworthLowPass, {10, 261}, 100, 1},
      {"FILT_BW_HP(x;0;4;100)", kFilterButterworthHighPass, {0, 4, 100}, 100, 0},
      {"FILT_BW_HP(x;10;1;100)", kFilterButterworthHighPass, {10, 1, 100}, 1, 1},
      {"FILT_BW_BP(x;5;20), x at 100 Hz", kFilterButterworthBandPass, {5, 20}, 100, 1},
      {"FILT_BW_BS(x;20;5;2;100)", kFilterButterworthBandStop, {20, 5, 2, 100}, 1, 1},
      {"FILT_BW_BP(x;5;5;4;100)", kFilterButterworthBandPass, {5, 5, 4, 100}, 1, 0},
      {"FILT_BW_LP(x;10;4;NaN)", kFilterButterworthLowPass, {10, 4, kNaN}, 100, 0},
      {"FILT_BW_LP(x;NaN;4;100)", kFilterButterworthLowPass, {kNaN, 4, 100}, 100, 0},
      {"FILT_BW_BS(x;5;NaN;4;100)", kFilterButterworthBandStop, {5, kNaN, 4, 100}, 100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Testing::OperatorTree tree;
    COperator* filter = tree.Operator(c.type, {tree.Variable(&m_dX, c.rate)});
    for (const double argument : c.arguments) filter->SetNextElement(tree.Constant(argument));
    ASSERT_EQ(filter->CheckParameters(), Result::kOk);
    EXPECT_EQ(tree.Init({filter}), c.initialised);
  }
}

// Without a rate argument the input must be a host variable; an operator
// expression in the rate slot is initialised after the filter, so at the
// filter's Init it answers the no-value, a NaN.
TEST_F(LinearisationAndFilterBindingsTest, FilterRateFromAnExpression) {
  COperator* twiceX = m_Tree.Operator(kMultiply, {m_Tree.Constant(2), m_Tree.Variable(&m_dX)});
  COperator* noRate = m_Tree.Operator(kFilterButterworthLowPass, {twiceX, m_Tree.Constant(10)});
  EXPECT_EQ(m_Tree.Init({noRate}), 0);

  Testing::OperatorTree tree;
  COperator* rated =
      tree.Operator(kFilterButterworthLowPass, {tree.Variable(&m_dX), tree.Constant(10), tree.Constant(4)});
  COperator* rate = tree.Operator(kMultiply, {tree.Constant(2), tree.Constant(50)});
  ASSERT_EQ(rated->SetNextElement(rate), Result::kOk);
  EXPECT_EQ(rated->CheckParameters(), Result::kOk);  // the rate slot may be any expression
  EXPECT_EQ(tree.Init({rated}), 0);
}

TEST_F(LinearisationAndFilterBindingsTest, LowPassOfAStepFromRest) {
  COperator* lowPass = Build(kFilterButterworthLowPass, {10, 2, 100});
  ASSERT_EQ(m_Tree.Init({lowPass}), 1);
  const double expected[] = {0.06745527389, 0.2794658845, 0.5613995078, 0.7961258234, 0.9480307753, 1.024759775};
  const std::vector<std::optional<double>> outputs = Outputs(lowPass, std::vector<double>(6, 1.0));
  for (std::size_t step = 0; step < outputs.size(); ++step) {
    ASSERT_TRUE(outputs[step].has_value()) << step;
    EXPECT_NEAR(*outputs[step], expected[step], 5e-10) << step;
  }
  // A sample without value gives no value and leaves the histories; a
  // reset returns the filter to rest.
  EXPECT_EQ(Outputs(lowPass, {CFormulaWorkspace::m_dNoValueValue}), std::vector<std::optional<double>>{std::nullopt});
  EXPECT_EQ(lowPass->Clear(), Result::kOk);
  EXPECT_NEAR(*Outputs(lowPass, {1.0})[0], expected[0], 5e-10);
}

// Defaulted, replaced or reduced parameters design the same filter as the
// parameters written out: order 8, the variable's rate for a missing rate or
// one not greater than 0, the order truncated to its low 8 bits, the band's
// corners in either order.
TEST_F(LinearisationAndFilterBindingsTest, FilterParametersAsTheyReachTheDesign) {
  const struct {
    const char* text;
    long type;
    std::vector<double> given;
    double rate;  // of x
    std::vector<double> written;
  } cases[] = {
      {"FILT_BW_LP(x;10), x at 100 Hz", kFilterButterworthLowPass, {10}, 100, {10, 8, 100}},
      {"FILT_BW_LP(x;10;4;-5), x at 200 Hz", kFilterButterworthLowPass, {10, 4, -5}, 200, {10, 4, 200}},
      {"FILT_BW_HP(x;10;2.7;100)", kFilterButterworthHighPass, {10, 2.7, 100}, 1, {10, 2, 100}},
      {"FILT_BW_LP(x;10;261;100)", kFilterButterworthLowPass, {10, 261, 100}, 1, {10, 5, 100}},
      {"FILT_BW_BP(x;5;20), x at 100 Hz", kFilterButterworthBandPass, {5, 20}, 100, {5, 20, 8, 100}},
      {"FILT_BW_BS(x;20;5;2;100)", kFilterButterworthBandStop, {20, 5, 2, 100}, 1, {5, 20, 2, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Testing::OperatorTree tree;
    COperator* given = tree.Operator(c.type, {tree.Variable(&m_dX, c.rate)});
    for (const double argument : c.given) given->SetNextElement(tree.Constant(argument));
    COperator* written = tree.Operator(c.type, {tree.Variable(&m_dX, 1)});
    for (const double argument : c.written) written->SetNextElement(tree.Constant(argument));
    ASSERT_EQ(tree.Init({given, written}), 1);
    for (const double input : {1.0, 0.0, 2.0, 5.0, -1.0, 3.0}) {
      m_dX = input;
      EXPECT_EQ(given->Calculate(), written->Calculate()) << input;
    }
  }
}

}  // namespace
}  // namespace Tarvano::Formula
