// The software extended type against the x87 unit on any two operands within the
// core's exponents (and zeros): every operation, comparison and conversion bit for
// bit; sine and cosine of a reduced argument within a unit in the last place, and of a
// float angle, rounded to float, the same float. Native x86 only.
#include <cmath>
#include <cstring>

#include "extended/soft_extended.h"
#include "tests/fuzz/fuzz.h"

namespace {

struct Bits {
    uint16_t se;
    uint64_t m;
    bool operator==(const Bits& o) const { return se == o.se && m == o.m; }
};

// Ten bytes as an operand: a normal number with its leading bit set, its exponent
// folded into -2000 .. 2000 so that no result leaves the range of either type, or a
// zero when the mantissa is.
Bits Operand(const uint8_t* p)
{
    Bits b;
    std::memcpy(&b.m, p, 8);
    std::memcpy(&b.se, p + 8, 2);
    if (b.m == 0)
        return Bits{static_cast<uint16_t>(b.se & 0x8000), 0};
    b.m |= 1ull << 63;
    const int exponent = static_cast<int>((b.se & 0x7fff) % 4001) - 2000;
    b.se = static_cast<uint16_t>((b.se & 0x8000) | (exponent + 16383));
    return b;
}

long double Hard(Bits b)
{
    long double v;
    std::memset(&v, 0, sizeof v);
    std::memcpy(&v, &b.m, 8);
    std::memcpy(reinterpret_cast<char*>(&v) + 8, &b.se, 2);
    return v;
}

Bits HardBits(long double v)
{
    volatile long double stored = v;  // rounded to the type, out of the register
    const long double s = stored;
    Bits b;
    std::memcpy(&b.m, &s, 8);
    std::memcpy(&b.se, reinterpret_cast<const char*>(&s) + 8, 2);
    return b;
}

Bits SoftBits(SoftExtended v)
{
    Bits b;
    SoftToBits(v, b.se, b.m);
    return b;
}

int64_t X87Truncate64(long double v)
{
    int64_t out;
    asm("fisttpll %0" : "=m"(out) : "t"(v) : "st");
    return out;
}

void Same(Bits hard, Bits soft, const char* what)
{
    if (!(hard == soft))
        FuzzFailure(what);
}

// The distance in units of the last place between two results of one sign: the
// biased exponent and the fraction make one count.
uint64_t Ulps(Bits a, Bits b)
{
    if ((a.se & 0x8000) != (b.se & 0x8000))
        return a.m == 0 && b.m == 0 ? 0 : UINT64_MAX;
    using U128 = unsigned __int128;
    const U128 ka = (static_cast<U128>(a.se & 0x7fff) << 63) + (a.m & ~(1ull << 63));
    const U128 kb = (static_cast<U128>(b.se & 0x7fff) << 63) + (b.m & ~(1ull << 63));
    const U128 d = ka > kb ? ka - kb : kb - ka;
    return d > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 20)
        return 0;
    const Bits a = Operand(data), b = Operand(data + 10);
    const long double ha = Hard(a), hb = Hard(b);
    const SoftExtended sa = SoftFromBits(a.se, a.m), sb = SoftFromBits(b.se, b.m);

    Same(HardBits(ha + hb), SoftBits(sa + sb), "a + b");
    Same(HardBits(ha - hb), SoftBits(sa - sb), "a - b");
    Same(HardBits(ha * hb), SoftBits(sa * sb), "a * b");
    if (b.m != 0)
        Same(HardBits(ha / hb), SoftBits(sa / sb), "a / b");
    Same(HardBits(sqrtl(fabsl(ha))), SoftBits(SoftSqrt(SoftFabs(sa))), "sqrt |a|");
    Same(HardBits(floorl(ha)), SoftBits(SoftFloor(sa)), "floor a");
    Same(HardBits(rintl(ha)), SoftBits(SoftRint(sa)), "rint a");
    Same(HardBits(-ha), SoftBits(-sa), "-a");
    if ((ha < hb) != (sa < sb) || (ha == hb) != (sa == sb) || (ha <= hb) != (sa <= sb))
        FuzzFailure("a comparison");

    const float hf = static_cast<float>(ha), sf = static_cast<float>(sa);
    const double hd = static_cast<double>(ha), sd = static_cast<double>(sa);
    if (std::memcmp(&hf, &sf, sizeof hf) != 0)
        FuzzFailure("a to float");
    if (std::memcmp(&hd, &sd, sizeof hd) != 0)
        FuzzFailure("a to double");
    if (X87Truncate64(ha) != static_cast<int64_t>(sa))
        FuzzFailure("a to a 64-bit integer");
    Same(HardBits(static_cast<long double>(hf)), SoftBits(SoftExtended(hf)), "a float loaded");
    Same(HardBits(static_cast<long double>(hd)), SoftBits(SoftExtended(hd)), "a double loaded");

    // Sine and cosine: of a reduced argument within one unit, of a float angle (as the
    // drawing pass turns) the same float.
    if (fabsl(ha) <= 0.785398163397448309615L) {
        if (Ulps(HardBits(sinl(ha)), SoftBits(SoftSin(sa))) > 1)
            FuzzFailure("sin of a reduced argument more than a unit off");
        if (Ulps(HardBits(cosl(ha)), SoftBits(SoftCos(sa))) > 1)
            FuzzFailure("cos of a reduced argument more than a unit off");
    }
    if (std::isfinite(hf)) {
        const float hs = static_cast<float>(sinl(hf)), ss = static_cast<float>(SoftSin(SoftExtended(hf)));
        const float hc = static_cast<float>(cosl(hf)), sc = static_cast<float>(SoftCos(SoftExtended(hf)));
        if (std::memcmp(&hs, &ss, 4) != 0 || std::memcmp(&hc, &sc, 4) != 0)
            FuzzFailure("sin or cos of a float angle rounds to another float");
    }
    return 0;
}
