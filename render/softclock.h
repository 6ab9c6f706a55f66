// The test clock: the drawing seam's tick counter as a number that tests, tools and
// a host's test mode set by hand. Main thread only.
#pragma once

#include <cstdint>

// What PlatformTickCount returns; 0 at start.
extern uint32_t SoftTick;

// Puts the tick back to 0.
void ResetSoftClock();
