// Fuzz target of the formula language, driven through the exported functions
// as a host passing hand-typed formulas would drive them; besides, a second
// copy of each parse is calculated through its element tree, which the
// exported calculation must match bit for bit.
//
// Input: four header bytes, then the formula text.
//   byte 0  flags: bit 0 adds unknown names for the first parse (the second
//           parse toggles it); bits 1-2 choose the double no-value; bit 3
//           changes the no-value between two samples; bit 4 puts spaces
//           before the text up to the 65535-character limit, bit 5 up to
//           one character beyond
//   byte 1  the decimal separator, byte 2 the thousands separator (0: none)
//   byte 3  bits 0-2 rotate the sample values of the variables; bits 3-5
//           choose the temporary parse besides parse-and-calculate: the
//           checking one, a collecting one (a null count; capacity 0, 1, 3
//           or 64; 64 with null ids) or the check for a constant; bit 6
//           hands a null in place of every third out-pointer of the
//           inspection and the temporary parses
//   text    one character per byte (Latin-1); byte 255 and the next four
//           bytes give one character of any 32-bit value
// One run: a workspace with four variables, a formula parsed, prepared,
// calculated over samples, reset, inspected through every inspection
// function, parsed again; a temporary parse, parse-and-calculate and the
// visible formula; then the workspace is deleted under the formula, which
// must calculate the no-value, and both are deleted.  Two external
// operations without library are registered for the run, so their names
// parse, and deleted after the formula.
//
// Besides the sanitizers, the target checks: every function answers 0 or a
// negative code; an unparsed formula and one whose workspace was deleted
// calculate the no-value; element indexes name elements or are -1; copied
// texts end within their buffers, and a length of 0 writes nothing; a call
// given a null out-pointer answers kNullPointer and writes no buffer; every
// sample the formula calculates equals, bit for bit, the walk of its twin's
// element tree.  The clocks stand still during a sample, so that timed
// operators see the same time in both.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cwchar>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "TavFormula.h"
#include "TavFormulaFormula.h"
#include "formula/model/EngineTables.h"
#include "fuzz/ByteReader.h"
#include "fuzz/Require.h"
#include "tests/support/FakeClock.h"

namespace Tarvano::Fuzz {
namespace {

namespace ElementType = Formula::ElementType;

constexpr std::size_t kMaxText = 65535;
constexpr unsigned long kParsedTextLength = 1024;
constexpr unsigned short kMaxElements = 65535;
constexpr unsigned short kArgumentsCheckedAtEachEnd = 256;
constexpr std::uint8_t kWideCharacterEscape = 255;
constexpr wchar_t kSentinel = L'\x2603';

constexpr std::array<std::uint64_t, 4> kNoValues = {
    0x7FFFFFFFFFFFFFFF,                   // the value from load on
    std::bit_cast<std::uint64_t>(0.0),    // collides with ordinary results
    std::bit_cast<std::uint64_t>(-1.0),
    0xFFF8000000000001,                   // another NaN
};
constexpr std::array<double, 8> kSampleValues = {1.5, -2.0, 0.0, 1e308, -0.0, 3.0, -1e-310, 7.0};

void RequireCode(long code) { Require(code <= 0, "every function answers 0 or a negative code"); }

std::wstring ReadText(ByteReader& in) {
  std::wstring text;
  while (!in.AtEnd()) {
    const std::uint8_t b = in.Byte();
    text.push_back(b == kWideCharacterEscape ? static_cast<wchar_t>(in.Bits<std::int32_t>()) : wchar_t{b});
  }
  return text;
}

// `text` after as many spaces as bring it to `length` characters, so that
// its tokens stand at the largest positions.
std::wstring PaddedTo(const std::wstring& text, std::size_t length) {
  return std::wstring(length - std::min(length, text.size()), L' ') + text;
}

void RegisterExternalOperations() {
  RequireCode(AddExternalOperation(L"ext(;)", L"ext key", L"an operand and an optional one", 0));
  RequireCode(AddParameterToExternalOperator(0x10, 0, 0.0));
  RequireCode(AddParameterToExternalOperator(0x8010, 0, 0.0));
  RequireCode(AddUserFunction(L"Gain(;)", L"gain", L"an operand and an integer", L"/nonexistent/libgain.so",
                              L"GainInit", L"GainExit", L"GainCalculate"));
  RequireCode(AddParameterToExternalOperator(0x10, 0, 0.0));
  RequireCode(AddParameterToExternalOperator(0, 5, 2.0));
}

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// A text buffer of exactly `length` characters on the heap, so that
// AddressSanitizer sees every write beyond it; with length 0 one character
// that must keep its sentinel.
class TextBuffer {
 public:
  explicit TextBuffer(unsigned long length) : m_length(length), m_chars(std::max(length, 1ul), kSentinel) {}
  wchar_t* Data() { return m_chars.data(); }
  unsigned long Length() const { return m_length; }
  // After a call refused for a null out-pointer.
  void CheckUntouched() const {
    Require(std::ranges::all_of(m_chars, [](wchar_t c) { return c == kSentinel; }), "a refused call writes nothing");
  }
  // After a copy that succeeded, or any copy with length 0.
  void CheckTerminated() const {
    if (m_length == 0) {
      Require(m_chars[0] == kSentinel, "a length of 0 writes nothing");
      return;
    }
    Require(std::wmemchr(m_chars.data(), L'\0', m_length) != nullptr, "a copied text ends within its buffer");
  }

 private:
  unsigned long m_length;
  std::vector<wchar_t> m_chars;
};

void CheckCopy(long code, const TextBuffer& buffer) {
  RequireCode(code);
  if (code == Formula::Result::kNullPointer) buffer.CheckUntouched();
  if (code == 0 || buffer.Length() == 0) buffer.CheckTerminated();
}

// Hands out the out-pointers of a host that now and then passes null: with
// the switch on, every third one.  Checked() takes the code of the call that
// received the pointers handed out since the previous call.
class OutPointers {
 public:
  explicit OutPointers(bool nullNowAndThen) : m_nullNowAndThen(nullNowAndThen) {}

  template <class T>
  T* operator()(T* out) {
    if (!m_nullNowAndThen || ++m_handedOut % 3 != 0) return out;
    m_gaveNull = true;
    return nullptr;
  }

  long Checked(long code) {
    if (std::exchange(m_gaveNull, false)) {
      Require(code == Formula::Result::kNullPointer, "a null out-pointer gives kNullPointer");
    } else {
      RequireCode(code);
    }
    return code;
  }

 private:
  bool m_nullNowAndThen;
  unsigned m_handedOut = 0;
  bool m_gaveNull = false;
};

class Run {
 public:
  Run(std::uint8_t flags, std::uint8_t choices, std::wstring text)
      : m_flags(flags),
        m_rotation(choices & 7),
        m_variant((choices >> 3) & 7),
        m_out((choices & 0x40) != 0),
        m_text(std::move(text)) {}

  void Go() {
    Require(AddWorkspace(&m_workspace) == 0, "AddWorkspace succeeds");
    SetVariables();
    m_noValue = std::bit_cast<double>(kNoValues[(m_flags >> 1) & 3]);
    RequireCode(ChangeNoValueValueOfWorkspace(m_workspace, m_noValue));
    Require(AddFormula(&m_formula) == 0, "AddFormula succeeds");
    Require(AddFormula(&m_twin) == 0, "AddFormula succeeds");
    Require(SameBits(Calculate(), m_noValue), "an unparsed formula calculates the no-value");

    const bool adding = (m_flags & 1) != 0;
    ParseAndCalculate(adding);
    Inspect();
    ParseAndCalculate(!adding);
    TemporaryParses();

    RequireCode(DeleteWorkspace(m_workspace));
    Require(SameBits(Calculate(), m_noValue), "a formula whose workspace was deleted calculates the no-value");
    RequireCode(DeleteFormula(m_formula));
    RequireCode(DeleteFormula(m_twin));
  }

 private:
  void SetVariables() {
    RequireCode(SetVariableDoubleInWorkspace(m_workspace, 1, L"a", nullptr, &m_cells[0]));
    RequireCode(SetVariableDoubleInWorkspaceEx(m_workspace, 3, L"x", L"input x", 10.0, &m_cells[1]));
    RequireCode(SetVariableDoubleInWorkspaceExEx(m_workspace, 12, L"speed", L"v", L"vehicle speed", 0.5,
                                                 &m_cells[2]));
    RequireCode(SetVariableDoubleInWorkspaceExEx(m_workspace, -5, L"minus five", nullptr, nullptr, 1.0, &m_cells[3]));
  }

  double Calculate() {
    double result = 0.0;
    RequireCode(CalculateFormula(m_formula, &result));
    return result;
  }

  void SetSample(std::size_t sample) {
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
      m_cells[i] = kSampleValues[(sample + i + m_rotation) % kSampleValues.size()];
    }
    if (sample == 3) m_cells[m_rotation % m_cells.size()] = m_noValue;
    RequireCode(SetTimeStampOfWorkspace(m_workspace, 0.01 * static_cast<double>(sample)));
  }

  // The formula and its twin parsed alike (the twin after the formula has
  // added any unknown names), then calculated over the same samples.
  void ParseAndCalculate(bool addUnknownNames) {
    RequireCode(SetAddUnknownVariablesToWorkspace(m_workspace, addUnknownNames));
    unsigned short position = 0;
    RequireCode(ParseFormula(m_formula, m_workspace, m_text.c_str(), &position));
    RequireCode(ParseFormula(m_twin, m_workspace, m_text.c_str(), &position));
    RequireCode(PrepareFormula(m_formula));
    RequireCode(PrepareFormula(m_twin));
    Formula::CElement* const tree = Formula::g_Formulas.GetAt(m_twin)->GetStartElement();
    Formula::CElement* const own = Formula::g_Formulas.GetAt(m_formula)->GetStartElement();
    for (std::size_t sample = 0; sample < 6; ++sample) {
      if (sample == 4 && (m_flags & 8) != 0) {
        m_noValue = std::bit_cast<double>(kNoValues[(m_flags >> 1) & 3] ^ 1);
        RequireCode(ChangeNoValueValueOfWorkspace(m_workspace, m_noValue));
      }
      if (sample == 5) {
        RequireCode(ResetFormula(m_formula));
        RequireCode(ResetFormula(m_twin));
      }
      SetSample(sample);
      m_ticks.Advance(7);
      const double value = Calculate();
      if (own != nullptr && tree != nullptr) {
        Require(SameBits(value, tree->Calculate()), "the calculation matches the element-tree walk");
      }
    }
  }

  long TypeOf(unsigned short element) {
    long type = 0;
    RequireCode(GetElementTypeOfFormula(m_formula, element, &type));
    return type;
  }

  // Every element, and the first index beyond them.  An argument's index is
  // found by a search through the elements, so the arguments are checked
  // near both ends of a long formula only.
  void Inspect() {
    long start = -1;
    m_out.Checked(GetStartElementOfFormula(m_formula, m_out(&start)));
    unsigned short count = 0;
    while (count < kMaxElements && TypeOf(count) != ElementType::kNone) ++count;
    Require(start >= -1 && start < count, "the start element is an element or -1");
    for (unsigned short e = 0; e < count; ++e) {
      InspectElement(e);
      if (e < kArgumentsCheckedAtEachEnd || count - e <= kArgumentsCheckedAtEachEnd) CheckArguments(e, count);
    }
    InspectElement(count);
  }

  void CheckArguments(unsigned short element, unsigned short count) {
    unsigned long arguments = 0;
    m_out.Checked(GetElementCountOfFormulaElement(m_formula, element, m_out(&arguments)));
    for (unsigned long argument = 0; argument <= arguments; ++argument) {
      long index = -1;
      m_out.Checked(GetElementIndexOfFormulaElement(m_formula, element, argument, m_out(&index)));
      Require(index >= -1 && index < count, "an argument's index is an element or -1");
    }
  }

  void InspectElement(unsigned short element) {
    double value = 0.0;
    long type = 0;
    long id = 0;
    m_out.Checked(GetConstantDoubleOfFormula(m_formula, element, m_out(&value)));
    m_out.Checked(GetInternalDoubleOfFormula(m_formula, element, m_out(&type)));
    m_out.Checked(GetOperatorOfFormula(m_formula, element, m_out(&type)));
    m_out.Checked(GetVariableDoubleOfFormula(m_formula, element, m_out(&id), &value));
    RequireCode(GetVariableDoubleOfFormula(m_formula, element, &id, nullptr));
    for (unsigned long length : {0ul, 1ul, 2ul, 13ul}) {
      TextBuffer name(length);
      const long code = m_out.Checked(
          GetVariableDoubleOfFormulaWithName(m_formula, element, m_out(&id), &value, name.Data(), length));
      if (code == Formula::Result::kNullPointer) name.CheckUntouched();
      if (length == 0) name.CheckTerminated();
      TextBuffer key(length);
      TextBuffer library(length);
      const long copied = m_out.Checked(
          GetExternalOperatorOfFormula(m_formula, element, m_out(key.Data()), m_out(library.Data()), length));
      if (copied == Formula::Result::kNullPointer) {
        key.CheckUntouched();
        library.CheckUntouched();
      }
      if (length == 0) {
        key.CheckTerminated();
        library.CheckTerminated();
      }
    }
  }

  // The checking parse, one collecting parse and the parse-and-calculate
  // parse; then the visible formula into buffers of several lengths.
  void TemporaryParses() {
    unsigned short position = 0;
    switch (m_variant) {
      case 0: RequireCode(ParseFormulaOfWorkspace(m_workspace, m_text.c_str(), &position)); break;
      case 1: RequireCode(ParseFormulaOfWorkspaceEx(m_workspace, m_text.c_str(), &position, nullptr, nullptr)); break;
      case 2: CollectingParse(0, true); break;
      case 3: CollectingParse(1, true); break;
      case 4: CollectingParse(3, true); break;
      case 5: CollectingParse(64, true); break;
      case 6: CollectingParse(64, false); break;
      default: {
        long isConstant = -1;
        unsigned short count = 0;
        m_out.Checked(ParseFormulaOfWorkspaceCheckConstant(m_workspace, m_text.c_str(), &position, &count, nullptr,
                                                           m_out(&isConstant)));
        break;
      }
    }

    TextBuffer parsed(kParsedTextLength);
    double result = 0.0;
    CheckCopy(m_out.Checked(ParseAndCalculateFormulaOfWorkspace(m_workspace, m_text.c_str(), &position,
                                                                m_out(&result), m_out(parsed.Data()))),
              parsed);

    const unsigned long textLength = m_text.size();
    for (unsigned long length : {0ul, 1ul, textLength / 2, textLength + 1, 2 * textLength + 64}) {
      TextBuffer visible(length);
      CheckCopy(m_out.Checked(GetVisibleFormulaFromFormulaOfWorkspace(m_workspace, m_text.c_str(),
                                                                      m_out(visible.Data()), length)),
                visible);
    }
  }

  // The ids land in a buffer of exactly `capacity` entries (or none).
  void CollectingParse(unsigned short capacity, bool withIds) {
    std::vector<long> ids(capacity);
    unsigned short count = capacity;
    unsigned short position = 0;
    const long code = ParseFormulaOfWorkspaceEx(m_workspace, m_text.c_str(), &position, &count,
                                                withIds && capacity > 0 ? ids.data() : nullptr);
    RequireCode(code);
    const bool parsed = code == 0 || code == Formula::Result::kUnknownVariable;
    Require(!parsed || capacity == 0 || count <= capacity, "the collected count fits the capacity");
  }

  std::uint8_t m_flags;
  std::uint8_t m_rotation;
  std::uint8_t m_variant;  // of the temporary parses
  OutPointers m_out;
  std::wstring m_text;
  long m_workspace = -1;
  long m_formula = -1;
  long m_twin = -1;  // the same text, calculated through its tree
  double m_noValue = 0.0;
  Testing::FakeTickCounter m_ticks{1000};
  Testing::FakeCalendarClock m_calendar;
  std::array<double, 4> m_cells{};
};

}  // namespace
}  // namespace Tarvano::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Tarvano::Fuzz;
  ByteReader in({data, size});
  const std::uint8_t flags = in.Byte();
  RequireCode(ChangeDecimalSeparator(static_cast<wchar_t>(in.Byte())));
  RequireCode(ChangeThousandsSeparator(static_cast<wchar_t>(in.Byte())));
  const std::uint8_t choices = in.Byte();
  std::wstring text = ReadText(in);
  if ((flags & 0x30) != 0) text = PaddedTo(text, kMaxText + ((flags & 0x20) != 0 ? 1 : 0));
  RegisterExternalOperations();
  Run(flags, choices, std::move(text)).Go();
  RequireCode(DeleteExternalOperations());
  return 0;
}
