// The sines and cosines of every figure, every argument they pass: caught on its
// way to the C library's sinl and cosl, which this program replaces with recorders
// around the library's own, and each compared with the software type's result bit for
// bit, as the web build computes it. Native x86 only (long double is the x87 type).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <tuple>

#include "extended/soft_extended.h"
#include "shapes/shapes.h"

namespace {

using LibraryFunction = long double (*)(long double);

struct Call {
    int figure;
    bool cosine;
    uint16_t signExponent;
    uint64_t mantissa;
    bool operator<(const Call& o) const
    {
        return std::tie(figure, cosine, signExponent, mantissa) <
               std::tie(o.figure, o.cosine, o.signExponent, o.mantissa);
    }
};

// The figure being built, or -1 while nothing is recorded.
int Recording = -1;
std::set<Call> Calls;

void Record(bool cosine, long double x)
{
    if (Recording < 0)
        return;
    Call c = {Recording, cosine, 0, 0};
    std::memcpy(&c.mantissa, &x, 8);
    std::memcpy(&c.signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    Calls.insert(c);
}

LibraryFunction Library(const char* name)
{
    return reinterpret_cast<LibraryFunction>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" long double sinl(long double x)
{
    static const LibraryFunction library = Library("sinl");
    Record(false, x);
    return library(x);
}

extern "C" long double cosl(long double x)
{
    static const LibraryFunction library = Library("cosl");
    Record(true, x);
    return library(x);
}

namespace {

std::string Show(uint16_t se, uint64_t m)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016llx", se, static_cast<unsigned long long>(m));
    return text;
}

TEST(FigureTrigonometry, EveryArgumentOfTheFiguresGivesTheX87ResultInTheSoftwareType)
{
    for (int figure = 0; figure < ShapeCount; ++figure) {
        PointCloud cloud = {};
        Shapes.PointCount = 0;
        Recording = figure;
        BuildFigure(figure, cloud);
        Recording = -1;
    }
    // A compiler that computed them inline would leave nothing to compare.
    ASSERT_GT(Calls.size(), 1000u) << "the figures' calls were not caught";
    for (const Call& c : Calls) {
        long double x = 0;
        std::memset(&x, 0, sizeof x);
        std::memcpy(&x, &c.mantissa, 8);
        std::memcpy(reinterpret_cast<char*>(&x) + 8, &c.signExponent, 2);
        const long double hard = c.cosine ? cosl(x) : sinl(x);
        uint16_t hardSe = 0;
        uint64_t hardM = 0;
        std::memcpy(&hardM, &hard, 8);
        std::memcpy(&hardSe, reinterpret_cast<const char*>(&hard) + 8, 2);
        const SoftExtended s = SoftFromBits(c.signExponent, c.mantissa);
        uint16_t softSe = 0;
        uint64_t softM = 0;
        SoftToBits(c.cosine ? SoftCos(s) : SoftSin(s), softSe, softM);
        EXPECT_TRUE(hardSe == softSe && hardM == softM)
            << "figure " << c.figure << ", " << (c.cosine ? "cos " : "sin ")
            << Show(c.signExponent, c.mantissa) << ": x87 " << Show(hardSe, hardM) << ", software "
            << Show(softSe, softM);
    }
    std::printf("%zu arguments of the figures compared\n", Calls.size());
}

}  // namespace
