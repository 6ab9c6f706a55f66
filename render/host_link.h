// What a host hands the core: the back buffer that the frame draws into and the
// clock it reads. The host sets them; the core reads them, on the thread that owns
// the saver window. Defined with the frame contract (frame.cpp).
#pragma once

#include <cstdint>

#include "render/pixels.h"

// A clock that stands at 0, until the host gives its own.
uint32_t StoppedClock();

struct HostLink {
    // The host's back buffer, written by the core's erase and drawing pass: rows of
    // 0x00rrggbb pixels, top row first, the view's size. Set before ResizeView and
    // again whenever the host remakes its memory; empty at start.
    PixelBuffer BackBuffer = {nullptr, 0, 0, 0};
    // Set in the top byte of every pixel the core writes: a canvas's opaque alpha.
    // 0 for a DIB section or an X image.
    uint32_t PixelBits = 0;
    // The millisecond tick counter, unsigned 32-bit and wrapping: read at the
    // animation's start, at each size, twice in each frame's time step and for the
    // overlay's average.
    uint32_t (*TickCount)() = StoppedClock;
};
extern HostLink Host;
