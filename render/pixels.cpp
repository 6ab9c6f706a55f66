// The general case of the one fill routine for 32-bit pixel memory. No state; any
// thread.
#include "render/pixels.h"

void FillClippedPixels(uint32_t* pixels, int32_t width, int32_t height, int32_t stride,
                       const Rect& r, uint32_t pixel)
{
    const int32_t left = r.left > 0 ? r.left : 0;
    const int32_t top = r.top > 0 ? r.top : 0;
    const int32_t right = r.right < width ? r.right : width;
    const int32_t bottom = r.bottom < height ? r.bottom : height;
    if (left >= right || top >= bottom)
        return;
    uint32_t* row = pixels + static_cast<intptr_t>(top) * stride + left;
    const int32_t count = right - left;
    for (int32_t y = top; y < bottom; ++y, row += stride)
        for (int32_t x = 0; x < count; ++x)
            row[x] = pixel;
}
