// The shared command line: its rows, the strict number parse, the settings' options
// and the usage's lines. No state of its own; it writes the settings flags. Main
// thread, at start-up.
#include "host/common/options.h"

#include <iterator>

namespace {

// Frame periods beyond ten seconds are surely a typing error.
constexpr uint32_t MaxDelayUs = 10000000;
constexpr uint32_t MaxUnsigned32 = 0xFFFFFFFFu;
// Where the help starts, after the two spaces of the indent; a longer left part is
// followed by three spaces.
constexpr int HelpColumn = 20;

using S = UsageSection;
using D = OptionDoes;
using O = SaverOptions;

int DigitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

const OptionRow<SaverOptions> SharedOptions[] = {
    // name, value, section, help, what it does, flag, number, min, max
    {"-delay", "MICROSECONDS", S::Options, "the frame period (default %u)", D::Number, nullptr, &O::delayUs, 0,
     MaxDelayUs},
    {"-seed", "N", S::Hooks, "the random seed", D::Number, &O::haveSeed, &O::seed, 0, MaxUnsigned32},
    {"-tick-step", "MS", S::Hooks, "a clock that advances exactly MS per frame", D::Number, nullptr, &O::tickStep,
     1, MaxUnsigned32},
    {"-frames", "N", S::Hooks, "draw N frames, then keep showing the last one", D::Number, nullptr, &O::frames, 1,
     MaxUnsigned32},
};
const int SharedOptionCount = static_cast<int>(std::size(SharedOptions));

bool ParseNumber(const char* text, uint64_t max, uint64_t& value)
{
    if (text == nullptr)
        return false;
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* digit = hex ? text + 2 : text;
    if (*digit == '\0')
        return false;
    const uint64_t base = hex ? 16 : 10;
    uint64_t v = 0;
    for (; *digit != '\0'; ++digit) {
        const int d = DigitValue(*digit, hex);
        if (d < 0 || v > max / base)
            return false;
        v *= base;
        if (static_cast<uint64_t>(d) > max - v)
            return false;
        v += static_cast<uint64_t>(d);
    }
    value = v;
    return true;
}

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

void PrintUsageLine(std::FILE* out, const char* left, const char* help)
{
    const int length = static_cast<int>(std::strlen(left));
    std::fprintf(out, "  %s%*s%s\n", left, length < HelpColumn ? HelpColumn - length : 3, "", help);
}

void AddUsageName(char* left, size_t size, const char* name, const char* value)
{
    const size_t used = std::strlen(left);
    std::snprintf(left + used, size - used, "%s%s%s%s", used > 0 ? ", " : "", name, value ? " " : "",
                  value ? value : "");
}

void PrintSettingsUsage(std::FILE* out)
{
    char left[128];
    for (const SettingInfo& s : Settings) {
        left[0] = '\0';
        for (const char* option : {s.hackOn, s.hackOff})
            if (option != nullptr)
                AddUsageName(left, sizeof left, option, nullptr);
        if (left[0] == '\0')
            continue;
        // With both options listed, the help says which one holds at first.
        char help[128];
        std::snprintf(help, sizeof help, "%s%s", s.hackHelp,
                      s.hackOn == nullptr || s.hackOff == nullptr ? ""
                      : s.onByDefault != 0                          ? " (default on)"
                                                                    : " (default off)");
        PrintUsageLine(out, left, help);
    }
}
