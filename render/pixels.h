// The one fill routine for 32-bit pixel memory: the software run's buffer, a DIB
// section and an X image all hold rows of 0x00rrggbb pixels, top row first. No
// state; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "types/types.h"

struct PixelBuffer {
    uint32_t* pixels;
    int32_t width, height;
    int32_t stride;  // pixels from the start of one row to the start of the next
};

// Fills r, clipped to the buffer, with pixel: the general case, written out where
// a caller's loop must not hold its values across a call.
inline void FillClippedPixelsInline(uint32_t* pixels, int32_t width, int32_t height, int32_t stride,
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

// The same out of line. The buffer's fields one by one, in registers, so that the
// inline path never builds a copy of it.
void FillClippedPixels(uint32_t* pixels, int32_t width, int32_t height, int32_t stride,
                       const Rect& r, uint32_t pixel);

// Fills the 3 x 3 pixels whose top left is corner, in rows stride pixels apart,
// with the pixel that pair holds twice: two pixels of a row in one 64-bit store,
// the third in one of 32.
inline void FillSquarePixels(uint32_t* corner, intptr_t stride, uint64_t pair)
{
    for (int k = 0; k < 3; ++k, corner += stride) {
        std::memcpy(corner, &pair, sizeof pair);
        corner[2] = static_cast<uint32_t>(pair);
    }
}

// Fills r, clipped to the buffer, with pixel. A point's square wholly inside, the
// fill of nearly every call, is written here without a loop or a call; the rest
// goes to FillClippedPixels.
inline void FillPixels(const PixelBuffer& buffer, const Rect& r, uint32_t pixel)
{
    if (r.left >= 0 && r.top >= 0 && r.right <= buffer.width && r.bottom <= buffer.height &&
        r.right - r.left == 3 && r.bottom - r.top == 3) {
        FillSquarePixels(buffer.pixels + static_cast<intptr_t>(r.top) * buffer.stride + r.left,
                         buffer.stride, pixel * 0x100000001ull);
        return;
    }
    FillClippedPixels(buffer.pixels, buffer.width, buffer.height, buffer.stride, r, pixel);
}

// The one conversion between colour values (0x00bbggrr) and pixels (0x00rrggbb);
// it is its own inverse. The top byte is dropped: reversed into the lowest place,
// it is shifted out.
inline uint32_t SwapRedBlue(uint32_t v)
{
    return __builtin_bswap32(v) >> 8;
}
