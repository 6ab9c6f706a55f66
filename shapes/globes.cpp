// Figures 7 to 9: two unit spheres and an egg, built as stacked rings about the z
// axis, bottom ring first. No state; main thread (the figure builder).
#include "shapes/figure_math.h"
#include "shapes/shapes.h"

namespace {

// Angle of point j of a ring of n points; the ring starts on +y and turns to +x.
float RingAngle(int32_t j, float n)
{
    const float two = 2.0f;
    return RoundToSingle(static_cast<Extended>(j) / n * Pi * two);
}

// A unit sphere of rings at latitudes ((i - 0.5) / steps) * pi for i = first..last.
void AddSphereRings(PointCloud& cloud, int32_t first, int32_t last, float steps, float ringPoints)
{
    const float half = 0.5f, one = 1.0f;
    for (int32_t i = first; i <= last; ++i) {
        const float t = RoundToSingle((static_cast<Extended>(i) - half) / steps * Pi);
        const float z = RoundToSingle(SinL(static_cast<Extended>(t)));
        const Extended rho = ExtSqrt(static_cast<Extended>(one) - static_cast<Extended>(z) * z);
        for (int32_t j = 0; j < static_cast<int32_t>(ringPoints); ++j) {
            const Extended phi = static_cast<Extended>(RingAngle(j, ringPoints));
            AddPoint(cloud, MakePoint3(RoundToSingle(rho * SinL(phi)), RoundToSingle(rho * CosL(phi)), z));
        }
    }
}

}  // namespace

void MakeMeridianSphere(PointCloud& cloud)
{
    // The first and last rings collapse onto the poles.
    AddSphereRings(cloud, -9, 10, 19.0f, 10.0f);
}

void MakeParallelSphere(PointCloud& cloud)
{
    AddSphereRings(cloud, -4, 5, 10.0f, 20.0f);
}

void MakeEgg(PointCloud& cloud)
{
    // Two half ellipsoids about (0, 0, -0.5): vertical semi-axis 0.5 below, 1.5
    // above, horizontal semi-axis 1 / 1.5 for both.
    const float four = 4.0f, six = 6.0f, fourteen = 14.0f, two = 2.0f;
    const float half = 0.5f, oneHalf = 1.5f;
    for (int32_t i = -10; i <= 9; ++i) {
        const Extended step = static_cast<Extended>(i) + four;
        float t, z;
        if (i <= -4) {
            t = RoundToSingle(step / six * Pi / two);
            z = RoundToSingle(SinL(static_cast<Extended>(t)) / two - half);
        } else {
            t = RoundToSingle(step / fourteen * Pi / two);
            z = RoundToSingle(SinL(static_cast<Extended>(t)) * oneHalf - half);
        }
        const float c = RoundToSingle(CosL(static_cast<Extended>(t)));
        for (int32_t j = 0; j <= 9; ++j) {
            const Extended phi = static_cast<Extended>(RingAngle(j, 10.0f));
            AddPoint(cloud, MakePoint3(RoundToSingle(SinL(phi) * c / oneHalf),
                                       RoundToSingle(CosL(phi) * c / oneHalf), z));
        }
    }
}
