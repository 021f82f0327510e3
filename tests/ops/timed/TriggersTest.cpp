#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "TavOperation.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TypedOperation.h"

namespace {

using Tarvano::Testing::FakeTickCounter;
using Tarvano::Testing::TypedOperation;

constexpr std::uint16_t kMarker = 0xFFFF;  // of the result and every operand

// One sample: Reset first when `reset`, then the inputs; the cell after it.
struct Step {
  std::uint16_t first;
  std::uint16_t second;  // unused by the one-input triggers
  std::uint16_t cell;
  bool returns = true;
  bool reset = false;
};

struct TriggerCase {
  const char* name;
  std::uint8_t nvMode;
  std::vector<Step> steps;
};

template <class Trigger, class Run>
void RunSteps(Trigger& trigger, const TriggerCase& c, Run run) {
  ASSERT_TRUE(trigger.Built()) << c.name;
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    if (step.reset) Reset(trigger.Handle());
    EXPECT_EQ(run(step), step.returns) << c.name << " nvMode " << int(c.nvMode) << " step " << i;
    EXPECT_EQ(trigger.Result(), step.cell) << c.name << " nvMode " << int(c.nvMode) << " step " << i;
  }
}

const TriggerCase kOneInputCases[] = {
    {"StartOnlyTrigger", 0, {{0, 0, 0}, {0, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 0, true, true}}},
    {"StartOnlyTrigger", 0, {{kMarker, 0, 1}}},
    // Before the start a marker is no value; once started the input is not read.
    {"StartOnlyTrigger", 1, {{kMarker, 0, kMarker, false}, {1, 0, 1}, {kMarker, 0, 1}, {kMarker, 0, kMarker, false, true}}},
    {"StopOnlyTrigger", 0, {{0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1, true, true}}},
    // A marker input neither stops the trigger nor shows as no value.
    {"StopOnlyTrigger", 1, {{kMarker, 0, 1}, {kMarker, 0, 1}, {1, 0, 0}, {kMarker, 0, 0}}},
    {"StopOnlyTrigger", 0, {{kMarker, 0, 0}}},
};

TEST(OneInputTriggers, Sequences) {
  for (const TriggerCase& c : kOneInputCases) {
    TypedOperation<std::uint16_t, std::uint16_t> trigger(c.nvMode, c.name, "WW", kMarker, kMarker);
    RunSteps(trigger, c, [&](const Step& s) { return trigger.Run(s.first); });
  }
}

const TriggerCase kTwoInputCases[] = {
    // (start, stop): the stop acts after the output.
    {"StartStopTrigger", 0, {{1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}}},
    {"StartStopTrigger", 0, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}}},
    {"StartStopTrigger", 0, {{1, 0, 1}, {0, 0, 0, true, true}}},
    // (start, second): cleared after the first sample whose second input is 0.
    {"StartNotStopTrigger", 0, {{1, 1, 1}, {0, 1, 1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 1}, {0, 1, 0}}},
    {"StartNotStopTrigger", 0, {{1, 1, 1}, {0, 1, 0, true, true}}},
    // A marker in either input is no value and changes no state.
    {"StartStopTrigger", 1, {{1, 0, 1}, {0, kMarker, kMarker, false}, {0, 0, 1}, {kMarker, 1, kMarker, false}, {0, 1, 1}, {0, 0, 0}}},
    {"StartNotStopTrigger", 1, {{kMarker, 1, kMarker, false}, {0, 1, 0}, {1, 1, 1}, {0, kMarker, kMarker, false}, {0, 0, 1}, {0, 0, 0}}},
    {"StartStopTrigger", 0, {{0, kMarker, 0}, {kMarker, 0, 1}}},
};

TEST(TwoInputTriggers, Sequences) {
  for (const TriggerCase& c : kTwoInputCases) {
    TypedOperation<std::uint16_t, std::uint16_t, std::uint16_t> trigger(c.nvMode, c.name, "WWW", kMarker, kMarker,
                                                                        kMarker);
    RunSteps(trigger, c, [&](const Step& s) { return trigger.Run(s.first, s.second); });
  }
}

// One sample of the pulse trigger at a tick reading.
struct PulseStep {
  std::uint32_t tick;
  std::uint16_t input;
  std::uint16_t cell;
};

struct PulseCase {
  const char* what;
  double duration;
  std::vector<PulseStep> steps;
};

constexpr std::uint32_t kBeforeWrap = 0xFFFFFFFFu - 999u;  // 1000 ms before the counter reads 0

const PulseCase kPulseCases[] = {
    {"falls at the zero after an expiring nonzero sample", 2.0,
     {{1000, 1, 1}, {1500, 0, 1}, {2500, 1, 1}, {3001, 1, 1}, {3100, 0, 0}, {4000, 1, 0}, {4100, 0, 0}, {9000, 1, 0}}},
    {"held nonzero, then zero", 2.0, {{1000, 1, 1}, {5000, 1, 1}, {10000, 1, 1}, {10001, 0, 0}, {20000, 1, 0}}},
    {"exactly the duration does not expire", 2.0,
     {{1000, 1, 1}, {3000, 1, 1}, {3100, 0, 1}, {3101, 1, 1}, {3102, 0, 0}}},
    {"zero inputs before expiry leave it high", 2.0, {{0, 0, 0}, {10, 1, 1}, {5000, 0, 1}, {6000, 0, 1}}},
    {"3.0 s across the wrap expire a 2.999 s pulse", 2.999, {{kBeforeWrap, 1, 1}, {2000, 1, 1}, {2001, 0, 0}}},
    {"3.0 s across the wrap do not expire a 3.0 s pulse", 3.0, {{kBeforeWrap, 1, 1}, {2000, 1, 1}, {2001, 0, 1}}},
    {"zero duration expires at the second nonzero sample with a later tick", 0.0,
     {{100, 1, 1}, {100, 1, 1}, {100, 0, 1}, {101, 1, 1}, {101, 0, 0}}},
};

TEST(StartNotStopTriggerPuls, Sequences) {
  for (const PulseCase& c : kPulseCases) {
    FakeTickCounter ticks;
    TypedOperation<std::uint16_t, std::uint16_t> trigger(0, "StartNotStopTriggerPuls", "WW", kMarker, kMarker);
    ASSERT_TRUE(Initialize(trigger.Handle(), "d", c.duration));
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      ticks.Set(c.steps[i].tick);
      EXPECT_TRUE(trigger.Run(c.steps[i].input));
      EXPECT_EQ(trigger.Result(), c.steps[i].cell) << c.what << ", step " << i;
    }
  }
}

TEST(StartNotStopTriggerPuls, DefaultDurationAndInitialize) {
  FakeTickCounter ticks(1000);
  TypedOperation<std::uint16_t, std::uint16_t> trigger(0, "StartNotStopTriggerPuls", "WW", kMarker, kMarker);
  ASSERT_TRUE(trigger.Run(1));
  ticks.Set(3000);  // 2.0 s: the default does not expire
  ASSERT_TRUE(trigger.Run(1));
  ASSERT_TRUE(trigger.Run(0));
  EXPECT_EQ(trigger.Result(), 1);

  EXPECT_FALSE(Initialize(trigger.Handle(), ""));
  ticks.Set(3001);
  ASSERT_TRUE(trigger.Run(1));
  ASSERT_TRUE(trigger.Run(0));
  EXPECT_EQ(trigger.Result(), 0);

  // A new duration governs the running pulse too.
  Reset(trigger.Handle());
  ASSERT_TRUE(trigger.Run(1));
  EXPECT_TRUE(Initialize(trigger.Handle(), "d", 0.5));
  ticks.Set(3502);
  ASSERT_TRUE(trigger.Run(1));
  ASSERT_TRUE(trigger.Run(0));
  EXPECT_EQ(trigger.Result(), 0);
}

TEST(StartNotStopTriggerPuls, ResetAllowsAnotherPulse) {
  FakeTickCounter ticks(0);
  TypedOperation<std::uint16_t, std::uint16_t> trigger(0, "StartNotStopTriggerPuls", "WW", kMarker, kMarker);
  ASSERT_TRUE(trigger.Run(1));
  ticks.Set(2001);
  ASSERT_TRUE(trigger.Run(1));
  ASSERT_TRUE(trigger.Run(0));
  ASSERT_EQ(trigger.Result(), 0);
  Reset(trigger.Handle());
  EXPECT_EQ(trigger.Result(), 0);  // Reset writes nothing
  ticks.Set(5000);
  ASSERT_TRUE(trigger.Run(1));
  EXPECT_EQ(trigger.Result(), 1);
  ticks.Set(7000);  // 2.0 s since the new rise
  ASSERT_TRUE(trigger.Run(1));
  ASSERT_TRUE(trigger.Run(0));
  EXPECT_EQ(trigger.Result(), 1);
}

TEST(StartNotStopTriggerPuls, TwinYieldsNoValueForAMarkerInput) {
  FakeTickCounter ticks(0);
  TypedOperation<std::uint16_t, std::uint16_t> twin(1, "StartNotStopTriggerPuls", "WW", kMarker, kMarker);
  EXPECT_FALSE(twin.Run(kMarker));
  EXPECT_EQ(twin.Result(), kMarker);
  EXPECT_TRUE(twin.Run(1));  // the marker sample did not start it
  EXPECT_EQ(twin.Result(), 1);
  ticks.Set(2001);
  EXPECT_FALSE(twin.Run(kMarker));  // not looked at the time
  ASSERT_TRUE(twin.Run(0));
  EXPECT_EQ(twin.Result(), 1);
}

}  // namespace
