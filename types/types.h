// The records that every module shares: a point, a cloud of points, a rectangle.
// No state lives here.
#pragma once

#include <array>
#include <cstdint>

struct Point3 {
    float x, y, z;
};

constexpr int CloudSize = 200;

// Always handled whole: slots a figure does not fill stay at the origin and are
// moved and drawn like any other point.
using PointCloud = std::array<Point3, CloudSize>;

// Windows layout: right and bottom are exclusive.
struct Rect {
    int32_t left, top, right, bottom;
};

// A Windows colour value, 0x00bbggrr.
using Colour = uint32_t;
