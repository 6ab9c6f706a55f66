// The one narrow seam between the portable core and the platform: the millisecond
// tick counter and filling a rectangle of the back buffer with a colour. Zentrix.scr
// fills the memory of its DIB section; the native build a software framebuffer;
// both through FillPixels.
// Called on the thread that owns the saver window.
#pragma once

#include <cstdint>

#include "types/types.h"

// Milliseconds since the system started, unsigned 32-bit, wrapping.
uint32_t PlatformTickCount();

// Fills r, clipped to the buffer, with colour.
void PlatformFillRect(const Rect& r, Colour colour);
