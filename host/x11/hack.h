// The X11 hack's portable half: its command line (the shared options and its own),
// which needs no Xlib (the tests link it), and the core's frame-rate overlay that it
// draws (its clock is host/common/clock.h). The Xlib half is x11.h. Main thread only.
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
    bool putPieces = false;       // copy the pieces unless the rectangles are small
    bool putFills = false;        // fill the squares at every size
    bool noFills = false;         // put from shared memory at every size
    bool countPuts = false;       // after -frames, print the pixels put per frame
    bool syncEach = false;        // wait for the server after every frame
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
