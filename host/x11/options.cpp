// The hack's command line as tables, in the manner of an XScreenSaver hack's
// options[]: XScreenSaver's usual options and the test hooks here, the saver's own
// settings from the settings table, each in the -x and --x spellings; the defaults
// are HackOptions' start values and the table's. The usage is made from the same
// rows. No state of its own; it writes the settings flags. Main thread, before the
// display is opened.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "host/x11/hack.h"
#include "types/state.h"

namespace {

// Frame periods beyond ten seconds are surely a typing error.
constexpr uint32_t MaxDelayUs = 10000000;
constexpr uint32_t MaxUnsigned32 = 0xFFFFFFFFu;

using S = UsageSection;
using D = OptionDoes;
using H = HackOptions;

}  // namespace

const HackOption OptionTable[] = {
    // name, value, section, help, what it does, flag, number, min, max, text
    {"-window-id", "ID", S::Window, "draw into the window ID (hex 0x... or decimal)", D::WindowId,
     &H::haveWindowId},
    {"-root", nullptr, S::Window, "draw into $XSCREENSAVER_WINDOW, else the root window", D::SetTrue, &H::root},
    {"-window", nullptr, S::Window, "draw into a window of its own (the default)", D::Nothing},
    {"-display", "NAME", S::Options, "the X display", D::Text, nullptr, nullptr, 0, 0, &H::display},
    {"-delay", "MICROSECONDS", S::Options, "the frame period (default %u)", D::Number, nullptr, &H::delayUs, 0,
     MaxDelayUs},
    // Colormaps and monochrome mean nothing to a TrueColor drawing.
    {"-install", nullptr, S::Options, "accepted and ignored", D::Nothing},
    {"-noinstall", nullptr, S::Options, nullptr, D::Nothing},
    {"-visual", "V", S::Options, nullptr, D::Text},
    {"-mono", nullptr, S::Options, nullptr, D::Nothing},
    {"-help", nullptr, S::Options, "this text", D::Help},
    {"-seed", "N", S::Hooks, "the random seed", D::Number, &H::haveSeed, &H::seed, 0, MaxUnsigned32},
    {"-tick-step", "MS", S::Hooks, "a clock that advances exactly MS per frame", D::Number, nullptr,
     &H::tickStep, 1, MaxUnsigned32},
    {"-frames", "N", S::Hooks, "draw N frames, then keep showing the last one", D::Number, nullptr, &H::frames,
     1, MaxUnsigned32},
    {"-no-shm", nullptr, S::Hooks, "copy with XPutImage even where shared memory works", D::SetTrue, &H::noShm},
    {"-full-put", nullptr, S::Hooks, "copy the whole window every frame (to measure against)", D::SetTrue,
     &H::fullPut},
    {"-put-bounds", nullptr, S::Hooks, "copy the changes' bounding rectangles, not each piece", D::SetTrue,
     &H::putBounds},
    {"-count-puts", nullptr, S::Hooks, "after -frames, print the pixels put per frame on stderr", D::SetTrue,
     &H::countPuts},
    {"-h", nullptr, S::Unlisted, nullptr, D::Help},
};
const int OptionCount = static_cast<int>(std::size(OptionTable));

namespace {

const char* const Headings[] = {
    "Window (the first that applies):",
    "Options (each also as --option):",
    "Test hooks:",
};
static_assert(std::size(Headings) == static_cast<size_t>(S::Unlisted), "a heading for every listed section");

// Where the help starts, after the two spaces of the indent; a longer left part is
// followed by three spaces.
constexpr int HelpColumn = 20;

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

// Turns a setting on or off when name is one of its options.
bool SetSetting(const char* name)
{
    for (const SettingInfo& s : Settings) {
        for (const char* option : {s.hackOn, s.hackOff})
            if (option != nullptr && std::strcmp(name, option) == 0) {
                *s.flag = option == s.hackOn ? 1 : 0;
                return true;
            }
    }
    return false;
}

const HackOption* FindOption(const char* name)
{
    for (const HackOption& row : OptionTable)
        if (std::strcmp(name, row.name) == 0)
            return &row;
    return nullptr;
}

// Does what the row says with its value (null when it takes none); arg is the
// option as written, for the messages.
bool Apply(const HackOption& row, const char* arg, const char* value, HackOptions& o)
{
    unsigned long n = 0;
    switch (row.does) {
    case D::Help:
    case D::Nothing:
        return true;
    case D::SetTrue:
        o.*row.flag = true;
        return true;
    case D::Text:
        if (row.text != nullptr)
            o.*row.text = value;
        return true;
    case D::WindowId:
    case D::Number: {
        const bool id = row.does == D::WindowId;
        if (!ParseNumber(value, id, id ? ~0ul : row.max, n)) {
            std::fprintf(stderr, "zentrix: bad value for %s: '%s'\n", arg, value);
            return false;
        }
        if (id) {
            o.windowId = n;
        } else {
            if (n < row.min) {
                std::fprintf(stderr, "zentrix: %s must be at least %u\n", arg, row.min);
                return false;
            }
            o.*row.number = static_cast<uint32_t>(n);
        }
        if (row.flag != nullptr)
            o.*row.flag = true;
        return true;
    }
    }
    return false;
}

// "  LEFT   help": the help at HelpColumn, or three spaces after a longer left part.
void PrintLine(std::FILE* out, const char* left, const char* help)
{
    const int length = static_cast<int>(std::strlen(left));
    std::fprintf(out, "  %s%*s%s\n", left, length < HelpColumn ? HelpColumn - length : 3, "", help);
}

// Appends "NAME" or "NAME VALUE" to the left part, after ", " when it has some.
void AddName(char* left, size_t size, const char* name, const char* value)
{
    const size_t used = std::strlen(left);
    std::snprintf(left + used, size - used, "%s%s%s%s", used > 0 ? ", " : "", name, value ? " " : "",
                  value ? value : "");
}

}  // namespace

ParseResult ParseOptions(int argc, char** argv, HackOptions& o)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // One leading dash or two, the same option.
        const char* name = arg[0] == '-' && arg[1] == '-' ? arg + 1 : arg;
        if (SetSetting(name))
            continue;
        const HackOption* row = FindOption(name);
        if (row == nullptr) {
            std::fprintf(stderr, "zentrix: unknown option '%s'\n", arg);
            return ParseResult::Bad;
        }
        if (row->does == D::Help)
            return ParseResult::Help;
        const char* value = nullptr;
        if (row->value != nullptr) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zentrix: %s needs a value\n", arg);
                return ParseResult::Bad;
            }
            value = argv[++i];
        }
        if (!Apply(*row, arg, value, o))
            return ParseResult::Bad;
    }
    if (o.haveWindowId)
        o.window = WindowChoice::Id;
    else if (o.root)
        o.window = WindowChoice::Root;
    return ParseResult::Run;
}

void PrintUsage(std::FILE* out)
{
    std::fputs("usage: zentrix [options]\n"
               "The Zentrix point cloud as an XScreenSaver hack.\n",
               out);
    const HackOptions defaults;
    char left[128];
    for (int section = 0; section < static_cast<int>(S::Unlisted); ++section) {
        std::fprintf(out, "\n%s\n", Headings[section]);
        if (static_cast<S>(section) == S::Options) {
            for (const SettingInfo& s : Settings) {
                left[0] = '\0';
                for (const char* option : {s.hackOn, s.hackOff})
                    if (option != nullptr)
                        AddName(left, sizeof left, option, nullptr);
                if (left[0] == '\0')
                    continue;
                // With both options listed, the help says which one holds at first.
                char help[128];
                std::snprintf(help, sizeof help, "%s%s", s.hackHelp,
                              s.hackOn == nullptr || s.hackOff == nullptr ? ""
                              : s.onByDefault != 0                          ? " (default on)"
                                                                            : " (default off)");
                PrintLine(out, left, help);
            }
        }
        for (int i = 0; i < OptionCount; ++i) {
            const HackOption& row = OptionTable[i];
            if (static_cast<int>(row.section) != section || row.help == nullptr)
                continue;
            left[0] = '\0';
            AddName(left, sizeof left, row.name, row.value);
            for (int j = i + 1; j < OptionCount && OptionTable[j].help == nullptr &&
                                OptionTable[j].section == row.section;
                 ++j)
                AddName(left, sizeof left, OptionTable[j].name, OptionTable[j].value);
            char help[128];
            if (row.number != nullptr)
                std::snprintf(help, sizeof help, row.help, defaults.*row.number);
            PrintLine(out, left, row.number != nullptr ? help : row.help);
        }
    }
}
