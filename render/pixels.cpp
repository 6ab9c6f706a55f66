// The fill routine of every 32-bit pixel buffer. No state; any thread.
#include "pixels.h"

void FillPixels(const PixelBuffer& buffer, const Rect& r, uint32_t pixel)
{
    const int32_t left = r.left > 0 ? r.left : 0;
    const int32_t top = r.top > 0 ? r.top : 0;
    const int32_t right = r.right < buffer.width ? r.right : buffer.width;
    const int32_t bottom = r.bottom < buffer.height ? r.bottom : buffer.height;
    if (left >= right || top >= bottom)
        return;
    uint32_t* row = buffer.pixels + static_cast<intptr_t>(top) * buffer.stride + left;
    const int32_t width = right - left;
    if (width == 3 && bottom - top == 3) {
        // A point's square, the fill of nearly every call: no loop.
        for (int k = 0; k < 3; ++k, row += buffer.stride) {
            row[0] = pixel;
            row[1] = pixel;
            row[2] = pixel;
        }
        return;
    }
    for (int32_t y = top; y < bottom; ++y, row += buffer.stride)
        for (int32_t x = 0; x < width; ++x)
            row[x] = pixel;
}
