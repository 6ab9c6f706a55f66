// Placeholder generators, to be written.
#include "shapes.h"

void MakeCube(PointCloud& cloud)
{
    for (int i = 0; i < CloudSize; ++i)
        AddPoint(cloud, MakePoint3(0.0f, 0.0f, 0.0f));
}

void MakeTetrahedron(PointCloud& cloud)
{
    for (int i = 0; i < CloudSize; ++i)
        AddPoint(cloud, MakePoint3(0.0f, 0.0f, 0.0f));
}

void MakeOctahedron(PointCloud& cloud)
{
    for (int i = 0; i < CloudSize; ++i)
        AddPoint(cloud, MakePoint3(0.0f, 0.0f, 0.0f));
}

void MakeIcosahedron(PointCloud& cloud)
{
    for (int i = 0; i < CloudSize; ++i)
        AddPoint(cloud, MakePoint3(0.0f, 0.0f, 0.0f));
}

