// The morph timeline: the time step and its clamp, the morph and pause lengths,
// which cloud each morph end refills, and the blend.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/core/render_fixture.h"

namespace {

class Timeline : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartFresh();
        CreateSaver();
    }
};

// A morph in progress from percent, with no pause.
void StartMorph(bool forward, float percent)
{
    MorphForward = forward;
    MorphPercent = percent;
    HoldLeft = 0.0f;
}

}  // namespace

TEST_F(Timeline, MorphLastsAsManyFramesAsItsSteps)
{
    struct Case { bool forward; uint32_t step; int frames; };
    const Case cases[] = {
        {true, 10, 100}, {false, 10, 100}, {true, 16, 63}, {false, 16, 63},
        {true, 200, 5}, {true, 3, 100}, {true, 1000, 5},
    };
    for (const Case& c : cases) {
        StartFresh();
        CreateSaver();
        StartMorph(c.forward, c.forward ? 0.0f : 100.0f);
        int frames = 0;
        while (MorphForward == c.forward && frames < 1000) {
            FrameAfter(c.step);
            ++frames;
            if (c.step == 10 && MorphForward == c.forward) {
                // Whole percents, exactly, every frame.
                const float want = c.forward ? frames : 100 - frames;
                ASSERT_EQ(MorphPercent, want) << frames;
            }
        }
        EXPECT_EQ(frames, c.frames) << "step " << c.step << " forward " << c.forward;
        EXPECT_EQ(MorphPercent, c.forward ? 100.0f : 0.0f);
        EXPECT_EQ(HoldLeft, 2000.0f);
    }
}

TEST_F(Timeline, SixteenMillisecondMorphOvershootsOnItsLastStep)
{
    StartMorph(true, 0.0f);
    for (int i = 0; i < 62; ++i)
        FrameAfter(16);
    EXPECT_NEAR(MorphPercent, 99.2, 1e-4);
    EXPECT_TRUE(MorphForward);
    FrameAfter(16);
    EXPECT_EQ(MorphPercent, 100.0f);
    EXPECT_FALSE(MorphForward);
}

TEST_F(Timeline, PauseLastsItsMillisecondsAndDropsTheOvershoot)
{
    struct Case { uint32_t step; int frames; float left; float firstMorph; };
    const Case cases[] = {
        {10, 200, 0.0f, 1.0f},
        {30, 67, -10.0f, 3.0f},
        {200, 10, 0.0f, 20.0f},
        {16, 125, 0.0f, 1.6f},
    };
    for (const Case& c : cases) {
        StartFresh();
        CreateSaver();
        StartMorph(true, 0.0f);
        HoldLeft = 2000.0f;
        int frames = 0;
        while (HoldLeft > 0.0f) {
            FrameAfter(c.step);
            ++frames;
            ASSERT_EQ(MorphPercent, 0.0f);
        }
        EXPECT_EQ(frames, c.frames) << "step " << c.step;
        EXPECT_EQ(HoldLeft, c.left) << "step " << c.step;
        FrameAfter(c.step);
        EXPECT_EQ(MorphPercent, c.firstMorph) << "step " << c.step;
    }
}

TEST_F(Timeline, StepIsClampedTo10Through200)
{
    struct Case { uint32_t gap; float step; float percent; };
    const Case cases[] = {
        {500, 200, 70}, {201, 200, 70}, {200, 200, 70}, {37, 37, 53.7f},
        {10, 10, 51}, {9, 10, 51}, {3, 10, 51}, {0, 10, 51},
    };
    for (const Case& c : cases) {
        StartFresh();
        CreateSaver();
        StartMorph(true, 50.0f);
        FrameAfter(c.gap);
        EXPECT_EQ(FrameStep, c.step) << "gap " << c.gap;
        EXPECT_EQ(MorphPercent, c.percent) << "gap " << c.gap;
        EXPECT_EQ(LastFrameTick, static_cast<float>(SoftTick)) << "gap " << c.gap;
    }
}

// A frame reads the clock twice: once for its step, and again for the tick it keeps,
// so that the time the frame itself took counts toward the next one.
TEST_F(Timeline, TheKeptTickIsTheSecondReading)
{
    SoftTick = 5000;
    RenderFrame();  // from a known tick
    struct Case { uint32_t gap, step; float frameStep; };
    const Case cases[] = {{30, 7, 30}, {100, 50, 100}, {5, 1, 10}};
    for (const Case& c : cases) {
        SoftTickStep = 0;
        const float before = LastFrameTick;
        SoftTick = static_cast<uint32_t>(before) + c.gap;
        SoftTickStep = c.step;
        RenderFrame();
        EXPECT_EQ(FrameStep, c.frameStep) << c.gap << " + " << c.step;
        EXPECT_EQ(LastFrameTick, before + c.gap + c.step) << c.gap << " + " << c.step;
    }
    SoftTickStep = 0;
}

TEST_F(Timeline, TickHeldInSingleCarriesItsRounding)
{
    // The tick of one frame, what LastFrameTick holds afterwards, the tick of the
    // next frame, and that frame's step.
    struct Case { uint32_t tick; float held; uint32_t next; float step; };
    const Case cases[] = {
        {16777216, 16777216.0f, 16777226, 10},     // 2^24: still exact
        {16777217, 16777216.0f, 16777229, 13},     // a half: to the even neighbour
        {16777219, 16777220.0f, 16777229, 10},     // 9 measured, raised to 10
        {16777221, 16777220.0f, 16777241, 21},
        {4294967295u, 4294967296.0f, 3, 10},       // wrapped: negative, so 10
        {4294967040u, 4294967040.0f, 4294967100u, 60},
        {4294967100u, 4294967040.0f, 4294967200u, 160},  // spacing 256 up here
    };
    for (const Case& c : cases) {
        StartFresh();
        CreateSaver();
        SoftTick = c.tick;
        RenderFrame();
        EXPECT_EQ(LastFrameTick, c.held) << c.tick;
        SoftTick = c.next;
        RenderFrame();
        EXPECT_EQ(FrameStep, c.step) << c.tick << " then " << c.next;
    }
}

TEST_F(Timeline, FirstFrameShowsTheFirstFigureAndFillsTheTarget)
{
    const PointCloud first = SourceCloud;
    Mark(TargetCloud);
    FrameAfter(10);
    EXPECT_TRUE(SameBits(CurrentCloud, first));
    EXPECT_TRUE(SameBits(SourceCloud, first));
    EXPECT_FALSE(Marked(TargetCloud));
    EXPECT_EQ(MorphPercent, 0.0f);
    EXPECT_TRUE(MorphForward);
    EXPECT_EQ(HoldLeft, 2000.0f);
}

TEST_F(Timeline, WholeRunRefillsTheCloudsAlternatelyAndRestsUntouched)
{
    // Each refill shows as a cloud losing its marks; the cloud is marked again,
    // which the timeline cannot tell from a figure.
    Mark(SourceCloud);
    Mark(TargetCloud);
    const Point3 sentinel = {-7.0f, -7.0f, -7.0f};
    int refills = 0;
    bool resting = false;
    for (int frame = 1; frame <= 3000; ++frame) {
        FrameAfter(10);
        const bool source = !Marked(SourceCloud), target = !Marked(TargetCloud);
        if (frame % 300 == 1) {
            // Target first, then source, then target...
            ASSERT_EQ(target, (refills % 2) == 0) << frame;
            ASSERT_EQ(source, (refills % 2) == 1) << frame;
            ++refills;
            // The visible end cloud is still what the blend reached.
            ASSERT_TRUE(SameBits(CurrentCloud, source ? TargetCloud : SourceCloud)) << frame;
            Mark(source ? SourceCloud : TargetCloud);
            // From now on a recomputation of CurrentCloud would show.
            CurrentCloud[17] = sentinel;
            resting = true;
        } else {
            ASSERT_FALSE(source || target) << frame;
            if (frame % 300 == 202)
                resting = false;  // the first morph frame blends again
            ASSERT_EQ(SameBits(CurrentCloud[17], sentinel), resting) << frame;
        }
    }
    EXPECT_EQ(refills, 10);
}

TEST_F(Timeline, BlendEndsAreTheCloudsThemselves)
{
    RandomSeed(9);
    for (Point3* p : {SourceCloud.data(), TargetCloud.data()})
        for (int i = 0; i < CloudSize; ++i)
            p[i] = Point3{static_cast<float>(RandomReal() * 4 - 2), static_cast<float>(RandomReal() * 4 - 2),
                          static_cast<float>(RandomReal() * 4 - 2)};
    MorphPercent = 0.0f;
    BlendClouds();
    EXPECT_TRUE(SameBits(CurrentCloud, SourceCloud));
    MorphPercent = 100.0f;
    BlendClouds();
    EXPECT_TRUE(SameBits(CurrentCloud, TargetCloud));
    SourceCloud[0] = Point3{1.0f, -2.0f, 0.5f};
    TargetCloud[0] = Point3{3.0f, 2.0f, -0.5f};
    MorphPercent = 25.0f;
    BlendClouds();
    EXPECT_EQ(CurrentCloud[0].x, 1.5f);
    EXPECT_EQ(CurrentCloud[0].y, -1.0f);
    EXPECT_EQ(CurrentCloud[0].z, 0.25f);
}
