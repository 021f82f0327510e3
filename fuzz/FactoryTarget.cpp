// Fuzz target of the operation factory and the operation life cycle, driven
// through the exported functions only, as a host reading its operations from
// a configuration file would drive them.
//
// Input, front to back (ByteReader: missing bytes read as zeros):
//   nvMode
//   how the operation is named, by the byte's value modulo 3:
//     0  a combination the factory accepts: a 16-bit row number
//     1  a factory name (a byte), possibly mutated (a byte choosing the
//        mutation and one for its argument), and a signature of up to 19
//        letters (a length byte, then one byte per letter)
//     2  raw texts: a length byte and the name's bytes, a length byte and the
//        signature's bytes (length 255: a null pointer)
//   a 32-bit mask of holders that are null while Create runs: bits 0 to 16
//   choose holder i.  A chosen operand holder is null (no marker); a chosen
//   output holder, which must point at a cell, stays unless bit 31 is set
//   (a result holder that points at no cell).  With bit 30 set every chosen
//   holder's address is passed as null instead.
//   one 64-bit value per holder: the cell's value at Create, its marker
//   Initialize's parameters (ReadParameters)
//   a count of steps, then each step: Execute with new operand values,
//   Reset, Initialize again, or re-pointing one holder to a spare cell
// Terminate and Dispose end every run that built an operation.
//
// Besides the sanitizers, the target checks the message rules: every
// message has a level of 2, 4 or 8 and the library's prefix and fits the
// 120-byte buffer; Create reports at most one message, none when it builds.
// It checks the refusals of holders too: a null holder address or a result
// holder that points at no cell gives null, and a combination the factory
// accepts then gives null silently (with sound holders it builds).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "TavOperation.h"
#include "fuzz/ByteReader.h"
#include "fuzz/FactoryRows.h"
#include "fuzz/InitializeCall.h"
#include "fuzz/Require.h"

namespace Tarvano::Fuzz {
namespace {

constexpr std::size_t kHolderCount = 17;  // the most Create ever reads
constexpr std::size_t kMaxMutatedSignature = 19;
constexpr char kTypeLetters[] = "BWLQbwlqFfDdx";  // "x" names no type
constexpr char kDoubleLetters[] = "dDfF";

// The operations with several outputs come first in their signatures.
std::size_t OutputCount(const char* name) {
  if (name == nullptr) return 1;
  const std::string_view n(name);
  if (n == "Extract8Bits") return 8;
  if (n == "Extract16Bits") return 16;
  if (n == "Statistics") return 3;
  return 1;
}

std::size_t g_messageCount = 0;

void CheckMessage(std::int32_t level, const char* text) {
  Require(level == 2 || level == 4 || level == 8, "message level is 2, 4 or 8");
  Require(text != nullptr, "message text is not null");
  const std::string_view message(text);
  Require(message.size() < 120, "message fits the 120-byte buffer");
  Require(message.starts_with("TavOperation.dll : "), "message has the library prefix");
  ++g_messageCount;
}

const std::vector<std::string>& FactoryNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> unique;
    for (const FactoryRow& row : kFactoryRows) {
      if (std::find(unique.begin(), unique.end(), row.name) == unique.end()) unique.emplace_back(row.name);
    }
    return unique;
  }();
  return names;
}

// A factory name changed the way a hand-written configuration gets it wrong.
std::string MutatedName(ByteReader& in) {
  std::string name = FactoryNames()[in.Below(FactoryNames().size())];
  const std::uint8_t mutation = in.Byte();
  const std::uint8_t argument = in.Byte();
  const std::size_t at = argument % name.size();
  switch (mutation % 5) {
    case 0: break;
    case 1: name[at] = static_cast<char>(name[at] ^ 0x20); break;  // letter case
    case 2: name.resize(at); break;
    case 3: name.push_back(static_cast<char>(argument)); break;
    case 4: name[at] = static_cast<char>(argument); break;
  }
  return name;
}

// A text read as a length byte and its bytes (the library reads it up to
// its first zero byte); length 255 stands for a null pointer.
struct RawText {
  std::string text;
  bool present = true;
  const char* Pointer() const { return present ? text.c_str() : nullptr; }
};

RawText ReadRawText(ByteReader& in) {
  const std::uint8_t length = in.Byte();
  if (length == 255) return {{}, false};
  const auto bytes = in.Take(length);
  return {std::string(bytes.begin(), bytes.end()), true};
}

struct Naming {
  RawText name;
  RawText signature;
  bool accepted = false;  // a row of the factory's table
};

Naming ReadNaming(ByteReader& in) {
  switch (in.Below(3)) {
    case 0: {
      const FactoryRow& row = kFactoryRows[in.Bits<std::uint16_t>() % std::size(kFactoryRows)];
      return {{row.name}, {row.signature}, true};
    }
    case 1: {
      Naming naming{{MutatedName(in)}, {}};
      const std::size_t length = in.Below(kMaxMutatedSignature + 1);
      for (std::size_t i = 0; i < length; ++i) {
        naming.signature.text.push_back(kTypeLetters[in.Below(sizeof kTypeLetters - 1)]);
      }
      return naming;
    }
    default: {
      RawText name = ReadRawText(in);
      return {name, ReadRawText(in)};
    }
  }
}

// Initialize's parameters: a byte of 255 passes a null paramTypes; a byte
// with the high bit set a list of doubles (up to 16), else a mixed list (up
// to 4) of any letters; then a 64-bit value per parameter.
struct Parameters {
  std::string letters;
  bool present = true;
  std::vector<Parameter> values;
};

Parameters ReadParameters(ByteReader& in) {
  const std::uint8_t shape = in.Byte();
  if (shape == 255) return {{}, false, {}};
  Parameters p;
  const bool doubles = (shape & 0x80) != 0;
  const std::size_t count = doubles ? (shape & 0x7F) % (kMaxDoubleParameters + 1)
                                    : shape % (kMaxMixedParameters + 1);
  for (std::size_t i = 0; i < count; ++i) {
    p.letters.push_back(doubles ? kDoubleLetters[in.Below(sizeof kDoubleLetters - 1)]
                                : kTypeLetters[in.Below(sizeof kTypeLetters - 1)]);
  }
  for (char letter : p.letters) p.values.push_back({ClassOfLetter(letter), in.Bits<std::uint64_t>()});
  return p;
}

bool InitializeWith(OperationHandle h, const Parameters& p) {
  return CallInitialize(h, p.present ? p.letters.c_str() : nullptr, p.values);
}

// The host's side of one operation: a cell and a holder per letter, and a
// spare cell per holder to re-point it to.
class Host {
 public:
  explicit Host(ByteReader& in) : m_in(in) {}

  void Run() {
    const std::uint8_t nvMode = m_in.Byte();
    const Naming naming = ReadNaming(m_in);
    const OperationHandle h = CreateOver(nvMode, naming);
    if (h == nullptr) return;
    InitializeWith(h, ReadParameters(m_in));
    const std::size_t steps = m_in.Byte() % 32;
    for (std::size_t i = 0; i < steps && !m_in.AtEnd(); ++i) Step(h);
    Terminate(h);
    Dispose(h);
  }

 private:
  OperationHandle CreateOver(std::uint8_t nvMode, const Naming& naming) {
    const char* signature = naming.signature.Pointer();
    m_used = signature == nullptr ? 0 : std::min(std::strlen(signature), kHolderCount);
    m_outputs = OutputCount(naming.name.Pointer());
    const auto mask = m_in.Bits<std::uint32_t>();
    const bool nullAddresses = ((mask >> 30) & 1) != 0;
    const bool outputsAtNoCell = ((mask >> 31) & 1) != 0;
    bool brokenHolder = false;  // one that Create must refuse
    std::array<void**, kHolderCount> addresses{};
    for (std::size_t i = 0; i < kHolderCount; ++i) addresses[i] = &m_holders[i];
    for (std::size_t i = 0; i < m_used; ++i) {
      m_cells[i] = m_markers[i] = m_in.Bits<std::uint64_t>();
      m_holders[i] = &m_cells[i];
      const bool output = i < m_outputs;
      if (((mask >> i) & 1) == 0 || (output && !outputsAtNoCell && !nullAddresses)) continue;
      if (nullAddresses) {
        addresses[i] = nullptr;
      } else {
        m_holders[i] = nullptr;
      }
      brokenHolder = brokenHolder || nullAddresses || output;
    }
    g_messageCount = 0;
    const OperationHandle h = std::apply(
        [&](auto... address) { return Create(nvMode, naming.name.Pointer(), signature, address...); }, addresses);
    Require(g_messageCount <= 1, "Create reports at most one message");
    Require(h == nullptr || g_messageCount == 0, "Create reports nothing when it builds");
    Require(h == nullptr || !brokenHolder, "Create refuses a null holder address and a result holder at no cell");
    if (naming.accepted) {
      Require((h != nullptr) == !brokenHolder, "Create builds a combination it accepts unless a holder is refused");
      Require(g_messageCount == 0, "Create refuses holders silently");
    }
    for (std::size_t i = 0; i < m_used; ++i) m_holders[i] = &m_cells[i];
    return h;
  }

  void Step(OperationHandle h) {
    switch (m_in.Below(8)) {
      case 5: Reset(h); break;
      case 6: InitializeWith(h, ReadParameters(m_in)); break;
      case 7: RepointHolder(); break;
      default: WriteOperands(); Execute(h); break;
    }
  }

  // Each operand cell gets its marker (odd byte) or a new value.
  void WriteOperands() {
    for (std::size_t i = m_outputs; i < m_used; ++i) {
      const bool marker = (m_in.Byte() & 1) != 0;
      *static_cast<std::uint64_t*>(m_holders[i]) = marker ? m_markers[i] : m_in.Bits<std::uint64_t>();
    }
  }

  void RepointHolder() {
    if (m_used == 0) return;
    const std::size_t i = m_in.Below(m_used);
    m_holders[i] = m_holders[i] == &m_cells[i] ? static_cast<void*>(&m_spares[i]) : &m_cells[i];
  }

  ByteReader& m_in;
  std::size_t m_used = 0;
  std::size_t m_outputs = 1;
  std::array<std::uint64_t, kHolderCount> m_cells{};
  std::array<std::uint64_t, kHolderCount> m_spares{};
  std::array<std::uint64_t, kHolderCount> m_markers{};
  std::array<void*, kHolderCount> m_holders{};
};

}  // namespace
}  // namespace Tarvano::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Tarvano::Fuzz;
  static const bool callbackSet = (SetMessageCallback(CheckMessage), true);
  (void)callbackSet;
  ByteReader in({data, size});
  Host(in).Run();
  return 0;
}
