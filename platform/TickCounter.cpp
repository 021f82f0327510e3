/*
 * Serves tick readings through one replaceable function pointer, initially the boot-time clock.
 */
#include "platform/TickCounter.h"

#include <time.h>

namespace Tarvano::Platform {
namespace {

std::uint32_t MillisecondsSinceBoot() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  // 2 s and 345678901 ns give 2000 + 345 = 2345; the division truncates.
  const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                  static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);  // keeps the low 32 bits: wraps
}

TickSource g_tickSource = &MillisecondsSinceBoot;

}  // namespace

std::uint32_t GetTickCount() { return g_tickSource(); }

void SetTickSource(TickSource source) {
  // The pointer must stay non-null, because GetTickCount calls straight through it.
  g_tickSource = source != nullptr ? source : &MillisecondsSinceBoot;
}

}  // namespace Tarvano::Platform
