// The morph timeline: the three clouds, the blend between two of them, the pause
// between morphs and the frame's time step; RenderFrame runs one whole frame.
// Main thread only: in a paint, or in the create and size handlers.
#include "extended/extended.h"
#include "render/render.h"
#include "render/seam.h"
#include "shapes/shapes.h"
#include "extended/x87.h"

PointCloud SourceCloud = {};
PointCloud TargetCloud = {};
PointCloud CurrentCloud = {};
float MorphPercent = 0.0f;
bool MorphForward = false;
float HoldLeft = 0.0f;
int32_t HoldTime = 2000;
float LastFrameTick = 0.0f;
float FrameStep = 0.0f;

void ResetTimeline()
{
    SourceCloud = {};
    TargetCloud = {};
    CurrentCloud = {};
    MorphPercent = 0.0f;
    MorphForward = false;
    HoldLeft = 0.0f;
    HoldTime = 2000;
    LastFrameTick = 0.0f;
    FrameStep = 0.0f;
}

void ResetRender()
{
    ResetDrawing();
    ResetMotion();
    ResetTimeline();
}

float TickAsSingle(uint32_t tick)
{
    // Rounded here, in whole numbers, to a single's 24 significant bits with halves
    // to even, so that the conversions after are exact: no rounding mode that a
    // caller left in either unit can move the result (the Windows build converts in
    // the SSE unit, and a size change calls this outside the core's guard).
    constexpr int SingleBits = 24;
    int drop = 0;  // the low bits a single cannot hold; at most 8
    while ((tick >> drop) >= (uint32_t(1) << SingleBits))
        ++drop;
    uint32_t kept = tick >> drop;
    if (drop > 0) {
        const uint32_t rest = tick & ((uint32_t(1) << drop) - 1);
        const uint32_t half = uint32_t(1) << (drop - 1);
        if (rest > half || (rest == half && (kept & 1) != 0))
            ++kept;  // 2^24 at most, still exact
    }
    return static_cast<float>(static_cast<int32_t>(kept)) *
           static_cast<float>(int32_t(1) << drop);
}

namespace {

using L = Extended;

void TimeStep()
{
    FrameStep = static_cast<float>(L(PlatformTickCount()) - L(LastFrameTick));
    if (FrameStep > MaxFrameStep)
        FrameStep = MaxFrameStep;
    // Written as "not at least" so that a wrapped counter's negative step lands here.
    if (!(FrameStep >= MinFrameStep))
        FrameStep = MinFrameStep;
    LastFrameTick = TickAsSingle(PlatformTickCount());
}

void MorphStep()
{
    if (HoldLeft > 0.0f) {
        // An overshoot below 0 is dropped, not carried into the morph.
        HoldLeft = static_cast<float>(L(HoldLeft) - L(FrameStep));
        return;
    }
    if (MorphForward) {
        MorphPercent = static_cast<float>(L(FrameStep) / 10.0L + L(MorphPercent));
        if (MorphPercent >= 100.0f) {
            MorphPercent = 100.0f;
            MorphForward = false;
            HoldLeft = static_cast<float>(HoldTime);
            MakeRandomShape(SourceCloud);
        }
    } else {
        MorphPercent = static_cast<float>(L(MorphPercent) - L(FrameStep) / 10.0L);
        if (MorphPercent <= 0.0f) {
            MorphPercent = 0.0f;
            MorphForward = true;
            HoldLeft = static_cast<float>(HoldTime);
            MakeRandomShape(TargetCloud);
        }
    }
    BlendClouds();
}

}  // namespace

void BlendClouds()
{
    const L percent = MorphPercent;
    for (int i = 0; i < CloudSize; ++i) {
        const Point3& s = SourceCloud[i];
        const Point3& t = TargetCloud[i];
        Point3& c = CurrentCloud[i];
        c.x = static_cast<float>((L(t.x) - s.x) * percent / 100.0L + s.x);
        c.y = static_cast<float>((L(t.y) - s.y) * percent / 100.0L + s.y);
        c.z = static_cast<float>((L(t.z) - s.z) * percent / 100.0L + s.z);
    }
}

namespace {

// Not inlined, so that its arithmetic stays between the switches of the control word.
__attribute__((noinline)) void FrameSteps()
{
    TimeStep();
    MorphStep();
    MoveStep(FrameStep);
    DrawCloud();
}

}  // namespace

void RenderFrame()
{
    const FloatEnvironment caller = EnterCoreArithmetic();
    FrameSteps();
    LeaveCoreArithmetic(caller);
}
