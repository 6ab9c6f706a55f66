// A software stand-in for the x87 80-bit extended type: a 64-bit significand with an
// explicit leading bit, a 15-bit exponent range, and every operation rounded once to
// nearest, halves to even, as the x87 unit does at 64-bit precision. The web build
// computes its extended steps in it, where the compiler's long double is 128 bits
// wide. No state; any thread.
//
// Within the range the core uses (normal numbers, |x| from 2^-16382 up to 2^16384)
// the results equal the x87 unit's bit for bit; a result below the smallest normal
// value becomes a zero of its sign, beyond the largest an infinity. Sine and cosine
// (of |x| below 2^193; NaN beyond) are computed to about 120 bits and rounded once:
// rounded on to float they equal the x87 unit's for every float, and the figures
// built with them equal the native ones (tests/core/soft_sine_sweep.cpp, tests/web).
#pragma once

#include <cstdint>

struct SoftExtended {
    uint64_t mantissa;  // leading bit 63 set, or 0 for a zero
    int32_t exponent;   // value = mantissa * 2^(exponent - 63); InfExponent for inf/NaN
    bool negative;

    SoftExtended() = default;
    constexpr SoftExtended(uint64_t m, int32_t e, bool neg) : mantissa(m), exponent(e), negative(neg) {}
    // Exact, like the hardware's loads of these types.
    SoftExtended(float v);
    SoftExtended(double v);
    SoftExtended(int32_t v);
    SoftExtended(int64_t v);
    SoftExtended(uint32_t v);
    // A long double literal of the web build (113-bit significand), rounded once to
    // 64 bits; the same value the x87 build's compiler stores for the literal, unless
    // the literal's 113-bit value lies exactly halfway, which no constant of the core's
    // does (tests/web/literals_test.py checks them).
    constexpr SoftExtended(long double v);

    // Rounded once, halves to even; truncated towards zero for the integers.
    explicit operator float() const;
    explicit operator double() const;
    explicit operator int32_t() const;
    explicit operator int64_t() const;
};

constexpr int32_t SoftInfExponent = 0x7fffffff;
constexpr int32_t SoftNanExponent = 0x7ffffffe;

SoftExtended operator+(SoftExtended a, SoftExtended b);
SoftExtended operator-(SoftExtended a, SoftExtended b);
SoftExtended operator*(SoftExtended a, SoftExtended b);
SoftExtended operator/(SoftExtended a, SoftExtended b);
SoftExtended operator-(SoftExtended a);

bool operator==(SoftExtended a, SoftExtended b);
bool operator!=(SoftExtended a, SoftExtended b);
bool operator<(SoftExtended a, SoftExtended b);
bool operator>(SoftExtended a, SoftExtended b);
bool operator<=(SoftExtended a, SoftExtended b);
bool operator>=(SoftExtended a, SoftExtended b);

SoftExtended SoftSqrt(SoftExtended v);
SoftExtended SoftFloor(SoftExtended v);
// The nearest whole number, halves to even (the x87's rounding to an integer).
SoftExtended SoftRint(SoftExtended v);
SoftExtended SoftFabs(SoftExtended v);
SoftExtended SoftSin(SoftExtended v);
SoftExtended SoftCos(SoftExtended v);

// The x87 layout (sign and biased exponent, significand), for tests and tools.
SoftExtended SoftFromBits(uint16_t signExponent, uint64_t mantissa);
void SoftToBits(SoftExtended v, uint16_t& signExponent, uint64_t& mantissa);

#if defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 113
// The web build: the literal's bits, rounded at bit 64; folded by the compiler.
constexpr SoftExtended::SoftExtended(long double v) : mantissa(0), exponent(0), negative(false)
{
    using U128 = unsigned __int128;
    const U128 bits = __builtin_bit_cast(U128, v);
    negative = (bits >> 127) != 0;
    const int32_t biased = static_cast<int32_t>(bits >> 112) & 0x7fff;
    const U128 fraction = bits & ((static_cast<U128>(1) << 112) - 1);
    if (biased == 0x7fff) {
        mantissa = 1ull << 63;
        exponent = fraction == 0 ? SoftInfExponent : SoftNanExponent;
        return;
    }
    if (biased == 0)
        return;  // zero, or far below anything the core computes
    // 1.f with f 112 bits: keep 63 of them, round by the other 49.
    uint64_t m = (1ull << 63) | static_cast<uint64_t>(fraction >> 49);
    const uint64_t rest = static_cast<uint64_t>(fraction) & ((1ull << 49) - 1);
    const uint64_t half = 1ull << 48;
    int32_t e = biased - 16383;
    if (rest > half || (rest == half && (m & 1) != 0)) {
        if (++m == 0) {
            m = 1ull << 63;
            ++e;
        }
    }
    mantissa = m;
    exponent = e;
}
#else
// The native test build: long double is the x87 type itself, so this is exact.
constexpr SoftExtended::SoftExtended(long double v) : mantissa(0), exponent(0), negative(false)
{
    negative = v < 0 || (v == 0 && 1 / v < 0);
    long double a = negative ? -v : v;
    if (a == 0)
        return;
    int32_t e = 63;
    while (a >= 18446744073709551616.0L) {
        a /= 2;
        ++e;
    }
    while (a < 9223372036854775808.0L) {
        a *= 2;
        --e;
    }
    mantissa = static_cast<uint64_t>(a);
    exponent = e;
}
#endif
