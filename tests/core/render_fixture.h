// What the render tests share: a fresh start (every module at its start values, a
// black buffer of the given size with the view set from it, the tick at 1000, seed 1
// unless given; then
// CreateRun as the saver's window is made), the frame steps of their long runs, and
// clouds compared by their bits.
#pragma once

#include <cstring>

#include "extended/extended.h"
#include "render/frame.h"
#include "types/random.h"
#include "render/render.h"
#include "shapes/shapes.h"
#include "render/run.h"
#include "types/state.h"

inline void StartFresh(int32_t w = 800, int32_t h = 600, uint32_t seed = 1)
{
    OpenRun(RunSetup{seed, w, h, 10, SharedState{}, 1000});
    SetView(w, h);
}

// Frame steps from a fixed generator: mostly near the timer's period, now and then
// a stall beyond the largest step, or no time at all.
inline uint32_t NextStep(uint32_t& state)
{
    static const uint32_t Steps[] = {10, 10, 10, 16, 11, 9, 1, 0, 33, 250, 10, 47};
    state = state * 1664525u + 1013904223u;
    return Steps[(state >> 24) % (sizeof Steps / sizeof Steps[0])];
}

// One frame ms after the previous one, without the paint's erase.
inline void FrameAfter(uint32_t ms)
{
    SoftRun.Tick += ms;
    RenderFrame();
}

inline bool SameBits(const Point3& a, const Point3& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool SameBits(const PointCloud& a, const PointCloud& b)
{
    return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

// Points no figure produces, to see which cloud a morph end refills.
inline void Mark(PointCloud& cloud)
{
    cloud.fill(Point3{9.0f, 9.0f, 9.0f});
}

inline bool Marked(const PointCloud& cloud)
{
    for (const Point3& p : cloud)
        if (p.x != 9.0f || p.y != 9.0f || p.z != 9.0f)
            return false;
    return true;
}
