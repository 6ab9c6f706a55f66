// Placeholder generators, to be written.
#include "shapes.h"

void MakeAxisLoops(PointCloud& cloud)
{
    for (int i = 0; i < CloudSize; ++i)
        AddPoint(cloud, MakePoint3(0.0f, 0.0f, 0.0f));
}

void MakeTwinLoops(PointCloud& cloud)
{
    for (int i = 0; i < CloudSize; ++i)
        AddPoint(cloud, MakePoint3(0.0f, 0.0f, 0.0f));
}

void MakeQuadLoops(PointCloud& cloud)
{
    for (int i = 0; i < CloudSize; ++i)
        AddPoint(cloud, MakePoint3(0.0f, 0.0f, 0.0f));
}

