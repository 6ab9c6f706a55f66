// The test clock: PlatformTickCount as a number set by hand. Owns SoftTick. Main
// thread only.
#include "softclock.h"

#include "seam.h"

uint32_t SoftTick = 0;

void ResetSoftClock()
{
    SoftTick = 0;
}

uint32_t PlatformTickCount()
{
    return SoftTick;
}
