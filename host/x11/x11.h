// The X11 hack's Xlib half: the frame's image in the window's pixel format, put with
// MIT-SHM where it works. Main thread only.
#pragma once

#include <X11/Xlib.h>

#include "render/copy_count.h"
#include "render/frame.h"
#include "render/pixels.h"

// The frame's pixels as the core draws them: the image's own memory where the
// window takes 0x00rrggbb pixels as they are, else a buffer that PutCopy
// converts from. Empty until MakeFrameImage.
extern PixelBuffer FrameBuffer;

// What the image needs to know about the window it goes to.
struct ImageTarget {
    Display* display;
    Window window;
    Visual* visual;
    int depth;
    bool noShm;     // -no-shm
    bool syncEach;  // -sync-each
    // The frames fill their squares on the window (CopyForm::Fills) rather than put
    // them: the image is then plain memory in huge pages, which no server reads.
    bool fills;
};

// Checks that the window's visual can show the frame; else prints why on stderr
// and returns false.
bool CanShowFrame(const ImageTarget& target);
// (Re)makes the image w x h, all black, with a shared-memory segment when the
// display takes one (the segment is marked for removal as soon as this process has
// it attached, before the server is asked to attach it, so that no exit of either
// side leaves it behind).
void MakeFrameImage(const ImageTarget& target, int32_t w, int32_t h);
// Whether a window of w x h pixels gets the frames as fills: from FillsFromPixels
// up, where the buffer no longer stays in the caches, so that the server reading
// each square of it from shared memory and the hack writing them through small
// pages cost more than the fills' requests (tools/measure-x11.sh: at 3840 x 2160
// fills cost less, at 1920 x 1080 the same, at 800 x 600 more).
constexpr int64_t FillsFromPixels = int64_t(4) << 20;
// Copies what the frame says to the window and counts it. The requests go out with
// the wait for the next frame; every FramesPerSync frames, and after a frame that
// put the overlay's box or everything from shared memory, it waits until the server
// has done them all, so that the hack never runs further ahead of the server and no
// put is read while the next frame redraws what it shows.
void PutCopy(const FrameCopy& copy);
constexpr int FramesPerSync = 8;
// Whether the image is put from a shared-memory segment (else the pixels go over
// the connection).
bool PutsFromSharedMemory();
// What the frames put, for -count-puts.
extern CopyCount PartialPuts;
