// The command line that every host which takes one shares, in the manner of a hack's
// options[]: the settings' options from the settings table, -delay, and the test
// hooks -seed, -tick-step and -frames, each also with two dashes; a host adds its own
// rows in the same form. One strict number parse for all of them. No state of its
// own; the parse writes the settings flags. Main thread, at start-up.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "render/frame.h"
#include "types/state.h"

// The shared options' values; the start values are the defaults of a run.
struct SaverOptions {
    uint32_t delayUs = FramePeriodMs * 1000;  // the frame period, as on Windows
    bool haveSeed = false;
    uint32_t seed = 0;
    uint32_t tickStep = 0;  // 0: the real clock
    uint32_t frames = 0;    // 0: no end
};

enum class ParseResult { Run, Help, Bad };

// What an option does with its value (if it takes one) and the row's fields.
enum class OptionDoes {
    Help,      // the parse ends with Help
    Nothing,   // accepted and ignored
    SetTrue,   // flag := true
    Number,    // a number (ParseNumber), min .. max, into number; flag := true as well
    WindowId,  // a number (ParseNumber), into windowId; flag := true as well
    Text,      // into text, or dropped without one
};

// The usage's sections, in their order; the settings head the options.
enum class UsageSection { Window, Options, Hooks, Unlisted };

// One row of an options table, its fields in the options record O.
template <class O>
struct OptionRow {
    const char* name;   // with one dash
    const char* value;  // the value's name in the usage; null: it takes none
    UsageSection section;
    // Its line in the usage (a Number's may show its default with %u); null: it
    // shares the line of the row above.
    const char* help;
    OptionDoes does;
    bool O::*flag = nullptr;
    uint32_t O::*number = nullptr;
    uint32_t min = 0, max = 0;
    const char* O::*text = nullptr;
    unsigned long O::*windowId = nullptr;
};

extern const OptionRow<SaverOptions> SharedOptions[];
extern const int SharedOptionCount;

// Decimal digits, or hexadecimal digits after 0x or 0X, and nothing else (no sign,
// no space, no other base), at most max: the value, or false.
bool ParseNumber(const char* text, uint64_t max, uint64_t& value);
// Turns a setting on or off when name (with one dash) is one of its options.
bool SetSetting(const char* name);

// "  LEFT   help": the help at its column, or three spaces after a longer left part.
void PrintUsageLine(std::FILE* out, const char* left, const char* help);
// Appends "NAME" or "NAME VALUE" to the left part, after ", " when it has some.
void AddUsageName(char* left, size_t size, const char* name, const char* value);
// The settings' lines of the usage.
void PrintSettingsUsage(std::FILE* out);

// Does what the row says with its value (null when it takes none); arg is the option
// as written, for the messages on stderr (prefix: the program's name).
template <class O>
bool ApplyOption(const char* prefix, const OptionRow<O>& row, const char* arg, const char* value, O& o)
{
    uint64_t n = 0;
    switch (row.does) {
    case OptionDoes::Help:
    case OptionDoes::Nothing:
        return true;
    case OptionDoes::SetTrue:
        o.*row.flag = true;
        return true;
    case OptionDoes::Text:
        if (row.text != nullptr)
            o.*row.text = value;
        return true;
    case OptionDoes::WindowId:
    case OptionDoes::Number: {
        const bool id = row.does == OptionDoes::WindowId;
        if (!ParseNumber(value, id ? ~0ul : row.max, n)) {
            std::fprintf(stderr, "%s: bad value for %s: '%s'\n", prefix, arg, value);
            return false;
        }
        if (id) {
            o.*row.windowId = static_cast<unsigned long>(n);
        } else {
            if (n < row.min) {
                std::fprintf(stderr, "%s: %s must be at least %u\n", prefix, arg, row.min);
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

template <class O>
const OptionRow<O>* FindOption(const OptionRow<O>* rows, int count, const char* name)
{
    for (int i = 0; i < count; ++i)
        if (std::strcmp(name, rows[i].name) == 0)
            return &rows[i];
    return nullptr;
}

// Reads argv[1 ..] into o (a host's record, which holds the shared SaverOptions) and
// the settings flags (which must hold their defaults): a setting's option, a shared
// row, or one of the host's own rows. Bad: a message for it is on stderr already,
// the usage not yet.
template <class O>
ParseResult ParseCommandLine(const char* prefix, int argc, char** argv, const OptionRow<O>* own, int ownCount,
                             O& o)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // One leading dash or two, the same option.
        const char* name = arg[0] == '-' && arg[1] == '-' ? arg + 1 : arg;
        if (SetSetting(name))
            continue;
        const OptionRow<SaverOptions>* shared = FindOption(SharedOptions, SharedOptionCount, name);
        const OptionRow<O>* row = shared == nullptr ? FindOption(own, ownCount, name) : nullptr;
        if (shared == nullptr && row == nullptr) {
            std::fprintf(stderr, "%s: unknown option '%s'\n", prefix, arg);
            return ParseResult::Bad;
        }
        if ((shared != nullptr ? shared->does : row->does) == OptionDoes::Help)
            return ParseResult::Help;
        const char* value = nullptr;
        if ((shared != nullptr ? shared->value : row->value) != nullptr) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s: %s needs a value\n", prefix, arg);
                return ParseResult::Bad;
            }
            value = argv[++i];
        }
        const bool ok = shared != nullptr
                            ? ApplyOption(prefix, *shared, arg, value, static_cast<SaverOptions&>(o))
                            : ApplyOption(prefix, *row, arg, value, o);
        if (!ok)
            return ParseResult::Bad;
    }
    return ParseResult::Run;
}

// The lines of one section's rows, a row without help joining the line above.
template <class O>
void PrintRowsUsage(std::FILE* out, const OptionRow<O>* rows, int count, UsageSection section, const O& defaults)
{
    char left[128];
    for (int i = 0; i < count; ++i) {
        const OptionRow<O>& row = rows[i];
        if (row.section != section || row.help == nullptr)
            continue;
        left[0] = '\0';
        AddUsageName(left, sizeof left, row.name, row.value);
        for (int j = i + 1; j < count && rows[j].help == nullptr && rows[j].section == row.section; ++j)
            AddUsageName(left, sizeof left, rows[j].name, rows[j].value);
        char help[128];
        if (row.number != nullptr)
            std::snprintf(help, sizeof help, row.help, defaults.*row.number);
        PrintUsageLine(out, left, row.number != nullptr ? help : row.help);
    }
}

// The whole usage: the text that opens it, then each listed section under its
// heading (headings: one for each section before Unlisted), the settings heading
// the options, the shared rows and then the host's own, with O's defaults.
template <class O>
void PrintCommandLineUsage(std::FILE* out, const char* opening, const char* const* headings, const OptionRow<O>* own,
                           int ownCount)
{
    std::fputs(opening, out);
    const O defaults;
    for (int section = 0; section < static_cast<int>(UsageSection::Unlisted); ++section) {
        const UsageSection s = static_cast<UsageSection>(section);
        std::fprintf(out, "\n%s\n", headings[section]);
        if (s == UsageSection::Options)
            PrintSettingsUsage(out);
        PrintRowsUsage(out, SharedOptions, SharedOptionCount, s, static_cast<const SaverOptions&>(defaults));
        PrintRowsUsage(out, own, ownCount, s, defaults);
    }
}
