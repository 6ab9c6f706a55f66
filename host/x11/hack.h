// The X11 hack's portable half: its command line and its clock, neither of which
// needs Xlib (the tests link the options), and the core's frame-rate overlay that
// it draws. The Xlib half is x11.h. Main thread only.
#pragma once

#include <cstdint>

#include "render/frame.h"
#include "render/overlay.h"
#include "render/pixels.h"
#include "types/types.h"

// ---- The command line (options.cpp) ----------------------------------------

enum class WindowChoice { Own, Root, Id };

struct HackOptions {
    WindowChoice window = WindowChoice::Own;
    bool root = false;            // -root, also when -window-id wins over it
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

// Reads argv[1 ..] into o and the settings flags (ShowFPS, UnSortPoints,
// MouseSens, Move3D, which must hold their defaults). Bad: a message for it is on
// stderr already, the usage not yet.
ParseResult ParseOptions(int argc, char** argv, HackOptions& o);
// The usage text, for -help (stdout) and for a bad command line (stderr).
extern const char UsageText[];

// ---- The clock (seam.cpp) ----------------------------------------------------

// Microseconds on the monotonic clock, for the pacing.
int64_t MonotonicMicroseconds();
// 0: PlatformTickCount follows the monotonic clock; else it is a test clock that
// starts at 0 and advances by exactly this many milliseconds per AdvanceTestClock.
extern uint32_t TickStepMs;
// Called before each frame.
void AdvanceTestClock();
