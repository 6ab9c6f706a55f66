// The X11 hack's portable half: its command line and its clock, neither of which
// needs Xlib (the tests link the options), and the core's frame-rate overlay that
// it draws. The Xlib half is x11.h. Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>

#include "render/frame.h"
#include "render/overlay.h"
#include "render/pixels.h"
#include "types/types.h"

// ---- The command line (options.cpp) ----------------------------------------

enum class WindowChoice { Own, Root, Id };

// Its start values are the defaults of a run, as a hack's defaults[] are.
struct HackOptions {
    WindowChoice window = WindowChoice::Own;
    bool root = false;            // -root, also when -window-id wins over it
    bool haveWindowId = false;
    unsigned long windowId = 0;   // with WindowChoice::Id
    const char* display = nullptr;
    uint32_t delayUs = FramePeriodMs * 1000;  // the frame period, as on Windows
    bool haveSeed = false;
    uint32_t seed = 0;
    uint32_t tickStep = 0;        // 0: the real clock
    uint32_t frames = 0;          // 0: no end
    bool noShm = false;
    bool fullPut = false;         // copy the whole window every frame
    bool putBounds = false;       // copy the changes' bounding rectangles, not the pieces
    bool countPuts = false;       // after -frames, print the pixels put per frame
};

enum class ParseResult { Run, Help, Bad };

// What an option does with its value (if it takes one) and the row's fields.
enum class OptionDoes {
    Help,      // the parse ends with Help
    Nothing,   // accepted and ignored
    SetTrue,   // flag := true
    Number,    // decimal, min .. max, into number; flag := true as well
    WindowId,  // hexadecimal after 0x or decimal, into windowId; flag := true as well
    Text,      // into text, or dropped without one
};

// The usage's sections, in their order; the settings head the options.
enum class UsageSection { Window, Options, Hooks, Unlisted };

// One row of the options table.
struct HackOption {
    const char* name;   // with one dash
    const char* value;  // the value's name in the usage; null: it takes none
    UsageSection section;
    // Its line in the usage (a Number's may show its default with %u); null: it
    // shares the line of the row above.
    const char* help;
    OptionDoes does;
    bool HackOptions::*flag = nullptr;
    uint32_t HackOptions::*number = nullptr;
    uint32_t min = 0, max = 0;
    const char* HackOptions::*text = nullptr;
};
// Every option but the settings', which come from the settings table.
extern const HackOption OptionTable[];
extern const int OptionCount;

// Reads argv[1 ..] into o and the settings flags (which must hold their defaults).
// Bad: a message for it is on stderr already, the usage not yet.
ParseResult ParseOptions(int argc, char** argv, HackOptions& o);
// The usage, for -help (stdout) and for a bad command line (stderr).
void PrintUsage(std::FILE* out);

// ---- The clock (clock.cpp) ---------------------------------------------------

// Microseconds on the monotonic clock, for the pacing.
int64_t MonotonicMicroseconds();
// 0: HackTickCount follows the monotonic clock; else it is a test clock that
// starts at 0 and advances by exactly this many milliseconds per AdvanceTestClock.
extern uint32_t TickStepMs;
// The clock the hack hands the core: milliseconds, wrapping like the Windows tick.
uint32_t HackTickCount();
// Called before each frame.
void AdvanceTestClock();
