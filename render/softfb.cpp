// The software seam: PlatformTickCount and PlatformFillRect over a pixel buffer.
// State: the tick, the buffer, the background colour. Main thread only.
#include "softfb.h"

#include <algorithm>

#include "seam.h"

uint32_t SoftTick = 0;
int32_t SoftWidth = 0, SoftHeight = 0;
std::vector<uint32_t> SoftPixels;
Colour SoftBkColour = 0;
uint32_t SoftFillCount = 0;

void ResetSoftFrame()
{
    SoftTick = 0;
    SoftWidth = SoftHeight = 0;
    SoftPixels.clear();
    SoftBkColour = 0;
    SoftFillCount = 0;
}

uint32_t SwapRedBlue(uint32_t v)
{
    return (v & 0x0000ff00u) | ((v & 0x000000ffu) << 16) | ((v >> 16) & 0x000000ffu);
}

void SoftResize(int32_t w, int32_t h)
{
    SoftWidth = std::max(w, 0);
    SoftHeight = std::max(h, 0);
    SoftPixels.assign(static_cast<size_t>(SoftWidth) * static_cast<size_t>(SoftHeight), 0u);
}

Colour SoftPixel(int32_t x, int32_t y)
{
    return SwapRedBlue(SoftPixels[static_cast<size_t>(y) * static_cast<size_t>(SoftWidth) +
                                  static_cast<size_t>(x)]);
}

uint32_t PlatformTickCount()
{
    return SoftTick;
}

void PlatformFillRect(const Rect& r, Colour colour)
{
    SoftBkColour = colour;
    ++SoftFillCount;
    const int32_t left = std::max(r.left, 0);
    const int32_t top = std::max(r.top, 0);
    const int32_t right = std::min(r.right, SoftWidth);
    const int32_t bottom = std::min(r.bottom, SoftHeight);
    if (left >= right || top >= bottom)
        return;
    const uint32_t pixel = SwapRedBlue(colour);
    uint32_t* row = SoftPixels.data() + static_cast<size_t>(top) * static_cast<size_t>(SoftWidth) + left;
    const int32_t width = right - left;
    if (width == 3 && bottom - top == 3) {
        // A point's square, the fill of nearly every call: no loop.
        for (int k = 0; k < 3; ++k, row += SoftWidth) {
            row[0] = pixel;
            row[1] = pixel;
            row[2] = pixel;
        }
        return;
    }
    for (int32_t y = top; y < bottom; ++y, row += SoftWidth)
        std::fill(row, row + width, pixel);
}
