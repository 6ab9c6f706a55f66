// The software extended type against the x87 unit itself, bit for bit: random
// operands over the exponents the core reaches, with forced ties, cancellations,
// carries and the conversions' edge values. Native x86 only (long double is the x87
// type there).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "types/random.h"
#include "extended/soft_extended.h"

namespace {

using Ext = SoftExtended;

struct Bits {
    uint16_t se;
    uint64_t m;
    bool operator==(const Bits& o) const { return se == o.se && m == o.m; }
};

Bits HardBits(long double v)
{
    Bits b = {0, 0};
    std::memcpy(&b.m, &v, 8);
    std::memcpy(&b.se, reinterpret_cast<const char*>(&v) + 8, 2);
    return b;
}

long double Hard(Bits b)
{
    long double v = 0;
    std::memset(&v, 0, sizeof v);
    std::memcpy(&v, &b.m, 8);
    std::memcpy(reinterpret_cast<char*>(&v) + 8, &b.se, 2);
    return v;
}

Bits SoftBits(Ext v)
{
    Bits b = {0, 0};
    SoftToBits(v, b.se, b.m);
    return b;
}

std::string Show(Bits b)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04x:%016llx", b.se, static_cast<unsigned long long>(b.m));
    return text;
}

uint64_t Random64()
{
    return (static_cast<uint64_t>(RandomNext()) << 32) | RandomNext();
}

// A normal value with the given exponent; `ones` keeps only the top bits of the
// significand (0 = all 64), which makes exact results and ties frequent.
Bits MakeValue(int32_t exponent, bool negative, int ones)
{
    uint64_t m = Random64() | (1ull << 63);
    if (ones > 0 && ones < 64)
        m &= ~0ull << (64 - ones);
    return Bits{static_cast<uint16_t>((negative ? 0x8000 : 0) | (exponent + 16383)), m};
}

// The exponents of the core's values: angles and coordinates up to about 2^24,
// ticks up to 2^32, near-zero figure coordinates down to about 2^-70.
int32_t CoreExponent()
{
    return static_cast<int32_t>(RandomInt(110)) - 75;
}

struct Pair {
    Bits a, b;
};

// Operand pairs of one kind.
using PairMaker = std::function<Pair()>;

Pair AnyPair()
{
    return {MakeValue(CoreExponent(), RandomInt(2), 0), MakeValue(CoreExponent(), RandomInt(2), 0)};
}

// Close exponents: carries, and ties at the last place when the gap is 1.
Pair NearPair()
{
    const int32_t e = CoreExponent();
    return {MakeValue(e, RandomInt(2), 0), MakeValue(e - static_cast<int32_t>(RandomInt(3)), RandomInt(2), 0)};
}

// b just below a with the opposite sign: massive cancellation, exact zeros.
Pair CancellingPair()
{
    const Bits a = MakeValue(CoreExponent(), RandomInt(2), 0);
    Bits b = a;
    b.se ^= 0x8000;
    const uint32_t kind = RandomInt(4);
    if (kind == 0)
        b.m ^= Random64() >> (1 + RandomInt(63));  // same top bits
    else if (kind == 1)
        b.m = a.m;  // exact zero
    else if (kind == 2 && b.m > (1ull << 63))
        b.m -= 1;
    else
        b.se = static_cast<uint16_t>(b.se - 1);  // gap of one, lost bit
    b.m |= 1ull << 63;
    return {a, b};
}

// b exactly half a unit of a's last place (or a few of its bits), gaps beyond 64;
// or a hair more than half, with its last bits far below a's, which only the bits
// lost in the shift decide.
Pair TiePair()
{
    const Bits a = MakeValue(CoreExponent(), RandomInt(2), 0);
    const int32_t gap = 63 + static_cast<int32_t>(RandomInt(4));
    Bits b = MakeValue((a.se & 0x7fff) - 16383 - gap, RandomInt(2), 1 + RandomInt(3));
    if (RandomInt(2))
        b.m = (1ull << 63) | (Random64() >> (1 + RandomInt(63)));
    return {a, b};
}

// Short significands: exact products and quotients, and ties in products.
Pair ShortPair()
{
    return {MakeValue(CoreExponent(), RandomInt(2), 1 + RandomInt(40)),
            MakeValue(CoreExponent(), RandomInt(2), 1 + RandomInt(40))};
}

struct Operation {
    const char* name;
    std::function<long double(long double, long double)> hard;
    std::function<Ext(Ext, Ext)> soft;
};

// volatile keeps each hardware result in memory, rounded as the type says.
long double Store(long double v)
{
    volatile long double s = v;
    return s;
}

const Operation Operations[] = {
    {"+", [](long double a, long double b) { return Store(a + b); }, [](Ext a, Ext b) { return a + b; }},
    {"-", [](long double a, long double b) { return Store(a - b); }, [](Ext a, Ext b) { return a - b; }},
    {"*", [](long double a, long double b) { return Store(a * b); }, [](Ext a, Ext b) { return a * b; }},
    {"/", [](long double a, long double b) { return Store(a / b); }, [](Ext a, Ext b) { return a / b; }},
    {"sqrt", [](long double a, long double) { return Store(sqrtl(fabsl(a))); },
     [](Ext a, Ext) {
         a.negative = false;
         return SoftSqrt(a);
     }},
    {"floor", [](long double a, long double) { return Store(floorl(a)); }, [](Ext a, Ext) { return SoftFloor(a); }},
    {"rint", [](long double a, long double) { return Store(rintl(a)); }, [](Ext a, Ext) { return SoftRint(a); }},
    {"fabs", [](long double a, long double) { return Store(fabsl(a)); }, [](Ext a, Ext) { return SoftFabs(a); }},
};

const struct {
    const char* name;
    Pair (*make)();
} PairKinds[] = {
    {"any", AnyPair}, {"near", NearPair}, {"cancelling", CancellingPair}, {"tie", TiePair}, {"short", ShortPair},
};

constexpr int CasesPerKind = 200000;

TEST(SoftExtended, ArithmeticEqualsTheX87UnitBitForBit)
{
    RandomSeed(2024);
    for (const auto& kind : PairKinds) {
        for (const Operation& op : Operations) {
            int failures = 0;
            for (int i = 0; i < CasesPerKind && failures < 5; ++i) {
                Pair p = kind.make();
                if (RandomInt(2))
                    std::swap(p.a, p.b);
                const Bits hard = HardBits(op.hard(Hard(p.a), Hard(p.b)));
                const Bits soft = SoftBits(op.soft(SoftFromBits(p.a.se, p.a.m), SoftFromBits(p.b.se, p.b.m)));
                if (!(hard == soft)) {
                    ++failures;
                    ADD_FAILURE() << Show(p.a) << " " << op.name << " " << Show(p.b) << " (" << kind.name
                                  << "): x87 " << Show(hard) << ", soft " << Show(soft);
                }
            }
        }
    }
}

TEST(SoftExtended, ComparisonsEqualTheX87Unit)
{
    RandomSeed(77);
    for (const auto& kind : PairKinds) {
        for (int i = 0; i < CasesPerKind / 10; ++i) {
            const Pair p = kind.make();
            const long double a = Hard(p.a), b = Hard(p.b);
            const Ext sa = SoftFromBits(p.a.se, p.a.m), sb = SoftFromBits(p.b.se, p.b.m);
            const bool hard[6] = {a < b, a > b, a <= b, a >= b, a == b, a != b};
            const bool soft[6] = {sa < sb, sa > sb, sa <= sb, sa >= sb, sa == sb, sa != sb};
            for (int k = 0; k < 6; ++k)
                ASSERT_EQ(hard[k], soft[k]) << Show(p.a) << " vs " << Show(p.b) << " comparison " << k;
        }
    }
    const Ext zero(0.0f), minusZero(-0.0f);
    EXPECT_TRUE(zero == minusZero);
    EXPECT_FALSE(zero < minusZero || minusZero < zero);
}

// The signs of zeros, which a stored float keeps.
TEST(SoftExtended, ZeroSignsFollowTheX87Unit)
{
    const long double values[] = {0.0L, -0.0L, 1.5L, -1.5L};
    for (long double a : values) {
        for (long double b : values) {
            const Ext sa(a), sb(b);
            EXPECT_EQ(HardBits(Store(a + b)), SoftBits(sa + sb)) << static_cast<double>(a) << " + " << static_cast<double>(b);
            EXPECT_EQ(HardBits(Store(a - b)), SoftBits(sa - sb)) << static_cast<double>(a) << " - " << static_cast<double>(b);
            EXPECT_EQ(HardBits(Store(a * b)), SoftBits(sa * sb)) << static_cast<double>(a) << " * " << static_cast<double>(b);
        }
        EXPECT_EQ(HardBits(Store(floorl(a))), SoftBits(SoftFloor(Ext(a))));
        EXPECT_EQ(HardBits(Store(rintl(a))), SoftBits(SoftRint(Ext(a))));
    }
    EXPECT_EQ(HardBits(Store(sqrtl(-0.0L))), SoftBits(SoftSqrt(Ext(-0.0L))));
    // Whole-number rounding at and around its halves, and below one.
    for (long double a : {0.5L, -0.5L, 0.25L, -0.75L, 1.5L, 2.5L, -2.5L, 3.5L, 0x1p62L + 0.5L, 0x1.fffffffffffffffep62L,
                          0.5L + 0x1p-64L, 1e-30L})
        EXPECT_EQ(HardBits(Store(rintl(a))), SoftBits(SoftRint(Ext(a)))) << static_cast<double>(a);
    EXPECT_EQ(HardBits(Store(-0.0L / 3.0L)), SoftBits(Ext(-0.0L) / Ext(3.0L)));
}

TEST(SoftExtended, RoundingToFloatAndDoubleEqualsTheX87Unit)
{
    RandomSeed(5);
    int checked = 0;
    for (int i = 0; i < 400000; ++i) {
        // Exponents across both formats' ranges, their subnormals and overflow;
        // significands cut just below or at the halfway bit of either format.
        const int32_t e = static_cast<int32_t>(RandomInt(2400)) - 1200;
        Bits b = MakeValue(e, RandomInt(2), 0);
        const uint32_t cut = RandomInt(4);
        if (cut == 1)
            b.m = (b.m & ~0ull << 40) | (1ull << 39);  // a float tie when normal
        else if (cut == 2)
            b.m = (b.m & ~0ull << 11) | (1ull << 10);  // a double tie when normal
        else if (cut == 3)
            b.m &= ~0ull << (1 + RandomInt(63));
        const long double h = Hard(b);
        const Ext s = SoftFromBits(b.se, b.m);
        const float hf = static_cast<float>(h), sf = static_cast<float>(s);
        const double hd = static_cast<double>(h), sd = static_cast<double>(s);
        ASSERT_EQ(0, std::memcmp(&hf, &sf, sizeof hf)) << Show(b) << " to float: " << hf << " vs " << sf;
        ASSERT_EQ(0, std::memcmp(&hd, &sd, sizeof hd)) << Show(b) << " to double: " << hd << " vs " << sd;
        ++checked;
    }
    EXPECT_EQ(checked, 400000);
}

// The x87's own truncating stores (FISTTP). Out of range, or not a number, they store
// the "integer indefinite", the most negative integer of their width; the C++
// conversion of such a value is undefined, so the unit itself is asked.
int64_t X87Truncate64(long double v)
{
    int64_t out;
    asm("fisttpll %0" : "=m"(out) : "t"(v) : "st");
    return out;
}

int32_t X87Truncate32(long double v)
{
    int32_t out;
    asm("fisttpl %0" : "=m"(out) : "t"(v) : "st");
    return out;
}

TEST(SoftExtended, ConversionsInAreExactAndIntegersTruncate)
{
    RandomSeed(9);
    for (int i = 0; i < 200000; ++i) {
        uint64_t r = Random64();
        double d;
        std::memcpy(&d, &r, sizeof d);
        if (std::isnan(d))
            continue;
        float f;
        const uint32_t r32 = static_cast<uint32_t>(r);
        std::memcpy(&f, &r32, sizeof f);
        if (!std::isnan(f)) {
            ASSERT_EQ(HardBits(static_cast<long double>(f)), SoftBits(Ext(f))) << f;
        }
        if (d != 0 && std::fabs(d) < 0x1p-1000)
            continue;  // the x87 keeps these; the core never meets them
        ASSERT_EQ(HardBits(static_cast<long double>(d)), SoftBits(Ext(d))) << d;
        const int32_t i32 = static_cast<int32_t>(r32);
        const int64_t i64 = static_cast<int64_t>(r) >> RandomInt(64);
        ASSERT_EQ(HardBits(static_cast<long double>(i32)), SoftBits(Ext(i32)));
        ASSERT_EQ(HardBits(static_cast<long double>(r32)), SoftBits(Ext(r32)));
        ASSERT_EQ(HardBits(static_cast<long double>(i64)), SoftBits(Ext(i64)));
        // Whole parts of values the core truncates (rates, quadrant counts), and values
        // beyond both integer widths.
        const Bits v = MakeValue(static_cast<int32_t>(RandomInt(70)) - 4, RandomInt(2), 0);
        const long double h = Hard(v);
        const Ext s = SoftFromBits(v.se, v.m);
        ASSERT_EQ(X87Truncate64(h), static_cast<int64_t>(s)) << Show(v);
        ASSERT_EQ(X87Truncate32(h), static_cast<int32_t>(s)) << Show(v);
        if (std::fabs(h) < 0x1p63L) {
            ASSERT_EQ(static_cast<int64_t>(h), static_cast<int64_t>(s)) << Show(v);
        }
        if (std::fabs(h) < 0x1p31L) {
            ASSERT_EQ(static_cast<int32_t>(h), static_cast<int32_t>(s)) << Show(v);
        }
    }
}

// The edges of the out-of-range rule: the most negative integer exactly, its
// neighbours, the infinities and a NaN.
TEST(SoftExtended, IntegersOutOfRangeAreTheX87sIndefinite)
{
    const long double edges[] = {
        0x1p63L, -0x1p63L, 0x1p63L - 1, -0x1p63L + 1, -0x1p63L - 2, 0x1p64L, 0x1p16383L,
        0x1p31L, -0x1p31L, 0x1p31L - 1, -0x1p31L - 1, -0x1p31L + 0.5L, 0x1p31L - 0.5L,
        HUGE_VALL, -HUGE_VALL, std::nanl(""),
    };
    for (long double h : edges) {
        const Bits b = HardBits(h);
        const Ext s = SoftFromBits(b.se, b.m);
        EXPECT_EQ(X87Truncate64(h), static_cast<int64_t>(s)) << Show(b);
        EXPECT_EQ(X87Truncate32(h), static_cast<int32_t>(s)) << Show(b);
    }
    EXPECT_EQ(X87Truncate64(0x1p63L), INT64_MIN);
    EXPECT_EQ(X87Truncate32(0x1p31L), INT32_MIN);
}

// ---- Sine and cosine ----------------------------------------------------------

float RoundedSin(float x)
{
    return static_cast<float>(SoftSin(Ext(x)));
}

float RoundedCos(float x)
{
    return static_cast<float>(SoftCos(Ext(x)));
}

// The signed distance from a to b in units of the last place (same binade or next).
int64_t UlpDistance(Bits a, Bits b)
{
    auto key = [](Bits v) {
        const int64_t k = static_cast<int64_t>(((v.se & 0x7fff) * 0x8000000000000000ull) / 1) +
                          static_cast<int64_t>(v.m & 0x7fffffffffffffffull);
        return (v.se & 0x8000) ? -k : k;
    };
    return key(b) - key(a);
}

// The figures' reduced arguments, |r| <= pi/4. The x87 sine instruction is not
// correctly rounded: it is off by one unit in the last place for some arguments,
// where this type is nearer. So this checks one unit at most, and counts; the
// figures themselves are compared bit for bit (tests/web).
TEST(SoftExtended, SineAndCosineOfReducedArgumentsWithinOneUnitOfTheX87Unit)
{
    RandomSeed(31);
    int cases = 0, differing = 0;
    for (int i = 0; i < 300000; ++i) {
        Bits b = MakeValue(-static_cast<int32_t>(RandomInt(70)) - 1, RandomInt(2), 0);
        long double r = Hard(b);
        if (fabsl(r) > 0.785398163397448309615L)
            continue;
        const Ext s = SoftFromBits(b.se, b.m);
        const Bits hs = HardBits(Store(sinl(r))), ss = SoftBits(SoftSin(s));
        const Bits hc = HardBits(Store(cosl(r))), sc = SoftBits(SoftCos(s));
        ASSERT_LE(std::llabs(UlpDistance(hs, ss)), 1) << Show(b) << ": sin x87 " << Show(hs) << " soft " << Show(ss);
        ASSERT_LE(std::llabs(UlpDistance(hc, sc)), 1) << Show(b) << ": cos x87 " << Show(hc) << " soft " << Show(sc);
        cases += 2;
        differing += !(hs == ss) + !(hc == sc);
    }
    std::printf("reduced arguments: %d of %d results one unit from the x87 unit's\n", differing, cases);
}

// Float angles of every size the pose reaches, rounded to float as the drawing
// pass does. tools/soft_sine_sweep.cpp runs every finite float.
TEST(SoftExtended, SineAndCosineOfFloatAnglesRoundLikeTheX87Unit)
{
    RandomSeed(12);
    int failures = 0;
    for (int i = 0; i < 1000000 && failures < 10; ++i) {
        uint32_t bits = RandomNext();
        // Mostly the angles' range (below 2^26), some anywhere.
        if (RandomInt(8) != 0)
            bits = (bits & 0x80000000u) | (bits % 0x4c800000u);
        float x;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x))
            continue;
        const float hs = static_cast<float>(sinl(x)), ss = RoundedSin(x);
        const float hc = static_cast<float>(cosl(x)), sc = RoundedCos(x);
        if (std::memcmp(&hs, &ss, 4) != 0 || std::memcmp(&hc, &sc, 4) != 0) {
            ++failures;
            ADD_FAILURE() << std::hexfloat << x << ": sin " << hs << " vs " << ss << ", cos " << hc << " vs " << sc;
        }
    }
}

}  // namespace
