// The same bits on every build: a long run of the motion step, a drawing pass and a
// blend, against values that tests/core/model/motion.py computes exactly from the rules
// (the test golden_vs_exact_model holds the constants below to it). A difference here
// means that a build rounds at another place than the rules say.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/core/render_fixture.h"

namespace {

uint32_t Bits(float v)
{
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// FNV-1a over 32-bit words.
uint32_t Hash(const uint32_t* words, size_t n)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k) {
            h ^= (words[i] >> (8 * k)) & 0xffu;
            h *= 16777619u;
        }
    return h;
}

// A cloud that fills a cube of side 3 unevenly, so that every point has its own
// rounding.
void LatticeCloud(PointCloud& cloud, float twist)
{
    for (int i = 0; i < CloudSize; ++i)
        cloud[i] = Point3{(i % 7) * 0.4321f - 1.3f + twist, (i % 11) * 0.2718f - 1.4f,
                          (i % 13) * 0.2345f - 1.45f - twist};
}

}  // namespace

TEST(SameBits, MotionDrawingAndBlend)
{
    StartFresh(1024, 768);
    RandomSeed(2024);
    for (int frame = 0; frame < 30000; ++frame)
        MoveStep(static_cast<float>(10 + (frame * 7919) % 191) + 0.25f);
    const float pose[] = {Drawing.AngleX, Drawing.AngleY, Drawing.OffsetX, Drawing.OffsetY, Drawing.OffsetZ, Motion.SpinX, Motion.SpinY, Motion.DriftX, Motion.DriftY, Motion.DriftZ};
    uint32_t poseBits[10];
    for (int i = 0; i < 10; ++i)
        poseBits[i] = Bits(pose[i]);

    LatticeCloud(Timeline.SourceCloud, 0.0f);
    LatticeCloud(Timeline.TargetCloud, 0.3f);
    Timeline.MorphPercent = 37.3f;
    BlendClouds();
    const uint32_t blendHash = Hash(reinterpret_cast<const uint32_t*>(Timeline.CurrentCloud.data()), 3 * CloudSize);

    Drawing.AngleZ = 0.7f;  // the third turn too, which the motion step never makes
    Drawing.OffsetZ = -2.5f;
    TurnDirtyRectInsideOut(1024, 768);
    DrawCloud();
    const uint32_t pixelHash = Hash(SoftRun.Pixels.data(), SoftRun.Pixels.size());

    const uint32_t wantPose[10] = {0x427425f1, 0xc4f308b8, 0x3f03e4d7, 0xbf5bcc78, 0x4021cc55,
                                   0xbe859afc, 0xbf070ef2, 0x3a73cb3e, 0xba917d6b, 0xbaebedfa};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(poseBits[i], wantPose[i]) << "pose value " << i;
    EXPECT_EQ(blendHash, 0x1fba60c2u);
    EXPECT_EQ(pixelHash, 0x7df398adu);
    const Rect wantDirty = {353, 64, 781, 466};
    EXPECT_EQ(std::memcmp(&Drawing.DirtyRect, &wantDirty, sizeof wantDirty), 0);
    if (HasFailure()) {
        std::printf("pose");
        for (uint32_t b : poseBits)
            std::printf(" 0x%08x", b);
        std::printf("\nblend 0x%08x pixels 0x%08x dirty %d %d %d %d\n", blendHash, pixelHash,
                    Drawing.DirtyRect.left, Drawing.DirtyRect.top, Drawing.DirtyRect.right, Drawing.DirtyRect.bottom);
    }
}
