// Cost of one Execute of an operation through the exported functions,
// beside the same computation written natively.
#include <benchmark/benchmark.h>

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
