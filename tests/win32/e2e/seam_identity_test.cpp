// The drawing seam of Zentrix.scr against the software framebuffer of the tools and
// the portable tests: the same frames, drawn through both at once into a DIB
// section (as the saver's back buffer) and into the framebuffer, must give the
// same pixels. Both seams are
// built into this program under other names; the seam the core calls here hands
// every fill to both.
#include <gtest/gtest.h>

#include <windows.h>

#include "render/frame.h"
#include "host/win32/host.h"
#include "types/random.h"
#include "render/render.h"
#include "shapes/shapes.h"
#include "render/softclock.h"
#include "render/softfb.h"

// host/win32/gdi_seam.cpp and render/softfb.cpp with softclock.cpp, renamed
// (seams_renamed.cpp).
uint32_t GdiTickCount();
void GdiFillRect(const Rect& r, Colour colour);
uint32_t SoftTickCount();
void SoftFillRect(const Rect& r, Colour colour);

uint32_t PlatformTickCount()
{
    return SoftTickCount();
}

void PlatformFillRect(const Rect& r, Colour colour)
{
    GdiFillRect(r, colour);
    SoftFillRect(r, colour);
}

namespace {

struct Case {
    const char* name;
    int32_t width, height;
    bool preview;
    uint8_t move3d;
    uint32_t seed;
    uint32_t step;  // ms between frames
    int frames;
};

// Long enough for several figures and morphs, and for the cloud to wander to the
// edges; the small buffer cuts squares at every side.
const Case Cases[] = {
    {"FullScreen800x600", 800, 600, false, 1, 1, 16, 900},
    {"FullScreenFlat", 800, 600, false, 0, 2, 10, 700},
    {"FullScreen1920x1080", 1920, 1080, false, 1, 3, 33, 300},
    {"Preview152x112", 152, 112, true, 1, 4, 16, 900},
    {"Tiny40x30", 40, 30, false, 1, 5, 20, 600},
};

class SeamIdentity : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        const Case& c = GetParam();
        ResetCore();
        ResetSoftFrame();
        ResetSoftClock();
        ResetHostState();
        RandomSeed(c.seed);
        Shared.PreviewMode = c.preview;
        Shared.Move3D = c.move3d;

        SoftResize(c.width, c.height);
        HDC screen = GetDC(nullptr);
        BackDC = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = c.width;
        info.bmiHeader.biHeight = -c.height;  // top down, like the framebuffer
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        bitmap = CreateDIBSection(BackDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(BackDC, bitmap);
        PatBlt(BackDC, 0, 0, c.width, c.height, BLACKNESS);
        GdiFlush();
        BackPixels = PixelBuffer{static_cast<uint32_t*>(bits), c.width, c.height, c.width};

        // What the window's create and size handlers do.
        StartAnimation();
        ResizeView(c.width, c.height);
    }
    void TearDown() override
    {
        DeleteDC(BackDC);
        DeleteObject(bitmap);
        BackDC = nullptr;
    }
    // Pixels where the memory device context and the framebuffer differ.
    int Differences() const
    {
        GdiFlush();
        const uint32_t* gdi = static_cast<const uint32_t*>(bits);
        int n = 0;
        for (size_t i = 0; i < SoftPixels.size(); ++i)
            n += (gdi[i] & 0xFFFFFFu) != SoftPixels[i];
        return n;
    }
    int LitPixels() const
    {
        int n = 0;
        for (uint32_t v : SoftPixels)
            n += v != 0;
        return n;
    }
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
};

TEST_P(SeamIdentity, SameFramesSamePixels)
{
    const Case& c = GetParam();
    int lastLit = 0;
    for (int frame = 1; frame <= c.frames; ++frame) {
        SoftTick += c.step;
        BeginFrame();
        DrawFrame();
        if (frame % 25 == 0 || frame == c.frames) {
            ASSERT_EQ(Differences(), 0) << "frame " << frame;
            lastLit = LitPixels();
            if (c.preview) {
                ASSERT_LE(lastLit, CloudSize) << "preview points are single pixels";
            }
        }
    }
    EXPECT_GT(lastLit, 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, SeamIdentity, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

TEST(GdiSeam, TicksAreTheSystemTickCount)
{
    DWORD before = GetTickCount();
    uint32_t tick = GdiTickCount();
    DWORD after = GetTickCount();
    EXPECT_LE(tick - before, after - before);
}

}  // namespace
