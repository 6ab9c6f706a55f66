// The hack's command line: XScreenSaver's usual options in both the -x and --x
// spellings, the saver's own settings and the test hooks. No state of its own; it
// writes the settings flags. Main thread, before the display is opened.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/x11/hack.h"
#include "types/state.h"

const char UsageText[] =
    "usage: zentrix [options]\n"
    "The Zentrix point cloud as an XScreenSaver hack.\n"
    "\n"
    "Window (the first that applies):\n"
    "  -window-id ID       draw into the window ID (hex 0x... or decimal)\n"
    "  -root               draw into $XSCREENSAVER_WINDOW, else the root window\n"
    "  -window             draw into a window of its own (the default)\n"
    "\n"
    "Options (each also as --option):\n"
    "  -fps, -no-fps       show the frame rate (default off)\n"
    "  -unsort-points      shuffle the points of every new figure\n"
    "  -no-mouse-sens      pointer movement does not end it (own window only)\n"
    "  -no-move3d          the cloud does not drift in depth\n"
    "  -display NAME       the X display\n"
    "  -delay MICROSECONDS the frame period (default 10000)\n"
    "  -install, -noinstall, -visual V, -mono   accepted and ignored\n"
    "  -help               this text\n"
    "\n"
    "Test hooks:\n"
    "  -seed N             the random seed\n"
    "  -tick-step MS       a clock that advances exactly MS per frame\n"
    "  -frames N           draw N frames, then keep showing the last one\n"
    "  -no-shm             copy with XPutImage even where shared memory works\n"
    "  -full-put           copy the whole window every frame (to measure against)\n"
    "  -put-bounds         copy the changes' bounding rectangles, not each piece\n"
    "  -count-puts         after -frames, print the pixels put per frame on stderr\n";

namespace {

// Frame periods beyond ten seconds are surely a typing error.
constexpr uint32_t MaxDelayUs = 10000000;
constexpr unsigned long MaxUnsigned32 = 0xFFFFFFFFul;

// Digits only (base 10, or base 16 after 0x where hex is allowed), at most max.
bool ParseNumber(const char* text, bool hex, unsigned long max, unsigned long& value)
{
    if (text == nullptr || *text == '\0' || *text == '-' || *text == '+' || *text == ' ')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, hex ? 0 : 10);
    if (errno != 0 || *end != '\0' || v > max)
        return false;
    value = static_cast<unsigned long>(v);
    return true;
}

}  // namespace

ParseResult ParseOptions(int argc, char** argv, HackOptions& o)
{
    bool haveId = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // One leading dash or two, the same option.
        const char* name = arg[0] == '-' && arg[1] == '-' ? arg + 1 : arg;
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto is = [name](const char* option) { return std::strcmp(name, option) == 0; };
        auto number = [&](bool hex, unsigned long max, unsigned long& into) {
            if (value == nullptr) {
                std::fprintf(stderr, "zentrix: %s needs a value\n", arg);
                return false;
            }
            ++i;
            if (ParseNumber(value, hex, max, into))
                return true;
            std::fprintf(stderr, "zentrix: bad value for %s: '%s'\n", arg, value);
            return false;
        };
        unsigned long n = 0;
        if (is("-help") || is("-h"))
            return ParseResult::Help;
        if (is("-window-id")) {
            if (!number(true, ~0ul, o.windowId))
                return ParseResult::Bad;
            haveId = true;
        } else if (is("-root"))
            o.root = true;
        else if (is("-window"))
            ;  // the default
        else if (is("-fps"))
            ShowFPS = 1;
        else if (is("-no-fps"))
            ShowFPS = 0;
        else if (is("-unsort-points"))
            UnSortPoints = 1;
        else if (is("-no-mouse-sens"))
            MouseSens = 0;
        else if (is("-no-move3d"))
            Move3D = 0;
        else if (is("-display") || is("-visual")) {
            if (value == nullptr) {
                std::fprintf(stderr, "zentrix: %s needs a value\n", arg);
                return ParseResult::Bad;
            }
            if (is("-display"))
                o.display = value;
            ++i;
        } else if (is("-install") || is("-noinstall") || is("-mono"))
            ;  // colormaps and monochrome mean nothing to a TrueColor drawing
        else if (is("-delay")) {
            if (!number(false, MaxDelayUs, n))
                return ParseResult::Bad;
            o.delayUs = static_cast<uint32_t>(n);
        } else if (is("-seed")) {
            if (!number(false, MaxUnsigned32, n))
                return ParseResult::Bad;
            o.seed = static_cast<uint32_t>(n);
            o.haveSeed = true;
        } else if (is("-tick-step") || is("-frames")) {
            if (!number(false, MaxUnsigned32, n))
                return ParseResult::Bad;
            if (n == 0) {
                std::fprintf(stderr, "zentrix: %s must be at least 1\n", arg);
                return ParseResult::Bad;
            }
            (is("-frames") ? o.frames : o.tickStep) = static_cast<uint32_t>(n);
        } else if (is("-no-shm"))
            o.noShm = true;
        else if (is("-full-put"))
            o.fullPut = true;
        else if (is("-put-bounds"))
            o.putBounds = true;
        else if (is("-count-puts"))
            o.countPuts = true;
        else {
            std::fprintf(stderr, "zentrix: unknown option '%s'\n", arg);
            return ParseResult::Bad;
        }
    }
    if (haveId)
        o.window = WindowChoice::Id;
    else if (o.root)
        o.window = WindowChoice::Root;
    return ParseResult::Run;
}
