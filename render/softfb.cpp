// The software seam's fill: PlatformFillRect over a pixel buffer in memory.
// State: the buffer, the background colour, the fill count. Main thread only.
#include "render/softfb.h"

#include <cstddef>

#include "render/seam.h"

int32_t SoftWidth = 0, SoftHeight = 0;
std::vector<uint32_t> SoftPixels;
Colour SoftBkColour = 0;
uint32_t SoftFillCount = 0;

void ResetSoftFrame()
{
    SoftWidth = SoftHeight = 0;
    SoftPixels.clear();
    SoftBkColour = 0;
    SoftFillCount = 0;
}

void SoftResize(int32_t w, int32_t h)
{
    SoftWidth = w > 0 ? w : 0;
    SoftHeight = h > 0 ? h : 0;
    SoftPixels.assign(static_cast<size_t>(SoftWidth) * static_cast<size_t>(SoftHeight), 0u);
}

Colour SoftPixel(int32_t x, int32_t y)
{
    return SwapRedBlue(SoftPixels[static_cast<size_t>(y) * static_cast<size_t>(SoftWidth) +
                                  static_cast<size_t>(x)]);
}

PixelBuffer SoftBuffer()
{
    return PixelBuffer{SoftPixels.data(), SoftWidth, SoftHeight, SoftWidth};
}

void PlatformFillRect(const Rect& r, Colour colour)
{
    SoftBkColour = colour;
    ++SoftFillCount;
    FillPixels(SoftBuffer(), r, SwapRedBlue(colour));
}
