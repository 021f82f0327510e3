// Millisecond tick counter.
//
// GetTickCount() returns the milliseconds since start-up, the time the
// machine spent suspended included (CLOCK_BOOTTIME: a mono-flop or timeout
// that spans a suspend ends on time after the resume), as an unsigned 32-bit
// value that wraps after about 49.7 days.  Users compute only unsigned 32-bit
// differences, so a wrap does no harm.
//
// Tests replace the source with SetTickSource() so timed behaviour runs
// deterministically; passing nullptr restores the system clock.
#pragma once

#include <cstdint>

namespace Tarvano::Platform {

using TickSource = std::uint32_t (*)();

std::uint32_t GetTickCount();
void SetTickSource(TickSource source);

}  // namespace Tarvano::Platform
