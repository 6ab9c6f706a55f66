// Figure 13: three crossed slabs, from a fixed vertex table. No state; main thread
// (the figure builder).
#include "shapes/shapes.h"

void MakeCrossedSlabs(PointCloud& cloud)
{
    // Boxes long along x, z and y; each group of four slots is one large face
    // listed round its rim, and slots 8k .. 8k+3 face 8k+4 .. 8k+7 across box k.
    const float b = 0.4f, c = 0.2f;
    const Point3 Vertices[24] = {
        {1, b, c}, {-1, b, c}, {-1, -b, c}, {1, -b, c},
        {1, b, -c}, {-1, b, -c}, {-1, -b, -c}, {1, -b, -c},
        {b, c, 1}, {b, c, -1}, {-b, c, -1}, {-b, c, 1},
        {b, -c, 1}, {b, -c, -1}, {-b, -c, -1}, {-b, -c, 1},
        {c, 1, b}, {c, -1, b}, {c, -1, -b}, {c, 1, -b},
        {-c, 1, b}, {-c, -1, b}, {-c, -1, -b}, {-c, 1, -b},
    };
    for (const Point3& p : Vertices)
        AddPoint(cloud, p);
    for (int32_t i = 0; i <= 5; ++i) {
        FillSegment(cloud, 4 * i, 4 * i + 1, 8);      // long side
        FillSegment(cloud, 4 * i + 1, 4 * i + 2, 4);  // short side
        FillSegment(cloud, 4 * i + 2, 4 * i + 3, 8);
        FillSegment(cloud, 4 * i + 3, 4 * i, 4);
    }
    for (int32_t k = 0; k <= 2; ++k)
        for (int32_t j = 0; j <= 3; ++j)
            FillSegment(cloud, 8 * k + j, 8 * k + 4 + j, 2);  // across the thickness
    for (int32_t slot = 0; slot <= 7; ++slot)
        RepeatPoint(cloud, slot);
}
