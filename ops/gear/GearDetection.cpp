#include "ops/gear/GearDetection.h"

#include <fcntl.h>
#include <locale.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <compare>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "opcore/Conversions.h"
#include "opcore/Parameters.h"

namespace Tarvano::Operation {
namespace {

constexpr std::size_t kRecordSize = 80;
constexpr std::size_t kRecordsPerRead = 1024;  // 80 KiB a read call
using Record = std::span<const char, kRecordSize>;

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

std::optional<GearRatioEntry> EntryOf(Record record) {
  const std::string_view text(record.data(), strnlen(record.data(), record.size()));
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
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

  // Fills `buffer` from the file: the bytes read, fewer only at its end, or
  // nullopt on a read error.
  std::optional<std::size_t> Fill(std::span<char> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
      const ssize_t n = read(m_fd, buffer.data() + filled, buffer.size() - filled);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return std::nullopt;
      if (n == 0) break;
      filled += static_cast<std::size_t>(n);
    }
    return filled;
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
  std::vector<char> buffer(kRecordsPerRead * kRecordSize);
  for (;;) {
    const std::optional<std::size_t> filled = file.Fill(buffer);
    if (!filled) return std::nullopt;
    // Whole records only: a shorter tail can only be the file's last bytes.
    for (std::size_t at = 0; at + kRecordSize <= *filled; at += kRecordSize) {
      if (const std::optional<GearRatioEntry> entry = EntryOf(Record(&buffer[at], kRecordSize))) {
        entries.push_back(*entry);
      }
    }
    if (*filled < buffer.size()) return entries;
  }
}

// An entry's ratio bits and gear: equal keys, equal entries (so -0.0 and
// +0.0 are two ratios, and a NaN equals only a NaN of the same bits).
std::uint64_t KeyOf(const GearRatioEntry& entry) {
  return std::uint64_t{std::bit_cast<std::uint32_t>(entry.ratio)} << 8 | std::bit_cast<std::uint8_t>(entry.gear);
}

// Appends the entries the table does not hold yet, in their order.  Held and
// new entries sorted by key, ties by position, put the earliest of each key
// first in its run; a new entry heading its run is new to the table.  A sort
// costs n log n whatever the keys, which no hash of them promises: the file
// is the host's input.
void AppendDistinct(std::vector<GearRatioEntry>& table, const std::vector<GearRatioEntry>& entries) {
  struct Placed {
    std::uint64_t key;
    std::size_t position;  // the table's entries, then the new ones
    auto operator<=>(const Placed&) const = default;
  };
  const std::size_t held = table.size();
  std::vector<Placed> placed;
  placed.reserve(held + entries.size());
  for (std::size_t i = 0; i < held; ++i) placed.push_back({KeyOf(table[i]), i});
  for (std::size_t i = 0; i < entries.size(); ++i) placed.push_back({KeyOf(entries[i]), held + i});
  std::ranges::sort(placed);
  std::vector<bool> isNew(entries.size(), false);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const bool headsRun = i == 0 || placed[i - 1].key != placed[i].key;
    if (headsRun && placed[i].position >= held) isNew[placed[i].position - held] = true;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (isNew[i]) table.push_back(entries[i]);
  }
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
  AppendDistinct(m_GearTable, *entries);
  return true;
}

}  // namespace Tarvano::Operation
