// The morph timeline: the time step and its clamp, the morph and pause lengths,
// which cloud each morph end refills, and the blend.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/core/render_fixture.h"

namespace {

class TimelineStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartFresh();
        CreateRun();
    }
};

// A morph in progress from percent, with no pause.
void StartMorph(bool forward, float percent)
{
    Timeline.MorphForward = forward;
    Timeline.MorphPercent = percent;
    Timeline.HoldLeft = 0.0f;
}

}  // namespace

TEST_F(TimelineStep, MorphLastsAsManyFramesAsItsSteps)
{
    struct Case { bool forward; uint32_t step; int frames; };
    const Case cases[] = {
        {true, 10, 100}, {false, 10, 100}, {true, 16, 63}, {false, 16, 63},
        {true, 200, 5}, {true, 3, 100}, {true, 1000, 5},
    };
    for (const Case& c : cases) {
        StartFresh();
        CreateRun();
        StartMorph(c.forward, c.forward ? 0.0f : 100.0f);
        int frames = 0;
        while (Timeline.MorphForward == c.forward && frames < 1000) {
            FrameAfter(c.step);
            ++frames;
            if (c.step == 10 && Timeline.MorphForward == c.forward) {
                // Whole percents, exactly, every frame.
                const float want = c.forward ? frames : 100 - frames;
                ASSERT_EQ(Timeline.MorphPercent, want) << frames;
            }
        }
        EXPECT_EQ(frames, c.frames) << "step " << c.step << " forward " << c.forward;
        EXPECT_EQ(Timeline.MorphPercent, c.forward ? 100.0f : 0.0f);
        EXPECT_EQ(Timeline.HoldLeft, 2000.0f);
    }
}

TEST_F(TimelineStep, SixteenMillisecondMorphOvershootsOnItsLastStep)
{
    StartMorph(true, 0.0f);
    for (int i = 0; i < 62; ++i)
        FrameAfter(16);
    EXPECT_NEAR(Timeline.MorphPercent, 99.2, 1e-4);
    EXPECT_TRUE(Timeline.MorphForward);
    FrameAfter(16);
    EXPECT_EQ(Timeline.MorphPercent, 100.0f);
    EXPECT_FALSE(Timeline.MorphForward);
}

TEST_F(TimelineStep, PauseLastsItsMillisecondsAndDropsTheOvershoot)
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
        CreateRun();
        StartMorph(true, 0.0f);
        Timeline.HoldLeft = 2000.0f;
        int frames = 0;
        while (Timeline.HoldLeft > 0.0f) {
            FrameAfter(c.step);
            ++frames;
            ASSERT_EQ(Timeline.MorphPercent, 0.0f);
        }
        EXPECT_EQ(frames, c.frames) << "step " << c.step;
        EXPECT_EQ(Timeline.HoldLeft, c.left) << "step " << c.step;
        FrameAfter(c.step);
        EXPECT_EQ(Timeline.MorphPercent, c.firstMorph) << "step " << c.step;
    }
}

TEST_F(TimelineStep, StepIsClampedTo10Through200)
{
    struct Case { uint32_t gap; float step; float percent; };
    const Case cases[] = {
        {500, 200, 70}, {201, 200, 70}, {200, 200, 70}, {37, 37, 53.7f},
        {10, 10, 51}, {9, 10, 51}, {3, 10, 51}, {0, 10, 51},
    };
    for (const Case& c : cases) {
        StartFresh();
        CreateRun();
        StartMorph(true, 50.0f);
        FrameAfter(c.gap);
        EXPECT_EQ(Timeline.FrameStep, c.step) << "gap " << c.gap;
        EXPECT_EQ(Timeline.MorphPercent, c.percent) << "gap " << c.gap;
        EXPECT_EQ(Timeline.LastFrameTick, static_cast<float>(SoftRun.Tick)) << "gap " << c.gap;
    }
}

// A frame reads the clock twice: once for its step, and again for the tick it keeps,
// so that the time the frame itself took counts toward the next one.
TEST_F(TimelineStep, TheKeptTickIsTheSecondReading)
{
    SoftRun.Tick = 5000;
    RenderFrame();  // from a known tick
    struct Case { uint32_t gap, step; float frameStep; };
    const Case cases[] = {{30, 7, 30}, {100, 50, 100}, {5, 1, 10}};
    for (const Case& c : cases) {
        SoftRun.TickStep = 0;
        const float before = Timeline.LastFrameTick;
        SoftRun.Tick = static_cast<uint32_t>(before) + c.gap;
        SoftRun.TickStep = c.step;
        RenderFrame();
        EXPECT_EQ(Timeline.FrameStep, c.frameStep) << c.gap << " + " << c.step;
        EXPECT_EQ(Timeline.LastFrameTick, before + c.gap + c.step) << c.gap << " + " << c.step;
    }
    SoftRun.TickStep = 0;
}

TEST_F(TimelineStep, TickHeldInSingleCarriesItsRounding)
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
        CreateRun();
        SoftRun.Tick = c.tick;
        RenderFrame();
        EXPECT_EQ(Timeline.LastFrameTick, c.held) << c.tick;
        SoftRun.Tick = c.next;
        RenderFrame();
        EXPECT_EQ(Timeline.FrameStep, c.step) << c.tick << " then " << c.next;
    }
}

namespace {

// A seed whose first pick is this figure.
uint32_t SeedStartingOn(int figure)
{
    PointCloud cloud{};
    for (uint32_t seed = 0;; ++seed) {
        StartFresh(800, 600, seed);
        MakeRandomShape(cloud);
        if (ShapeOrder[Shapes.LastShapeIndex] == figure)
            return seed;
    }
}

// What the blend at 0% makes of a source coordinate: the coordinate itself, but for
// a zero's sign. (t - s) * 0 / 100 is a zero of the sign of t - s, and a zero plus a
// zero is -0 only when both are: so -0 stays -0 only where the target is negative,
// and every other zero comes out +0.
float BlendAtZero(float s, float t)
{
    if (s != 0.0f)
        return s;
    return std::signbit(s) && t < 0.0f ? -0.0f : 0.0f;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(BlendAtZero, IsTheSourceButForTheSignOfItsZeros)
{
    struct Case { float source, target, blended; };
    const Case cases[] = {
        {-0.0f, 0.0f, 0.0f},  {-0.0f, -0.0f, 0.0f}, {-0.0f, 0.5f, 0.0f}, {-0.0f, -0.5f, -0.0f},
        {0.0f, -0.0f, 0.0f},  {0.0f, -0.5f, 0.0f},  {0.0f, 0.5f, 0.0f},  {0.25f, -1.0f, 0.25f},
        {-0.75f, 1.0f, -0.75f}, {1e-30f, -1.0f, 1e-30f},
    };
    StartFresh();
    Timeline.MorphPercent = 0.0f;
    for (const Case& c : cases) {
        Timeline.SourceCloud.fill(Point3{c.source, c.source, c.source});
        Timeline.TargetCloud.fill(Point3{c.target, c.target, c.target});
        BlendClouds();
        for (float v : {Timeline.CurrentCloud[0].x, Timeline.CurrentCloud[99].y, Timeline.CurrentCloud[199].z})
            EXPECT_TRUE(SameBits(v, c.blended)) << c.source << " to " << c.target << ": " << v;
        EXPECT_TRUE(SameBits(BlendAtZero(c.source, c.target), c.blended)) << c.source << " to " << c.target;
    }
}

// Every figure that can come first (the first pick is never figure 0): the first
// frame shows it, blended at 0% with the target it fills, and keeps it as the source.
TEST(FirstFrame, ShowsEveryFirstFigureAndFillsTheTarget)
{
    int negativeZeros = 0;
    for (int figure = 1; figure < ShapeCount; ++figure) {
        SCOPED_TRACE(testing::Message() << "figure " << figure);
        PointCloud first{};
        Shapes = ShapesState{};
        BuildFigure(figure, first);
        StartFresh(800, 600, SeedStartingOn(figure));
        CreateRun();
        ASSERT_TRUE(SameBits(Timeline.SourceCloud, first));
        Mark(Timeline.TargetCloud);
        FrameAfter(10);
        EXPECT_TRUE(SameBits(Timeline.SourceCloud, first));
        EXPECT_FALSE(Marked(Timeline.TargetCloud));
        for (int i = 0; i < CloudSize; ++i) {
            const Point3 &s = first[i], &t = Timeline.TargetCloud[i], &c = Timeline.CurrentCloud[i];
            EXPECT_TRUE(SameBits(c.x, BlendAtZero(s.x, t.x)) && SameBits(c.y, BlendAtZero(s.y, t.y)) &&
                        SameBits(c.z, BlendAtZero(s.z, t.z)))
                << "slot " << i;
            for (float v : {s.x, s.y, s.z})
                negativeZeros += v == 0.0f && std::signbit(v);
        }
        EXPECT_EQ(Timeline.MorphPercent, 0.0f);
        EXPECT_TRUE(Timeline.MorphForward);
        EXPECT_EQ(Timeline.HoldLeft, 2000.0f);
    }
    // Some figures hold -0, so the rule above is met, not only stated.
    EXPECT_GT(negativeZeros, 0);
}

TEST_F(TimelineStep, WholeRunRefillsTheCloudsAlternatelyAndRestsUntouched)
{
    // Each refill shows as a cloud losing its marks; the cloud is marked again,
    // which the timeline cannot tell from a figure.
    Mark(Timeline.SourceCloud);
    Mark(Timeline.TargetCloud);
    const Point3 sentinel = {-7.0f, -7.0f, -7.0f};
    int refills = 0;
    bool resting = false;
    for (int frame = 1; frame <= 3000; ++frame) {
        FrameAfter(10);
        const bool source = !Marked(Timeline.SourceCloud), target = !Marked(Timeline.TargetCloud);
        if (frame % 300 == 1) {
            // Target first, then source, then target...
            ASSERT_EQ(target, (refills % 2) == 0) << frame;
            ASSERT_EQ(source, (refills % 2) == 1) << frame;
            ++refills;
            // The visible end cloud is still what the blend reached.
            ASSERT_TRUE(SameBits(Timeline.CurrentCloud, source ? Timeline.TargetCloud : Timeline.SourceCloud)) << frame;
            Mark(source ? Timeline.SourceCloud : Timeline.TargetCloud);
            // From now on a recomputation of CurrentCloud would show.
            Timeline.CurrentCloud[17] = sentinel;
            resting = true;
        } else {
            ASSERT_FALSE(source || target) << frame;
            if (frame % 300 == 202)
                resting = false;  // the first morph frame blends again
            ASSERT_EQ(SameBits(Timeline.CurrentCloud[17], sentinel), resting) << frame;
        }
    }
    EXPECT_EQ(refills, 10);
}

TEST_F(TimelineStep, BlendEndsAreTheCloudsThemselves)
{
    RandomSeed(9);
    for (Point3* p : {Timeline.SourceCloud.data(), Timeline.TargetCloud.data()})
        for (int i = 0; i < CloudSize; ++i)
            p[i] = Point3{static_cast<float>(RandomReal() * 4 - 2), static_cast<float>(RandomReal() * 4 - 2),
                          static_cast<float>(RandomReal() * 4 - 2)};
    Timeline.MorphPercent = 0.0f;
    BlendClouds();
    EXPECT_TRUE(SameBits(Timeline.CurrentCloud, Timeline.SourceCloud));
    Timeline.MorphPercent = 100.0f;
    BlendClouds();
    EXPECT_TRUE(SameBits(Timeline.CurrentCloud, Timeline.TargetCloud));
    Timeline.SourceCloud[0] = Point3{1.0f, -2.0f, 0.5f};
    Timeline.TargetCloud[0] = Point3{3.0f, 2.0f, -0.5f};
    Timeline.MorphPercent = 25.0f;
    BlendClouds();
    EXPECT_EQ(Timeline.CurrentCloud[0].x, 1.5f);
    EXPECT_EQ(Timeline.CurrentCloud[0].y, -1.0f);
    EXPECT_EQ(Timeline.CurrentCloud[0].z, 0.25f);
}
