// The X11 hack's portable half: its command line, its frame-rate overlay and its
// clock, none of which needs Xlib (the tests link the overlay and the options).
// The Xlib half is x11.h. Main thread only.
#pragma once

#include <cstdint>

#include "render/frame.h"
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

// ---- The frame-rate overlay (overlay.cpp) -----------------------------------

// Where the overlay's box starts, as on Windows.
constexpr int32_t OverlayLeft = 10, OverlayTop = 10;

// Draws the frame-rate text ("N кадр/с", from FpsDigits) at (OverlayLeft,
// OverlayTop) in white on an opaque black box that also covers the last overlay's
// box, and returns the box, or an empty one when the text and the box are those
// of the last call (the window shows them already). Call between BeginFrame and
// DrawFrame; after a new image the frame copies everything anyway.
Rect DrawFpsOverlay(const PixelBuffer& buffer);
// Forgets the last overlay's box (tests, which start the animation again).
void ResetOverlay();

// ---- The clock (seam.cpp) ----------------------------------------------------

// Microseconds on the monotonic clock, for the pacing.
int64_t MonotonicMicroseconds();
// 0: PlatformTickCount follows the monotonic clock; else it is a test clock that
// starts at 0 and advances by exactly this many milliseconds per AdvanceTestClock.
extern uint32_t TickStepMs;
// Called before each frame.
void AdvanceTestClock();
