// zentrix-tool figure and picks: print a figure's points, or the figure numbers the
// picker chooses for a seed. No state of its own; resets the shape library's.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "render/frame.h"
#include "types/random.h"
#include "shapes/shapes.h"
#include "types/state.h"
#include "tools/tool.h"

namespace {

// Parses a whole decimal argument, optionally signed; false for anything else
// (empty, trailing characters, beyond 64 bits).
bool ParseInteger(const char* text, long long& value)
{
    const char* digits = (*text == '-' || *text == '+') ? text + 1 : text;
    // strtoll alone would skip leading blanks, so a digit is required straight after the optional
    // sign; this refuses " 5", "+-5" and the empty text.
    if (*digits < '0' || *digits > '9')
        return false;
    // strtoll leaves errno alone on success, so an old error would make a good number look out of
    // range.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    value = v;
    return true;
}

// "--name" or "-x": an option rather than a (negative) number.
bool IsOption(const char* text)
{
    // "-5" counts as a number and goes on to the range checks, while a lone "-" counts as an
    // option.
    return text[0] == '-' && (text[1] < '0' || text[1] > '9');
}

}  // namespace

int CmdFigure(int argc, char** argv)
{
    if (argc < 1)
        return UsageError("figure: missing figure number (0 to %d)", ShapeCount - 1);
    // Options are looked for before the arguments are counted, so "3 --x" is reported as an
    // unknown option and not as an unexpected argument.
    for (int k = 0; k < argc; ++k)
        if (IsOption(argv[k]))
            return UsageError("figure: unknown option '%s'", argv[k]);
    if (argc > 1)
        return UsageError("figure: unexpected argument '%s'", argv[1]);
    long long n = 0;
    if (!ParseInteger(argv[0], n))
        return UsageError("figure: figure number '%s' is not a number", argv[0]);
    // The range is checked on the 64-bit value, before the cast to int below could cut a large
    // number down to a valid figure.
    if (n < 0 || n >= ShapeCount)
        return UsageError("figure: figure number %s is outside 0 to %d", argv[0], ShapeCount - 1);
    if (ToolArgumentsOnly)
        return 0;

    ResetCore();
    PointCloud cloud{};
    BuildFigure(static_cast<int>(n), cloud);
    // Every entry of the cloud is printed, not just the first PointCount; nine significant digits
    // are enough to read a float back exactly.
    for (const Point3& p : cloud)
        std::printf("%.9g %.9g %.9g\n", static_cast<double>(p.x), static_cast<double>(p.y),
                    static_cast<double>(p.z));
    std::printf("count %d\n", static_cast<int>(Shapes.PointCount));
    return 0;
}

int CmdPicks(int argc, char** argv)
{
    bool unsort = false;
    const char* positional[2] = {nullptr, nullptr};
    int count = 0;
    for (int k = 0; k < argc; ++k) {
        // The flag may stand before, between or after the two numbers, which are told apart by
        // their order alone.
        if (std::strcmp(argv[k], "--unsort") == 0) {
            unsort = true;
        } else if (IsOption(argv[k])) {
            return UsageError("picks: unknown option '%s'", argv[k]);
        } else if (count < 2) {
            positional[count++] = argv[k];
        } else {
            return UsageError("picks: unexpected argument '%s'", argv[k]);
        }
    }
    if (count < 1)
        return UsageError("picks: missing SEED");
    if (count < 2)
        return UsageError("picks: missing K (the number of picks)");
    long long seed = 0, picks = 0;
    if (!ParseInteger(positional[0], seed) || seed < 0 || seed > 0xffffffffLL)
        return UsageError("picks: SEED '%s' is not a number from 0 to 4294967295", positional[0]);
    // K may be 0: the loop then prints nothing and the command still succeeds.
    if (!ParseInteger(positional[1], picks) || picks < 0 || picks > 0x7fffffffLL)
        return UsageError("picks: K '%s' is not a number from 0 to 2147483647", positional[1]);
    if (ToolArgumentsOnly)
        return 0;

    ResetCore();
    // The setting and the seed go in after the reset, so that it cannot undo them, and before the
    // first pick.
    Shared.UnSortPoints = unsort ? 1 : 0;
    RandomSeed(static_cast<uint32_t>(seed));
    PointCloud cloud{};
    for (long long k = 0; k < picks; ++k) {
        MakeRandomShape(cloud);
        // LastShapeIndex is a position in ShapeOrder, so the figure number has to be looked up
        // there.
        std::printf("%d\n", static_cast<int>(ShapeOrder[Shapes.LastShapeIndex]));
    }
    return 0;
}
