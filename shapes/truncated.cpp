// Figures 11 and 12: a truncated tetrahedron and a truncated cube, each from a fixed
// table of its vertices with its edges filled in. No state; main thread (the figure
// builder).
#include "shapes/shapes.h"

void MakeTruncatedTetrahedron(PointCloud& cloud)
{
    // Slots 3i .. 3i+2 are the triangle cut off corner i of the tetrahedron.
    const float a = 0.33f;
    const Point3 Vertices[12] = {
        {a, a, 1}, {1, a, a}, {a, 1, a},
        {1, -a, -a}, {a, -1, -a}, {a, -a, -1},
        {-a, -1, a}, {-1, -a, a}, {-a, -a, 1},
        {-1, a, -a}, {-a, 1, -a}, {-a, a, -1},
    };
    for (const Point3& p : Vertices)
        AddPoint(cloud, p);
    for (int32_t i = 0; i <= 3; ++i) {
        FillSegment(cloud, 3 * i, 3 * i + 1, 10);
        FillSegment(cloud, 3 * i + 1, 3 * i + 2, 10);
        FillSegment(cloud, 3 * i, 3 * i + 2, 10);
    }
    static const int32_t Joins[6][2] = {{0, 8}, {1, 3}, {2, 10}, {4, 6}, {7, 9}, {5, 11}};
    for (const auto& e : Joins)
        FillSegment(cloud, e[0], e[1], 10);
    static const int32_t Repeats[8] = {0, 1, 3, 4, 6, 7, 9, 10};
    for (int32_t slot : Repeats)
        RepeatPoint(cloud, slot);
}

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
