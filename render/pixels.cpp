// The general case of the one fill routine for 32-bit pixel memory. No state; any
// thread.
#include "render/pixels.h"

void FillClippedPixels(uint32_t* pixels, int32_t width, int32_t height, int32_t stride,
                       const Rect& r, uint32_t pixel)
{
    FillClippedPixelsInline(pixels, width, height, stride, r, pixel);
}
