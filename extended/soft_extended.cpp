// The software extended type's operations: integer arithmetic on the 64-bit
// significand with guard bits, one round to nearest even per result. No state.
#include "extended/soft_extended.h"

#include <cstring>

namespace {

using U128 = unsigned __int128;
using Ext = SoftExtended;

constexpr int32_t MinExponent = -16382;  // the smallest normal extended value's
constexpr int32_t MaxExponent = 16383;
constexpr uint64_t TopBit = 1ull << 63;

bool IsSpecial(Ext v)
{
    return v.exponent >= SoftNanExponent;
}

bool IsNan(Ext v)
{
    return v.exponent == SoftNanExponent;
}

Ext Nan()
{
    return Ext(TopBit | (TopBit >> 1), SoftNanExponent, false);
}

Ext Inf(bool negative)
{
    return Ext(TopBit, SoftInfExponent, negative);
}

Ext Zero(bool negative)
{
    return Ext(0, 0, negative);
}

int LeadingZeros64(uint64_t v)
{
    return v == 0 ? 64 : __builtin_clzll(v);
}

int LeadingZeros128(U128 v)
{
    const uint64_t hi = static_cast<uint64_t>(v >> 64);
    return hi != 0 ? __builtin_clzll(hi) : 64 + LeadingZeros64(static_cast<uint64_t>(v));
}

// value = wide * 2^(exponent - 127) (wide's bit 127 set) plus less than one unit of
// wide when sticky: rounded to 64 bits, halves to even.
Ext Round(bool negative, int32_t exponent, U128 wide, bool sticky)
{
    uint64_t m = static_cast<uint64_t>(wide >> 64);
    const uint64_t rest = static_cast<uint64_t>(wide);
    const bool above = rest > TopBit || (rest == TopBit && sticky);
    if (above || (rest == TopBit && !sticky && (m & 1) != 0)) {
        if (++m == 0) {
            m = TopBit;
            ++exponent;
        }
    }
    if (exponent > MaxExponent)
        return Inf(negative);
    if (exponent < MinExponent)
        return Zero(negative);
    return Ext(m, exponent, negative);
}

// As Round, for a wide value not yet normalised (not 0).
Ext Normalise(bool negative, int32_t exponent, U128 wide, bool sticky)
{
    // What sticky stands for lies below wide's last bit, so it stays below every
    // bit that is kept or decides the rounding, however far wide moves up.
    const int shift = LeadingZeros128(wide);
    // Every caller's wide is not 0 (a sum or product of leading bits, a difference
    // tested for 0, a series near 1), so shift stays below 128.
    return Round(negative, exponent - shift, wide << shift, sticky);  // NOLINT(clang-analyzer-core.UndefinedBinaryOperatorResult)
}

// Magnitude order: -1, 0, 1.
int CompareMagnitude(Ext a, Ext b)
{
    if (a.mantissa == 0 || b.mantissa == 0)
        return (a.mantissa != 0) - (b.mantissa != 0);
    if (a.exponent != b.exponent)
        return a.exponent < b.exponent ? -1 : 1;
    if (a.mantissa != b.mantissa)
        return a.mantissa < b.mantissa ? -1 : 1;
    return 0;
}

// Rounds m * 2^(exponent - 63) to a binary format of `digits` significant bits whose
// smallest normal exponent is minExponent (its subnormals below), halves to even.
// Returns the significand (digits bits when normal) and sets exponent to the
// result's unbiased exponent, or minExponent - 1 for a subnormal or zero result.
uint64_t RoundToBinary(uint64_t m, int32_t& exponent, int digits, int32_t minExponent)
{
    int drop = 64 - digits;
    if (exponent < minExponent)
        drop += minExponent - exponent;
    uint64_t kept, rest, half;
    if (drop >= 65) {
        kept = 0;
        rest = 1;  // below half of the smallest subnormal
        half = 2;
    } else if (drop == 64) {
        kept = 0;
        rest = m;
        half = TopBit;
    } else {
        kept = m >> drop;
        rest = m & ((1ull << drop) - 1);
        half = 1ull << (drop - 1);
    }
    if (rest > half || (rest == half && (kept & 1) != 0))
        ++kept;
    const int32_t scaleExponent = exponent < minExponent ? minExponent : exponent;
    // kept * 2^(scaleExponent - digits + 1); renormalise a carry or a subnormal.
    if (kept >> digits) {
        kept >>= 1;
        exponent = scaleExponent + 1;
    } else if (kept >> (digits - 1)) {
        exponent = scaleExponent;
    } else {
        exponent = minExponent - 1;
    }
    return kept;
}

}  // namespace

Ext::SoftExtended(double v) : mantissa(0), exponent(0), negative(false)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    negative = (bits >> 63) != 0;
    const int32_t biased = static_cast<int32_t>(bits >> 52) & 0x7ff;
    const uint64_t fraction = bits & ((1ull << 52) - 1);
    if (biased == 0x7ff) {
        mantissa = TopBit | (fraction << 11);
        exponent = fraction == 0 ? SoftInfExponent : SoftNanExponent;
    } else if (biased == 0) {
        if (fraction != 0) {
            const int shift = LeadingZeros64(fraction);
            mantissa = fraction << shift;
            exponent = -1022 - (shift - 11);
        }
    } else {
        mantissa = TopBit | (fraction << 11);
        exponent = biased - 1023;
    }
}

Ext::SoftExtended(float v) : SoftExtended(static_cast<double>(v)) {}

Ext::SoftExtended(int64_t v) : mantissa(0), exponent(0), negative(v < 0)
{
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    if (magnitude == 0)
        return;
    const int shift = LeadingZeros64(magnitude);
    mantissa = magnitude << shift;
    exponent = 63 - shift;
}

Ext::SoftExtended(int32_t v) : SoftExtended(static_cast<int64_t>(v)) {}

Ext::SoftExtended(uint32_t v) : SoftExtended(static_cast<int64_t>(v)) {}

Ext::operator double() const
{
    uint64_t bits = static_cast<uint64_t>(negative) << 63;
    if (IsSpecial(*this)) {
        bits |= 0x7ffull << 52;
        if (IsNan(*this))
            bits |= 1ull << 51;
    } else if (mantissa != 0) {
        int32_t e = exponent;
        const uint64_t m = RoundToBinary(mantissa, e, 53, -1022);
        if (e > 1023)
            bits |= 0x7ffull << 52;
        else if (e < -1022)
            bits |= m;  // subnormal (or zero): the significand is the whole field
        else
            bits |= (static_cast<uint64_t>(e + 1023) << 52) | (m & ((1ull << 52) - 1));
    }
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

Ext::operator float() const
{
    uint32_t bits = static_cast<uint32_t>(negative) << 31;
    if (IsSpecial(*this)) {
        bits |= 0xffu << 23;
        if (IsNan(*this))
            bits |= 1u << 22;
    } else if (mantissa != 0) {
        int32_t e = exponent;
        const uint32_t m = static_cast<uint32_t>(RoundToBinary(mantissa, e, 24, -126));
        if (e > 127)
            bits |= 0xffu << 23;
        else if (e < -126)
            bits |= m;
        else
            bits |= (static_cast<uint32_t>(e + 127) << 23) | (m & ((1u << 23) - 1));
    }
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

Ext::operator int64_t() const
{
    // Out of range or not a number: the x87's "integer indefinite", which is also
    // the value of -2^63 itself.
    if (IsSpecial(*this) || exponent >= 63)
        return INT64_MIN;
    if (mantissa == 0 || exponent < 0)
        return 0;
    const uint64_t magnitude = mantissa >> (63 - exponent);
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

Ext::operator int32_t() const
{
    const int64_t v = static_cast<int64_t>(*this);
    return v < INT32_MIN || v > INT32_MAX ? INT32_MIN : static_cast<int32_t>(v);
}

Ext operator-(Ext a)
{
    a.negative = !a.negative;
    return a;
}

Ext operator+(Ext a, Ext b)
{
    if (IsSpecial(a) || IsSpecial(b)) {
        if (IsNan(a) || IsNan(b) || (IsSpecial(a) && IsSpecial(b) && a.negative != b.negative))
            return Nan();
        return IsSpecial(a) ? a : b;
    }
    if (a.mantissa == 0 && b.mantissa == 0)
        return Zero(a.negative && b.negative);
    if (CompareMagnitude(a, b) < 0) {
        const Ext t = a;
        a = b;
        b = t;
    }
    if (b.mantissa == 0)
        return a;
    // a's significand at bits 126..63: room for a carry above, 63 guard bits below.
    const U128 wa = static_cast<U128>(a.mantissa) << 63;
    U128 wb = static_cast<U128>(b.mantissa) << 63;
    const uint32_t gap = static_cast<uint32_t>(a.exponent - b.exponent);
    bool sticky = false;
    if (gap >= 128) {
        sticky = true;
        wb = 0;
    } else if (gap > 0) {
        sticky = (wb & ((static_cast<U128>(1) << gap) - 1)) != 0;
        wb >>= gap;
    }
    if (a.negative == b.negative)
        return Normalise(a.negative, a.exponent + 1, wa + wb, sticky);
    // A lost part of b makes the difference a little smaller: borrow one unit and
    // keep the rest sticky. Cancellation of more than one bit only happens with a
    // gap of 0 or 1, where nothing was lost.
    const U128 difference = wa - wb - (sticky ? 1 : 0);
    if (difference == 0 && !sticky)
        return Zero(false);
    return Normalise(a.negative, a.exponent + 1, difference, sticky);
}

Ext operator-(Ext a, Ext b)
{
    return a + (-b);
}

Ext operator*(Ext a, Ext b)
{
    const bool negative = a.negative != b.negative;
    if (IsSpecial(a) || IsSpecial(b)) {
        if (IsNan(a) || IsNan(b) || a.mantissa == 0 || b.mantissa == 0)
            return Nan();
        return Inf(negative);
    }
    if (a.mantissa == 0 || b.mantissa == 0)
        return Zero(negative);
    const U128 product = static_cast<U128>(a.mantissa) * b.mantissa;  // bit 127 or 126
    return Normalise(negative, a.exponent + b.exponent + 1, product, false);
}

Ext operator/(Ext a, Ext b)
{
    const bool negative = a.negative != b.negative;
    if (IsSpecial(a) || IsSpecial(b)) {
        if (IsNan(a) || IsNan(b) || (IsSpecial(a) && IsSpecial(b)))
            return Nan();
        return IsSpecial(a) ? Inf(negative) : Zero(negative);
    }
    if (b.mantissa == 0)
        return a.mantissa == 0 ? Nan() : Inf(negative);
    if (a.mantissa == 0)
        return Zero(negative);
    // 2^64 a / b lies in (2^63, 2^65): with the remainder, the quotient's next bit
    // and whether anything follows.
    const U128 numerator = static_cast<U128>(a.mantissa) << 64;
    const U128 quotient = numerator / b.mantissa;
    const U128 remainder = numerator % b.mantissa;
    const U128 twice = remainder << 1;
    const bool guard = twice >= b.mantissa;
    const bool sticky = twice != (guard ? static_cast<U128>(b.mantissa) : 0);
    // quotient * 2 + guard has at most 66 bits: put it at the top of 128.
    const U128 wide = (quotient << 1) | (guard ? 1 : 0);
    return Normalise(negative, a.exponent - b.exponent + 62, wide, sticky);
}

bool operator==(Ext a, Ext b)
{
    if (IsNan(a) || IsNan(b))
        return false;
    if (a.mantissa == 0 && b.mantissa == 0)
        return true;
    return a.negative == b.negative && a.exponent == b.exponent && a.mantissa == b.mantissa;
}

bool operator!=(Ext a, Ext b)
{
    return !(a == b);
}

bool operator<(Ext a, Ext b)
{
    if (IsNan(a) || IsNan(b))
        return false;
    if (a.mantissa == 0 && b.mantissa == 0)
        return false;
    if (a.negative != b.negative)
        return a.negative;
    const int order = CompareMagnitude(a, b);
    return a.negative ? order > 0 : order < 0;
}

bool operator>(Ext a, Ext b)
{
    return b < a;
}

bool operator<=(Ext a, Ext b)
{
    return a < b || a == b;
}

bool operator>=(Ext a, Ext b)
{
    return b < a || a == b;
}

Ext SoftSqrt(Ext v)
{
    if (v.mantissa == 0 && !IsSpecial(v))
        return v;  // keeps the sign of a zero
    if (IsNan(v) || v.negative)
        return Nan();
    if (IsSpecial(v))
        return v;
    // v = n * 2^(2k - 126) with n = m << 63 or m << 64 (an even power), so that
    // sqrt(v) = sqrt(n) * 2^(k - 63) with sqrt(n) in [2^63, 2^64).
    const bool odd = (v.exponent & 1) != 0;
    const U128 n = static_cast<U128>(v.mantissa) << (odd ? 64 : 63);
    const int32_t k = (v.exponent - (odd ? 1 : 0)) / 2;
    // The whole square root of n: an estimate good to about 50 bits, one Newton
    // step, then a final correction by at most a few units.
    const double estimate = __builtin_sqrt(static_cast<double>(n));
    uint64_t s = estimate >= 18446744073709551615.0 ? UINT64_MAX : static_cast<uint64_t>(estimate);
    if (s < TopBit)
        s = TopBit;
    const U128 newton = (static_cast<U128>(s) + n / s) >> 1;
    s = newton > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(newton);
    while (static_cast<U128>(s) * s > n)
        --s;
    while (s != UINT64_MAX && static_cast<U128>(s + 1) * (s + 1) <= n)
        ++s;
    // No square root lies exactly halfway: (s + 1/2)^2 = s^2 + s + 1/4 is never
    // whole, so round up exactly when n - s^2 > s.
    const U128 rest = n - static_cast<U128>(s) * s;
    int32_t e = k;
    if (rest > s && ++s == 0) {
        s = TopBit;
        ++e;
    }
    return Ext(s, e, false);
}

Ext SoftFloor(Ext v)
{
    if (IsSpecial(v) || v.mantissa == 0 || v.exponent >= 63)
        return v;
    if (v.exponent < 0)
        return v.negative ? Ext(TopBit, 0, true) : Zero(false);
    const uint64_t fractionMask = (v.exponent == 63) ? 0 : (UINT64_MAX >> (v.exponent + 1));
    const bool fraction = (v.mantissa & fractionMask) != 0;
    uint64_t m = v.mantissa & ~fractionMask;
    int32_t e = v.exponent;
    if (fraction && v.negative) {
        // One more unit in the last whole place, carried into a new top bit if need be.
        const uint64_t unit = fractionMask + 1;
        m += unit;
        if (m == 0) {
            m = TopBit;
            ++e;
        }
    }
    return Ext(m, e, v.negative);
}

Ext SoftRint(Ext v)
{
    if (IsSpecial(v) || v.mantissa == 0 || v.exponent >= 63)
        return v;
    if (v.exponent < -1)
        return Zero(v.negative);
    // The whole part's last place and the halfway point below it.
    const int drop = 63 - v.exponent;  // 1 to 64 fraction bits
    const uint64_t unit = drop == 64 ? 0 : 1ull << drop;
    const uint64_t fractionMask = drop == 64 ? UINT64_MAX : unit - 1;
    const uint64_t half = 1ull << (drop - 1);
    const uint64_t fraction = v.mantissa & fractionMask;
    uint64_t m = v.mantissa & ~fractionMask;
    int32_t e = v.exponent;
    const bool odd = drop == 64 ? false : (m & unit) != 0;
    if (fraction > half || (fraction == half && odd)) {
        if (drop == 64) {
            m = TopBit;  // |v| in (1/2, 1) rounds to 1
            e = 0;
        } else if ((m += unit) == 0) {
            m = TopBit;
            ++e;
        }
    }
    if (m == 0)
        return Zero(v.negative);
    return Ext(m, e, v.negative);
}

Ext SoftFabs(Ext v)
{
    v.negative = false;
    return v;
}

SoftExtended SoftFromBits(uint16_t signExponent, uint64_t mantissa)
{
    const bool negative = (signExponent & 0x8000) != 0;
    const int32_t biased = signExponent & 0x7fff;
    if (biased == 0x7fff)
        return Ext(mantissa, (mantissa << 1) == 0 ? SoftInfExponent : SoftNanExponent, negative);
    if (biased == 0 || mantissa == 0)
        return Zero(negative);  // zeros; subnormals are outside this type's range
    return Ext(mantissa, biased - 16383, negative);
}

void SoftToBits(SoftExtended v, uint16_t& signExponent, uint64_t& mantissa)
{
    const uint16_t sign = v.negative ? 0x8000 : 0;
    if (IsSpecial(v)) {
        signExponent = sign | 0x7fff;
        mantissa = IsNan(v) ? (TopBit | (TopBit >> 1)) : TopBit;
    } else if (v.mantissa == 0) {
        signExponent = sign;
        mantissa = 0;
    } else {
        signExponent = static_cast<uint16_t>(sign | (v.exponent + 16383));
        mantissa = v.mantissa;
    }
}

// ---- Sine and cosine ----------------------------------------------------------
// The argument is reduced by the nearest multiple k of pi/2 with 2/pi to 384 bits
// (Payne and Hanek's method), so that the remainder r keeps about 128 significant
// bits however near x lies to a multiple; sin r and cos r are Taylor series in
// 127-bit fixed point, rounded once to 64 bits at the end.

namespace {

// pi/2 with 127 fraction bits (truncated).
const U128 HalfPi = (static_cast<U128>(0xc90fdaa22168c234ull) << 64) | 0xc4c6628b80dc1cd1ull;
// The first 384 fraction bits of 2/pi: enough for every |x| below 2^193, which
// takes in every float and every value the core computes.
constexpr int TwoOverPiWords = 6;
const uint64_t TwoOverPi[TwoOverPiWords] = {
    0xa2f9836e4e441529ull, 0xfc2757d1f534ddc0ull, 0xdb6295993c439041ull,
    0xfe5163abdebbc561ull, 0xb7246e3a424dd2e0ull, 0x06492eea09d1921cull,
};
// Enough terms for |r| <= pi/4: the first one left out is below 2^-140.
constexpr int SeriesTerms = 18;
constexpr U128 One = static_cast<U128>(1) << 127;  // 1 in 127-bit fixed point

// A wide value: m * 2^(e - 127), m's bit 127 set.
struct Wide {
    U128 m;
    int32_t e;
};

// The high and low halves of a * b.
void Multiply128(U128 a, U128 b, U128& hi, U128& lo)
{
    const uint64_t a0 = static_cast<uint64_t>(a), a1 = static_cast<uint64_t>(a >> 64);
    const uint64_t b0 = static_cast<uint64_t>(b), b1 = static_cast<uint64_t>(b >> 64);
    const U128 p00 = static_cast<U128>(a0) * b0, p01 = static_cast<U128>(a0) * b1;
    const U128 p10 = static_cast<U128>(a1) * b0, p11 = static_cast<U128>(a1) * b1;
    const U128 mid = (p00 >> 64) + static_cast<uint64_t>(p01) + static_cast<uint64_t>(p10);
    lo = (mid << 64) | static_cast<uint64_t>(p00);
    hi = p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
}

// a * b in 127-bit fixed point, truncated.
U128 MultiplyFixed(U128 a, U128 b)
{
    U128 hi, lo;
    Multiply128(a, b, hi, lo);
    return (hi << 1) | (lo >> 127);
}

// The 64 bits first .. first + 63 of 2/pi's fraction (bit 1 is the first); bits
// before the point or past the table are 0.
uint64_t TwoOverPiWindow64(int32_t first)
{
    auto word = [](int32_t k) { return k >= 0 && k < TwoOverPiWords ? TwoOverPi[k] : 0; };
    const int32_t index = first - 1;
    if (index <= -64)
        return 0;
    if (index < 0)
        return TwoOverPi[0] >> -index;
    const int32_t k = index / 64, offset = index % 64;
    return offset == 0 ? word(k) : (word(k) << offset) | (word(k + 1) >> (64 - offset));
}

// 1 - z * t / divisor in fixed point; the Horner step of both series.
U128 SeriesStep(U128 z, U128 t, uint64_t divisor)
{
    return One - MultiplyFixed(z, t) / divisor;
}

// |x| = q * pi/2 + r with |r| <= pi/4 (or a hair above); returns q mod 4 and r's sign
// and magnitude. False when |x| is beyond the table (|x| >= 2^193).
bool Reduce(Ext x, int& quadrant, bool& negative, Wide& r)
{
    quadrant = 0;
    negative = false;
    const U128 m = static_cast<U128>(x.mantissa) << 64;
    if (x.exponent < -1 || (x.exponent == -1 && m <= HalfPi)) {
        r = Wide{m, x.exponent};  // already within pi/4
        return true;
    }
    // x = mantissa * 2^s; bits of (2/pi) * 2^s at weights 2^2 and up only add
    // multiples of 4 to x * 2/pi, so 256 bits from weight 2^1 down are taken.
    const int32_t s = x.exponent - 63;
    const int32_t first = s - 1;
    if (first + 255 > 64 * TwoOverPiWords)
        return false;
    uint64_t c[4];  // c[0] most significant
    for (int k = 0; k < 4; ++k)
        c[k] = TwoOverPiWindow64(first + 64 * k);
    // P = mantissa * c mod 2^256, = (x * 2/pi mod 4) * 2^254.
    uint64_t p[4];
    U128 carry = 0;
    for (int k = 3; k >= 0; --k) {
        const U128 t = static_cast<U128>(x.mantissa) * c[k] + carry;
        p[k] = static_cast<uint64_t>(t);
        carry = t >> 64;
    }
    U128 hi = (static_cast<U128>(p[0]) << 64) | p[1];
    U128 lo = (static_cast<U128>(p[2]) << 64) | p[3];
    quadrant = static_cast<int>(hi >> 126);
    hi &= (static_cast<U128>(1) << 126) - 1;
    // A fraction of 1/2 or more belongs to the next multiple: r = -(1 - f).
    if ((hi >> 125) & 1) {
        quadrant = (quadrant + 1) & 3;
        negative = true;
        lo = ~lo + 1;
        hi = (~hi + (lo == 0 ? 1 : 0)) & ((static_cast<U128>(1) << 126) - 1);
    }
    // f = (hi, lo) * 2^-254; its top 128 bits F, so that f = F * 2^(h - 382) where h
    // is f's bit length.
    U128 f;
    int32_t h;
    if (hi != 0) {
        const int shift = LeadingZeros128(hi);
        f = (hi << shift) | (lo >> (128 - shift));
        h = 256 - shift;
    } else if (lo != 0) {
        const int shift = LeadingZeros128(lo);
        f = lo << shift;
        h = 128 - shift;
    } else {
        r = Wide{0, 0};
        return true;
    }
    // r = f * pi/2 = (F * HalfPi) * 2^(h - 382 - 127); the product's top half has its
    // top bit at 127 or 126.
    U128 productHi, productLo;
    Multiply128(f, HalfPi, productHi, productLo);
    int32_t e = h - 254;
    if ((productHi >> 127) == 0) {
        productHi = (productHi << 1) | (productLo >> 127);
        --e;
    }
    r = Wide{productHi, e};
    return true;
}

// r in 127-bit fixed point (|r| < 1).
U128 FixedOf(const Wide& r)
{
    const int32_t shift = -r.e;
    return shift >= 128 ? 0 : r.m >> shift;
}

// sin r for |r| <= pi/4, rounded once.
Ext SineOf(const Wide& r, bool negative)
{
    if (r.m == 0)
        return Zero(negative);
    const U128 rf = FixedOf(r);
    const U128 z = MultiplyFixed(rf, rf);
    U128 t = One;
    for (uint64_t n = SeriesTerms; n >= 1; --n)
        t = SeriesStep(z, t, (2 * n) * (2 * n + 1));
    // sin r = r * t, from r's full 128 bits.
    U128 hi, lo;
    Multiply128(r.m, t, hi, lo);
    return Normalise(negative, r.e + 1, hi, lo != 0);
}

// cos r for |r| <= pi/4, rounded once.
Ext CosineOf(const Wide& r, bool negative)
{
    const U128 rf = FixedOf(r);
    const U128 z = MultiplyFixed(rf, rf);
    U128 t = One;
    for (uint64_t n = SeriesTerms; n >= 1; --n)
        t = SeriesStep(z, t, (2 * n - 1) * (2 * n));
    return Normalise(negative, 0, t, false);
}

// Sine (cosine when cosine is set) of x, the nearest value.
Ext NearestSineOrCosine(Ext x, bool cosine)
{
    if (IsSpecial(x))
        return Nan();
    if (x.mantissa == 0)
        return cosine ? Ext(TopBit, 0, false) : x;
    int quadrant;
    bool rNegative;
    Wide r;
    if (!Reduce(x, quadrant, rNegative, r))
        return Nan();
    // sin(-x) = -sin x; cos(-x) = cos x. A cosine is a sine a quadrant on.
    bool negative = !cosine && x.negative;
    if (cosine)
        quadrant = (quadrant + 1) & 3;
    if (quadrant >= 2)
        negative = !negative;
    if ((quadrant & 1) == 0)
        return SineOf(r, negative != rNegative);
    return CosineOf(r, negative);
}

// The x87 unit's sine and cosine are not correctly rounded: now and then a unit in
// the last place off the nearest value, which this type gives. Of the arguments that
// the figures pass (a finite set, which tests/core/figure_trig_test.cpp catches and
// compares one by one) these are the ones where the unit misses; this type gives the
// unit's value there, so that the web build's figures are the x87 build's.
struct X87Miss {
    bool cosine;
    uint16_t signExponent;  // of the argument
    uint64_t argument;
    uint64_t result;  // the unit's; its sign and exponent are the nearest value's
};
constexpr X87Miss X87Misses[] = {
    {true, 0x3ffe, 0xa0d975aab1e869f0, 0xcf1bc06996668dbe},  // figure 0
};

// Sine (cosine when cosine is set) of x, as the x87 unit gives it.
Ext SineOrCosine(Ext x, bool cosine)
{
    Ext result = NearestSineOrCosine(x, cosine);
    uint16_t signExponent;
    uint64_t mantissa;
    SoftToBits(x, signExponent, mantissa);
    for (const X87Miss& miss : X87Misses)
        if (miss.cosine == cosine && miss.signExponent == signExponent && miss.argument == mantissa)
            result.mantissa = miss.result;
    return result;
}

}  // namespace

Ext SoftSin(Ext v)
{
    return SineOrCosine(v, false);
}

Ext SoftCos(Ext v)
{
    return SineOrCosine(v, true);
}
