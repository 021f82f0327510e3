// Require: the targets' own checks.  A broken rule aborts, which libFuzzer
// reports as a crash and the replay as a failed test.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace Tarvano::Fuzz {

inline void Require(bool holds, const char* rule) {
  if (holds) return;
  std::fprintf(stderr, "broken rule: %s\n", rule);
  std::abort();
}

}  // namespace Tarvano::Fuzz
