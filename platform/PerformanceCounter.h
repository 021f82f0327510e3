// Performance counter.
//
// The counter is the monotonic system clock (CLOCK_MONOTONIC) counted in
// nanoseconds, so its frequency, in counts per second, is 1'000'000'000.
// The formula engine gives a new workspace this frequency as its system rate.
#pragma once

#include <cstdint>

namespace Tarvano::Platform {

std::int64_t GetPerformanceCounterFrequency();

}  // namespace Tarvano::Platform
