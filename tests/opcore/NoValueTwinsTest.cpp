// The rows of the policy table in NoValueTwins.h, each shown on one probe
// over the same three samples: a value that is written, a gap, and a value
// after which the probe writes nothing.
#include "opcore/NoValueTwins.h"

#include <gtest/gtest.h>

#include <array>

#include "opcore/ArityBases.h"

namespace Tarvano::Operation {
namespace {

constexpr double kInputMarker = -1.0;
constexpr double kResultMarker = -9.0;

// Writes a nonzero input through a HeldResult, a zero one not at all;
// counts its samples and Resets.  WriteCurrent writes the last input written.
class CProbe : public CUnaryOperation<double, double> {
 public:
  using CUnaryOperation::CUnaryOperation;

  bool Execute() override {
    ++samples;
    if (**m_ppOperand != 0.0) {
      m_Current = **m_ppOperand;
      m_Output.Write(m_ppResult, m_Current);
    }
    return true;
  }
  void Reset() override { ++resets; }

  int samples = 0;
  int resets = 0;

 protected:
  bool WriteCurrent() {
    **m_ppResult = m_Current;
    return true;
  }

  HeldResult<double> m_Output{kResultMarker};

 private:
  double m_Current = 0.0;
};

struct Trace {
  std::array<bool, 3> answers;
  std::array<double, 3> cells;
  int samples;
  int resets;
};

template <class Operation>
Trace Run() {
  double result = kResultMarker;
  double input = kInputMarker;
  double* resultHolder = &result;
  double* inputHolder = &input;
  Operation op(&resultHolder, &inputHolder);
  Trace trace{};
  const std::array<double, 3> inputs = {5.0, kInputMarker, 0.0};
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    input = inputs[i];
    trace.answers[i] = op.Execute();
    trace.cells[i] = result;
  }
  trace.samples = op.samples;
  trace.resets = op.resets;
  return trace;
}

struct PolicyCase {
  const char* policy;
  Trace (*run)();
  Trace expected;
};

const PolicyCase kPolicies[] = {
    {"plain", &Run<CProbe>, {{true, true, true}, {5.0, -1.0, -1.0}, 3, 0}},
    {"NoValueTwin", &Run<NoValueTwin<CProbe>>, {{true, false, true}, {5.0, -9.0, -9.0}, 2, 0}},
    {"HoldingTwin", &Run<HoldingTwin<CProbe>>, {{true, false, true}, {5.0, -9.0, 5.0}, 2, 0}},
    {"RestartingTwin", &Run<RestartingTwin<CProbe>>, {{true, false, true}, {5.0, -9.0, -9.0}, 2, 1}},
    {"RepeatingTwin", &Run<RepeatingTwin<CProbe>>, {{true, true, true}, {5.0, 5.0, 5.0}, 2, 0}},
    {"UntestedPlain", &Run<UntestedPlain<NoValueTwin<CProbe>>>, {{true, true, true}, {5.0, -1.0, -1.0}, 3, 0}},
};

TEST(NoValueTwins, EachPolicyAsItsRowSays) {
  for (const PolicyCase& c : kPolicies) {
    SCOPED_TRACE(c.policy);
    const Trace trace = c.run();
    EXPECT_EQ(trace.answers, c.expected.answers);
    EXPECT_EQ(trace.cells, c.expected.cells);
    EXPECT_EQ(trace.samples, c.expected.samples);
    EXPECT_EQ(trace.resets, c.expected.resets);
  }
}

}  // namespace
}  // namespace Tarvano::Operation
