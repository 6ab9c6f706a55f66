// The shape library: point builders, the figure generators and their table, the
// figure picker and the shuffle. State: Shapes (PointCount for the builders,
// UsedShapes and LastShapeIndex for the picker). Runs on the thread that handles
// the saver window's messages.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <limits>

#include "types/types.h"

// The shape library's state, its member initialisers the start values (written
// nowhere else; ResetCore assigns a fresh record).
struct ShapesState {
    // Index of the slot the next AddPoint writes; one variable for all clouds.
    // Every AddPoint raises it, stored or not, so after a figure it holds the
    // number of appends, which may exceed CloudSize.
    int32_t PointCount = 0;
    // Bit k set: figure k has been shown in the current cycle.
    uint32_t UsedShapes = 0;
    // Index into ShapeOrder of the most recent pick; 0 at start, so the first
    // pick is never figure 0.
    int32_t LastShapeIndex = 0;
};
extern ShapesState Shapes;

// ---- Builders -------------------------------------------------------------

Point3 MakePoint3(float x, float y, float z);
// Stores p in slot PointCount if that is 0..199, then counts it in any case.
void AddPoint(PointCloud& cloud, Point3 p);
// Appends a copy of slot index; an index outside 0..199 does nothing at all.
void RepeatPoint(PointCloud& cloud, int32_t index);
// Appends n points spaced evenly from slot a to slot b, both ends excluded; an
// end outside 0..199 appends nothing.
void FillSegment(PointCloud& cloud, int32_t a, int32_t b, int32_t n);
// Appends the centroid of p1, p2, p3, taken along the median from p1.
void AddCentroid(PointCloud& cloud, Point3 p1, Point3 p2, Point3 p3);
// n with 10 subtracted while it exceeds 9.
int32_t WrapTen(int32_t n);

// ---- Figure generators ----------------------------------------------------
// Each expects a cleared cloud and PointCount 0, and appends its points.

void MakeAxisLoops(PointCloud& cloud);             // 0
void MakeTwinLoops(PointCloud& cloud);             // 1
void MakeQuadLoops(PointCloud& cloud);             // 2
void MakeCube(PointCloud& cloud);                  // 3
void MakeTetrahedron(PointCloud& cloud);           // 4
void MakeOctahedron(PointCloud& cloud);            // 5
void MakeIcosahedron(PointCloud& cloud);           // 6
void MakeMeridianSphere(PointCloud& cloud);        // 7
void MakeParallelSphere(PointCloud& cloud);        // 8
void MakeEgg(PointCloud& cloud);                   // 9
void MakeDodecahedron(PointCloud& cloud);          // 10
void MakeTruncatedTetrahedron(PointCloud& cloud);  // 11
void MakeTruncatedCube(PointCloud& cloud);         // 12
void MakeCrossedSlabs(PointCloud& cloud);          // 13
void MakeTorus(PointCloud& cloud);                 // 14
void MakeTorusCoil(PointCloud& cloud);             // 15
void MakeDie(PointCloud& cloud);                   // 16

// ---- The figures ----------------------------------------------------------

struct FigureInfo {
    const char* name;
    void (*make)(PointCloud& cloud);
};

// By figure number. The last one also stands for every number beyond the table.
inline constexpr FigureInfo Figures[] = {
    {"axis loops", MakeAxisLoops},
    {"twin loops", MakeTwinLoops},
    {"quad loops", MakeQuadLoops},
    {"cube", MakeCube},
    {"tetrahedron", MakeTetrahedron},
    {"octahedron", MakeOctahedron},
    {"icosahedron", MakeIcosahedron},
    {"meridian sphere", MakeMeridianSphere},
    {"parallel sphere", MakeParallelSphere},
    {"egg", MakeEgg},
    {"dodecahedron", MakeDodecahedron},
    {"truncated tetrahedron", MakeTruncatedTetrahedron},
    {"truncated cube", MakeTruncatedCube},
    {"crossed slabs", MakeCrossedSlabs},
    {"torus", MakeTorus},
    {"torus coil", MakeTorusCoil},
    {"die", MakeDie},
};
constexpr int ShapeCount = static_cast<int>(std::size(Figures));

// ---- Picker and shuffle ---------------------------------------------------

// Figure numbers by drawn index; 0, 1, 2 ... in order, never changed at run time.
extern const std::array<uint8_t, ShapeCount> ShapeOrder;
static_assert(ShapeCount <= std::numeric_limits<decltype(ShapesState::UsedShapes)>::digits,
              "UsedShapes holds one bit for each figure");

// Runs the generator of a figure number on the cloud; numbers beyond the table
// make its last figure (the die), negative numbers nothing.
void BuildFigure(int figure, PointCloud& cloud);
// Clears the cloud and fills it with the next figure of the current cycle,
// shuffled when UnSortPoints is on.
void MakeRandomShape(PointCloud& cloud);
// 1,024 swaps of two slots drawn at random.
void ShufflePoints(PointCloud& cloud);
