/*
 * Pins the numeric values of the library's result codes. A table pairs the failure codes with
 * their 32-bit patterns, and one test walks it to check the sign, the low half and the high half
 * of each. Success is checked apart as zero, so a caller can tell the two apart by sign.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "TavFormula.h"

namespace Tarvano::Formula {
namespace {

struct CodeCase {
  long code;
  std::uint32_t pattern;
};

// A code added to the library is checked here once it has a row. The patterns are unsigned
// literals, since a value such as 0x80004005 does not fit a signed 32-bit integer.
constexpr CodeCase kFailures[] = {
    {Result::kFail, 0x80004005},
    {Result::kNullPointer, 0x80070057},
    {Result::kInvalidHandle, 0xE1000000},
    {Result::kUnknownToken, 0xE1000001},
    {Result::kUnknownVariable, 0xE1000002},
    {Result::kStructure, 0xE1000003},
    {Result::kTooManyElements, 0xE1000004},
    {Result::kMissingBracketClose, 0xE1000005},
    {Result::kSurplusBracketClose, 0xE1000006},
    {Result::kBracketOpenAfterBracketClose, 0xE1000009},
    {Result::kBracketOpenAfterOperand, 0xE100000A},
    {Result::kBracketCloseAtStart, 0xE100000B},
    {Result::kBracketCloseAfterBracketOpen, 0xE100000C},
    {Result::kBracketCloseAfterOperator, 0xE100000D},
    {Result::kOperatorWithoutLeftOperand, 0xE100000E},
    {Result::kOperatorAfterOperator, 0xE100000F},
    {Result::kOperandAfterBracketClose, 0xE1000010},
    {Result::kOperandAfterOperand, 0xE1000011},
    {Result::kMissingArgument, 0xE1000012},
    {Result::kNoBracketAfterFunction, 0xE1000013},
    {Result::kKindOutOfRange, 0xE1000014},
    {Result::kMalformedNumber, 0xE1000015},
    {Result::kThousandsSeparatorInNumber, 0xE1000016},
    {Result::kInvalidArgument, 0xE1000018},
    {Result::kTakesNoArgument, 0xE1000019},
    {Result::kTooManyArguments, 0xE100001A},
    {Result::kSurplusArgument, 0xE100001B},
    {Result::kUnclosedComment, 0xE100001C},
    {Result::kIdBufferTooSmall, 0xE100001D},
    {Result::kDestinationTooSmall, 0xE1000020},
    {Result::kLibraryNotLoaded, 0xE2000001},
    {Result::kFunctionNameMissing, 0xE2000002},
    {Result::kInitFunctionNotFound, 0xE2000003},
    {Result::kCalculateFunctionNotFound, 0xE2000004},
    {Result::kExitFunctionNotFound, 0xE2000005},
    {Result::kCreateFunctionNotFound, 0xE2000006},
    {Result::kDestroyFunctionNotFound, 0xE2000007},
    {Result::kResetFunctionNotFound, 0xE2000008},
    {Result::kCreateFailed, 0xE2000009},
    {Result::kInitFailed, 0xE200000A},
};

TEST(ResultCodes, EveryFailureIsItsPatternSignExtendedAndNegative) {
  for (const CodeCase& c : kFailures) {
    SCOPED_TRACE(testing::Message() << std::hex << c.pattern);
    EXPECT_LT(c.code, 0);
    EXPECT_EQ(static_cast<std::uint32_t>(c.code), c.pattern);
    // Where long has 64 bits, a code stored as plain 0x80004005 would be positive yet still match
    // its pattern. The upper half must therefore be all ones, as sign extension gives it. A 32-bit
    // negative long widens to the same value.
    EXPECT_EQ(static_cast<std::uint64_t>(c.code) >> 32, 0xFFFFFFFFu);
  }
  EXPECT_EQ(Result::kOk, 0);
}

}  // namespace
}  // namespace Tarvano::Formula
