// A small host of the operation library: builds a Float64 sum with no-value
// handling through the exported functions and runs it over a few samples.
#include <cmath>
#include <cstdio>
#include <limits>

#include "TavOperation.h"

namespace {

void PrintMessage(std::int32_t level, const char* text) { std::fprintf(stderr, "[%d] %s\n", level, text); }

}  // namespace

int main() {
  SetMessageCallback(&PrintMessage);
  std::printf("%s, version 0x%08X\n", GetDLLBuildNumber(), GetDLLVersion());

  // The cells' values at Create are the no-value markers: NaN here.
  const double noValue = std::numeric_limits<double>::quiet_NaN();
  double sum = noValue, a = noValue, b = noValue;
  double *pSum = &sum, *pA = &a, *pB = &b;
  OperationHandle plus = Create(1, "Plus", "ddd", &pSum, &pA, &pB);
  if (plus == nullptr) return 1;

  const double samples[][2] = {{1.0, 2.0}, {2.5, -0.5}, {noValue, 4.0}, {1e300, 1e300}};
  std::printf("a\tb\ta+b\n");
  for (const auto& sample : samples) {
    a = sample[0];
    b = sample[1];
    if (Execute(plus)) {
      std::printf("%g\t%g\t%g\n", a, b, sum);
    } else {
      std::printf("%g\t%g\tno value\n", a, b);
    }
  }
  Dispose(plus);

  // A refused combination reports through the callback and yields null.
  return Create(0, "Plus", "ddf", &pSum, &pA, &pB) == nullptr ? 0 : 1;
}
