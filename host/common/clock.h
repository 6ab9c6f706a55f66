// The clock that the hosts on Linux hand the core, and their seed: the monotonic
// clock, or the test clock of -tick-step. Owns the test clock. Main thread only.
#pragma once

#include <cstdint>

// Microseconds on the monotonic clock, for the pacing.
int64_t MonotonicMicroseconds();
// 0: HostTickCount follows the monotonic clock; else it is a test clock that starts
// at 0 and advances by exactly stepMs milliseconds per AdvanceTestClock.
void StartTestClock(uint32_t stepMs);
// Called before each frame.
void AdvanceTestClock();
// The clock handed to the core: milliseconds, wrapping like the Windows tick.
uint32_t HostTickCount();
// A seed for a run without -seed, from the time of day and the process.
uint32_t ClockSeed();
