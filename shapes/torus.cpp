// Placeholder generators, to be written.
#include "shapes.h"

void MakeTorus(PointCloud& cloud)
{
    for (int i = 0; i < CloudSize; ++i)
        AddPoint(cloud, MakePoint3(0.0f, 0.0f, 0.0f));
}

void MakeTorusCoil(PointCloud& cloud)
{
    for (int i = 0; i < CloudSize; ++i)
        AddPoint(cloud, MakePoint3(0.0f, 0.0f, 0.0f));
}

