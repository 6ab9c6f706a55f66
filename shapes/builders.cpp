// The point builders through which every figure generator writes its cloud.
// State: Shapes.PointCount, with the rest of the shape library's record defined
// here. Main thread only.
#include "extended/extended.h"
#include "shapes/shapes.h"

ShapesState Shapes;

Point3 MakePoint3(float x, float y, float z)
{
    return Point3{x, y, z};
}

void AddPoint(PointCloud& cloud, Point3 p)
{
    // p arrives by value, so a point of the same cloud may be passed.
    if (Shapes.PointCount >= 0 && Shapes.PointCount <= CloudSize - 1)
        cloud[Shapes.PointCount] = p;
    ++Shapes.PointCount;
}

void RepeatPoint(PointCloud& cloud, int32_t index)
{
    if (index < 0 || index > CloudSize - 1)
        return;
    AddPoint(cloud, cloud[index]);
}

namespace {

// start + (end - start) * i / (n + 1), in extended precision, rounded once.
float Interpolate(float start, float end, int32_t i, int32_t n)
{
    Extended v = (static_cast<Extended>(end) - start) * i / (static_cast<Extended>(n) + 1) + start;
    return static_cast<float>(v);
}

}  // namespace

void FillSegment(PointCloud& cloud, int32_t a, int32_t b, int32_t n)
{
    // Ends that name no slot give no segment: nothing is read outside the cloud.
    if (a < 0 || a > CloudSize - 1 || b < 0 || b > CloudSize - 1)
        return;
    for (int32_t i = 1; i <= n; ++i) {
        // Read afresh for every point: an append may land on slot a or b itself.
        const Point3 from = cloud[a];
        const Point3 to = cloud[b];
        AddPoint(cloud, MakePoint3(Interpolate(from.x, to.x, i, n),
                                   Interpolate(from.y, to.y, i, n),
                                   Interpolate(from.z, to.z, i, n)));
    }
}

namespace {

float CentroidCoordinate(float c1, float c2, float c3)
{
    const float two = 2.0f, three = 3.0f;
    float mid = static_cast<float>((static_cast<Extended>(c2) + c3) / two);
    Extended r = (static_cast<Extended>(mid) - c1) * two / three + c1;
    return static_cast<float>(r);
}

}  // namespace

void AddCentroid(PointCloud& cloud, Point3 p1, Point3 p2, Point3 p3)
{
    AddPoint(cloud, MakePoint3(CentroidCoordinate(p1.x, p2.x, p3.x),
                               CentroidCoordinate(p1.y, p2.y, p3.y),
                               CentroidCoordinate(p1.z, p2.z, p3.z)));
}

int32_t WrapTen(int32_t n)
{
    while (n > 9)
        n -= 10;
    return n;
}
