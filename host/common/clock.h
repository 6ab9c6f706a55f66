// The clock of the hosts that pace their own frames on a POSIX system (the hack,
// zentrix-wayland): the monotonic clock for the pacing, the millisecond tick they
// hand the core or the test clock of -tick-step, and the seed of a run without -seed.
// Owns the test clock. Main thread only.
#pragma once

#include <cstdint>

// Microseconds on the monotonic clock, for the pacing.
int64_t MonotonicMicroseconds();
// 0: HostTickCount follows the monotonic clock; else it is a test clock that starts
// at 0 and advances by exactly this many milliseconds per AdvanceTestClock.
extern uint32_t TickStepMs;
// The clock a host hands the core: milliseconds, wrapping like the Windows tick.
uint32_t HostTickCount();
// Called before each frame.
void AdvanceTestClock();
// A seed from the wall clock and the process id, for a run without -seed.
uint32_t ClockSeed();
