// The engine beside muparser, a general expression parser, on the same
// seventeen formulas over two variables x and y:
//   - the cost of one evaluation per formula (CalculateFormula against
//     mu::Parser::Eval) and the geometric mean of their ratios;
//   - 10,000 parsed formulas calculated round robin, one pass per sample,
//     as a host with many channels calculates them;
//   - the heap bytes one parsed formula occupies (allocated bytes in use,
//     measured over 10,000 formulas);
//   - the cost of parsing each formula.
// muparser's pi is defined as the engine's PI (3.141), so both compute the
// same values; MINOR and MAJOR are muparser's min and max.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <muParser.h>

#include "TavFormula.h"
#include "bench/RunTimes.h"

namespace {

using Tarvano::Bench::RunTimes;
using Tarvano::Bench::SummaryReporter;

struct FormulaPair {
  const char* name;
  const wchar_t* engine;
  const char* muparser;
};

// clang-format off
const FormulaPair kFormulas[] = {
    {"01_sum",         L"(\"y\"+\"x\")",                                          "(y+x)"},
    {"02_scaled_sum",  L"2*(\"y\"+\"x\")",                                        "2*(y+x)"},
    {"03_two_products",L"(2*\"y\"+2*\"x\")",                                      "(2*y+2*x)"},
    {"04_quotients",   L"(\"y\"+\"x\"/\"y\")*(\"x\"-\"y\"/\"x\")",                "(y+x/y)*(x-y/x)"},
    {"05_nested_div",  L"\"x\"/((\"x\"+\"y\")*(\"x\"-\"y\"))/\"y\"",              "x/((x+y)*(x-y))/y"},
    {"06_mixed",       L"1-((\"x\"*\"y\")+(\"y\"/\"x\"))-3",                      "1-((x*y)+(y/x))-3"},
    {"07_mid_size",    L"(5.5+\"x\")+(2*\"x\"-2/3*\"y\")*(\"x\"/3+\"y\"/4)+(\"y\"+7.7)",
                                                                                  "(5.5+x)+(2*x-2/3*y)*(x/3+y/4)+(y+7.7)"},
    {"08_polynomial",  L"1.1*\"x\"^2+2.2*\"y\"^3-3.3*\"x\"^4+4.4*\"y\"^5",        "1.1*x^2+2.2*y^3-3.3*x^4+4.4*y^5"},
    {"09_horner",      L"(((\"x\"+1)*\"x\"+2)*\"x\"+3)*\"x\"+4",                  "(((x+1)*x+2)*x+3)*x+4"},
    {"10_sin_cos",     L"SIN(2*\"x\")+COS(PI/\"y\")",                             "sin(2*x)+cos(pi/y)"},
    {"11_one_minus",   L"1-SIN(2*\"x\")+COS(PI/\"y\")",                           "1-sin(2*x)+cos(pi/y)"},
    {"12_sqrt",        L"SQRT(1-SIN(2*\"x\")+COS(PI/\"y\")/3)",                   "sqrt(1-sin(2*x)+cos(pi/y)/3)"},
    {"13_power_sin",   L"(\"x\"^2/SIN(2*PI/\"y\"))-\"x\"/2",                      "(x^2/sin(2*pi/y))-x/2"},
    {"14_trig_nest",   L"\"x\"+(COS(\"y\"-SIN(2/\"x\"*PI))-SIN(\"x\"-COS(2*\"y\"/PI)))-\"y\"",
                                                                                  "x+(cos(y-sin(2/x*pi))-sin(x-cos(2*y/pi)))-y"},
    {"15_min_max",     L"MINOR(\"x\";\"y\")+MAJOR(\"x\";\"y\")",                  "min(x,y)+max(x,y)"},
    {"16_if",          L"IF(\"x\"<\"y\";\"x\";\"y\")",                            "(x<y)?x:y"},
    {"17_radius",      L"SQRT(\"x\"*\"x\"+\"y\"*\"y\")",                          "sqrt(x*x+y*y)"},
};
// clang-format on

constexpr int kChannels = 10000;

// The next sample: inputs that change, so nothing can be folded.  Every
// 1024 samples the sequence starts again, so that each benchmark runs over
// the same values, however many samples it takes.
void Advance(double& x, double& y) {
  x += 0.001;
  y -= 0.0007;
  if (x > 1.5235) {
    x = 0.5;
    y = 0.25;
  }
}

// One workspace with the variables x and y, and the engine's formulas parsed against it.
class EngineChannels {
 public:
  EngineChannels() {
    AddWorkspace(&m_lWorkspace);
    SetVariableDoubleInWorkspace(m_lWorkspace, 1, L"x", nullptr, &x);
    SetVariableDoubleInWorkspace(m_lWorkspace, 2, L"y", nullptr, &y);
  }
  EngineChannels(const EngineChannels&) = delete;
  EngineChannels& operator=(const EngineChannels&) = delete;
  ~EngineChannels() {
    for (long formula : m_Formulas) DeleteFormula(formula);
    DeleteWorkspace(m_lWorkspace);
  }

  bool Add(const wchar_t* text) {
    long formula = -1;
    AddFormula(&formula);
    m_Formulas.push_back(formula);
    return ParseFormula(formula, m_lWorkspace, text, nullptr) == 0;
  }
  long Formula(std::size_t i) const { return m_Formulas[i]; }
  std::size_t Count() const { return m_Formulas.size(); }
  long Workspace() const { return m_lWorkspace; }

  double x = 0.5;
  double y = 0.25;

 private:
  long m_lWorkspace = -1;
  std::vector<long> m_Formulas;
};

// muparser's formulas, one parser each, over the same x and y.
class MuparserChannels {
 public:
  void Add(const char* text) {
    auto parser = std::make_unique<mu::Parser>();
    parser->DefineConst("pi", 3.141);
    parser->DefineVar("x", &x);
    parser->DefineVar("y", &y);
    parser->SetExpr(text);
    parser->Eval();  // muparser compiles at the first evaluation
    m_Parsers.push_back(std::move(parser));
  }
  mu::Parser& Parser(std::size_t i) { return *m_Parsers[i]; }
  std::size_t Count() const { return m_Parsers.size(); }

  double x = 0.5;
  double y = 0.25;

 private:
  std::vector<std::unique_ptr<mu::Parser>> m_Parsers;
};

void BM_Engine(benchmark::State& state, const FormulaPair* formula) {
  EngineChannels channels;
  if (!channels.Add(formula->engine)) {
    state.SkipWithError("the formula does not parse");
    return;
  }
  double result = 0.0;
  for (auto _ : state) {
    Advance(channels.x, channels.y);
    CalculateFormula(channels.Formula(0), &result);
    benchmark::DoNotOptimize(result);
  }
}

void BM_Muparser(benchmark::State& state, const FormulaPair* formula) {
  MuparserChannels channels;
  channels.Add(formula->muparser);
  mu::Parser& parser = channels.Parser(0);
  for (auto _ : state) {
    Advance(channels.x, channels.y);
    benchmark::DoNotOptimize(parser.Eval());
  }
}

void BM_EngineParse(benchmark::State& state, const FormulaPair* formula) {
  EngineChannels channels;
  channels.Add(L"");
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseFormula(channels.Formula(0), channels.Workspace(), formula->engine, nullptr));
  }
}

void BM_MuparserParse(benchmark::State& state, const FormulaPair* formula) {
  MuparserChannels channels;
  channels.Add("0");
  mu::Parser& parser = channels.Parser(0);
  for (auto _ : state) {
    parser.SetExpr(formula->muparser);
    benchmark::DoNotOptimize(parser.Eval());
  }
}

// Each iteration: one sample, every one of 10,000 formulas calculated once.
void BM_EngineRoundRobin(benchmark::State& state) {
  EngineChannels channels;
  for (int i = 0; i < kChannels; ++i) channels.Add(kFormulas[i % std::size(kFormulas)].engine);
  double result = 0.0;
  for (auto _ : state) {
    Advance(channels.x, channels.y);
    for (std::size_t i = 0; i < channels.Count(); ++i) {
      CalculateFormula(channels.Formula(i), &result);
      benchmark::DoNotOptimize(result);
    }
  }
  state.SetItemsProcessed(state.iterations() * kChannels);
}

void BM_MuparserRoundRobin(benchmark::State& state) {
  MuparserChannels channels;
  for (int i = 0; i < kChannels; ++i) channels.Add(kFormulas[i % std::size(kFormulas)].muparser);
  for (auto _ : state) {
    Advance(channels.x, channels.y);
    for (std::size_t i = 0; i < channels.Count(); ++i) benchmark::DoNotOptimize(channels.Parser(i).Eval());
  }
  state.SetItemsProcessed(state.iterations() * kChannels);
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// The heap bytes per parsed formula over 10,000 formulas of the set.
template <class Channels, class Text>
double BytesPerFormula(Text FormulaPair::*text) {
  Channels channels;
  const std::size_t empty = HeapInUse();
  for (int i = 0; i < kChannels; ++i) channels.Add(kFormulas[i % std::size(kFormulas)].*text);
  return static_cast<double>(HeapInUse() - empty) / kChannels;
}

// A round robin's time counts per formula.
double RoundRobinShare(const std::string& name) {
  return name.find("round_robin") != std::string::npos ? kChannels : 1.0;
}

// The console table, then per formula the engine's time per evaluation
// against muparser's, their geometric mean, the round robin and the bytes
// per formula.  Each benchmark counts with its fastest repetition.
class ComparisonReporter final : public SummaryReporter {
 public:
  ComparisonReporter() : SummaryReporter(&RoundRobinShare) {}

  void Finalize() override {
    std::FILE* out = stdout;
    std::fprintf(out, "\n%-16s %10s %10s %7s %12s %12s %7s\n", "formula", "engine ns", "muparser", "ratio",
                 "parse ns", "mu parse", "ratio");
    double logSum = 0.0;
    int count = 0;
    double worst = 0.0;
    for (const auto& [formula, times] : Times().ByFormula()) {
      const double engine = RunTimes::Time(times, "engine");
      const double muparser = RunTimes::Time(times, "muparser");
      const double parse = RunTimes::Time(times, "engine_parse");
      const double muParse = RunTimes::Time(times, "muparser_parse");
      const double ratio = muparser > 0.0 ? engine / muparser : 0.0;
      std::fprintf(out, "%-16s %10.2f %10.2f %7.2f %12.1f %12.1f %7.2f\n", formula.c_str(), engine, muparser,
                   ratio, parse, muParse, muParse > 0.0 ? parse / muParse : 0.0);
      if (ratio > 0.0 && formula != "round_robin") {
        logSum += std::log(ratio);
        ++count;
        worst = std::max(worst, ratio);
      }
    }
    if (count > 0) {
      std::fprintf(out, "geometric mean engine/muparser %.3f over %d formulas, worst %.3f\n", std::exp(logSum / count),
                   count, worst);
    }
    const double engineBytes = BytesPerFormula<EngineChannels>(&FormulaPair::engine);
    const double muparserBytes = BytesPerFormula<MuparserChannels>(&FormulaPair::muparser);
    std::fprintf(out, "heap bytes per formula: engine %.0f, muparser %.0f, ratio %.3f\n", engineBytes, muparserBytes,
                 engineBytes / muparserBytes);
  }
};

// Each benchmark's fastest repetition counts: on a shared machine it is the
// one least disturbed by others.
template <class... Args>
void Register(const std::string& name, void (*run)(benchmark::State&, Args...), Args... args) {
  benchmark::RegisterBenchmark(name.c_str(), run, args...)->ComputeStatistics(RunTimes::kMin, [](const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
  });
}

// Unless the command line says otherwise: ten repetitions of every
// benchmark, interleaved, so that the engine and muparser see the same
// machine.
std::vector<char*> WithDefaultRepetitions(int argc, char** argv) {
  static char repetitions[] = "--benchmark_repetitions=10";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
  static char minTime[] = "--benchmark_min_time=0.05";
  std::vector<char*> args(argv, argv + argc);
  const bool chosen = std::any_of(args.begin(), args.end(), [](const char* arg) {
    return std::string_view(arg).starts_with("--benchmark_repetitions");
  });
  if (!chosen) args.insert(args.end(), {repetitions, interleaving, aggregatesOnly, minTime});
  return args;
}

}  // namespace

int main(int argc, char** argv) {
  for (const FormulaPair& formula : kFormulas) {
    const std::string name = formula.name;
    Register("engine/" + name, BM_Engine, &formula);
    Register("muparser/" + name, BM_Muparser, &formula);
    Register("engine_parse/" + name, BM_EngineParse, &formula);
    Register("muparser_parse/" + name, BM_MuparserParse, &formula);
  }
  Register("engine/round_robin", BM_EngineRoundRobin);
  Register("muparser/round_robin", BM_MuparserRoundRobin);

  std::vector<char*> args = WithDefaultRepetitions(argc, argv);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  ComparisonReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
