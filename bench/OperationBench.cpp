// Cost of one Execute of an operation through the exported functions,
// beside the same computation written natively.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <bit>
#include <chrono>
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

// ---- Statistics: one Execute of the mean of "Average" (as the engine's
// MEAN builds it: the twin) and of "Statistics", without a window (0) and
// with one, over an ordinary stream (eight repeating samples) and over a
// window of ones that holds the two largest doubles at every sample (they
// enter again as they leave).  BM_..._Slowest gives the slowest of 10^6
// Execute calls, each timed, after the window has filled. ----
namespace {

constexpr double kLowest = std::numeric_limits<double>::lowest();
constexpr double kLargest = std::numeric_limits<double>::max();
constexpr int kTimedCalls = 1'000'000;

class MeanStream {
 public:
  MeanStream(bool largestPair, std::uint32_t window) : m_bLargestPair(largestPair), m_dwPeriod(window) {}

  // The window's first filling: ones before the pair.
  double First() { return m_bLargestPair ? 1.0 : Next(); }

  double Next() {
    if (!m_bLargestPair) return 1.0 + 0.1 * static_cast<double>(++m_dwIndex & 7u);
    if (m_dwIndex == m_dwPeriod) m_dwIndex = 0;
    return m_dwIndex++ < 2 ? kLargest : 1.0;
  }

 private:
  bool m_bLargestPair;
  std::uint32_t m_dwPeriod;
  std::uint32_t m_dwIndex = 0;
};

// The operation over a window of `window` samples, filled from the stream.
class MeanOperation {
 public:
  MeanOperation(bool statistics, std::uint32_t window, MeanStream& stream) {
    if (statistics) {
      m_hOperation = Create(0, "Statistics", "dddd", &m_pMinimum, &m_pMaximum, &m_pMean, &m_pInput);
      Initialize(m_hOperation, "Ldd", window, kLowest, kLargest);
    } else {
      m_hOperation = Create(1, "Average", "dd", &m_pMean, &m_pInput);
      Initialize(m_hOperation, "LddL", window, kLowest, kLargest, std::uint32_t{1});
    }
    for (std::uint32_t i = 0; i < window; ++i) Step(stream.First());
  }
  ~MeanOperation() { Dispose(m_hOperation); }
  MeanOperation(const MeanOperation&) = delete;
  MeanOperation& operator=(const MeanOperation&) = delete;

  bool Step(double x) {
    m_dInput = x;
    const bool result = Execute(m_hOperation);
    benchmark::DoNotOptimize(m_dMean);
    return result;
  }

 private:
  double m_dMinimum = 0, m_dMaximum = 0, m_dMean = 0, m_dInput = 0;
  double *m_pMinimum = &m_dMinimum, *m_pMaximum = &m_dMaximum, *m_pMean = &m_dMean, *m_pInput = &m_dInput;
  OperationHandle m_hOperation = nullptr;
};

void BM_Mean(benchmark::State& state, bool statistics, bool largestPair) {
  const auto window = static_cast<std::uint32_t>(state.range(0));
  MeanStream stream(largestPair, window);
  MeanOperation op(statistics, window, stream);
  for (auto _ : state) benchmark::DoNotOptimize(op.Step(stream.Next()));
}

void BM_MeanSlowest(benchmark::State& state, bool statistics, bool largestPair) {
  const auto window = static_cast<std::uint32_t>(state.range(0));
  MeanStream stream(largestPair, window);
  MeanOperation op(statistics, window, stream);
  std::chrono::steady_clock::duration slowest{};
  for (auto _ : state) {
    for (int i = 0; i < kTimedCalls; ++i) {
      const double x = stream.Next();
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(op.Step(x));
      slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
    }
  }
  state.counters["slowest_us"] = std::chrono::duration<double, std::micro>(slowest).count();
}

void OrdinaryWindows(benchmark::internal::Benchmark* b) {
  for (std::int64_t window : {0, 10, 1'000, 100'000, 1'000'000}) b->Arg(window);
}
void PairWindows(benchmark::internal::Benchmark* b) {
  for (std::int64_t window : {10, 1'000, 100'000, 1'000'000}) b->Arg(window);
}

BENCHMARK_CAPTURE(BM_Mean, Average, false, false)->Apply(OrdinaryWindows);
BENCHMARK_CAPTURE(BM_Mean, Statistics, true, false)->Apply(OrdinaryWindows);
BENCHMARK_CAPTURE(BM_Mean, AverageLargestPair, false, true)->Apply(PairWindows);
BENCHMARK_CAPTURE(BM_Mean, StatisticsLargestPair, true, true)->Apply(PairWindows);
BENCHMARK_CAPTURE(BM_MeanSlowest, Average, false, false)->Apply(OrdinaryWindows)->Iterations(1);
BENCHMARK_CAPTURE(BM_MeanSlowest, Statistics, true, false)->Apply(OrdinaryWindows)->Iterations(1);
BENCHMARK_CAPTURE(BM_MeanSlowest, AverageLargestPair, false, true)->Apply(PairWindows)->Iterations(1);
BENCHMARK_CAPTURE(BM_MeanSlowest, StatisticsLargestPair, true, true)->Apply(PairWindows)->Iterations(1);

}  // namespace
