// Figure 16: a die, a cube of half-width 1 with rounded edges and corners drawn
// as circles and single points, with its six faces of pips. No state; main
// thread (the figure builder).
#include "shapes/figure_math.h"
#include "shapes/shapes.h"

namespace {

// One point on each of six circles of radius `radius` in the planes at distance
// `offset` from the centre, for the angle of step i of `steps`.
void AddSixCircles(PointCloud& cloud, int32_t i, float steps, float radius, float offset)
{
    const float two = 2.0f;
    const float a = RoundToSingle(static_cast<Extended>(i) / steps * two * Pi);
    const float c = RoundToSingle(CosL(static_cast<Extended>(a)) * radius);
    const float s = RoundToSingle(SinL(static_cast<Extended>(a)) * radius);
    AddPoint(cloud, MakePoint3(offset, c, s));
    AddPoint(cloud, MakePoint3(-offset, c, s));
    AddPoint(cloud, MakePoint3(c, offset, s));
    AddPoint(cloud, MakePoint3(c, -offset, s));
    AddPoint(cloud, MakePoint3(c, s, offset));
    AddPoint(cloud, MakePoint3(c, s, -offset));
}

}  // namespace

void MakeDie(PointCloud& cloud)
{
    // Face circles, then the rings through the rounded edges.
    for (int32_t i = 0; i <= 15; ++i)
        AddSixCircles(cloud, i, 16.0f, 0.75f, 1.0f);
    for (int32_t i = 0; i <= 11; ++i)
        AddSixCircles(cloud, i, 12.0f, 0.875f, 0.875f);

    const float k = 0.725f;
    static const float CornerSigns[8][3] = {
        {1, 1, 1}, {-1, 1, 1}, {1, -1, 1}, {1, 1, -1},
        {-1, -1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, -1},
    };
    for (const auto& s : CornerSigns)
        AddPoint(cloud, MakePoint3(s[0] * k, s[1] * k, s[2] * k));

    // Pips 1 to 6 on the faces z = 1, y = 1, x = -1, z = -1, x = 1, y = -1.
    const float q = 0.25f, b = 0.4f, c = 0.2f;
    const Point3 Pips[21] = {
        {0, 0, 1},
        {q, 1, q}, {-q, 1, -q},
        {-1, -q, q}, {-1, 0, 0}, {-1, q, -q},
        {q, q, -1}, {-q, q, -1}, {q, -q, -1}, {-q, -q, -1},
        {1, q, q}, {1, -q, q}, {1, q, -q}, {1, -q, -q}, {1, 0, 0},
        {0, -1, b}, {-c, -1, c}, {-b, -1, 0}, {b, -1, 0}, {c, -1, -c}, {0, -1, -b},
    };
    for (const Point3& p : Pips)
        AddPoint(cloud, p);

    for (int32_t slot = 0; slot <= 2; ++slot)
        RepeatPoint(cloud, slot);
}
