// Cost of one Execute of an operation through the exported functions,
// beside the same computation written natively.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unordered_set>

#include "TavOperation.h"

namespace {

void BM_PlusNVExecute(benchmark::State& state) {
  double r = 0, a = 0, b = 0;
  double *pr = &r, *pa = &a, *pb = &b;
  OperationHandle h = Create(1, "Plus", "ddd", &pr, &pa, &pb);
  a = 1.0;
  for (auto _ : state) {
    b += 1.0;
    benchmark::DoNotOptimize(Execute(h));
    benchmark::DoNotOptimize(r);
  }
  Dispose(h);
}
BENCHMARK(BM_PlusNVExecute);

void BM_PlusNative(benchmark::State& state) {
  double r = 0, a = 1.0, b = 0;
  for (auto _ : state) {
    b += 1.0;
    benchmark::DoNotOptimize(r = a + b);
  }
}
BENCHMARK(BM_PlusNative);

}  // namespace

// ---- Gear detection: reading its table. ----
namespace {

// An ordinary table's record `i`: ratios 1.00000, 1.00001, ... with gears 0 to 99.
void PlainRecord(std::int64_t i, char (&record)[80]) {
  std::snprintf(record, sizeof record, "%.5f =%d", 1.0 + static_cast<double>(i) * 1e-5, static_cast<int>(i % 100));
}

// The bucket count of a hash set reserved for `entries` keys.
std::uint64_t BucketsFor(std::int64_t entries) {
  std::unordered_set<std::uint64_t> index;
  index.reserve(static_cast<std::size_t>(entries));
  return index.bucket_count();
}

// Record `i` of a table crafted against an index hashing an entry as its
// ratio's bits times 256 plus its gear byte: the keys are ratio 1.0's key
// plus multiples of `buckets`, so they all fall into one bucket.  The
// ratios rise from 1.0, written exactly.
void CollidingRecord(std::int64_t i, std::uint64_t buckets, char (&record)[80]) {
  const std::uint64_t key = (std::uint64_t{0x3F800000} << 8) + static_cast<std::uint64_t>(i) * buckets;
  const float ratio = std::bit_cast<float>(static_cast<std::uint32_t>(key >> 8));
  std::snprintf(record, sizeof record, "%.17g =%d", static_cast<double>(ratio), static_cast<int>(key & 0xFF));
}

// A gear table file of `entries` distinct 80-byte records, ordinary or
// crafted to collide, in a temporary folder of its own that dies with the
// object.
class GearTableFile {
 public:
  GearTableFile(std::int64_t entries, bool colliding) {
    std::string folder = (std::filesystem::temp_directory_path() / "gear-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return;
    m_Folder = folder;
    std::ofstream file(Path(), std::ios::binary);
    const std::uint64_t buckets = BucketsFor(entries);
    for (std::int64_t i = 0; i < entries; ++i) {
      char record[80] = {};
      if (colliding) {
        CollidingRecord(i, buckets, record);
      } else {
        PlainRecord(i, record);
      }
      file.write(record, sizeof record);
    }
  }
  ~GearTableFile() {
    if (!m_Folder.empty()) std::filesystem::remove_all(m_Folder);
  }
  GearTableFile(const GearTableFile&) = delete;
  GearTableFile& operator=(const GearTableFile&) = delete;

  std::string Path() const { return (m_Folder / "gears").string(); }

 private:
  std::filesystem::path m_Folder;
};

// Arguments: the number of entries, then 0 for an ordinary table or 1 for
// one crafted to collide.
void BM_GearInitialize(benchmark::State& state) {
  const GearTableFile table(state.range(0), state.range(1) != 0);
  const std::string path = table.Path();
  std::int8_t gear = 0;
  std::uint16_t gate = 1, divisor = 1, dividend = 1;
  std::int8_t* pGear = &gear;
  std::uint16_t *pGate = &gate, *pDivisor = &divisor, *pDividend = &dividend;
  for (auto _ : state) {
    OperationHandle h = Create(0, "Gangermittlung", "bWWW", &pGear, &pGate, &pDivisor, &pDividend);
    if (!Initialize(h, "dp", 1e-6, path.c_str())) state.SkipWithError("the table was not read");
    Dispose(h);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GearInitialize)
    ->ArgsProduct({{10'000, 100'000, 200'000}, {0, 1}})
    ->ArgNames({"entries", "crafted"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

// ---- Statistics: one Execute of the windowed mean ("Average", as the
// engine's MEAN builds it: the twin) and of "Statistics", without a window
// (0) and with one, over eight repeating samples within the whole finite
// range. ----
namespace {

constexpr double kLowest = std::numeric_limits<double>::lowest();
constexpr double kLargest = std::numeric_limits<double>::max();

double NextSample(std::uint32_t& i) { return 1.0 + 0.1 * static_cast<double>(++i & 7u); }

// Writes the stream into `input` and executes `h` once per iteration; then disposes of it.
void ExecuteOverStream(benchmark::State& state, OperationHandle h, double& input, double& mean) {
  std::uint32_t i = 0;
  for (auto _ : state) {
    input = NextSample(i);
    benchmark::DoNotOptimize(Execute(h));
    benchmark::DoNotOptimize(mean);
  }
  Dispose(h);
}

std::uint32_t WindowLength(const benchmark::State& state) { return static_cast<std::uint32_t>(state.range(0)); }

void BM_AverageExecute(benchmark::State& state) {
  double mean = 0, a = 0;
  double *pMean = &mean, *pa = &a;
  OperationHandle h = Create(1, "Average", "dd", &pMean, &pa);
  Initialize(h, "LddL", WindowLength(state), kLowest, kLargest, std::uint32_t{1});
  ExecuteOverStream(state, h, a, mean);
}
BENCHMARK(BM_AverageExecute)->Arg(0)->Arg(10)->Arg(1000);

void BM_StatisticsExecute(benchmark::State& state) {
  double minimum = 0, maximum = 0, mean = 0, a = 0;
  double *pMinimum = &minimum, *pMaximum = &maximum, *pMean = &mean, *pa = &a;
  OperationHandle h = Create(0, "Statistics", "dddd", &pMinimum, &pMaximum, &pMean, &pa);
  Initialize(h, "Ldd", WindowLength(state), kLowest, kLargest);
  ExecuteOverStream(state, h, a, mean);
}
BENCHMARK(BM_StatisticsExecute)->Arg(0)->Arg(10)->Arg(1000);

}  // namespace
