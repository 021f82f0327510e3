/*
 * Reports the counter's rate as a constant, reading no clock.
 */
#include "platform/PerformanceCounter.h"

namespace Tarvano::Platform {

std::int64_t GetPerformanceCounterFrequency() { return 1'000'000'000; }

}  // namespace Tarvano::Platform
