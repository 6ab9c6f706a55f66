// The test clock: the drawing seam's tick counter as a number that tests, tools and
// a host's test mode set by hand. Main thread only.
#pragma once

#include <cstdint>

// What PlatformTickCount returns; 0 at start.
extern uint32_t SoftTick;
// What each reading adds to SoftTick after it has been read; 0 at start, a clock that
// stands still. A test sets it to tell one reading of a frame from another.
extern uint32_t SoftTickStep;

// Puts the tick and its step back to 0.
void ResetSoftClock();
