// The times of a benchmark run by formula and kind, from names
// "<kind>/<formula>": the iteration's time, or with repetitions the median;
// a benchmark that computes the statistic "min" (kMin) reports its fastest
// repetition instead.  SummaryReporter prints the console table while the
// benchmarks run and collects their times for a summary of its own after.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Tarvano::Bench {

class RunTimes {
 public:
  using Run = benchmark::BenchmarkReporter::Run;
  static constexpr const char* kMin = "min";

  // `scale` divides each time (a run over many formulas reports each one's share).
  void Collect(const std::vector<Run>& runs, double (*scale)(const std::string& name)) {
    for (const Run& run : runs) {
      const bool iteration = run.run_type == Run::RT_Iteration;
      const bool min = !iteration && run.aggregate_name == kMin;
      const bool median = !iteration && run.aggregate_name == "median";
      if (run.error_occurred || !(iteration || min || median)) continue;
      const std::string& name = run.run_name.function_name;
      if (median && m_FromMin.contains(name)) continue;
      if (min) m_FromMin.insert(name);
      const std::size_t slash = name.find('/');
      const double divisor = scale != nullptr ? scale(name) : 1.0;
      m_Times[name.substr(slash + 1)][name.substr(0, slash)] = run.GetAdjustedRealTime() / divisor;
    }
  }

  const std::map<std::string, std::map<std::string, double>>& ByFormula() const { return m_Times; }

  // 0 for a kind the formula was not run with.
  static double Time(const std::map<std::string, double>& times, const char* kind) {
    const auto found = times.find(kind);
    return found != times.end() ? found->second : 0.0;
  }

 private:
  std::map<std::string, std::map<std::string, double>> m_Times;
  std::set<std::string> m_FromMin;  // the benchmarks whose fastest repetition counts
};

// The console table while the benchmarks run; a reporter of a benchmark
// program derives from it and prints its summary of Times() in Finalize().
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  using Scale = double (*)(const std::string& name);

  // `scale` as for RunTimes::Collect.
  explicit SummaryReporter(Scale scale = nullptr)
      : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular), m_Scale(scale) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    m_Times.Collect(runs, m_Scale);
  }

 protected:
  const RunTimes& Times() const { return m_Times; }

 private:
  RunTimes m_Times;
  Scale m_Scale;
};

}  // namespace Tarvano::Bench
