/*
 * Builds a table of gear ratios from a file and looks up the gear for a pair of speeds. Initialize
 * has ReadGearTable fetch records through ReadOnlyFile, EntryOf turns each into an entry, and
 * those not yet held are appended to m_GearTable. Execute searches that table from the front, so
 * where windows overlap, the entry loaded earlier wins, also across several Initialize calls.
 */
#include "ops/gear/GearDetection.h"

#include <fcntl.h>
#include <locale.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "opcore/Conversions.h"
#include "opcore/Parameters.h"

namespace Tarvano::Operation {
namespace {

constexpr std::size_t kRecordSize = 80;
using Record = std::array<char, kRecordSize>;

// Numbers in the file are read as the C locale writes them.
locale_t CLocale() {
  // Created once, on first use, and kept for the life of the process. A failed newlocale leaves it
  // null, which ReadGearTable tests before any parsing.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return cLocale;
}

// strtol of a platform whose long has 32 bits: saturated to that range.
SInt8 GearOf(const std::string& text) {
  const long long value = strtoll_l(text.c_str(), nullptr, 10, CLocale());
  const long long saturated = std::clamp<long long>(value, std::numeric_limits<SInt32>::min(),
                                                    std::numeric_limits<SInt32>::max());
  // Keeps the low 8 bits as a signed value: 200 gives -56. Text without a leading number has
  // parsed as 0.
  return static_cast<SInt8>(static_cast<UInt8>(saturated & 0xFF));
}

std::optional<GearRatioEntry> EntryOf(const Record& record) {
  // The length is bounded because a record filled to its last byte has no terminating NUL.
  const std::string_view text(record.data(), strnlen(record.data(), record.size()));
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  // The copy supplies the terminating NUL that strtod_l needs; a view into the record has none.
  const std::string ratio(text.substr(0, equals));
  const double value = strtod_l(ratio.c_str(), nullptr, CLocale());
  return GearRatioEntry{CastValue<Float32>(value), GearOf(std::string(text.substr(equals + 1)))};
}

class ReadOnlyFile {
 public:
  // Opening never waits (a FIFO without writer would).
  explicit ReadOnlyFile(const char* path) : m_fd(open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
  ~ReadOnlyFile() {
    if (m_fd >= 0) close(m_fd);
  }
  // A copy would close the same descriptor a second time.
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Asks the open descriptor rather than the path, so the file tested is the one that is read.
  bool IsRegular() const {
    struct stat status;
    return m_fd >= 0 && fstat(m_fd, &status) == 0 && S_ISREG(status.st_mode);
  }

  enum class Outcome { Record, End, Error };

  // The next whole record; End also for a shorter tail.
  Outcome Read(Record& record) {
    // One read may deliver only part of a record, say 50 bytes and then 30, so the pieces are
    // gathered until it is full.
    std::size_t filled = 0;
    while (filled < record.size()) {
      const ssize_t n = read(m_fd, record.data() + filled, record.size() - filled);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Outcome::Error;
      if (n == 0) return Outcome::End;
      filled += static_cast<std::size_t>(n);
    }
    return Outcome::Record;
  }

 private:
  int m_fd;
};

// The entries of the file in record order; nullopt when it is no regular
// file or cannot be read to its end.
std::optional<std::vector<GearRatioEntry>> ReadGearTable(const char* path) {
  if (CLocale() == locale_t{}) return std::nullopt;
  ReadOnlyFile file(path);
  if (!file.IsRegular()) return std::nullopt;
  std::vector<GearRatioEntry> entries;
  Record record;
  for (;;) {
    switch (file.Read(record)) {
      case ReadOnlyFile::Outcome::Record:
        if (const std::optional<GearRatioEntry> entry = EntryOf(record)) entries.push_back(*entry);
        break;
      case ReadOnlyFile::Outcome::End: return entries;
      case ReadOnlyFile::Outcome::Error: return std::nullopt;
    }
  }
}

// Comparing bits lets a NaN ratio equal itself, so loading it again adds nothing, while 0 and -0
// stay distinct.
bool SameEntry(const GearRatioEntry& a, const GearRatioEntry& b) {
  return std::bit_cast<std::uint32_t>(a.ratio) == std::bit_cast<std::uint32_t>(b.ratio) && a.gear == b.gear;
}

}  // namespace

bool CGangermittlung::Execute() {
  const UInt16 divisor = **m_ppOperand2;
  if (**m_ppOperand1 == 0 || divisor == 0) return false;
  const Float32 r = CastValue<Float32>(static_cast<double>(**m_ppOperand3) / static_cast<double>(divisor));
  for (const GearRatioEntry& entry : m_GearTable) {
    // With ratio 3.5 and tolerance 0.25, an r of 3.6 matches and an r of exactly 3.75 does not.
    if (double{entry.ratio} - double{m_Tolerance} < r && r < double{entry.ratio} + double{m_Tolerance}) {
      **m_ppResult = entry.gear;
      return true;
    }
  }
  return false;
}

bool CGangermittlung::Initialize(const char* paramTypes, va_list args) {
  ParameterReader parameters(paramTypes, args);
  if (parameters.Count() != 2) return false;
  m_Tolerance = parameters.Value<Float32>();
  const char* path = parameters.Text();
  if (path == nullptr) return false;
  const std::optional<std::vector<GearRatioEntry>> entries = ReadGearTable(path);
  if (!entries) return false;
  // The search also sees entries appended earlier in this loop, so a duplicate within one file is
  // dropped too.
  for (const GearRatioEntry& entry : *entries) {
    const auto same = [&](const GearRatioEntry& held) { return SameEntry(held, entry); };
    if (std::none_of(m_GearTable.begin(), m_GearTable.end(), same)) m_GearTable.push_back(entry);
  }
  return true;
}

}  // namespace Tarvano::Operation
