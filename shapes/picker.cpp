// The figure picker and the point shuffle: random cycles in which every figure is
// shown once, never the same figure twice in a row. State: Shapes.UsedShapes and
// Shapes.LastShapeIndex. Main thread only.
#include "types/random.h"
#include "shapes/shapes.h"
#include "types/state.h"

const uint8_t ShapeOrder[ShapeCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

namespace {

using Generator = void (*)(PointCloud&);

const Generator Generators[ShapeCount] = {
    MakeAxisLoops,      MakeTwinLoops,     MakeQuadLoops,  MakeCube,
    MakeTetrahedron,    MakeOctahedron,    MakeIcosahedron, MakeMeridianSphere,
    MakeParallelSphere, MakeEgg,           MakeDodecahedron, MakeTruncatedTetrahedron,
    MakeTruncatedCube,  MakeCrossedSlabs,  MakeTorus,      MakeTorusCoil,
    MakeDie,
};

bool IsUsed(int figure)
{
    return (Shapes.UsedShapes >> figure) & 1u;
}

bool AllUsed()
{
    for (int i = 0; i < ShapeCount; ++i)
        if (!IsUsed(ShapeOrder[i]))
            return false;
    return true;
}

}  // namespace

void BuildFigure(int figure, PointCloud& cloud)
{
    // No figure has a negative number: the call then builds nothing.
    if (figure < 0)
        return;
    Generators[figure >= ShapeCount - 1 ? ShapeCount - 1 : figure](cloud);
}

void MakeRandomShape(PointCloud& cloud)
{
    cloud.fill(Point3{0.0f, 0.0f, 0.0f});
    Shapes.PointCount = 0;
    const int32_t previous = Shapes.LastShapeIndex;
    if (AllUsed())
        Shapes.UsedShapes = 0;
    // r mod 17 over 0..99: indices 0..14 weigh 6, 15 and 16 weigh 5.
    do {
        Shapes.LastShapeIndex = static_cast<int32_t>(RandomInt(100) % ShapeCount);
    } while (IsUsed(ShapeOrder[Shapes.LastShapeIndex]) || Shapes.LastShapeIndex == previous);
    const int figure = ShapeOrder[Shapes.LastShapeIndex];
    Shapes.UsedShapes |= 1u << figure;
    BuildFigure(figure, cloud);
    if (Shared.UnSortPoints)
        ShufflePoints(cloud);
}

void ShufflePoints(PointCloud& cloud)
{
    for (int k = 0; k < 1024; ++k) {
        const uint32_t i = RandomInt(CloudSize);
        const uint32_t j = RandomInt(CloudSize);
        const Point3 t = cloud[i];
        cloud[i] = cloud[j];
        cloud[j] = t;
    }
}
