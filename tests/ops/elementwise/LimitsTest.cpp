/*
 * Drives the UpperLimit and LowerLimit operations through Create, Initialize, Execute and Reset
 * and checks what lands in the result cell. Most tests use a small owner of the operand cells
 * whose Run presets the result, so that a skipped write shows up. The operation keeps an on/off
 * state between samples, so the order of the samples is part of each case. An nvMode of 0 selects
 * the plain class and 1 the twin that heeds operand markers. The last tests check which parameter
 * letters Initialize accepts and which message a refusal raises.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "TavOperation.h"
#include "tests/support/Letters.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/TypedOperation.h"

namespace {

using Tarvano::Testing::LetterOf;
using Tarvano::Testing::MessageCapture;
using Tarvano::Testing::TypedOperation;
using Tarvano::Testing::WithoutOperandMarkers;

// Must differ from the states 0 and 1 and from the result marker 0xFFFF, or a skipped write could
// not be told from a real one.
constexpr std::uint16_t kUntouched = 77;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A limit switch over test-owned cells: value x and one limit, or x, an upper
// and a lower limit.  Operand cells hold `marker` at Create, the result cell
// 0xFFFF.
template <class T>
class LimitSwitch {
 public:
  // The cells hold the marker while Create runs, and the real limits go in only afterwards. Set
  // earlier, a limit would itself become the marker, and a twin would take it for a missing value.
  LimitSwitch(const char* name, std::uint8_t nvMode, std::vector<T> limits, T marker = T(-99)) {
    std::string sig = "W";
    // One letter for x and one for each limit, so two limits give W followed by three operand
    // letters.
    sig.append(limits.size() + 1, LetterOf<T>());
    m_x = m_limits[0] = m_limits[1] = marker;
    // The number of holder addresses has to match the signature, so each limit count needs its own
    // variadic call.
    m_handle = limits.size() == 1 ? Create(nvMode, name, sig.c_str(), &m_resultHolder, &m_xHolder, &m_limitHolders[0])
                                  : Create(nvMode, name, sig.c_str(), &m_resultHolder, &m_xHolder, &m_limitHolders[0],
                                           &m_limitHolders[1]);
    for (std::size_t i = 0; i < limits.size(); ++i) m_limits[i] = limits[i];
  }
  ~LimitSwitch() { Dispose(m_handle); }

  OperationHandle Handle() const { return m_handle; }
  bool Init(const char* letters, double parameter) { return Initialize(m_handle, letters, parameter); }

  // Executes with value x after putting kUntouched into the result cell.
  bool Run(T x) {
    m_result = kUntouched;
    m_x = x;
    return Execute(m_handle);
  }
  std::uint16_t Cell() const { return m_result; }
  T& Limit(std::size_t i) { return m_limits[i]; }

 private:
  std::uint16_t m_result = 0xFFFF;
  T m_x{};
  T m_limits[2]{};
  // Create receives the addresses of these pointers, and Execute reaches the current cell values
  // through them. They point into this object, so it must stay at its address while the handle
  // lives.
  std::uint16_t* m_resultHolder = &m_result;
  T* m_xHolder = &m_x;
  T* m_limitHolders[2] = {&m_limits[0], &m_limits[1]};
  OperationHandle m_handle = nullptr;
};

struct Step {
  double x;
  std::uint16_t cell;  // kUntouched: Execute wrote nothing
};

struct SwitchCase {
  const char* name;
  std::vector<double> limits;  // one limit, or upper and lower
  double hysteresis;           // absolute, or percent with two limits
  std::vector<Step> steps;
};

// With two limits the hysteresis is a percentage of upper minus lower: 10 percent of 100 - 0 is
// 10, so UpperLimit goes on above 100 and off below 90, and LowerLimit goes on below 0 and off
// above 10. Touching a threshold changes nothing. With limits 0 and 100 the span is -100 and h is
// -10, so 5 is both above 0 and below 0 + 10 and toggles the state at each sample.
const SwitchCase kSwitchCases[] = {
    // The first sample writes the state once; later ones only at transitions.
    {"UpperLimit", {10}, 2, {{10, 0}, {10.5, 1}, {8.5, kUntouched}, {8, kUntouched}, {7.9, 0}, {7, kUntouched}}},
    {"LowerLimit", {10}, 2, {{10, 0}, {9.5, 1}, {11.5, kUntouched}, {12, kUntouched}, {12.1, 0}}},
    {"UpperLimit", {100, 0}, 10, {{50, 0}, {100.5, 1}, {95, kUntouched}, {90, kUntouched}, {89.9, 0}}},
    {"LowerLimit", {100, 0}, 10, {{50, 0}, {-0.5, 1}, {10, kUntouched}, {10.1, 0}}},
    // Upper limit below the lower one: a negative hysteresis.
    {"UpperLimit", {0, 100}, 10, {{-1, 0}, {5, 1}, {5, 0}}},
    // At most one transition per sample, even where both tests would hold.
    {"LowerLimit", {10}, -5, {{7, 1}, {7, 0}, {7, 1}}},
    // NaN never switches.
    {"UpperLimit", {10}, 2, {{kNaN, 0}, {11, 1}, {kNaN, kUntouched}, {7, 0}, {kNaN, kUntouched}}},
};

// Must return void because of the ASSERT macros. A failed ASSERT leaves only this helper, and the
// caller goes on with the next type, mode or case.
template <class T>
void RunSwitchCase(const SwitchCase& c, std::uint8_t nvMode) {
  std::vector<T> limits(c.limits.begin(), c.limits.end());
  LimitSwitch<T> s(c.name, nvMode, limits);
  ASSERT_NE(s.Handle(), nullptr);
  ASSERT_TRUE(s.Init(std::string(1, LetterOf<T>()).c_str(), c.hysteresis));
  for (const Step& step : c.steps) {
    // Execute returns true even when the state holds, so only the cell tells whether something was
    // written.
    EXPECT_TRUE(s.Run(static_cast<T>(step.x)));
    EXPECT_EQ(s.Cell(), step.cell) << c.name << " x " << step.x;
  }
}

TEST(LimitSwitches, SequencesInBothFloatTypesAndModes) {
  for (const SwitchCase& c : kSwitchCases) {
    for (std::uint8_t nvMode : {0, 1}) {
      RunSwitchCase<double>(c, nvMode);
      RunSwitchCase<float>(c, nvMode);
    }
  }
}

TEST(LimitSwitches, Float32ComparesWithTheUnroundedDoubleThreshold) {
  // L - h = 1 - 3 * 2^-26 in double; as a Float32 it would round to 1 - 2^-24.
  LimitSwitch<float> s("UpperLimit", 0, {1.0f});
  ASSERT_TRUE(s.Init("f", std::ldexp(3.0, -26)));
  EXPECT_TRUE(s.Run(2.0f));
  EXPECT_EQ(s.Cell(), 1);
  // This x is 1 - 4 * 2^-26, just below the double threshold, so the switch goes off. Against the
  // rounded threshold it would be equal, not below, and the cell would stay untouched.
  EXPECT_TRUE(s.Run(1.0f - std::ldexp(1.0f, -24)));
  EXPECT_EQ(s.Cell(), 0);
}

// With the limit at 10 and h at 1, the sample 50 would switch off above 11. A comparison with NaN
// is false, so the plain class keeps its state and writes nothing.
TEST(LimitSwitches, ALimitThatTurnsNaNHoldsTheState) {
  LimitSwitch<double> s("LowerLimit", 0, {10.0});
  ASSERT_TRUE(s.Init("d", 1.0));
  EXPECT_TRUE(s.Run(5));
  EXPECT_EQ(s.Cell(), 1);
  s.Limit(0) = kNaN;
  EXPECT_TRUE(s.Run(50));
  EXPECT_EQ(s.Cell(), kUntouched);
}

// Reset puts the state back to off without a transition being seen, so the next sample has to
// write even if it switches nothing. The value 9 lies between the off threshold 8 and the limit
// 10, where a switch that was still on would hold.
TEST(LimitSwitches, ResetWhileOnRewritesTheStateAtTheNextSample) {
  LimitSwitch<double> again("UpperLimit", 0, {10.0});
  ASSERT_TRUE(again.Init("d", 2.0));
  ASSERT_TRUE(again.Run(11));
  Reset(again.Handle());
  EXPECT_TRUE(again.Run(11));  // switches on again
  EXPECT_EQ(again.Cell(), 1);

  LimitSwitch<double> off("UpperLimit", 0, {10.0});
  ASSERT_TRUE(off.Init("d", 2.0));
  ASSERT_TRUE(off.Run(11));
  Reset(off.Handle());
  EXPECT_TRUE(off.Run(9));  // no transition, but the cell still showed "on"
  EXPECT_EQ(off.Cell(), 0);
  EXPECT_TRUE(off.Run(9));
  EXPECT_EQ(off.Cell(), kUntouched);
}

// The marker is NaN here, so a NaN limit means a missing operand to the twin: Execute returns
// false and writes the result marker 0xFFFF. The following 9 would hold an on state, since it is
// not below 8, so the written 0 proves that the missing value switched it off. The plain class
// given NaN as x just holds.
TEST(LimitSwitches, TwinSwitchesOffAtANoValueSampleAndRewritesAfterwards) {
  LimitSwitch<double> twin("UpperLimit", 1, {10.0}, kNaN);
  ASSERT_TRUE(twin.Init("D", 2.0));
  ASSERT_TRUE(twin.Run(11));
  twin.Limit(0) = kNaN;
  EXPECT_FALSE(twin.Run(11));
  EXPECT_EQ(twin.Cell(), 0xFFFF);
  twin.Limit(0) = 10.0;
  EXPECT_TRUE(twin.Run(9));  // off, not reaching the limit: the marker is replaced
  EXPECT_EQ(twin.Cell(), 0);

  LimitSwitch<double> plain("UpperLimit", 0, {10.0}, kNaN);
  ASSERT_TRUE(plain.Init("D", 2.0));
  ASSERT_TRUE(plain.Run(11));
  EXPECT_TRUE(plain.Run(kNaN));
  EXPECT_EQ(plain.Cell(), kUntouched);
}

TEST(LimitSwitches, ThreeOperandTwinTestsTheLowerLimit) {
  LimitSwitch<float> twin("LowerLimit", 1, {100.0f, 0.0f}, -1.0f);
  ASSERT_TRUE(twin.Init("F", 10.0));
  // Only the lower limit is at its marker while x and the upper limit have values, so the refusal
  // must come from testing the third operand.
  twin.Limit(1) = -1.0f;
  EXPECT_FALSE(twin.Run(50.0f));
  EXPECT_EQ(twin.Cell(), 0xFFFF);
  twin.Limit(1) = 0.0f;
  EXPECT_TRUE(twin.Run(-5.0f));
  EXPECT_EQ(twin.Cell(), 1);
}

// The limit 0 is an ordinary value when no marker was recorded, and 1 is above it. No Initialize
// is needed, because switching on does not depend on the hysteresis.
TEST(LimitSwitches, TwinWithoutMarkersTestsNothing) {
  TypedOperation<std::uint16_t, double, double> twin(WithoutOperandMarkers{}, 1, "UpperLimit", "WDD", 5);
  EXPECT_TRUE(twin.Run(1.0, 0.0));
  EXPECT_EQ(twin.Result(), 1);
}

TEST(LimitSwitches, PercentageChangesOnlyWithASuccessfulInitialize) {
  MessageCapture capture;
  LimitSwitch<double> s("UpperLimit", 0, {200.0, 0.0});
  ASSERT_TRUE(s.Init("d", 10.0));
  ASSERT_TRUE(s.Run(201));
  ASSERT_TRUE(s.Run(195));  // on: h = 20
  // Each refused call carries 50 percent, which would move the off threshold from 180 down to 100.
  EXPECT_FALSE(Initialize(s.Handle(), "dd", 50.0, 50.0));
  EXPECT_FALSE(s.Init("f", 50.0));
  EXPECT_FALSE(s.Init("", 50.0));
  // 185 is still above 180, so the switch holds. 179 is below 180 but far above 100, so switching
  // off there shows that the 10 percent survived.
  EXPECT_TRUE(s.Run(185));
  EXPECT_EQ(s.Cell(), kUntouched);
  EXPECT_TRUE(s.Run(179));
  EXPECT_EQ(s.Cell(), 0);
}

struct InitializeCase {
  bool float32;
  std::size_t limits;
  const char* letters;
  bool accepted;
  const char* message;  // nullptr: none
};

// Messages are compared in full, so the two texts must keep their differing punctuation after the
// brackets. A wrong count is refused silently; only a wrong letter is reported.
const InitializeCase kInitializeCases[] = {
    {false, 1, "d", true, nullptr},
    {false, 1, "D", true, nullptr},
    {false, 2, "D", true, nullptr},
    {true, 1, "f", true, nullptr},
    {true, 2, "F", true, nullptr},
    {false, 1, "f", false, "Error in CLimit::Initialize(): type must be Float64"},
    {false, 2, "W", false, "Error in CLimit::Initialize(): type must be Float64"},
    {true, 1, "d", false, "Error in CLimit::Initialize() type must be Float32"},
    {true, 2, "Q", false, "Error in CLimit::Initialize() type must be Float32"},
    // The count is tested before the letter.
    {false, 1, "", false, nullptr},
    {false, 1, "dd", false, nullptr},
    {true, 2, "ff", false, nullptr},
};

template <class T>
void CheckInitialize(const InitializeCase& c) {
  LimitSwitch<T> s("UpperLimit", 0, std::vector<T>(c.limits, T(1)));
  ASSERT_NE(s.Handle(), nullptr);
  // Starts after Create, so that only messages raised by Initialize are counted.
  MessageCapture capture;
  // Two doubles are passed for every row, enough for the longest letter string, so a row with two
  // letters never announces a missing argument.
  EXPECT_EQ(Initialize(s.Handle(), c.letters, 1.0, 1.0), c.accepted);
  if (c.message == nullptr) {
    EXPECT_TRUE(capture.All().empty());
  } else {
    ASSERT_EQ(capture.All().size(), 1u);
    EXPECT_EQ(capture.All()[0].level, 2);
    EXPECT_EQ(capture.All()[0].text, std::string("TavOperation.dll : ") + c.message);
  }
}

TEST(LimitSwitches, InitializeChecksCountThenLetter) {
  for (const InitializeCase& c : kInitializeCases) {
    SCOPED_TRACE(std::string(c.float32 ? "Float32" : "Float64") + " \"" + c.letters + "\"");
    if (c.float32) {
      CheckInitialize<float>(c);
    } else {
      CheckInitialize<double>(c);
    }
  }
}

}  // namespace
