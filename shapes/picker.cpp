// The figure picker and the point shuffle: random cycles in which every figure is
// shown once, never the same figure twice in a row. State: Shapes.UsedShapes and
// Shapes.LastShapeIndex. Main thread only.
#include "types/random.h"
#include "shapes/shapes.h"
#include "types/state.h"

namespace {

constexpr std::array<uint8_t, ShapeCount> InOrder()
{
    std::array<uint8_t, ShapeCount> order = {};
    for (int i = 0; i < ShapeCount; ++i)
        order[i] = static_cast<uint8_t>(i);
    return order;
}

}  // namespace

const std::array<uint8_t, ShapeCount> ShapeOrder = InOrder();

namespace {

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
    Figures[figure >= ShapeCount - 1 ? ShapeCount - 1 : figure].make(cloud);
}

void MakeRandomShape(PointCloud& cloud)
{
    cloud.fill(Point3{0.0f, 0.0f, 0.0f});
    Shapes.PointCount = 0;
    const int32_t previous = Shapes.LastShapeIndex;
    if (AllUsed())
        Shapes.UsedShapes = 0;
    // r mod ShapeCount over 0..99: the indices below 100 % ShapeCount come up once
    // more in a hundred draws than the others.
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
