// Cost of one CalculateFormula per sample for formulas typical of calculated
// channels, each beside the same formula written natively in C++, and the
// cost of parsing each.  After the usual table a summary gives, per formula,
// the nanoseconds per sample of the engine and of the native code and their
// ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "TavFormula.h"
#include "bench/RunTimes.h"

namespace {

using Tarvano::Bench::RunTimes;
using Tarvano::Bench::SummaryReporter;

// A workspace with the variables x and y and one formula parsed against it.
class ParsedFormula {
 public:
  explicit ParsedFormula(const wchar_t* text) {
    AddWorkspace(&m_lWorkspace);
    SetVariableDoubleInWorkspace(m_lWorkspace, 1, L"x", nullptr, &x);
    SetVariableDoubleInWorkspace(m_lWorkspace, 2, L"y", nullptr, &y);
    AddFormula(&m_lFormula);
    m_bParsed = ParseFormula(m_lFormula, m_lWorkspace, text, nullptr) == 0;
  }
  ParsedFormula(const ParsedFormula&) = delete;
  ParsedFormula& operator=(const ParsedFormula&) = delete;
  ~ParsedFormula() {
    DeleteFormula(m_lFormula);
    DeleteWorkspace(m_lWorkspace);
  }

  bool Parsed() const { return m_bParsed; }
  long Formula() const { return m_lFormula; }
  long Workspace() const { return m_lWorkspace; }

  double x = 0.5;
  double y = 0.25;

 private:
  long m_lWorkspace = -1;
  long m_lFormula = -1;
  bool m_bParsed = false;
};

// The next sample: inputs that change, so nothing can be folded.
void Advance(double& x, double& y) {
  x += 0.001;
  y -= 0.0007;
}

void BM_Engine(benchmark::State& state, const wchar_t* text) {
  ParsedFormula formula(text);
  if (!formula.Parsed()) {
    state.SkipWithError("the formula does not parse");
    return;
  }
  double result = 0.0;
  for (auto _ : state) {
    Advance(formula.x, formula.y);
    CalculateFormula(formula.Formula(), &result);
    benchmark::DoNotOptimize(result);
  }
}

template <class Native>
void BM_Native(benchmark::State& state, Native native) {
  double x = 0.5;
  double y = 0.25;
  for (auto _ : state) {
    Advance(x, y);
    benchmark::DoNotOptimize(native(x, y));
  }
}

void BM_Parse(benchmark::State& state, const wchar_t* text) {
  ParsedFormula formula(L"");
  if (ParseFormula(formula.Formula(), formula.Workspace(), text, nullptr) != 0) {
    state.SkipWithError("the formula does not parse");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(ParseFormula(formula.Formula(), formula.Workspace(), text, nullptr));
}

template <class Native>
void Register(const std::string& name, const wchar_t* text, Native native) {
  benchmark::RegisterBenchmark(("engine/" + name).c_str(), BM_Engine, text);
  benchmark::RegisterBenchmark(("native/" + name).c_str(), BM_Native<Native>, native);
  benchmark::RegisterBenchmark(("parse/" + name).c_str(), BM_Parse, text);
}

// Long texts, parsed only: a chain of sums the parser nests 900 deep, and a
// balanced tree of 2048 small groups that each need brackets (30k characters).
const std::wstring& LongChain() {
  static const std::wstring text = [] {
    std::wstring chain = L"\"x\"*2";
    for (int i = 1; i < 900; ++i) chain += L"+\"x\"*2";
    return chain;
  }();
  return text;
}

std::wstring GroupTree(int leaves) {
  if (leaves == 1) return L"1*2+3*4-5";
  return L"(" + GroupTree(leaves / 2) + L")-(" + GroupTree(leaves - leaves / 2) + L")";
}

const std::wstring& WideTree() {
  static const std::wstring text = GroupTree(2048);
  return text;
}

// The console table, then the engine's time per sample against the native code's.
// With repetitions the medians count.
class RatioReporter final : public SummaryReporter {
 public:
  void Finalize() override {
    std::FILE* out = stdout;
    std::fprintf(out, "\n%-14s %14s %14s %8s %14s\n", "formula", "engine ns", "native ns", "ratio", "parse ns");
    for (const auto& [formula, times] : Times().ByFormula()) {
      const double engine = RunTimes::Time(times, "engine");
      const double native = RunTimes::Time(times, "native");
      std::fprintf(out, "%-14s %14.2f %14.2f %8.1f %14.1f\n", formula.c_str(), engine, native,
                   native > 0.0 ? engine / native : 0.0, RunTimes::Time(times, "parse"));
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  Register("1_scaling", L"\"x\"*2.5+1", [](double x, double) { return x * 2.5 + 1; });
  Register("2_sum", L"\"x\"+\"y\"", [](double x, double y) { return x + y; });
  Register("3_polynomial", L"3*\"x\"^3-2*\"x\"^2+0.5*\"x\"-7",
           [](double x, double) { return 3 * std::pow(x, 3) - 2 * std::pow(x, 2) + 0.5 * x - 7; });
  Register("4_trigonometry", L"SIN(\"x\")*COS(\"y\")+ATAN(\"x\"/4)",
           [](double x, double y) { return std::sin(x) * std::cos(y) + std::atan(x / 4); });
  Register("5_if", L"IF(\"x\">\"y\";\"x\"-\"y\";0)", [](double x, double y) { return x > y ? x - y : 0.0; });
  benchmark::RegisterBenchmark("parse/6_chain_900", BM_Parse, LongChain().c_str());
  benchmark::RegisterBenchmark("parse/7_tree_30k", BM_Parse, WideTree().c_str());

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
