// Constants shared by the figure generators. No state.
#pragma once

#include <cmath>

// Pi and pi/5, each the nearest 64-bit-mantissa value.
constexpr long double Pi = 3.14159265358979323846264338327950288L;
constexpr long double PiFifth = 0.628318530717958647692528676655900577L;

// Rounds an extended value to single precision.
inline float Single(long double v)
{
    return static_cast<float>(v);
}
