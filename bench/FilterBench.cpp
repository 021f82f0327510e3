// Cost of one Execute per sample of the Butterworth filters through the
// exported functions, each kind at orders 2, 4 and 8, with a running input
// and with a silent one: zeros, once the filter has come to rest after a
// running input.  After the usual table a summary gives both times per filter
// and the silent one's ratio to the running one.  With repetitions each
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

void Register(const char* kind, const char* name) {
  const auto fastest = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
  for (const std::uint32_t order : {2u, 4u, 8u}) {
    const std::string filter = std::string(kind) + "_" + std::to_string(order);
    for (const bool silent : {false, true}) {
      const std::string benchmark = (silent ? "silent/" : "running/") + filter;
      benchmark::RegisterBenchmark(benchmark.c_str(), BM_Filter, name, order, silent)
          ->ComputeStatistics(RunTimes::kMin, fastest);
    }
  }
}

// The console table, then per filter the time per sample running and silent.
class SilenceReporter final : public SummaryReporter {
 public:
  void Finalize() override {
    std::FILE* out = stdout;
    std::fprintf(out, "\n%-12s %12s %12s %16s\n", "filter", "running ns", "silent ns", "silent/running");
    for (const auto& [filter, times] : Times().ByFormula()) {
      const double running = RunTimes::Time(times, "running");
      const double silent = RunTimes::Time(times, "silent");
      std::fprintf(out, "%-12s %12.2f %12.2f %16.2f\n", filter.c_str(), running, silent,
                   running > 0.0 ? silent / running : 0.0);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  Register("HighPass", "FilterButterworthHighPass");
  Register("LowPass", "FilterButterworthLowPass");
  Register("BandPass", "FilterButterworthBandPass");
  Register("BandStop", "FilterButterworthBandStop");

  benchmark::Initialize(&argc, argv);
  SilenceReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
