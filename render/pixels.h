// The one fill routine for 32-bit pixel memory: the software framebuffer, a DIB
// section and an X image all hold rows of 0x00rrggbb pixels, top row first. No
// state; any thread.
#pragma once

#include <cstdint>

#include "types.h"

struct PixelBuffer {
    uint32_t* pixels;
    int32_t width, height;
    int32_t stride;  // pixels from the start of one row to the start of the next
};

// Fills r, clipped to the buffer, with pixel.
void FillPixels(const PixelBuffer& buffer, const Rect& r, uint32_t pixel);

// The one conversion between colour values (0x00bbggrr) and pixels (0x00rrggbb);
// it is its own inverse.
inline uint32_t SwapRedBlue(uint32_t v)
{
    return (v & 0x0000ff00u) | ((v & 0x000000ffu) << 16) | ((v >> 16) & 0x000000ffu);
}
