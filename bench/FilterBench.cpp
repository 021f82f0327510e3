// Cost of one Execute per sample of the Butterworth filters through the
// exported functions, each kind at orders 2, 4 and 8, with a running input
// and with a silent one: zeros, once the filter has come to rest after a
// running input.  For a baseline, a plain cascade of as many double biquads
// in direct form I as the filter has sections (a high-pass or low-pass of
// order n has (n + 1) / 2, a band filter n), stepped inline.  After the usual
// table a summary gives both times per filter, the silent one's ratio to the
// running one and the running one's ratio to its baseline.  With repetitions each
// benchmark's fastest counts, the one least disturbed on a shared machine
// (for example with --benchmark_repetitions=10
// --benchmark_enable_random_interleaving=true, pinned to one core).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "TavOperation.h"
#include "bench/RunTimes.h"

namespace {

using Tarvano::Bench::RunTimes;
using Tarvano::Bench::SummaryReporter;

// A Float64 plain filter at the rate 1000, cut-off 50 or band 50 to 150.
class Filter {
 public:
  Filter(const char* name, std::uint32_t order) : m_hOperation(Create(0, name, "dd", &m_pResult, &m_pInput)) {
    m_bDesigned = m_hOperation != nullptr && Initialize(m_hOperation, "Bddd", order, 1000.0, 50.0, 150.0);
  }
  Filter(const Filter&) = delete;
  Filter& operator=(const Filter&) = delete;
  ~Filter() { Dispose(m_hOperation); }

  bool Designed() const { return m_bDesigned; }

  double Step(double x) {
    m_dInput = x;
    Execute(m_hOperation);
    return m_dResult;
  }

 private:
  double m_dResult = 0.0;
  double m_dInput = 0.0;
  double* m_pResult = &m_dResult;
  double* m_pInput = &m_dInput;
  OperationHandle m_hOperation;
  bool m_bDesigned = false;
};

constexpr std::size_t kSamples = 4096;
using Samples = std::array<double, kSamples>;

// Two tones and a little deterministic noise.
const Samples& RunningInput() {
  static const Samples samples = [] {
    Samples x{};
    std::uint32_t noise = 1;
    for (std::size_t i = 0; i < kSamples; ++i) {
      noise = noise * 1664525u + 1013904223u;
      const double n = static_cast<double>(i);
      x[i] = std::sin(0.08 * n) + 0.5 * std::sin(1.3 * n) + 0.25 * (noise / 4294967296.0 - 0.5);
    }
    return x;
  }();
  return samples;
}

// A cascade of low-pass biquads at 0.05 of the rate, all alike.
class Biquads {
 public:
  explicit Biquads(std::size_t count) : m_nCount(count) {}

  double Step(double x) {
    for (std::size_t i = 0; i < m_nCount; ++i) {
      History& h = m_Histories[i];
      const double y = kB0 * x + kB1 * h.x1 + kB2 * h.x2 - kA1 * h.y1 - kA2 * h.y2;
      h = {x, h.x1, y, h.y1};
      x = y;
    }
    return x;
  }

 private:
  struct History {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  };
  static constexpr double kB0 = 0.020083365564211, kB1 = 0.040166731128423, kB2 = 0.020083365564211;
  static constexpr double kA1 = -1.561018075800718, kA2 = 0.641351538057563;

  std::size_t m_nCount;
  std::array<History, 8> m_Histories{};
};

void BM_Biquads(benchmark::State& state, std::size_t count) {
  Biquads biquads(count);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(biquads.Step(RunningInput()[i++ & (kSamples - 1)]));
}

const Samples& Silence() {
  static const Samples samples{};
  return samples;
}

// Both inputs are read the same way, so only their values differ.
void BM_Filter(benchmark::State& state, const char* name, std::uint32_t order, bool silent) {
  Filter filter(name, order);
  if (!filter.Designed()) {
    state.SkipWithError("the filter is not designed");
    return;
  }
  for (const double x : RunningInput()) filter.Step(x);
  const Samples& input = silent ? Silence() : RunningInput();
  if (silent) {
    // Until the output has stayed 0 for a while (in case it never does, not forever).
    for (std::size_t quiet = 0, n = 0; quiet < 1000 && n < 1000000; ++n) quiet = filter.Step(0.0) == 0 ? quiet + 1 : 0;
  }
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(filter.Step(input[i++ & (kSamples - 1)]));
}

double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void Register(const char* kind, const char* name) {
  for (const std::uint32_t order : {2u, 4u, 8u}) {
    const std::string filter = std::string(kind) + "_" + std::to_string(order);
    for (const bool silent : {false, true}) {
      const std::string benchmark = (silent ? "silent/" : "running/") + filter;
      benchmark::RegisterBenchmark(benchmark.c_str(), BM_Filter, name, order, silent)
          ->ComputeStatistics(RunTimes::kMin, Fastest);
    }
  }
}

std::string BiquadsName(std::size_t count) { return "Biquads_" + std::to_string(count); }

void RegisterBaselines() {
  for (const std::size_t count : {1u, 2u, 4u, 8u}) {
    benchmark::RegisterBenchmark(("baseline/" + BiquadsName(count)).c_str(), BM_Biquads, count)
        ->ComputeStatistics(RunTimes::kMin, Fastest);
  }
}

// The sections of a filter named "<kind>_<order>".
std::size_t SectionsOf(const std::string& filter) {
  const std::size_t order = std::stoul(filter.substr(filter.find('_') + 1));
  return filter.starts_with("Band") ? order : (order + 1) / 2;
}

// The console table, then per filter the time per sample running and
// silent, and running against its baseline.
class SilenceReporter final : public SummaryReporter {
 public:
  void Finalize() override {
    std::FILE* out = stdout;
    const auto& byName = Times().ByFormula();
    std::fprintf(out, "\n%-12s %12s %12s %16s %12s %18s\n", "filter", "running ns", "silent ns", "silent/running",
                 "biquads ns", "running/biquads");
    for (const auto& [filter, times] : byName) {
      if (filter.starts_with("Biquads")) continue;
      const double running = RunTimes::Time(times, "running");
      const double silent = RunTimes::Time(times, "silent");
      const auto baseline = byName.find(BiquadsName(SectionsOf(filter)));
      const double biquads = baseline != byName.end() ? RunTimes::Time(baseline->second, "baseline") : 0.0;
      std::fprintf(out, "%-12s %12.2f %12.2f %16.2f %12.2f %18.2f\n", filter.c_str(), running, silent,
                   running > 0.0 ? silent / running : 0.0, biquads, biquads > 0.0 ? running / biquads : 0.0);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  Register("HighPass", "FilterButterworthHighPass");
  Register("LowPass", "FilterButterworthLowPass");
  Register("BandPass", "FilterButterworthBandPass");
  Register("BandStop", "FilterButterworthBandStop");
  RegisterBaselines();

  benchmark::Initialize(&argc, argv);
  SilenceReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
