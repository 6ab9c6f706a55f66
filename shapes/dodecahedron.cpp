// Figure 10: a dodecahedron made from the face centroids of an icosahedron. No
// state; main thread (the figure builder).
#include "shapes/figure_math.h"
#include "shapes/shapes.h"

void MakeDodecahedron(PointCloud& cloud)
{
    // The icosahedron of figure 6, computed the same way, kept out of the cloud.
    const float five = 5.0f, two = 2.0f, half = 0.5f;
    Point3 v[12];
    for (int32_t k = 0; k <= 4; ++k) {
        const float alpha = RoundToSingle(static_cast<Extended>(k) / five * two * Pi);
        const Extended beta = PiFifth + static_cast<Extended>(alpha);
        v[2 * k] = MakePoint3(RoundToSingle(SinL(static_cast<Extended>(alpha))),
                              RoundToSingle(CosL(static_cast<Extended>(alpha))), half);
        v[2 * k + 1] = MakePoint3(RoundToSingle(SinL(beta)), RoundToSingle(CosL(beta)), -half);
    }
    const Extended root = ExtSqrt(5.0L);
    v[10] = MakePoint3(0.0f, 0.0f, RoundToSingle(root / two));
    v[11] = MakePoint3(0.0f, 0.0f, RoundToSingle(-root / two));

    // Vertices: the band of ten faces, then the faces round the top and the
    // bottom apex, alternating.
    for (int32_t k = 0; k <= 9; ++k)
        AddCentroid(cloud, v[k], v[WrapTen(k + 1)], v[WrapTen(k + 2)]);
    for (int32_t k = 0; k <= 4; ++k) {
        AddCentroid(cloud, v[10], v[2 * k], v[WrapTen(2 * k + 2)]);
        AddCentroid(cloud, v[11], v[2 * k + 1], v[WrapTen(2 * k + 3)]);
    }

    // Edges: the zigzag round the band, the two pentagons interleaved, and the
    // band vertices up or down to the pentagons.
    for (int32_t k = 0; k <= 9; ++k)
        FillSegment(cloud, k, WrapTen(k + 1), 6);
    for (int32_t k = 0; k <= 4; ++k) {
        FillSegment(cloud, 10 + 2 * k, 10 + WrapTen(2 * k + 2), 6);
        FillSegment(cloud, 11 + 2 * k, 11 + WrapTen(2 * k + 2), 6);
    }
    for (int32_t k = 0; k <= 9; ++k)
        FillSegment(cloud, k, k + 10, 6);
}
