// The drawing pass: rotation, shading, projection, plotting and DirtyRect.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/core/render_fixture.h"

namespace {

class Draw : public ::testing::Test {
protected:
    void SetUp() override { StartFresh(); }
};

// Every point of CurrentCloud far off to the right, so that a test sees only the
// points it sets itself.
void ParkCloud()
{
    Timeline.CurrentCloud.fill(Point3{50.0f, 0.0f, 0.0f});
}

int CountPixels(Colour colour)
{
    int n = 0;
    for (int32_t y = 0; y < SoftRun.Height; ++y)
        for (int32_t x = 0; x < SoftRun.Width; ++x)
            n += RunPixel(x, y) == colour;
    return n;
}

}  // namespace

TEST_F(Draw, ProjectsWithPerspectiveAroundTheCentre)
{
    struct Case { Point3 p; int32_t x, y; };
    const Case cases[] = {
        {{0, 0, 0}, 400, 300},
        {{1, 0, 0}, 500, 300},
        {{0, 1, 0}, 400, 400},
        {{1, 0, 5}, 600, 300},     // w = 0.5 doubles the distance from the centre
        {{-1, -1, -10}, 350, 250}, // w = 2 halves it
        {{1, 1, 20}, 300, 200},    // behind the eye: mirrored through the centre
        {{5, 0, 0}, 900, 300},     // off the client area: no clipping
    };
    for (const Case& c : cases) {
        ScreenPoint s = {-1, -1};
        EXPECT_TRUE(ProjectPoint(c.p, s));
        EXPECT_EQ(s.x, c.x) << c.p.x << ' ' << c.p.y << ' ' << c.p.z;
        EXPECT_EQ(s.y, c.y) << c.p.x << ' ' << c.p.y << ' ' << c.p.z;
    }
}

TEST_F(Draw, AddsTheOffsetsBeforeProjecting)
{
    Drawing.OffsetX = 1.0f;
    Drawing.OffsetY = -0.5f;
    Drawing.OffsetZ = 5.0f;
    ScreenPoint s = {};
    ASSERT_TRUE(ProjectPoint(Point3{0, 0, 0}, s));
    EXPECT_EQ(s.x, 600);
    EXPECT_EQ(s.y, 200);
}

TEST_F(Draw, RoundsHalfPixelsToEven)
{
    SetView(64, 48);  // 8 pixels per unit, so that n/16 units is exactly n/2 pixels
    struct Case { float x; int32_t dx; };
    const Case cases[] = {
        {2.5f / 8, 2}, {3.5f / 8, 4}, {-2.5f / 8, -2}, {-3.5f / 8, -4},
        {0.5f / 8, 0}, {1.5f / 8, 2}, {2.6f / 8, 3},
    };
    for (const Case& c : cases) {
        ScreenPoint s = {};
        ASSERT_TRUE(ProjectPoint(Point3{c.x, c.x, 0}, s));
        EXPECT_EQ(s.x - Drawing.CenterX, c.dx) << c.x * 8;
        EXPECT_EQ(s.y - Drawing.CenterY, c.dx) << c.x * 8;
        // Both passes round the same way: the point is the top left of the cloud.
        for (void (*pass)() : {DrawCloud, DrawCloudByPoint}) {
            Timeline.CurrentCloud.fill(Point3{50.0f, 50.0f, 0.0f});
            Timeline.CurrentCloud[9] = Point3{c.x, c.x, 0};
            TurnDirtyRectInsideOut(64, 48);
            pass();
            EXPECT_EQ(Drawing.DirtyRect.left - Drawing.CenterX, c.dx) << c.x * 8;
            EXPECT_EQ(Drawing.DirtyRect.top - Drawing.CenterY, c.dx) << c.x * 8;
        }
    }
}

TEST_F(Draw, LeavesThePositionAloneAtTheEyesDepth)
{
    ScreenPoint s = {123, 456};
    EXPECT_FALSE(ProjectPoint(Point3{1, 1, 10}, s));
    EXPECT_EQ(s.x, 123);
    EXPECT_EQ(s.y, 456);
    Drawing.OffsetZ = 4.0f;
    EXPECT_FALSE(ProjectPoint(Point3{1, 1, 6}, s));
    EXPECT_EQ(s.x, 123);
}

// At the eye's depth the divisor is 0: the quotient 0 / 0 where the point lies on
// the axis, infinite of either sign beside it; the pass draws none of them.
TEST_F(Draw, SkipsAPointAtTheEyesDepth)
{
    const Point3 atEyeDepth[] = {{0, 0, 10}, {1, -1, 10}, {-1, 1, 10}, {0, 1, 10}};
    for (const Point3& p : atEyeDepth) {
        StartFresh();
        ParkCloud();
        Timeline.CurrentCloud[0] = p;
        Timeline.CurrentCloud[1] = Point3{0, 0, 0};
        TurnDirtyRectInsideOut(800, 600);
        DrawCloud();
        EXPECT_EQ(Drawing.PlottedCount, 199) << p.x << ' ' << p.y;
        EXPECT_EQ(CountPixels(0x939393), 9) << p.x << ' ' << p.y;  // only the second point near the centre
    }
}

// A depth divisor tiny but not 0 puts a point billions of pixels out, where its
// coordinate would not fit in 32 bits (or leave no room for the centre and the
// square): such a point has no position, like one at the eye's depth.
TEST_F(Draw, LeavesOutAPointTooFarOutForThirtyTwoBits)
{
    const float nearTen = std::nextafter(10.0f, 0.0f);  // w about 9.5e-8
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { Point3 p; float offsetZ; bool placed; };
    const Case cases[] = {
        {{1, 0, nearTen}, 0, true},       // 1.05e9 pixels out: still inside
        {{0, -1, nearTen}, 0, true},
        {{2, 0, nearTen}, 0, false},      // 2.1e9: beyond 2^30
        {{0, 2, nearTen}, 0, false},
        {{-30, 0, nearTen}, 0, false},    // 3.1e10: beyond 32 bits
        {{1, 1, 10}, -1e-9f, false},      // w about 1e-10
        {{1e30f, 0, 0}, 0, false},
        {{nan, 0, 0}, 0, false},
        {{0, nan, 0}, 0, false},
    };
    for (const Case& c : cases) {
        StartFresh();
        Drawing.OffsetZ = c.offsetZ;
        ScreenPoint s = {123, 456};
        EXPECT_EQ(ProjectPoint(c.p, s), c.placed) << c.p.x << ' ' << c.p.y << ' ' << c.p.z;
        if (!c.placed) {
            EXPECT_EQ(s.x, 123);
            EXPECT_EQ(s.y, 456);
        }
        // Both passes leave it out: no fill, and the rectangle holds the others.
        for (void (*pass)() : {DrawCloud, DrawCloudByPoint}) {
            StartFresh();
            Drawing.OffsetZ = c.offsetZ;
            Timeline.CurrentCloud.fill(Point3{0, 0, 0});
            Timeline.CurrentCloud[5] = c.p;
            TurnDirtyRectInsideOut(800, 600);
            pass();
            EXPECT_EQ(Drawing.PlottedCount, c.placed ? 200 : 199) << c.p.x << ' ' << c.p.y;
            if (!c.placed) {
                const Rect centre = {400, 300, 403, 303};
                EXPECT_EQ(std::memcmp(&Drawing.DirtyRect, &centre, sizeof centre), 0)
                    << Drawing.DirtyRect.left << ' ' << Drawing.DirtyRect.right << ' ' << c.p.x << ' ' << c.p.y;
            }
        }
    }
}

TEST_F(Draw, TurnOfExactlyZeroKeepsEveryBit)
{
    const float tiny = std::numeric_limits<float>::denorm_min();
    const Point3 points[] = {
        {-0.0f, 0.0f, -0.0f}, {tiny, -tiny, 1e30f}, {0.1f, 0.2f, 0.3f}, {-1.7f, 1e-20f, 3.3f},
    };
    for (const Point3& p : points) {
        Drawing.AngleX = Drawing.AngleY = Drawing.AngleZ = 0.0f;
        EXPECT_TRUE(SameBits(RotatePoint(p), p));
        // One turn leaves its own axis alone, bit for bit.
        Drawing.AngleX = 0.3f;
        const Point3 rx = RotatePoint(p);
        EXPECT_EQ(std::memcmp(&rx.x, &p.x, sizeof p.x), 0);
        Drawing.AngleX = 0.0f;
        Drawing.AngleY = 0.3f;
        const Point3 ry = RotatePoint(p);
        EXPECT_EQ(std::memcmp(&ry.y, &p.y, sizeof p.y), 0);
    }
}

TEST_F(Draw, WholeTurnInSingleIsNotQuiteIdentity)
{
    Drawing.AngleX = static_cast<float>(2 * Pi);
    const Point3 r = RotatePoint(Point3{0, 1, 0});
    EXPECT_NE(r.z, 0.0f);
    EXPECT_NEAR(r.z, 0.0f, 1e-6);
    EXPECT_NEAR(r.y, 1.0f, 1e-6);
}

TEST_F(Draw, TurnsRightHandedXThenYThenZ)
{
    struct Case { float ax, ay, az; Point3 p, r; };
    const float q = static_cast<float>(Pi / 2);
    const Case cases[] = {
        {q, 0, 0, {0, 1, 0}, {0, 0, 1}},
        {q, 0, 0, {0, 0, 1}, {0, -1, 0}},
        {0, q, 0, {0, 0, 1}, {1, 0, 0}},
        {0, q, 0, {1, 0, 0}, {0, 0, -1}},
        {0, 0, q, {1, 0, 0}, {0, 1, 0}},
        // x first: (0, 1, 0) goes to (0, 0, 1), then y takes it to (1, 0, 0).
        {q, q, 0, {0, 1, 0}, {1, 0, 0}},
        {q, q, q, {0, 1, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        Drawing.AngleX = c.ax;
        Drawing.AngleY = c.ay;
        Drawing.AngleZ = c.az;
        const Point3 r = RotatePoint(c.p);
        EXPECT_NEAR(r.x, c.r.x, 1e-6) << c.ax << ' ' << c.ay << ' ' << c.az;
        EXPECT_NEAR(r.y, c.r.y, 1e-6) << c.ax << ' ' << c.ay << ' ' << c.az;
        EXPECT_NEAR(r.z, c.r.z, 1e-6) << c.ax << ' ' << c.ay << ' ' << c.az;
    }
}

TEST_F(Draw, ShadesByDistanceFromTheReferencePoint)
{
    struct Case { Point3 p; uint32_t grey; };
    const Case cases[] = {
        {{0, 0, 0}, 147},
        {{0, 0, -1.732f}, 40},
        // 1.732 in single lies just below the extended constant: 254, not 255.
        {{0, 0, 1.732f}, 254},
        {{1, 1, 1}, 156},
        {{0, 0, -2.36f}, 1},
        {{0, 0, -2.37f}, 0},    // 255 / 62 (about 4.11) away: black from here on
        {{0, 0, -2.38f}, 0},
        {{30, 0, 0}, 0},
        {{0, 0, -10}, 0},       // far below black, drawn at the centre
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShadePoint(c.p), c.grey * 0x010101u) << c.p.x << ' ' << c.p.y << ' ' << c.p.z;
    // The pass shades in its own steps: each point alone, where it lands on the
    // screen, in the same grey.
    for (const Case& c : cases) {
        StartFresh();
        ParkCloud();
        Timeline.CurrentCloud[0] = c.p;
        TurnDirtyRectInsideOut(800, 600);
        DrawCloud();
        const Rect& r = PlottedSquares[0];
        if (r.left < 0 || r.top < 0 || r.right > 800 || r.bottom > 600)
            continue;
        EXPECT_EQ(RunPixel(r.left, r.top), c.grey * 0x010101u) << c.p.x << ' ' << c.p.y << ' ' << c.p.z;
    }
}

TEST_F(Draw, PlotsASquareOrAPreviewPixelAndWidensDirtyRect)
{
    struct Case { bool preview; int32_t side; };
    for (const Case c : {Case{false, 3}, Case{true, 1}}) {
        StartFresh();
        Shared.PreviewMode = c.preview;
        TurnDirtyRectInsideOut(800, 600);
        PlotPoint(ScreenPoint{10, 20}, 0x123456);
        EXPECT_EQ(CountPixels(0x123456), c.side * c.side);
        EXPECT_EQ(RunPixel(10, 20), 0x123456u);
        EXPECT_EQ(RunPixel(10 + c.side - 1, 20 + c.side - 1), 0x123456u);
        EXPECT_EQ(RunPixel(10 + c.side, 20), 0u);
        EXPECT_EQ(RunPixel(10, 20 + c.side), 0u);
        const Rect want = {10, 20, 10 + c.side, 20 + c.side};
        EXPECT_EQ(std::memcmp(&Drawing.DirtyRect, &want, sizeof want), 0) << "preview " << c.preview;
    }
}

TEST_F(Draw, DirtyRectIsNotClampedToTheClientArea)
{
    struct Case { ScreenPoint a, b; Rect dirty; int lit; };
    const Case cases[] = {
        // Corners hanging out on all sides; the fills are clipped.
        {{-5, -7}, {799, 599}, {-5, -7, 802, 602}, 1},
        {{-2, -1}, {100, 100}, {-2, -1, 103, 103}, 2 + 9},
        // Wholly to the right: left stays at W, the inside-out start.
        {{900, 10}, {950, 20}, {800, 10, 953, 23}, 0},
    };
    for (const Case& c : cases) {
        StartFresh();
        TurnDirtyRectInsideOut(800, 600);
        PlotPoint(c.a, 0xffffff);
        PlotPoint(c.b, 0xffffff);
        EXPECT_EQ(Drawing.DirtyRect.left, c.dirty.left);
        EXPECT_EQ(Drawing.DirtyRect.top, c.dirty.top);
        EXPECT_EQ(Drawing.DirtyRect.right, c.dirty.right);
        EXPECT_EQ(Drawing.DirtyRect.bottom, c.dirty.bottom);
        EXPECT_EQ(CountPixels(0xffffff), c.lit);
        ErasePlottedSquares();
        EXPECT_EQ(CountPixels(0xffffff), 0);
    }
}

TEST_F(Draw, StartPoseDrawsEveryOriginPointOnTheCentre)
{
    TurnDirtyRectInsideOut(800, 600);
    DrawCloud();
    EXPECT_EQ(Drawing.PlottedCount, 200);
    EXPECT_EQ(CountPixels(0x939393), 9);
    EXPECT_EQ(RunPixel(400, 300), 0x939393u);
    EXPECT_EQ(RunPixel(402, 302), 0x939393u);
    EXPECT_EQ(Drawing.DirtyRect.left, 400);
    EXPECT_EQ(Drawing.DirtyRect.bottom, 303);
}

TEST_F(Draw, LaterPointPaintsOverEarlierOne)
{
    ParkCloud();
    Timeline.CurrentCloud[3] = Point3{0, 0, 0};    // grey 147
    Timeline.CurrentCloud[7] = Point3{0, 0, 0.5f}; // same pixel, nearer: grey 178
    TurnDirtyRectInsideOut(800, 600);
    DrawCloud();
    EXPECT_EQ(RunPixel(400, 300), 178u * 0x010101u);
    Timeline.CurrentCloud[3] = Point3{0, 0, 0.5f};
    Timeline.CurrentCloud[7] = Point3{0, 0, 0};
    DrawCloud();
    EXPECT_EQ(RunPixel(400, 300), 147u * 0x010101u);
}

TEST_F(Draw, ViewFollowsTheClientSize)
{
    struct Case { int32_t w, h, cx, cy; float sx, sy; };
    const Case cases[] = {
        {800, 600, 400, 300, 100, 100}, {1024, 768, 512, 384, 128, 128},
        {1280, 1024, 640, 512, 160, 170}, {152, 112, 76, 56, 19, 18}, {0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SetView(c.w, c.h);
        EXPECT_EQ(Drawing.CenterX, c.cx);
        EXPECT_EQ(Drawing.CenterY, c.cy);
        EXPECT_EQ(Drawing.ScaleX, c.sx);
        EXPECT_EQ(Drawing.ScaleY, c.sy);
    }
}
