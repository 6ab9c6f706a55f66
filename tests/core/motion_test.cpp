// Spin and drift: the box, the bounces, the signs and draws of new spins.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/core/render_fixture.h"

namespace {

class MotionStep : public ::testing::Test {
protected:
    void SetUp() override { StartFresh(); }
};

int Sign(float v)
{
    return (v > 0.0f) - (v < 0.0f);
}

// A newly drawn spin: size in [0.25, 7/12), of the given sign.
void ExpectNewSpin(float spin, int sign, const char* what)
{
    EXPECT_EQ(Sign(spin), sign) << what;
    EXPECT_GE(std::fabs(spin), 0.25f) << what;
    EXPECT_LT(std::fabs(spin), 7.0f / 12.0f) << what;
}

}  // namespace

TEST_F(MotionStep, FirstBouncesInThePlaneAtFrames163And296)
{
    Shared.Move3D = 0;
    int bottom = 0, right = 0;
    float offsetYThen = 0, offsetXThen = 0;
    for (int frame = 1; frame <= 400; ++frame) {
        MoveStep(10.0f);
        if (!bottom && Motion.DriftY < 0) {
            bottom = frame;
            offsetYThen = Drawing.OffsetY;
        }
        if (!right && Motion.DriftX < 0) {
            right = frame;
            offsetXThen = Drawing.OffsetX;
        }
    }
    EXPECT_EQ(bottom, 163);
    EXPECT_NEAR(offsetYThen, 1.809, 0.001);
    EXPECT_EQ(right, 296);
    EXPECT_NEAR(offsetXThen, 2.753, 0.001);
}

TEST_F(MotionStep, FlatRunStaysInItsBox)
{
    Shared.Move3D = 0;
    // Steps across the whole clamped range, long enough for many bounces.
    for (int frame = 0; frame < 20000; ++frame) {
        MoveStep(static_cast<float>(10 + (frame * 37) % 191));
        ASSERT_EQ(Drawing.OffsetZ, 0.0f);
        ASSERT_LE(std::fabs(Drawing.OffsetX), 2.75f + 0.186f) << frame;
        ASSERT_LE(std::fabs(Drawing.OffsetY), 1.8f + 0.222f) << frame;
        ASSERT_EQ(Drawing.AngleZ, 0.0f);
    }
    EXPECT_EQ(Motion.DriftZ, 0.0018f);
}

TEST_F(MotionStep, DeepRunStaysInItsBox)
{
    for (int frame = 0; frame < 20000; ++frame) {
        MoveStep(static_cast<float>(10 + (frame * 37) % 191));
        ASSERT_LE(Drawing.OffsetZ, 4.0f + 0.36f) << frame;
        ASSERT_GE(Drawing.OffsetZ, -10.0f - 0.36f) << frame;
        // The sideways edges follow the depth a frame late: beyond its own travel,
        // an offset may lie out by two frames of the edge's travel.
        ASSERT_LE(std::fabs(Drawing.OffsetX), 3.5f - Drawing.OffsetZ / 2.5f + 0.186f + 2 * 0.36f / 2.5f) << frame;
        ASSERT_LE(std::fabs(Drawing.OffsetY), 3.0f - Drawing.OffsetZ / 3.0f + 0.222f + 2 * 0.36f / 3.0f) << frame;
        ASSERT_EQ(Drawing.AngleZ, 0.0f);
    }
}

TEST_F(MotionStep, BounceSetsDriftInwardsAndDrawsSpinOfItsSign)
{
    // sx, sy: expected sign of the new SpinX, SpinY, or 0 when it must keep its value.
    struct Case {
        const char* edge;
        uint8_t move3d;
        float offX, offY, offZ, driftX, driftY, driftZ;
        int dx, dy, dz, sx, sy;
    };
    const float dX = 0.00093f, dY = 0.00111f, dZ = 0.0018f;
    const Case cases[] = {
        {"right", 0, 2.75f, 0, 0, dX, dY, dZ, -1, 1, 1, 0, -1},
        {"left", 0, -2.75f, 0, 0, -dX, dY, dZ, 1, 1, 1, 0, 1},
        {"bottom", 0, 0, 1.8f, 0, dX, dY, dZ, 1, -1, 1, -1, 0},
        {"top", 0, 0, -1.8f, 0, dX, -dY, dZ, 1, 1, 1, 1, 0},
        {"inside", 0, 2.74f, 1.78f, 0, dX, dY, dZ, 1, 1, 1, 0, 0},
        // Already moving inwards, still beyond: the drift stays, the spin is drawn.
        {"beyond right", 0, 3.0f, 0, 0, -dX, dY, dZ, -1, 1, 1, 0, -1},
        {"near", 1, 0, 0, 4.0f, dX, dY, dZ, 1, 1, -1, -1, -1},
        {"far", 1, 0, 0, -10.0f, dX, dY, -dZ, 1, 1, 1, 1, 1},
        // With depth the edges move: 7.5 and 19/3 at the far limit, 1.9 and 5/3 near.
        {"far right", 1, 7.5f, 0, -9.0f, dX, dY, -dZ, -1, 1, -1, 0, -1},
        {"far inside", 1, 7.49f, 6.3f, -10.0f, dX, dY, 0, 1, 1, 0, 0, 0},
        {"far bottom", 1, 0, 6.333f, -10.0f, dX, dY, 0, 1, -1, 0, -1, 0},
        {"near left", 1, -1.9f, 0, 4.0f, -dX, dY, 0, 1, 1, 0, 0, 1},
        {"near inside", 1, -1.89f, 1.65f, 4.0f, -dX, dY, 0, -1, 1, 0, 0, 0},
        {"near top", 1, 0, -1.666f, 4.0f, dX, -dY, 0, 1, 1, 0, 1, 0},
        // The plane's box is narrower than the deep one at depth 0.
        {"deep at 2.8", 1, 2.8f, 1.9f, 0, dX, dY, 0, 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        StartFresh();
        Shared.Move3D = c.move3d;
        Drawing.OffsetX = c.offX;
        Drawing.OffsetY = c.offY;
        Drawing.OffsetZ = c.offZ;
        Motion.DriftX = c.driftX;
        Motion.DriftY = c.driftY;
        Motion.DriftZ = c.driftZ;
        Motion.SpinX = 0.1f;  // outside the range of drawn spins, so a kept value shows
        Motion.SpinY = 0.1f;
        MoveStep(10.0f);
        EXPECT_EQ(Sign(Motion.DriftX), c.dx) << c.edge;
        EXPECT_EQ(Sign(Motion.DriftY), c.dy) << c.edge;
        EXPECT_EQ(Sign(Motion.DriftZ), c.dz) << c.edge;
        if (c.sx)
            ExpectNewSpin(Motion.SpinX, c.sx, c.edge);
        else
            EXPECT_EQ(Motion.SpinX, 0.1f) << c.edge;
        if (c.sy)
            ExpectNewSpin(Motion.SpinY, c.sy, c.edge);
        else
            EXPECT_EQ(Motion.SpinY, 0.1f) << c.edge;
        // The drifts change sign only.
        EXPECT_EQ(std::fabs(Motion.DriftX), std::fabs(c.driftX)) << c.edge;
        EXPECT_EQ(std::fabs(Motion.DriftY), std::fabs(c.driftY)) << c.edge;
    }
}

TEST_F(MotionStep, DepthBounceDrawsSpinXThenSpinY)
{
    struct Case { float offZ, driftZ, sign; };
    for (const Case c : {Case{4.0f, 0.0018f, -1}, Case{-10.0f, -0.0018f, 1}}) {
        StartFresh();
        RandomSeed(77);
        const double first = RandomReal();
        const double second = RandomReal();
        const uint32_t after = RandomNext();
        RandomSeed(77);
        Drawing.OffsetZ = c.offZ;
        Motion.DriftZ = c.driftZ;
        MoveStep(10.0f);
        EXPECT_EQ(Motion.SpinX, static_cast<float>(c.sign * (first / 3.0L + 0.25L)));
        EXPECT_EQ(Motion.SpinY, static_cast<float>(c.sign * (second / 3.0L + 0.25L)));
        EXPECT_EQ(RandomNext(), after);  // exactly two draws
    }
}

TEST_F(MotionStep, EachFrameBeyondAnEdgeDrawsAgain)
{
    Shared.Move3D = 0;
    Drawing.OffsetX = 3.0f;
    RandomSeed(5);
    float spins[3];
    for (float& s : spins) {
        MoveStep(10.0f);
        EXPECT_LT(Motion.DriftX, 0.0f);
        EXPECT_GT(Drawing.OffsetX, 2.75f);
        s = Motion.SpinY;
    }
    EXPECT_NE(spins[0], spins[1]);
    EXPECT_NE(spins[1], spins[2]);
    RandomSeed(5);
    for (int i = 0; i < 3; ++i)
        RandomNext();
    const uint32_t next = RandomNext();
    RandomSeed(5);
    for (int i = 0; i < 3; ++i)
        MoveStep(10.0f);
    EXPECT_EQ(RandomNext(), next);
}

TEST_F(MotionStep, TurnsAtTheSpinSpeedsInHalfTurnsPerSecond)
{
    // 1000 ms at the start speeds: 0.35 and 0.25 half-turns.
    for (int i = 0; i < 100; ++i)
        MoveStep(10.0f);
    EXPECT_NEAR(Drawing.AngleX, 0.35 * Pi, 1e-5);
    EXPECT_NEAR(Drawing.AngleY, 0.25 * Pi, 1e-5);
    EXPECT_EQ(Drawing.AngleZ, 0.0f);
    EXPECT_NEAR(Drawing.OffsetX, 0.93, 1e-5);
    EXPECT_NEAR(Drawing.OffsetY, 1.11, 1e-5);
    EXPECT_NEAR(Drawing.OffsetZ, 1.8, 1e-5);
}
