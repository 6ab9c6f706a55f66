// The drawing core's platform seam for Windows: the system tick counter, and
// rectangle fills written straight into the memory of the back buffer's DIB
// section by the one fill routine. No state; main thread.
#include "host/win32/host.h"
#include "render/seam.h"

uint32_t PlatformTickCount()
{
    return GetTickCount();
}

void PlatformFillRect(const Rect& r, Colour colour)
{
    FillPixels(BackPixels, r, SwapRedBlue(colour));
}
