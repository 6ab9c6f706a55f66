// Whole paints on the software run's buffer: the paint's erase leaves exactly the
// squares of the last frame, and DirtyRect bounds them.
#include <gtest/gtest.h>

#include <vector>

#include "tests/core/render_fixture.h"

namespace {

struct Box {
    int32_t left, top, right, bottom;
};

// Bounds of the pixels that are not black; left > right when there are none.
Box LitBounds()
{
    Box b = {SoftRun.Width, SoftRun.Height, 0, 0};
    for (int32_t y = 0; y < SoftRun.Height; ++y)
        for (int32_t x = 0; x < SoftRun.Width; ++x)
            if (SoftRun.Pixels[static_cast<size_t>(y) * SoftRun.Width + x] != 0) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

}  // namespace

TEST(Paint, LeavesOnlyTheLastFrameAndDirtyRectBoundsIt)
{
    struct Case { int32_t w, h; uint8_t move3d, preview, unsort; uint32_t step; };
    const Case cases[] = {
        {200, 150, 0, 0, 0, 10}, {200, 150, 1, 0, 1, 37}, {152, 112, 1, 1, 0, 16},
    };
    for (const Case& c : cases) {
        StartFresh(c.w, c.h);
        Shared.Move3D = c.move3d;
        Shared.PreviewMode = c.preview;
        Shared.UnSortPoints = c.unsort;
        CreateRun();
        int inside = 0;
        for (int frame = 1; frame <= 2000; ++frame) {
            SoftRun.Step = c.step;
            StepRun();
            if (frame % 50 != 0)
                continue;
            const std::vector<uint32_t> painted = SoftRun.Pixels;
            const Rect dirty = Drawing.DirtyRect;
            // The same pass once more on a black buffer: the pose and the cloud are
            // as the frame left them.
            MakeRunBuffer(c.w, c.h);
            TurnDirtyRectInsideOut(c.w, c.h);
            DrawCloud();
            ASSERT_TRUE(SoftRun.Pixels == painted) << "frame " << frame;
            ASSERT_EQ(std::memcmp(&Drawing.DirtyRect, &dirty, sizeof dirty), 0) << "frame " << frame;
            const Box lit = LitBounds();
            ASSERT_LT(lit.left, lit.right) << "frame " << frame;
            ASSERT_GE(lit.left, dirty.left);
            ASSERT_GE(lit.top, dirty.top);
            ASSERT_LE(lit.right, dirty.right);
            ASSERT_LE(lit.bottom, dirty.bottom);
            // The figures are never black, so a frame wholly inside is bounded tightly.
            if (dirty.left >= 0 && dirty.top >= 0 && dirty.right <= c.w && dirty.bottom <= c.h) {
                ++inside;
                ASSERT_EQ(lit.left, dirty.left);
                ASSERT_EQ(lit.top, dirty.top);
                ASSERT_EQ(lit.right, dirty.right);
                ASSERT_EQ(lit.bottom, dirty.bottom);
            }
        }
        EXPECT_GT(inside, 10);
    }
}
