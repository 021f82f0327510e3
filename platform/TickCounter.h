// Millisecond tick counter.
//
// GetTickCount() returns the milliseconds since start-up, the time the
// machine spent suspended included (CLOCK_BOOTTIME: a mono-flop or timeout
// that spans a suspend ends on time after the resume), as an unsigned 32-bit
// value that wraps after about 49.7 days.  Users read elapsed time only
// through TicksSince(), the unsigned 32-bit difference, so a wrap does no
// harm (a span of 2^32 ms or more reads as its remainder).
//
// Tests replace the source with SetTickSource() so timed behaviour runs
// deterministically; passing nullptr restores the system clock.
#pragma once

#include <cstdint>

namespace Tarvano::Platform {

using TickSource = std::uint32_t (*)();

std::uint32_t GetTickCount();
void SetTickSource(TickSource source);

// The milliseconds from the reading `start` to now.
inline std::uint32_t TicksSince(std::uint32_t start) { return static_cast<std::uint32_t>(GetTickCount() - start); }

}  // namespace Tarvano::Platform
