// Reads the whole screen of $DISPLAY and says what is on it: "grey N other M" (the
// non-black pixels with red = green = blue, and the rest that are not black), and,
// with a path, writes the screen as a PNG file too. For the daemon test.
#include <cstdio>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tools/png_write.h"
#include "render/run.h"

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "screen_shot: no display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const int w = DisplayWidth(display, screen), h = DisplayHeight(display, screen);
    XImage* image = XGetImage(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (image == nullptr) {
        std::fprintf(stderr, "screen_shot: cannot read the screen\n");
        return 1;
    }
    MakeRunBuffer(w, h);
    long grey = 0, other = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
            SoftRun.Pixels[static_cast<size_t>(y) * w + x] = p;
            const uint32_t r = p >> 16, g = (p >> 8) & 0xFFu, b = p & 0xFFu;
            if (p == 0)
                continue;
            if (r == g && g == b)
                ++grey;
            else
                ++other;
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    std::printf("grey %ld other %ld\n", grey, other);
    if (argc > 1) {
        std::string error;
        FILE* file = std::fopen(argv[1], "wb");
        const bool written = file != nullptr && WriteBufferPng(file, error);
        if (file == nullptr || std::fclose(file) != 0 || !written) {
            std::fprintf(stderr, "screen_shot: cannot write %s %s\n", argv[1], error.c_str());
            return 1;
        }
    }
    return 0;
}
