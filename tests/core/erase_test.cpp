// The paint's erase of the squares the last frame drew against the erase it
// replaced, the fill of the last frame's whole bounding rectangle: the same buffer
// after every frame of long runs in every setting, through resizes, stalls and
// frames of no time; and what the squares' record holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/core/render_fixture.h"

namespace {

struct Size {
    int32_t width, height;
};

struct EraseRun {
    const char* name;
    bool preview;
    uint8_t move3d;
    bool unsort;
    uint32_t seed;
    int frames;
    int resizeEvery;         // 0: never
    std::vector<Size> sizes;  // the first, then one after another at each resize
};

// Long enough for many figures and morphs and for the cloud to wander off the
// edges; the small sizes cut squares at every side, 0 x 0 leaves nothing to draw.
const EraseRun Runs[] = {
    {"FullScreen", false, 1, false, 11, 4000, 0, {{800, 600}}},
    {"FlatUnsorted", false, 0, true, 12, 3000, 0, {{640, 480}}},
    {"Preview", true, 1, false, 13, 6000, 0, {{152, 112}}},
    {"Resized", false, 1, true, 14, 6000, 97,
     {{320, 240}, {40, 30}, {1, 1}, {0, 0}, {333, 177}, {800, 600}, {7, 500}}},
    {"PreviewResized", true, 0, false, 15, 6000, 131,
     {{152, 112}, {20, 15}, {0, 0}, {400, 300}, {3, 3}}},
};

// The erase as it was: the last frame's bounding rectangle filled with black.
void EraseBoundingRect(std::vector<uint32_t>& pixels, int32_t w, int32_t h, const Rect& dirty)
{
    FillPixels(PixelBuffer{pixels.data(), w, h, w}, dirty, 0);
}

class Erase : public ::testing::TestWithParam<EraseRun> {};

TEST_P(Erase, LeavesTheBufferThatErasingTheBoundingRectangleLeaves)
{
    const EraseRun& run = GetParam();
    size_t next = 0;
    StartFresh(run.sizes[next].width, run.sizes[next].height, run.seed);
    Shared.PreviewMode = run.preview;
    Shared.Move3D = run.move3d;
    Shared.UnSortPoints = run.unsort;
    CreateRun();
    std::vector<uint32_t> old = SoftRun.Pixels;  // the same frames, erased as before
    uint32_t state = run.seed;
    int lit = 0;
    for (int frame = 1; frame <= run.frames; ++frame) {
        if (run.resizeEvery != 0 && frame % run.resizeEvery == 0) {
            next = (next + 1) % run.sizes.size();
            ResizeRun(run.sizes[next].width, run.sizes[next].height);
            old = SoftRun.Pixels;
        }
        SoftRun.Step = NextStep(state);
        EraseBoundingRect(old, SoftRun.Width, SoftRun.Height, Drawing.DirtyRect);
        StepRun();
        // The same pass once more, into the buffer erased the old way: the pose
        // and the cloud are those the frame drew.
        Host.BackBuffer = PixelBuffer{old.data(), SoftRun.Width, SoftRun.Height, SoftRun.Width};
        TurnDirtyRectInsideOut(Frame.ViewWidth, Frame.ViewHeight);
        DrawCloud();
        Host.BackBuffer = RunBuffer();
        ASSERT_TRUE(SoftRun.Pixels == old) << "frame " << frame << " at " << SoftRun.Width << "x"
                                           << SoftRun.Height;
        for (uint32_t v : SoftRun.Pixels)
            lit += v != 0;
    }
    EXPECT_GT(lit, 0) << "nothing was ever drawn";
}

INSTANTIATE_TEST_SUITE_P(Runs, Erase, ::testing::ValuesIn(Runs),
                         [](const ::testing::TestParamInfo<EraseRun>& info) {
                             return std::string(info.param.name);
                         });

// The record holds every square plotted, each as given to the fill, and only the
// last pass's; the erase clears exactly them, wherever they hang out.
TEST(PlottedSquares, HoldTheLastPassAndEraseToBlack)
{
    for (bool preview : {false, true}) {
        StartFresh(8, 6);
        Shared.PreviewMode = preview;
        const int32_t side = preview ? 1 : 3;
        EXPECT_EQ(Drawing.PlottedCount, 0) << "a fresh start has drawn nothing";
        // The pose at start, the view centre at (4, 3), one pixel per unit: a point
        // at (x, y) lands on (4 + x, 3 + y).
        const ScreenPoint want[] = {{4, 3}, {-1, 3}, {7, 5}, {4, -2}, {4, 3}};
        Timeline.CurrentCloud.fill(Point3{100.0f, 100.0f, 0.0f});  // far outside, still kept
        for (size_t i = 0; i < sizeof want / sizeof want[0]; ++i)
            Timeline.CurrentCloud[i] = Point3{float(want[i].x - 4), float(want[i].y - 3), 0.0f};
        for (int pass = 0; pass < 2; ++pass) {
            TurnDirtyRectInsideOut(8, 6);
            DrawCloud();
            ASSERT_EQ(Drawing.PlottedCount, CloudSize) << "pass " << pass;
            for (size_t i = 0; i < sizeof want / sizeof want[0]; ++i) {
                const Rect r = PlottedSquares[i];
                const Rect w = {want[i].x, want[i].y, want[i].x + side, want[i].y + side};
                EXPECT_EQ(std::memcmp(&r, &w, sizeof r), 0) << "square " << i;
            }
        }
        ErasePlottedSquares();
        for (uint32_t v : SoftRun.Pixels)
            ASSERT_EQ(v, 0u) << "preview " << preview;
        ResetCore();
        EXPECT_EQ(Drawing.PlottedCount, 0) << "ResetCore forgets the squares";
    }
}

// A host may hand a new buffer at the address of the last one (memory reused), of
// another size or row length: the erase then fills the last squares as the new
// buffer clips them, and writes nothing beyond it.
TEST(PlottedSquares, EraseInANewBufferAtTheSameAddressStaysInsideIt)
{
    const int32_t w = 64, h = 48;
    const uint32_t outside = 0x777777;
    const struct {
        const char* name;
        PixelBuffer next;  // pixels set below: the same memory
    } cases[] = {
        {"smaller", {nullptr, 16, 12, 16}},
        {"narrower, the same rows", {nullptr, 40, 48, 64}},
        {"lower", {nullptr, 64, 20, 64}},
        {"rows farther apart, the same size", {nullptr, 64, 48, 80}},
    };
    for (const auto& c : cases) {
        StartFresh(w, h);
        std::vector<uint32_t> memory(static_cast<size_t>(w) * 2 * h, 0);
        Host.BackBuffer = PixelBuffer{memory.data(), w, h, w};
        ResizeView(w, h);
        // Squares wholly inside the first buffer, over all of it; the pose at start,
        // 8 pixels a unit, the centre at (32, 24).
        for (size_t i = 0; i < Timeline.CurrentCloud.size(); ++i)
            Timeline.CurrentCloud[i] = Point3{float(int(i % 15) - 7) * 0.5f, float(int(i / 15) - 6) * 0.4f, 0.0f};
        TurnDirtyRectInsideOut(w, h);
        DrawCloud();
        ASSERT_EQ(Drawing.PlottedCount, CloudSize);
        std::fill(memory.begin(), memory.end(), outside);
        PixelBuffer next = c.next;
        next.pixels = memory.data();
        std::vector<uint32_t> want = memory;
        for (int32_t i = 0; i < Drawing.PlottedCount; ++i)
            FillPixels(PixelBuffer{want.data(), next.width, next.height, next.stride}, PlottedSquares[i], 0);
        Host.BackBuffer = next;
        ErasePlottedSquares();
        EXPECT_TRUE(memory == want) << c.name;
    }
}

}  // namespace
