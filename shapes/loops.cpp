// Figures 0 to 2: closed wave loops around the axes, one point of every loop per
// angle step. No state; main thread (the figure builder).
#include "shapes/figure_math.h"
#include "shapes/shapes.h"

namespace {

// The angle of pass i, rounded once: i / 200 * turns * pi * 2 in this order. A
// turn is spread over as many passes as the cloud has slots.
float LoopAngle(int32_t i, float turns)
{
    const float divisor = static_cast<float>(CloudSize), two = 2.0f;
    return RoundToSingle(static_cast<Extended>(i) / divisor * turns * Pi * two);
}

// The height rises and falls twice per turn.
float LoopHeight(float a)
{
    const float two = 2.0f;
    return RoundToSingle(SinL(static_cast<Extended>(a) * two));
}

// The two points of one pass on the ellipse x^2/(1 - h) + y^2/(1 + h) = 1, or with
// the half-axes exchanged, a quarter turn apart.
void AddEllipsePair(PointCloud& cloud, float a, float h, bool exchanged)
{
    const float one = 1.0f;
    const Extended lower = ExtSqrt(static_cast<Extended>(one) - h);
    const Extended upper = ExtSqrt(static_cast<Extended>(one) + h);
    const Extended rx = exchanged ? upper : lower;
    const Extended ry = exchanged ? lower : upper;
    const Extended start = static_cast<Extended>(a);
    AddPoint(cloud, MakePoint3(RoundToSingle(rx * SinL(start)), RoundToSingle(ry * CosL(start)), h));
    const Extended quarter = start + Pi / 2;
    AddPoint(cloud, MakePoint3(RoundToSingle(rx * SinL(quarter)), RoundToSingle(ry * CosL(quarter)), h));
}

}  // namespace

void MakeAxisLoops(PointCloud& cloud)
{
    // 67 passes of three points: the last one overshoots slot 199 by one.
    for (int32_t i = 0; i <= 66; ++i) {
        const float a = LoopAngle(i, 3.0f);
        const float h = LoopHeight(a);
        const float s = RoundToSingle(SinL(static_cast<Extended>(a)));
        const float c = RoundToSingle(CosL(static_cast<Extended>(a)));
        AddPoint(cloud, MakePoint3(s, c, h));
        AddPoint(cloud, MakePoint3(c, h, s));
        AddPoint(cloud, MakePoint3(h, s, c));
    }
}

void MakeTwinLoops(PointCloud& cloud)
{
    // Pass 100 closes the loop and is dropped whole.
    for (int32_t i = 0; i <= 100; ++i) {
        const float a = LoopAngle(i, 2.0f);
        AddEllipsePair(cloud, a, LoopHeight(a), false);
    }
}

void MakeQuadLoops(PointCloud& cloud)
{
    // Only the first turn (passes 0 to 49) fits; the second turn is dropped.
    for (int32_t i = 0; i <= 100; ++i) {
        const float a = LoopAngle(i, 4.0f);
        const float h = LoopHeight(a);
        AddEllipsePair(cloud, a, h, false);
        AddEllipsePair(cloud, a, h, true);
    }
}
