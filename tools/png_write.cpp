// The software back buffer as a PNG file, through libpng's simplified interface.
#include "tools/png_write.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "render/run.h"

bool WriteBufferPng(FILE* file, std::string& error)
{
    // Three bytes a pixel with no padding between rows, which is the layout that the row stride of
    // 0 passed to libpng below stands for; 800 x 600 takes 1440000 bytes.
    std::vector<png_byte> rgb(static_cast<size_t>(SoftRun.Width) * SoftRun.Height * 3);
    png_byte* out = rgb.data();
    for (int32_t y = 0; y < SoftRun.Height; ++y)
        for (int32_t x = 0; x < SoftRun.Width; ++x) {
            // Red is the lowest byte, so the bytes go out from low to high: 0x00332211 is stored
            // as 11, 22, 33.
            const Colour c = RunPixel(x, y);  // 0x00bbggrr
            *out++ = static_cast<png_byte>(c & 0xffu);
            *out++ = static_cast<png_byte>((c >> 8) & 0xffu);
            *out++ = static_cast<png_byte>((c >> 16) & 0xffu);
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(SoftRun.Width);
    image.height = static_cast<png_uint_32>(SoftRun.Height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr)) {
        // The file stays open on failure; closing it is left to the caller.
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}
