// Figures 3 to 6: the edges of the cube, tetrahedron, octahedron and icosahedron,
// vertices first, then the edge points. No state; main thread (the figure builder).
#include "shapes/figure_math.h"
#include "shapes/shapes.h"

namespace {

struct Edge {
    int32_t from, to;
};

void AddVertices(PointCloud& cloud, const Point3* vertices, int count)
{
    for (int k = 0; k < count; ++k)
        AddPoint(cloud, vertices[k]);
}

void FillEdges(PointCloud& cloud, const Edge* edges, int count, int32_t n)
{
    for (int e = 0; e < count; ++e)
        FillSegment(cloud, edges[e].from, edges[e].to, n);
}

}  // namespace

void MakeCube(PointCloud& cloud)
{
    static const Point3 Vertices[8] = {
        {1, 1, 1}, {-1, 1, 1}, {1, -1, 1}, {1, 1, -1},
        {-1, -1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, -1},
    };
    static const Edge Edges[12] = {
        {0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 6}, {2, 4},
        {2, 5}, {3, 5}, {3, 6}, {4, 7}, {5, 7}, {6, 7},
    };
    AddVertices(cloud, Vertices, 8);
    FillEdges(cloud, Edges, 12, 16);
}

void MakeTetrahedron(PointCloud& cloud)
{
    // The four corners twice: the second set brings the count to 200.
    static const Point3 Vertices[8] = {
        {1, 1, 1}, {-1, -1, 1}, {1, -1, -1}, {-1, 1, -1},
        {1, 1, 1}, {-1, -1, 1}, {1, -1, -1}, {-1, 1, -1},
    };
    static const Edge Edges[6] = {{0, 1}, {1, 2}, {2, 3}, {0, 2}, {0, 3}, {1, 3}};
    AddVertices(cloud, Vertices, 8);
    FillEdges(cloud, Edges, 6, 32);
}

void MakeOctahedron(PointCloud& cloud)
{
    // Slots 6 and 7 repeat the poles to reach 200.
    static const Point3 Vertices[8] = {
        {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0},
        {0, -1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 0, -1},
    };
    static const Edge Edges[12] = {
        {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {2, 3},
        {3, 4}, {4, 1}, {5, 1}, {5, 2}, {5, 3}, {5, 4},
    };
    AddVertices(cloud, Vertices, 8);
    FillEdges(cloud, Edges, 12, 16);
}

void MakeIcosahedron(PointCloud& cloud)
{
    const float five = 5.0f, two = 2.0f, half = 0.5f;
    // Two pentagons at heights +0.5 and -0.5, the lower one turned by pi/5.
    for (int32_t k = 0; k <= 4; ++k) {
        const float a = RoundToSingle(static_cast<Extended>(k) / five * two * Pi);
        const Extended b = static_cast<Extended>(a) + PiFifth;
        AddPoint(cloud, MakePoint3(RoundToSingle(SinL(static_cast<Extended>(a))),
                                   RoundToSingle(CosL(static_cast<Extended>(a))), half));
        AddPoint(cloud, MakePoint3(RoundToSingle(SinL(b)), RoundToSingle(CosL(b)), -half));
    }
    const Extended root = ExtSqrt(5.0L);
    AddPoint(cloud, MakePoint3(0.0f, 0.0f, RoundToSingle(root / two)));
    AddPoint(cloud, MakePoint3(0.0f, 0.0f, RoundToSingle(-root / two)));
    for (int32_t m = 0; m <= 9; ++m) {
        FillSegment(cloud, m, WrapTen(m + 1), 6);  // zigzag to the other ring
        FillSegment(cloud, m, WrapTen(m + 2), 6);  // along the same ring
        FillSegment(cloud, m, 10 + m % 2, 6);      // to the pole on its side
    }
    for (int32_t k = 0; k <= 7; ++k)
        RepeatPoint(cloud, k);
}
