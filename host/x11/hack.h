// The X11 hack's portable half: its command line (the shared options and its own)
// and its clock, neither of which needs Xlib (the tests link the options), and the
// core's frame-rate overlay that it draws. The Xlib half is x11.h. Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>

#include "host/common/options.h"
#include "render/frame.h"
#include "render/overlay.h"
#include "render/pixels.h"
#include "types/types.h"

// ---- The command line (options.cpp) ----------------------------------------

enum class WindowChoice { Own, Root, Id };

// The shared options and the hack's own; the start values are the defaults of a run,
// as a hack's defaults[] are.
struct HackOptions : SaverOptions {
    WindowChoice window = WindowChoice::Own;
    bool root = false;            // -root, also when -window-id wins over it
    bool haveWindowId = false;
    unsigned long windowId = 0;   // with WindowChoice::Id
    const char* display = nullptr;
    bool noShm = false;
    bool fullPut = false;         // copy the whole window every frame
    bool putBounds = false;       // copy the changes' bounding rectangles, not the pieces
    bool countPuts = false;       // after -frames, print the pixels put per frame
};

using HackOption = OptionRow<HackOptions>;
// The hack's own options: those of X11 and its measuring hooks (the shared ones and
// the settings' come from their tables).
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
