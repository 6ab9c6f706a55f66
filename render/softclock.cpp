// The test clock: PlatformTickCount as a number set by hand, which may move on by a
// set step at every reading. Owns SoftTick and SoftTickStep. Main thread only.
#include "render/softclock.h"

#include "render/seam.h"

uint32_t SoftTick = 0;
uint32_t SoftTickStep = 0;

void ResetSoftClock()
{
    SoftTick = 0;
    SoftTickStep = 0;
}

uint32_t PlatformTickCount()
{
    const uint32_t now = SoftTick;
    SoftTick += SoftTickStep;
    return now;
}
