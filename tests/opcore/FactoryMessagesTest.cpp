// Every report of the factory's decision tree that the families of this
// library reach: the level and the exact text after the prefix.
#include <gtest/gtest.h>

#include <string>

#include "TavOperation.h"
#include "tests/support/MessageCapture.h"

namespace {

using Tarvano::Testing::MessageCapture;

// One refused call and what it must report. The rows hold only a name and a signature, because a
// refusal is decided from these two before the factory needs a holder.
struct Report {
  const char* name;
  // The first letter is the type of the result and the others are the types of the operands in
  // order: "WL" is a UInt16 result from one UInt32 operand, which is why its report speaks of the
  // result type, while "dW" is reported by its operand type.
  const char* signature;
  // Must match the level passed to the callback. In the silent rows it is 0 and is not compared,
  // since there is no message to take a level from.
  int level;
  const char* text;  // nullptr: null without a message
};

// For names without a parameter check of their own, the length of the signature picks the branch:
// none is too few, one letter is a constant, two are unary, three binary, four ternary, and five
// or more are refused silently. Names such as UpperLimit, Linea or Extract8Bits check the number
// of letters first and the types second: "WD" has the wrong number for UpperLimit, while "WDF"
// passes that check and fails on its types. The texts are compared character by character, so
// trailing spaces, line ends and "##name" belong to the expected values.
const Report kReports[] = {
    {"Plus", "", 2, "Too less parameter (0) for operation Plus\n"},
    {"Foo", "d", 4, "Unknown or unsupported const operation"},
    {"Plus", "dd", 4, "Unknown or unsupported unary operation Plus"},
    {"Plus", "dW", 4, "Unknown or unsupported unary operation Plus with operand type UInt16"},
    {"Plus", "dL", 4, "Unknown or unsupported unary operation Plus"},
    {"Plus", "BB", 4, "Unknown or unsupported UInt8 unary operation Plus"},
    {"Plus", "LL", 4, "Unknown or unsupported unary operation Plus"},
    {"Plus", "SS", 4, "Unknown or unsupported datatype for unary operation Plus"},
    {"Plus", "WL", 4, "Unknown or unsupported unary operation Plus with result type UInt16"},
    {"Plus", "Wx", 4, "Unknown or unsupported datatype for unary operation Plus"},
    {"Plus", "LW", 4, "Unknown or unsupported datatype for unary operation Plus"},
    {"Plus", "Lb", 4, "Unknown or unsupported unary operation Plus"},
    {"plus", "ddd", 4, "Unknown or unsupported Float64 binary operation plus"},
    {"plus", "BBB", 4, "Unknown or unsupported UInt8 binary operation plus"},
    {"plus", "WWW", 4, "Unknown or unsupported UInt16 binary operation plus"},
    {"plus", "LLL", 4, "Unknown or unsupported UInt32 binary operation plus"},
    {"plus", "QQQ", 4, "Unknown or unsupported UInt64 binary operation plus"},
    {"plus", "bbb", 4, "Unknown or unsupported SInt8 binary operation plus"},
    {"plus", "www", 4, "Unknown or unsupported SInt16 binary operation plus"},
    {"plus", "lll", 4, "Unknown or unsupported SInt32 binary operation plus"},
    {"plus", "qqq", 4, "Unknown or unsupported SInt64 binary operation plus"},
    {"plus", "fFf", 4, "Unknown or unsupported Float32 binary operation plus"},
    {"Plus", "SSS", 4, "Unknown or unsupported datatype for binary operation"},
    {"Plus", "ddf", 4, "Different datatypes for binary operation Plus"},
    {"Plus", "dff", 4, "Different datatypes for binary operation Plus"},
    {"Plus", "WBB", 4, "Unknown or unsupported UInt8 binary operation Plus with boolean result"},
    {"Plus", "WLL", 4, "Unknown or unsupported UInt32 binary operation Plus with boolean result"},
    {"Plus", "WQQ", 4, "Unknown or unsupported UInt64 binary operation Plus with boolean result"},
    {"Plus", "Wbb", 4, "Unknown or unsupported SInt8 binary operation Plus with boolean result"},
    {"Plus", "Www", 4, "Unknown or unsupported SInt16 binary operation Plus with boolean result"},
    {"Plus", "Wll", 4, "Unknown or unsupported SInt32 binary operation Plus with boolean result"},
    {"Plus", "Wqq", 4, "Unknown or unsupported SInt64 binary operation Plus with boolean result"},
    {"Plus", "WFF", 4, "Unknown or unsupported Float32 binary operation Plus with boolean result"},
    {"Plus", "WDD", 4, "Unknown or unsupported Float64 binary operation Plus with boolean result"},
    {"Plus", "Wxx", 4, "Unknown or unsupported datatype for binary operation Plus with boolean result"},
    {"Plus", "WdW", 4, "Unknown binary operation Plus"},
    {"Plus", "WdL", 4, "Different datatypes for binary operation Plus"},
    {"Plus", "FWF", 4, "Unknown or unsupported Float32 binary operation Plus with boolean operand1"},
    {"Plus", "DWD", 4, "Unknown or unsupported Float64 binary operation Plus with boolean operand1"},
    {"Plus", "LWL", 4, "Unknown or unsupported datatype for binary operation Plus with boolean operand1"},
    {"Plus", "dWW", 8, "Unknown or unsupported datatype for binary operation Plus"},
    {"Plus", "dWL", 4, "Different datatypes for binary operation Plus"},
    {"Plus", "dLd", 4, "Unknown binary operation Plus"},
    {"Plus", "dLf", 4, "Different datatypes for binary operation Plus"},
    {"Plus", "dWdd", 8, "Unknown or unsupported ternary operation Plus"},
    {"If", "dLdd", 8, "Unknown or unsupported ternary operation If"},
    {"If", "dWdf", 8, "Unknown or unsupported ternary operation If"},
    {"If", "LWdd", 8, "Unknown or unsupported ternary operation If"},
    {"If", "SWSS", 0, nullptr},
    {"If", "xWxx", 0, nullptr},
    {"UpperLimit", "WD", 2, "Wrong number of parameters for operation UpperLimit "},
    {"LowerLimit", "WDDDD", 2, "Wrong number of parameters for operation LowerLimit "},
    {"UpperLimit", "WDF", 2, "Wrong parametertypes for operation UpperLimit "},
    {"UpperLimit", "DDD", 2, "Wrong parametertypes for operation UpperLimit "},
    {"LowerLimit", "WLLL", 2, "Wrong parametertypes for operation LowerLimit "},
    {"Linea", "ddd", 2, "Wrong number of parameters for operation Linea "},
    {"VLinea", "dF", 2, "Wrong parametertypes for operation VLinea "},
    {"VLinea", "LL", 2, "Wrong parametertypes for operation VLinea "},
    {"Extract8Bits", "WB", 2, "Wrong number of parameters for operation Extract8Bits "},
    {"Extract8Bits", "WWWWWWWWW", 2, "Wrong parametertypes for operation Extract8Bits "},
    {"Extract16Bits", "WWWWWWWWWWWWWWWWB", 2, "Wrong parametertypes for operation Extract16Bits "},
    {"Extract16Bits", "WWWWWWWWWWWWWWWWWW", 2, "Wrong number of parameters for operation Extract16Bits "},
    {"Cast", "dd", 4, "Unknown or unsupported unary operation Cast"},
    {"Cast", "BB", 4, "Unknown or unsupported UInt8 unary operation Cast"},
    {"Cast", "dS", 4, "Unknown or unsupported datatype for ##name operation\n"},
    {"Cast", "Lx", 4, "Unknown or unsupported datatype for ##name operation\n"},
    {"Cast", "SL", 4, "Unknown or unsupported result datatype for cast operation"},
    {"MaskAndShift", "dL", 4, "Unknown or unsupported result datatype for MaskAndShift operation"},
    {"MaskAndShift", "SL", 4, "Unknown or unsupported result datatype for MaskAndShift operation"},
    {"MaskAndShift", "Qb", 4, "Unknown or unsupported datatype for ##name operation\n"},
    {"MaskAndShift", "qd", 4, "Unknown or unsupported datatype for ##name operation\n"},
    {"MaskAndShift", "dd", 4, "Unknown or unsupported unary operation MaskAndShift"},
    {"PhysToFloat", "FS", 4, "Unknown or unsupported datatype for ##name operation\n"},
    {"PhysToFloat", "LL", 4, "Unknown or unsupported unary operation PhysToFloat"},
    {"PhysToFloat", "Ld", 4, "Unknown or unsupported unary operation PhysToFloat"},
    {"Valid", "Wx", 4, "Unknown or unsupported datatype for unary operation Valid"},
    {"IsNoValue", "WLL", 4, "Unknown or unsupported UInt32 binary operation IsNoValue with boolean result"},
    {"Plus", "ddddd", 0, nullptr},
    {"Plus", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 0, nullptr},
};

// Runs each row through Create and compares what the callback received. The name and the types are
// both needed to reach a given report: "plus" in lower case with "ddd" gets as far as the Float64
// binary report because names are case-sensitive, whereas "Plus" with "ddf" stops earlier at the
// differing types. A new row should therefore differ from an accepted combination only in the
// point it is meant to show.
TEST(FactoryMessages, EveryReportStep) {
  for (const Report& r : kReports) {
    // Many rows share the same name, so a failure is only traceable with the signature next to it.
    SCOPED_TRACE(std::string(r.name) + " \"" + r.signature + "\"");
    // A new capture for each row starts empty, so the count below covers this one call and nothing
    // left over from the row before.
    MessageCapture capture;
    EXPECT_EQ(Create(0, r.name, r.signature), nullptr);
    // A silent refusal still has to return null, which was checked above; here the absence of a
    // message is the expected result. "SWSS" for If is such a case: the condition is W and both
    // branches match the result, but S is not a usable type.
    if (r.text == nullptr) {
      EXPECT_TRUE(capture.All().empty());
      continue;
    }
    // This has to be an assertion that stops, because the lines below index the first message. It
    // ends the whole test, so the rows after a failing one are not run. Exactly one message is
    // required: a second report from a later branch would fail here as well.
    ASSERT_EQ(capture.All().size(), 1u);
    EXPECT_EQ(capture.All()[0].level, r.level);
    // The table leaves the prefix out, and it is put back here so that the complete text is
    // compared.
    EXPECT_EQ(capture.All()[0].text, std::string("TavOperation.dll : ") + r.text);
  }
}

}  // namespace
