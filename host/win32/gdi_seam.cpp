// The drawing core's platform seam for Windows: the system tick counter, and
// rectangle fills into the back buffer as opaque text output without text, which
// needs no brush per colour. No state; main thread.
#include "host.h"
#include "seam.h"

uint32_t PlatformTickCount()
{
    return GetTickCount();
}

void PlatformFillRect(const Rect& r, Colour colour)
{
    RECT area = {r.left, r.top, r.right, r.bottom};
    SetBkColor(BackDC, colour);
    ExtTextOutA(BackDC, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
}
