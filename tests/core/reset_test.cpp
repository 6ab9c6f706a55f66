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

// A run of frames, with every value the core publishes after each frame and the
// last frame's pixels.
std::vector<unsigned char> RecordRun(const RunSetup& setup, int frames)
{
    StartRun(setup);
    std::vector<unsigned char> bytes;
    for (int frame = 1; frame <= frames; ++frame) {
        SoftRun.Step = static_cast<uint32_t>(frame * 7919 % 230);
        const FrameCopy c = StepRun();
        AppendValue(bytes, c.everything);
        if (c.count > 0)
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
    Append(bytes, SoftRun.Pixels.data(), SoftRun.Pixels.size() * sizeof SoftRun.Pixels[0]);
    return bytes;
}

TEST(ResetCore, RunAfterItIsTheFreshProcessRun)
{
    // Long enough for morph ends, bounces on every side and in depth, clamped steps.
    RunSetup first;
    first.seed = 5;
    first.width = 320;
    first.height = 240;
    first.startTick = 1000;
    const std::vector<unsigned char> fresh = RecordRun(first, 3000);

    // Another run that moves every module elsewhere: other settings, size and seed.
    RunSetup other;
    other.seed = 9;
    other.width = 97;
    other.height = 61;
    other.settings.Move3D = 0;
    other.settings.UnSortPoints = 1;
    other.settings.PreviewMode = true;
    other.settings.ShowFPS = 1;
    RecordRun(other, 2000);

    const std::vector<unsigned char> again = RecordRun(first, 3000);
    ASSERT_EQ(again.size(), fresh.size());
    EXPECT_TRUE(std::memcmp(again.data(), fresh.data(), fresh.size()) == 0);
}

}  // namespace
