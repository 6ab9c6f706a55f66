// Constants and the sine and cosine shared by the figure generators. No state.
#pragma once

#include <cmath>
#include <cstdint>

#include "extended/extended.h"

// Pi/5, the nearest 64-bit-mantissa value (Pi itself is extended.h's).
constexpr Extended PiFifth = 0.628318530717958647692528676655900577L;

// Rounds an extended value to single precision.
inline float RoundToSingle(Extended v)
{
    return static_cast<float>(v);
}

namespace figure_detail {

// pi/2 in three parts; the first two have 32 significant bits, so k times each is
// exact for every quadrant count the figures need.
constexpr Extended HalfPi1 = 0x6487ed51p-30L;
constexpr Extended HalfPi2 = 0x85a308d3p-65L;
constexpr Extended HalfPi3 = 0x98cc51701b839a25p-132L;
constexpr Extended TwoOverPi = 0x517cc1b727220a95p-63L;

// x minus the nearest multiple k of pi/2, to far beyond extended precision, and k.
inline Extended ReduceQuadrant(Extended x, int64_t& k)
{
    k = static_cast<int64_t>(ExtFloor(x * TwoOverPi + 0.5L));
    const Extended kk = static_cast<Extended>(k);
    return ((x - kk * HalfPi1) - kk * HalfPi2) - kk * HalfPi3;
}

}  // namespace figure_detail

// Sine and cosine in extended precision with the argument reduced here rather than
// in the library. The x87 sine instruction that the Windows runtime uses reduces
// with a 66-bit pi, which misses results such as cos(Pi / 2), about -2.5e-20, by
// several percent; after this reduction both builds only ever see |x| <= pi/4.
// There the software type of the web build gives the x87 unit's result bit for bit
// at every argument that the figures pass (tests/core/figure_trig_test.cpp catches
// each and compares them); elsewhere in that range the two may be a unit in the last
// place apart, where the unit misses the nearest value.
inline Extended SinL(Extended x)
{
    int64_t k;
    const Extended r = figure_detail::ReduceQuadrant(x, k);
    switch (k & 3) {
    case 0: return ExtSin(r);
    case 1: return ExtCos(r);
    case 2: return -ExtSin(r);
    default: return -ExtCos(r);
    }
}

inline Extended CosL(Extended x)
{
    int64_t k;
    const Extended r = figure_detail::ReduceQuadrant(x, k);
    switch (k & 3) {
    case 0: return ExtCos(r);
    case 1: return -ExtSin(r);
    case 2: return -ExtCos(r);
    default: return ExtSin(r);
    }
}
