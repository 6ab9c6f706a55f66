// The morph timeline: the three clouds, the blend between two of them, the pause
// between morphs and the frame's time step; RenderFrame runs one whole frame.
// Main thread only: in a paint, or in the create and size handlers.
#include "extended/extended.h"
#include "render/render.h"
#include "render/host_link.h"
#include "shapes/shapes.h"
#include "extended/x87.h"

TimelineState Timeline;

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
    Timeline.FrameStep = static_cast<float>(L(Host.TickCount()) - L(Timeline.LastFrameTick));
    if (Timeline.FrameStep > MaxFrameStep)
        Timeline.FrameStep = MaxFrameStep;
    // Written as "not at least" so that a wrapped counter's negative step lands here.
    if (!(Timeline.FrameStep >= MinFrameStep))
        Timeline.FrameStep = MinFrameStep;
    Timeline.LastFrameTick = TickAsSingle(Host.TickCount());
}

void MorphStep()
{
    if (Timeline.HoldLeft > 0.0f) {
        // An overshoot below 0 is dropped, not carried into the morph.
        Timeline.HoldLeft = static_cast<float>(L(Timeline.HoldLeft) - L(Timeline.FrameStep));
        return;
    }
    if (Timeline.MorphForward) {
        Timeline.MorphPercent = static_cast<float>(L(Timeline.FrameStep) / 10.0L + L(Timeline.MorphPercent));
        if (Timeline.MorphPercent >= 100.0f) {
            Timeline.MorphPercent = 100.0f;
            Timeline.MorphForward = false;
            Timeline.HoldLeft = static_cast<float>(Timeline.HoldTime);
            MakeRandomShape(Timeline.SourceCloud);
        }
    } else {
        Timeline.MorphPercent = static_cast<float>(L(Timeline.MorphPercent) - L(Timeline.FrameStep) / 10.0L);
        if (Timeline.MorphPercent <= 0.0f) {
            Timeline.MorphPercent = 0.0f;
            Timeline.MorphForward = true;
            Timeline.HoldLeft = static_cast<float>(Timeline.HoldTime);
            MakeRandomShape(Timeline.TargetCloud);
        }
    }
    BlendClouds();
}

}  // namespace

ZX_FIELD_BY_FIELD void BlendClouds()
{
    const L percent = Timeline.MorphPercent;
    for (int i = 0; i < CloudSize; ++i) {
        const Point3& s = Timeline.SourceCloud[i];
        const Point3& t = Timeline.TargetCloud[i];
        Point3& c = Timeline.CurrentCloud[i];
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
    MoveStep(Timeline.FrameStep);
    DrawCloud();
}

}  // namespace

void RenderFrame()
{
    const FloatEnvironment caller = EnterCoreArithmetic();
    FrameSteps();
    LeaveCoreArithmetic(caller);
}
