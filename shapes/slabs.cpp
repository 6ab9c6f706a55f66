// Figures 12 and 13: a truncated cube and three crossed slabs, from fixed vertex
// tables. No state; main thread (the figure builder).
#include "shapes/shapes.h"

void MakeTruncatedCube(PointCloud& cloud)
{
    // Every vertex sits on a cube edge, 0.6 from its corner.
    const float b = 0.4f;
    const Point3 Vertices[24] = {
        {1, b, 1}, {b, 1, 1}, {-b, 1, 1}, {-1, b, 1},
        {-1, -b, 1}, {-b, -1, 1}, {b, -1, 1}, {1, -b, 1},
        {1, 1, b}, {1, 1, -b}, {b, 1, -1}, {-b, 1, -1},
        {-1, 1, -b}, {-1, 1, b}, {1, -1, b}, {1, -1, -b},
        {1, -b, -1}, {1, b, -1}, {-1, b, -1}, {-1, -b, -1},
        {-b, -1, -1}, {b, -1, -1}, {-1, -1, b}, {-1, -1, -b},
    };
    for (const Point3& p : Vertices)
        AddPoint(cloud, p);
    static const int32_t Triangles[8][3] = {
        {0, 1, 8}, {2, 3, 13}, {4, 5, 22}, {6, 7, 14},
        {11, 12, 18}, {19, 23, 20}, {15, 16, 21}, {9, 17, 10},
    };
    for (const auto& t : Triangles) {
        FillSegment(cloud, t[0], t[1], 4);
        FillSegment(cloud, t[1], t[2], 4);
        FillSegment(cloud, t[2], t[0], 4);
    }
    static const int32_t CubeEdges[12][2] = {
        {1, 2}, {5, 6}, {20, 21}, {10, 11}, {3, 4}, {7, 0},
        {16, 17}, {18, 19}, {12, 13}, {22, 23}, {14, 15}, {8, 9},
    };
    for (const auto& e : CubeEdges)
        FillSegment(cloud, e[0], e[1], 5);
    for (int32_t slot = 0; slot <= 19; ++slot)
        RepeatPoint(cloud, slot);
}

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
