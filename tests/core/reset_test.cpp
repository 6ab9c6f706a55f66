// ResetCore puts every module of the core back to its start: a run after it, in a
// process whose core has been through another run with other settings, gives the
// same bytes as the same run in a fresh process. A program of its own, so that its
// first run is the first thing that touches the core.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/core/render_fixture.h"
#include "types/decimal.h"

namespace {

struct Settings3 {
    uint8_t move3d, unsort, preview;
};

void Append(std::vector<unsigned char>& bytes, const void* p, size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    bytes.insert(bytes.end(), b, b + n);
}

template <typename T>
void AppendValue(std::vector<unsigned char>& bytes, const T& v)
{
    Append(bytes, &v, sizeof v);
}

// A run of frames from the start values as they are (nothing is reset here), with
// every value the core publishes after each frame and the last frame's pixels.
std::vector<unsigned char> RecordRun(uint32_t seed, int32_t w, int32_t h, const Settings3& s, int frames)
{
    Shared.Move3D = s.move3d;
    Shared.UnSortPoints = s.unsort;
    Shared.PreviewMode = s.preview != 0;
    RandomSeed(seed);
    SoftTick = 1000;
    StartAnimation();
    SoftResize(w, h);
    ResizeView(w, h);
    std::vector<unsigned char> bytes;
    for (int frame = 1; frame <= frames; ++frame) {
        SoftTick += static_cast<uint32_t>(frame * 7919 % 230);
        BeginFrame();
        DrawFrame();
        const FrameChanges c = TakeFrameChanges();
        AppendValue(bytes, c.everything);
        Append(bytes, c.rects, sizeof c.rects[0] * static_cast<size_t>(c.count));
        const float values[] = {Timeline.FrameStep, Timeline.MorphPercent, Timeline.HoldLeft,
                                Timeline.LastFrameTick, Drawing.AngleX, Drawing.AngleY,
                                Drawing.OffsetX, Drawing.OffsetY, Drawing.OffsetZ, Motion.SpinX,
                                Motion.SpinY, Motion.DriftX, Motion.DriftY, Motion.DriftZ};
        AppendValue(bytes, values);
        AppendValue(bytes, Timeline.MorphForward);
        AppendValue(bytes, Shapes.LastShapeIndex);
        AppendValue(bytes, Shapes.UsedShapes);
        AppendValue(bytes, Frame.FrameCount);
        AppendValue(bytes, Drawing.DirtyRect);
        char digits[DecimalTextSize];
        Append(bytes, digits, static_cast<size_t>(FpsDigits(digits)));
    }
    Append(bytes, SoftPixels.data(), SoftPixels.size() * sizeof SoftPixels[0]);
    return bytes;
}

TEST(ResetCore, RunAfterItIsTheFreshProcessRun)
{
    // Long enough for morph ends, bounces on every side and in depth, clamped steps.
    const Settings3 defaults = {1, 0, 0};
    const std::vector<unsigned char> fresh = RecordRun(5, 320, 240, defaults, 3000);

    // Another run that moves every module elsewhere: other settings, size and seed.
    ResetCore();
    ResetSoftFrame();
    ResetSoftClock();
    RecordRun(9, 97, 61, Settings3{0, 1, 1}, 2000);

    ResetCore();
    ResetSoftFrame();
    ResetSoftClock();
    const std::vector<unsigned char> again = RecordRun(5, 320, 240, defaults, 3000);
    ASSERT_EQ(again.size(), fresh.size());
    EXPECT_TRUE(std::memcmp(again.data(), fresh.data(), fresh.size()) == 0);
}

}  // namespace
