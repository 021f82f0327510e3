/*
 * Looks up description texts by id in a table fixed at compile time and either points to them or
 * copies them out. LoadTableString relies on FindStringTableText for the search and adds the
 * cutting and terminating a caller's buffer needs. There is no changing state, so calls may come
 * in any order.
 */
#include "formula/text/StringTable.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace Tarvano::Formula {
namespace {

// The text is a string literal, so a pointer to it stays valid as long as the library is loaded,
// and no caller has to free it.
struct StringTableEntry {
  unsigned short id;
  const wchar_t* text;
};

// Texts as the host sees them, typos and repetitions included: operator
// descriptions 101 to 191 (some ids unused) and the operand descriptions.
constexpr StringTableEntry kEntries[] = {
    {101, L"Begin of bracket block"},
    {102, L"End of bracket block"},
    {103, L"Addition"},
    {104, L"Subtraction"},
    {105, L"Multiplication"},
    {106, L"Division"},
    {107, L"Modulo operator"},
    {108, L"Absolute value"},
    {109, L"Calculation of sign"},
    {110, L"Previous value"},
    {111, L"Not operator"},
    {112, L"Equality"},
    {113, L"Inequality"},
    {114, L"Less comparison"},
    {115, L"Comparison to less or equal"},
    {116, L"Greater comparison"},
    {117, L"Comparison to greater or equal"},
    {118, L"Logical And operator"},
    {119, L"Logical Or operator"},
    {120, L"Logical Exclusive-Or operator"},
    {121, L"Shift left"},
    {122, L"Shift right"},
    {123, L"Sinus function"},
    {124, L"Sine function"},
    {125, L"Tangent function"},
    {126, L"Hyberbolic sinus function"},
    {127, L"Hyberbolic cosine function"},
    {128, L"Hyberbolic tangent function"},
    {129, L"Arcus sinus function"},
    {130, L"Arcus sine function"},
    {131, L"Arcus tangent function"},
    {132, L"Exponential function"},
    {133, L"Tenner logarithm"},
    {134, L"Logarithmus naturalis"},
    {135, L"Root function"},
    {136, L"PI"},
    {137, L"Timer"},
    {138, L"System time in seconds"},
    {139, L"System sampling rate in Hertz"},
    {140, L"Comparison with specified test mask"},
    {141, L"Comparison with test mask"},
    {142, L"Control if the given bit is set"},
    {147, L"Bitwise And operator"},
    {148, L"Bitwise Or operator"},
    {149, L"Bitwise Exclusive-Or operator"},
    {150, L"Bitwise Not operator"},
    {152, L"Condition"},
    {153, L"Potentiation"},
    {155, L"Minimum"},
    {156, L"Greater one of both values"},
    {157, L"Maximum"},
    {158, L"Change of sign"},
    {159, L"Average"},
    {160, L"Smaller of of both values"},
    {161, L"Validation testing"},
    {162, L"Rounding to next smaller integer"},
    {163, L"Rounding to next bigger integer"},
    {164, L"Integration"},
    {165, L"Rounding to next integer"},
    {166, L"Upper integral"},
    {167, L"Differential"},
    {168, L"Linearization"},
    {169, L"Detection to a positive edge"},
    {170, L"Detection to a negative edge"},
    {171, L"Time counter"},
    {172, L"Channel sampling rate"},
    {173, L"Channel sampling interval"},
    {174, L"D-FlipFlop"},
    {175, L"T-FlipFlop"},
    {176, L"Counter"},
    {177, L"Time difference"},
    {178, L"Monoflop"},
    {179, L"Previous value with setable depth"},
    {180, L"Integration"},
    {181, L"Second"},
    {182, L"Minute"},
    {183, L"Hour"},
    {184, L"Local time in seconds"},
    {185, L"Butterworth high pass filter"},
    {186, L"Butterworth low pass filter"},
    {187, L"Butterworth band pass filter"},
    {188, L"Butterworth band stop filter"},
    {189, L"Angle in polar coordinates"},
    {190, L"Radius in polar coordinates"},
    {191, L"NoValue check"},
};

}  // namespace

const wchar_t* FindStringTableText(unsigned short id) {
  // The ids have gaps, for example 143 to 146, so an entry's position cannot be computed from its
  // id; the search compares ids one by one.
  const auto* entry = std::find_if(std::begin(kEntries), std::end(kEntries),
                                   [id](const StringTableEntry& e) { return e.id == id; });
  return entry != std::end(kEntries) ? entry->text : nullptr;
}

unsigned long LoadTableString(unsigned short id, wchar_t* buffer, unsigned long length) {
  // Must come first: length - 1 below would wrap around to a huge number for 0, and the terminator
  // would be written into a buffer without room.
  if (length == 0) return 0;
  const wchar_t* text = FindStringTableText(id);
  // One place is kept for the terminator. Id 136, "PI", copies 1 character into a buffer of 2,
  // giving "P", and both into a buffer of 3. An unknown id copies 0.
  const std::size_t copied = text != nullptr ? std::min<std::size_t>(std::wcslen(text), length - 1) : 0;
  // With an unknown id the text is null, which must not reach wmemcpy even for a count of 0.
  if (copied > 0) std::wmemcpy(buffer, text, copied);
  buffer[copied] = L'\0';
  // The terminator is not counted. A result of length - 1 can mean an exact fit or a cut text: in
  // a buffer of 3, "PI" and "Timer" both return 2.
  return static_cast<unsigned long>(copied);
}

}  // namespace Tarvano::Formula
