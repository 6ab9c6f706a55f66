// The saver's back buffer is a DIB section that the core fills itself: over the same
// frames it must hold exactly what the software run's buffer holds, the buffer of the
// tools and the portable tests. Each case runs twice from the same start, once into
// a DIB section made as the saver makes its own, once into the software buffer.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "host/win32/host.h"
#include "render/run.h"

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

// Every 25th frame and the last are compared.
bool Compared(const Case& c, int frame)
{
    return frame % 25 == 0 || frame == c.frames;
}

RunSetup SetupOf(const Case& c)
{
    RunSetup setup;
    setup.seed = c.seed;
    setup.width = c.width;
    setup.height = c.height;
    setup.step = c.step;
    setup.settings.PreviewMode = c.preview;
    setup.settings.Move3D = c.move3d;
    return setup;
}

class DibSection : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        const Case& c = GetParam();
        HDC screen = GetDC(nullptr);
        memory = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = c.width;
        info.bmiHeader.biHeight = -c.height;  // top down, like the saver's
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        SelectObject(memory, bitmap);
        PatBlt(memory, 0, 0, c.width, c.height, BLACKNESS);
        GdiFlush();
    }
    void TearDown() override
    {
        DeleteDC(memory);
        DeleteObject(bitmap);
    }
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
};

TEST_P(DibSection, FilledByTheCoreAsTheSoftwareBuffer)
{
    const Case& c = GetParam();
    const size_t size = static_cast<size_t>(c.width) * static_cast<size_t>(c.height);
    const uint32_t* dib = static_cast<const uint32_t*>(bits);

    // Into the DIB section: the run's start, then the section handed to the core in
    // place of the run's buffer before the create and size handlers, as the saver
    // hands over its own.
    OpenRun(SetupOf(c));
    Host.BackBuffer = PixelBuffer{static_cast<uint32_t*>(bits), c.width, c.height, c.width};
    StartAnimation();
    ResizeView(c.width, c.height);
    std::vector<std::vector<uint32_t>> shown;
    for (int frame = 1; frame <= c.frames; ++frame) {
        StepRun();
        if (Compared(c, frame)) {
            GdiFlush();
            shown.emplace_back(dib, dib + size);
        }
    }
    for (uint32_t p : SoftRun.Pixels)
        ASSERT_EQ(p, 0u) << "the run's own buffer was drawn into";

    StartRun(SetupOf(c));
    size_t next = 0;
    int lit = 0;
    for (int frame = 1; frame <= c.frames; ++frame) {
        StepRun();
        if (!Compared(c, frame))
            continue;
        const std::vector<uint32_t>& got = shown[next++];
        int differing = 0;
        lit = 0;
        for (size_t i = 0; i < size; ++i) {
            differing += (got[i] & 0xFFFFFFu) != SoftRun.Pixels[i];
            lit += SoftRun.Pixels[i] != 0;
        }
        ASSERT_EQ(differing, 0) << "frame " << frame;
        if (c.preview) {
            ASSERT_LE(lit, CloudSize) << "preview points are single pixels";
        }
    }
    EXPECT_GT(lit, 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, DibSection, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

TEST(SaverClock, IsTheSystemTickCount)
{
    const DWORD before = GetTickCount();
    const uint32_t tick = SystemTickCount();
    const DWORD after = GetTickCount();
    EXPECT_LE(tick - before, after - before);
}

}  // namespace
