#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "TavOperation.h"
#include "tests/support/TypedOperation.h"

namespace {

using Tarvano::Testing::TypedOperation;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int8_t kResultMarker = -128;
constexpr std::uint16_t kMarker = 0xFFFF;

// One 80-byte record: the text, then NULs.
std::string Record(const std::string& text) {
  std::string record = text;
  record.resize(80, '\0');
  return record;
}

std::string Records(const std::vector<std::string>& texts) {
  std::string bytes;
  for (const std::string& t : texts) bytes += Record(t);
  return bytes;
}

// Gear detection over test-owned cells (operand markers 0xFFFF, result
// marker -128), with its table files in a directory of its own.
class GearDetection : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "gear-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = (m_dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  using Gear = TypedOperation<std::int8_t, std::uint16_t, std::uint16_t, std::uint16_t>;

  static std::unique_ptr<Gear> Make(std::uint8_t nvMode = 0) {
    return std::make_unique<Gear>(nvMode, "Gangermittlung", "bWWW", kResultMarker, kMarker, kMarker, kMarker);
  }
  static bool Load(Gear& gear, double tolerance, const std::string& path) {
    return Initialize(gear.Handle(), "dp", tolerance, path.c_str());
  }
  // The gear written for dividend / divisor with the gate open, or nullopt.
  static std::optional<int> GearAt(Gear& gear, std::uint16_t divisor, std::uint16_t dividend,
                                   std::uint16_t gate = 1) {
    gear.SetResult(99);
    if (!gear.Run(gate, divisor, dividend)) {
      EXPECT_EQ(gear.Result(), 99);
      return std::nullopt;
    }
    return gear.Result();
  }

  std::filesystem::path m_dir;
};

TEST_F(GearDetection, FirstEntryWhoseOpenWindowHoldsTheRatio) {
  auto gear = Make();
  ASSERT_TRUE(Load(*gear, 0.5, File("t", Records({"3.5 =1", "3.75 =2", "=7", "10 =3"}))));
  struct Row {
    std::uint16_t gate, divisor, dividend;
    std::optional<int> gear;
  };
  const Row kRows[] = {
      {1, 4, 13, 1},              // 3.25: only the first window
      {1, 100, 375, 1},           // 3.75: both windows, the first wins
      {1, 1, 4, 2},               // 4.0: the first window's upper bound is outside it
      {1, 1, 3, std::nullopt},    // 3.0: on the first window's lower bound
      {1, 7, 0, 7},               // 0.0: the entry without a ratio text
      {1, 1, 10, 3},
      {1, 1, 6, std::nullopt},
      {0, 4, 13, std::nullopt},   // gate closed
      {1, 0, 13, std::nullopt},   // no division by 0
      {kMarker, kMarker, 1, 7},   // the plain class computes with markers
  };
  for (const Row& r : kRows) {
    SCOPED_TRACE(testing::Message() << r.gate << " " << r.divisor << " " << r.dividend);
    EXPECT_EQ(GearAt(*gear, r.divisor, r.dividend, r.gate), r.gear);
  }
}

TEST_F(GearDetection, RecordTexts) {
  auto gear = Make();
  const std::string unterminated = "5.0 =" + std::string(74, ' ') + "6";  // all 80 bytes
  ASSERT_EQ(unterminated.size(), 80u);
  const std::string file = Records({"3.52 =2", "3.55=1", "1.0 =300", "1.5 =-1", "2.0 =99999999999",
                                    "2.5 =-99999999999", "no equals sign", "", std::string("6.0\0=9", 6),
                                    " +7.25e0 = 12 x"}) +
                           unterminated;
  ASSERT_TRUE(Load(*gear, 0.001, File("t", file)));
  EXPECT_EQ(GearAt(*gear, 100, 352), 2);
  EXPECT_EQ(GearAt(*gear, 100, 355), 1);  // the whole text before "=" is the ratio
  EXPECT_EQ(GearAt(*gear, 1, 1), 44);     // 300 keeps its low 8 bits
  EXPECT_EQ(GearAt(*gear, 2, 3), -1);
  // Numbers beyond 32 bits saturate first, as a 32-bit strtol does.
  EXPECT_EQ(GearAt(*gear, 1, 2), -1);
  EXPECT_EQ(GearAt(*gear, 2, 5), 0);
  EXPECT_EQ(GearAt(*gear, 1, 6), std::nullopt);  // the text ends at its NUL
  EXPECT_EQ(GearAt(*gear, 4, 29), 12);
  EXPECT_EQ(GearAt(*gear, 1, 5), 6);
}

TEST_F(GearDetection, WholeRecordsOnly) {
  struct FileCase {
    std::string bytes;
    bool found;
  };
  const FileCase kFiles[] = {
      {Records({"1 =1", "2 =2"}) + std::string("3 =3").append(36, '\0'), true},  // 200 bytes: the tail is ignored
      {std::string("2 =2").append(75, '\0'), false},                // 79 bytes
      {"", false},
  };
  for (const FileCase& f : kFiles) {
    SCOPED_TRACE(f.bytes.size());
    auto gear = Make();
    ASSERT_TRUE(Load(*gear, 0.25, File("t", f.bytes)));
    EXPECT_EQ(GearAt(*gear, 1, 2), f.found ? std::optional<int>(2) : std::nullopt);
    EXPECT_EQ(GearAt(*gear, 1, 3), std::nullopt);
  }
}

TEST_F(GearDetection, OnlyARegularFileThatReadsToItsEnd) {
  auto gear = Make();
  const std::string fifo = (m_dir / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(Load(*gear, 0.5, m_dir.string()));
  EXPECT_FALSE(Load(*gear, 0.5, fifo));  // refused without waiting for a writer
  EXPECT_FALSE(Load(*gear, 0.5, (m_dir / "missing").string()));
  EXPECT_FALSE(Initialize(gear->Handle(), "dp", 0.5, static_cast<const char*>(nullptr)));
  EXPECT_FALSE(Load(*gear, 0.5, "/proc/self/mem"));  // a regular file whose reading fails
  EXPECT_EQ(GearAt(*gear, 1, 1), std::nullopt);
}

TEST_F(GearDetection, TablesAccumulateAndTheToleranceFollowsEachCall) {
  auto gear = Make();
  const std::string first = File("a", Records({"2 =2", "3 =3"}));
  ASSERT_TRUE(Load(*gear, 0.5, first));
  ASSERT_TRUE(Load(*gear, 0.5, first));  // nothing new: the same results
  EXPECT_EQ(GearAt(*gear, 1, 2), 2);
  ASSERT_TRUE(Load(*gear, 0.5, File("b", Records({"2 =5", "4 =4"}))));
  EXPECT_EQ(GearAt(*gear, 1, 2), 2);  // earlier entries keep precedence
  EXPECT_EQ(GearAt(*gear, 1, 4), 4);

  EXPECT_FALSE(Initialize(gear->Handle(), "dpd", 0.0, first.c_str(), 1.0));
  EXPECT_EQ(GearAt(*gear, 1, 3), 3);  // tolerance unchanged
  EXPECT_FALSE(Load(*gear, 0.0, (m_dir / "missing").string()));
  EXPECT_EQ(GearAt(*gear, 1, 3), std::nullopt);  // the new tolerance stays
  Reset(gear->Handle());
  ASSERT_TRUE(Load(*gear, 0.5, File("empty", "")));
  EXPECT_EQ(GearAt(*gear, 1, 3), 3);  // Reset and an empty file keep the table
}

// Tables longer than one read of the file (1024 records): ratios k / 4 with
// gear k % 127, for k = 1 ... 2600, then a 40-byte tail.  The duplicate-heavy
// table holds each record again, once more spelt otherwise ("650" and
// "650.000000"), an earlier record again, and an entry of the same ratio with
// another gear; the first match wins, so both give the same gears.
TEST_F(GearDetection, DuplicateHeavyAndDistinctTablesMatchAlike) {
  constexpr int kRatios = 2600;
  const auto entry = [](const char* ratioFormat, int k, int gear) {
    char text[48];
    std::snprintf(text, sizeof text, ratioFormat, k / 4.0, gear);
    return std::string(text);
  };
  std::string distinct;
  std::string duplicated;
  for (int k = 1; k <= kRatios; ++k) {
    const std::string first = entry("%f =%d", k, k % 127);
    const int earlier = std::max(k - 1, 1);
    distinct += Record(first);
    duplicated += Records({first, entry("%g =%d", k, k % 127), first, entry("%f =%d", earlier, earlier % 127),
                           entry("%f =%d", k, k % 127 + 1)});
  }
  const std::string tail(40, '\0');
  for (const std::string& bytes : {distinct + tail, duplicated + tail}) {
    SCOPED_TRACE(bytes.size() / 80);
    auto gear = Make();
    ASSERT_TRUE(Load(*gear, 0.125, File("t", bytes)));
    for (int k = 1; k <= kRatios; ++k) {
      ASSERT_EQ(GearAt(*gear, 4, static_cast<std::uint16_t>(k)), k % 127) << k;
      ASSERT_EQ(GearAt(*gear, 8, static_cast<std::uint16_t>(2 * k + 1)), std::nullopt) << k;  // between windows
    }
  }
}

// A divisor and dividend whose ratio, rounded to Float32, lies within
// `within` of `x`; nullopt when no pair of 16-bit numbers gives one.
std::optional<std::pair<std::uint16_t, std::uint16_t>> FractionNear(double x, double within) {
  for (std::uint32_t divisor = 1; divisor <= 0xFFFF; ++divisor) {
    const double dividend = std::round(x * divisor);
    if (dividend > 0xFFFF) break;
    if (std::abs(static_cast<float>(dividend / divisor) - x) < within) {
      return std::pair{static_cast<std::uint16_t>(divisor), static_cast<std::uint16_t>(dividend)};
    }
  }
  return std::nullopt;
}

// A table crafted against an index hashing an entry as its ratio's bits
// times 256 plus its gear byte, as a hash set reserved for the file's
// records would: ratio 1.3's key plus multiples of the set's bucket count,
// all in one bucket, in a scrambled record order, then each record once
// more, in reverse order.  Its plain twin holds each record once.  Each
// ratio lies in its own window and its two neighbours', so the entry of the
// three that the file holds first gives the gear.  (Near fractions of small
// denominators no 16-bit pair comes close enough; those go unprobed.)
TEST_F(GearDetection, TableCraftedToCollideMatchesItsPlainTwin) {
  constexpr std::size_t kEntries = 20'000;
  constexpr std::size_t kStride = 7919;  // coprime to kEntries: scrambles the records
  constexpr double kUlp = 0x1p-23;       // of the ratios, all in [1, 2)
  std::unordered_set<std::uint64_t> index;
  index.reserve(2 * kEntries);
  const std::uint64_t buckets = index.bucket_count();
  // Ratios s or s + 1 ulps apart: windows of 1.5 s hold a ratio within s / 8
  // of an entry's and its neighbours', not the next ones'.
  const double spacing = static_cast<double>(buckets / 256);
  ASSERT_GE(spacing, 16);
  const double tolerance = 1.5 * spacing * kUlp;
  std::vector<float> ratios;
  std::vector<int> gears;
  std::vector<std::string> records;
  for (std::uint64_t i = 0; i < kEntries; ++i) {
    const std::uint64_t key = (std::uint64_t{std::bit_cast<std::uint32_t>(1.3f)} << 8) + i * buckets;
    ratios.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(key >> 8)));
    gears.push_back(static_cast<std::int8_t>(key & 0xFF));
    char text[48];
    std::snprintf(text, sizeof text, "%.17g =%d", static_cast<double>(ratios.back()), static_cast<int>(key & 0xFF));
    records.push_back(Record(text));
  }
  ASSERT_LT(ratios.back(), 2.0f);
  std::vector<std::size_t> position(kEntries);
  std::string plain;
  for (std::size_t at = 0; at < kEntries; ++at) {
    const std::size_t entry = at * kStride % kEntries;
    position[entry] = at;
    plain += records[entry];
  }
  std::string crafted = plain;
  for (std::size_t at = kEntries; at-- > 0;) crafted.append(plain, at * 80, 80);

  for (const std::string& bytes : {crafted, plain}) {
    SCOPED_TRACE(bytes.size() / 80);
    auto gear = Make();
    ASSERT_TRUE(Load(*gear, tolerance, File("t", bytes)));
    std::size_t probed = 0;
    for (std::size_t i = 1; i + 1 < kEntries; i += 37) {
      const auto near = FractionNear(ratios[i], spacing / 8 * kUlp);
      if (!near) continue;
      ++probed;
      const std::size_t first = std::min({position[i - 1], position[i], position[i + 1]});
      const std::size_t winner = first == position[i] ? i : first == position[i - 1] ? i - 1 : i + 1;
      ASSERT_EQ(GearAt(*gear, near->first, near->second), gears[winner]) << i;
    }
    EXPECT_GT(probed, kEntries / 37 * 9 / 10);
  }
}

TEST_F(GearDetection, NoWindowForToleranceZeroNegativeOrNaN) {
  const std::string path = File("t", Records({"2 =2"}));
  for (double tolerance : {0.0, -1.0, kNaN}) {
    SCOPED_TRACE(tolerance);
    auto gear = Make();
    ASSERT_TRUE(Load(*gear, tolerance, path));
    EXPECT_EQ(GearAt(*gear, 1, 2), std::nullopt);
  }
}

TEST_F(GearDetection, TwinYieldsNoValueForAnOperandAtItsMarker) {
  auto twin = Make(1);
  ASSERT_TRUE(Load(*twin, 0.5, File("t", Records({"1 =1", "2 =2"}))));
  EXPECT_EQ(GearAt(*twin, 1, 2), 2);
  for (int position = 0; position < 3; ++position) {
    std::uint16_t cells[3] = {1, 1, 2};
    cells[position] = kMarker;
    EXPECT_FALSE(twin->Run(cells[0], cells[1], cells[2]));
    EXPECT_EQ(twin->Result(), kResultMarker);
  }
}

TEST_F(GearDetection, NumbersReadAlikeInEveryLocale) {
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no locale with a decimal comma";
  auto gear = Make();
  const bool loaded = Load(*gear, 0.01, File("t", Records({"2.5 =2", "3,5 =3"})));
  std::setlocale(LC_ALL, "C");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(GearAt(*gear, 2, 5), 2);
  EXPECT_EQ(GearAt(*gear, 1, 3), 3);  // "3,5" reads as 3
}

}  // namespace
