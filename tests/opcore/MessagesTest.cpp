/*
 * Checks how a report is formatted, prefixed, cut and handed to the callback, and that reporting
 * without a callback does no harm.
 */
#include <gtest/gtest.h>

#include <string>

#include "opcore/Messages.h"
#include "tests/support/MessageCapture.h"

namespace Tarvano::Operation {
namespace {

using Testing::MessageCapture;

TEST(ReportMessage, PrefixesAndPassesTheLevel) {
  MessageCapture capture;
  ReportMessage(MessageLevelUnsupported, "value %d of %s", 5, "x");
  ASSERT_EQ(capture.All().size(), 1u);
  EXPECT_EQ(capture.All()[0].level, 4);
  EXPECT_EQ(capture.All()[0].text, "TavOperation.dll : value 5 of x");
}

TEST(ReportMessage, CutsTheMessageAfterOneHundredCharacters) {
  const std::string prefix = kMessagePrefix;
  for (std::size_t length : {99u, 100u, 101u, 150u}) {
    MessageCapture capture;
    const std::string message(length, 'm');
    ReportMessage(MessageLevelParameter, "%s", message.c_str());
    ASSERT_EQ(capture.All().size(), 1u);
    // The limit applies to the message without its prefix: 101 characters keep 100, and 99 stay
    // whole.
    const std::size_t kept = length < 100 ? length : 100;
    EXPECT_EQ(capture.All()[0].text, prefix + std::string(kept, 'm')) << length;
  }
}

int g_calls = 0;
void Counting(std::int32_t, const char*) { ++g_calls; }

TEST(ReportMessage, WithoutCallbackNothingIsCalled) {
  g_calls = 0;
  SetMessageCallback(&Counting);
  ReportMessage(MessageLevelParameter, "a");
  SetMessageCallback(nullptr);
  ReportMessage(MessageLevelParameter, "b");
  // The factory refuses this name while no callback is set, so the count stays at the 1 from the
  // first report.
  EXPECT_EQ(Create(0, "Nothing", "ddd"), nullptr);
  EXPECT_EQ(g_calls, 1);
}

}  // namespace
}  // namespace Tarvano::Operation
