// The core's extended precision: the x87 80-bit type (long double) on the native and
// Windows builds, and on the web build, whose long double is 128 bits wide, the
// software type with the same 64-bit significand and rounding. Either way each step
// rounds to 64 bits, halves to even. No state.
#pragma once

#if ZX_SOFT_EXTENDED
#include "extended/soft_extended.h"

using Extended = SoftExtended;

inline Extended ExtSqrt(Extended v) { return SoftSqrt(v); }
inline Extended ExtFloor(Extended v) { return SoftFloor(v); }
inline Extended ExtRint(Extended v) { return SoftRint(v); }
inline Extended ExtFabs(Extended v) { return SoftFabs(v); }
inline Extended ExtSin(Extended v) { return SoftSin(v); }
inline Extended ExtCos(Extended v) { return SoftCos(v); }
#else
#include <cmath>

using Extended = long double;

inline Extended ExtSqrt(Extended v) { return sqrtl(v); }
inline Extended ExtFloor(Extended v) { return floorl(v); }
inline Extended ExtRint(Extended v) { return rintl(v); }
inline Extended ExtFabs(Extended v) { return fabsl(v); }
inline Extended ExtSin(Extended v) { return sinl(v); }
inline Extended ExtCos(Extended v) { return cosl(v); }
#endif

// Pi, the nearest 64-bit-significand value; the one pi of the core and its tests.
constexpr Extended Pi = 3.14159265358979323846264338327950288L;
