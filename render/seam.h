// The one narrow seam between the portable core and the platform: the millisecond
// tick counter and filling a rectangle of the back buffer with a colour. Zentrix.scr
// implements it with GDI on BackDC; the native build with a software framebuffer.
// Called on the thread that owns the saver window.
#pragma once

#include <cstdint>

#include "types.h"

// Milliseconds since the system started, unsigned 32-bit, wrapping.
uint32_t PlatformTickCount();

// Makes colour the back buffer's background colour and fills r with it (clipped to
// the buffer). The background colour stays set afterwards.
void PlatformFillRect(const Rect& r, Colour colour);
