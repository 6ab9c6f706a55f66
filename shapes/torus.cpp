// Figures 14 and 15: a torus of main radius 1 and tube radius 0.33 about the z
// axis, as tube circles and as a closed coil. No state; main thread (the figure
// builder).
#include "shapes/figure_math.h"
#include "shapes/shapes.h"

namespace {

constexpr Extended TubeRadius = 0.33L;

// Point of the torus at main angle u (single) for a tube distance r and height w
// already rounded; the main ring starts on +x and turns towards +y.
Point3 TorusPoint(float u, float r, float w)
{
    const Extended a = static_cast<Extended>(u);
    return MakePoint3(RoundToSingle(CosL(a) * r), RoundToSingle(SinL(a) * r), w);
}

}  // namespace

void MakeTorus(PointCloud& cloud)
{
    // 20 tube circles of 10 points: the main angle steps by ten 200ths of a turn.
    const float one = 1.0f, two = 2.0f, ten = 10.0f, steps = static_cast<float>(CloudSize);
    for (int32_t i = 0; i <= 19; ++i) {
        const float u = RoundToSingle(static_cast<Extended>(i) / steps * ten * two * Pi);
        for (int32_t j = 0; j <= 9; ++j) {
            // The tube angle stays extended; only r and w are rounded.
            const Extended v = static_cast<Extended>(j) / ten * two * Pi;
            const float r = RoundToSingle(CosL(v) * TubeRadius + one);
            const float w = RoundToSingle(SinL(v) * TubeRadius);
            AddPoint(cloud, TorusPoint(u, r, w));
        }
    }
}

void MakeTorusCoil(PointCloud& cloud)
{
    // The tube angle turns 16 times while the main angle turns once.
    const float one = 1.0f, two = 2.0f, sixteen = 16.0f, steps = static_cast<float>(CloudSize);
    for (int32_t i = 0; i < CloudSize; ++i) {
        const float t = RoundToSingle(static_cast<Extended>(i) / steps * two * Pi);
        const Extended s = static_cast<Extended>(RoundToSingle(static_cast<Extended>(t) * sixteen));
        const float h = RoundToSingle(SinL(s) * TubeRadius);
        const float r = RoundToSingle(CosL(s) * TubeRadius + one);
        AddPoint(cloud, TorusPoint(t, r, h));
    }
}
