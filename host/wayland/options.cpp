// zentrix-wayland's command line: the saver's settings from the settings table, the
// frame period, the test hooks and the output of the cloud, each as -x or --x.
// Owns Options; writes the settings flags. Main thread, before the connection.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/wayland/wayland.h"
#include "render/frame.h"
#include "types/state.h"

WaylandOptions Options;

namespace {

// Frame periods beyond ten seconds are surely a typing error.
constexpr uint32_t MaxDelayUs = 10000000;
constexpr uint32_t MaxUnsigned32 = 0xFFFFFFFFu;

struct NumberOption {
    const char* name;
    const char* value;
    const char* help;
    uint32_t WaylandOptions::*number;
    uint32_t min, max;
    bool WaylandOptions::*flag;
};

const NumberOption Numbers[] = {
    {"-delay", "MICROSECONDS", "the frame period (default 10000)", &WaylandOptions::delayUs, 0, MaxDelayUs,
     nullptr},
    {"-seed", "N", "the random seed", &WaylandOptions::seed, 0, MaxUnsigned32, &WaylandOptions::haveSeed},
    {"-tick-step", "MS", "a clock that advances exactly MS per frame", &WaylandOptions::tickStep, 1,
     MaxUnsigned32, nullptr},
    {"-frames", "N", "draw N frames, then keep showing the last one", &WaylandOptions::frames, 1, MaxUnsigned32,
     nullptr},
};

// Decimal digits only, at most max.
bool ParseNumber(const char* text, uint32_t max, uint32_t& value)
{
    if (*text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || v > max)
        return false;
    value = static_cast<uint32_t>(v);
    return true;
}

bool SetSetting(const char* name)
{
    for (const SettingInfo& s : Settings)
        for (const char* option : {s.hackOn, s.hackOff})
            if (option != nullptr && std::strcmp(name, option) == 0) {
                *s.flag = option == s.hackOn ? 1 : 0;
                return true;
            }
    return false;
}

}  // namespace

ParseResult ParseOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* name = arg[0] == '-' && arg[1] == '-' ? arg + 1 : arg;
        if (SetSetting(name))
            continue;
        if (std::strcmp(name, "-help") == 0 || std::strcmp(name, "-h") == 0)
            return ParseResult::Help;
        if (std::strcmp(name, "-pace-only") == 0) {
            Options.paceOnly = true;
            continue;
        }
        const NumberOption* row = nullptr;
        for (const NumberOption& n : Numbers)
            if (std::strcmp(name, n.name) == 0)
                row = &n;
        const bool output = std::strcmp(name, "-output") == 0;
        if (row == nullptr && !output) {
            std::fprintf(stderr, "zentrix-wayland: unknown option '%s'\n", arg);
            return ParseResult::Bad;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "zentrix-wayland: %s needs a value\n", arg);
            return ParseResult::Bad;
        }
        const char* value = argv[++i];
        if (output) {
            Options.output = value;
            continue;
        }
        uint32_t n = 0;
        if (!ParseNumber(value, row->max, n)) {
            std::fprintf(stderr, "zentrix-wayland: bad value for %s: '%s'\n", arg, value);
            return ParseResult::Bad;
        }
        if (n < row->min) {
            std::fprintf(stderr, "zentrix-wayland: %s must be at least %u\n", arg, row->min);
            return ParseResult::Bad;
        }
        Options.*row->number = n;
        if (row->flag != nullptr)
            Options.*row->flag = true;
    }
    return ParseResult::Run;
}

void PrintUsage(std::FILE* out)
{
    std::fputs("usage: zentrix-wayland [options]\n"
               "The Zentrix point cloud on every output of a Wayland desktop, until a key,\n"
               "a click or the wheel.\n\nOptions (each also as --option):\n"
               "  -output NAME          the output that shows the cloud (default: the first)\n",
               out);
    for (const SettingInfo& s : Settings)
        for (const char* option : {s.hackOn, s.hackOff})
            if (option != nullptr)
                std::fprintf(out, "  %-21s %s%s\n", option, option == s.hackOn ? "" : "not: ", s.hackHelp);
    char left[64];
    for (const NumberOption& n : Numbers) {
        std::snprintf(left, sizeof left, "%s %s", n.name, n.value);
        std::fprintf(out, "  %-21s %s\n", left, n.help);
    }
    std::fputs("  -pace-only            pace and commit frames, drawing nothing (to measure against)\n"
               "  -help                 this text\n",
               out);
}
