// The host contract: what the core does for every host (Zentrix.scr, the X11 hack, the
// page, the software run that the tool, the benchmark and the tests use), and what a
// host must do. Main thread only: in the host's create, size, paint and input
// handlers. render/run.cpp is the smallest complete host, the file a new host starts
// from.
//
// A host writes only its window, its input and its copy. In order:
//   1. Start: StartSaver(SaverStart{settings, seed, clock, pixel bits}) once, when its
//      window exists. The core starts from its start values, seeds the generator,
//      starts the overlay's clock and builds the first figure.
//   2. Size: ResizeSaver(buffer) for the first size and every later one, with a
//      buffer of rows of 0x00rrggbb pixels (its memory the host's, kept until the next
//      ResizeSaver). The core clears it to black (with the pixel bits), sets the view
//      and the frame clock, and the next copy is everything.
//   3. Frames: a host that paces itself waits until FrameWait says the next frame is
//      due (its loop: wait until due, frame, copy); Zentrix.scr keeps its frame timer
//      (invalidate, sleep FramePeriodMs, again). Each frame is one call,
//      SaverFrame(overlay, form): the erase, the host's overlay where ShowFPS is on
//      (drawn into the buffer, unless the buffer holds it still), one step of the
//      animation drawn, and what to copy. The host copies that, and nothing else, to
//      its window. A host that fills squares on its window more cheaply than it
//      copies them (the X11 hack on a large screen) asks for CopyForm::Fills: it
//      fills the frame's squares as FrameCopy gives them, then copies the rectangles.
//      A still (a stopped page, a run past its last frame) that is resized or exposed
//      calls RedrawFrame instead: the same picture at the new size, without a step.
//      A host that shows only the lit parts of the buffer over a black ground asks
//      LitAfterFrame where they are after each frame.
//   4. Input: each key, button, wheel turn and pointer movement as a HostInput to
//      EventEndsSaver (types/state.h); true ends the saver. Releases, the middle
//      button and system keys never end it; the core counts movements.
//   5. A lost picture (an expose, a prompt over the window): MarkViewLost, and the
//      next copy is everything.
//   6. Command line, where the host takes one: the shared rows of host/common/options.h
//      (the settings, -delay, -seed, -tick-step, -frames), the host's own after them.
// A measuring host counts its copies with CountCopy (render/copy_count.h), which a
// release build need not link. The core owns the rest: the state and its start values,
// the order of a frame, the rule of what changed, the input rule and the pacing.
#pragma once

#include <cstdint>

#include "render/host_link.h"
#include "types/decimal.h"
#include "types/state.h"
#include "types/types.h"

// One frame per period: the Windows frame timer's sleep, the hack's default -delay.
constexpr uint32_t FramePeriodMs = 10;
// " кадр/с" in UTF-8, after the overlay's digits.
inline constexpr char FpsSuffixUtf8[] = " \xD0\xBA\xD0\xB0\xD0\xB4\xD1\x80/\xD1\x81";
// The overlay's text, "N кадр/с" in UTF-8 with its terminating zero: the digits
// without theirs, then the suffix with its own.
constexpr int OverlayTextSize = DecimalTextSize - 1 + static_cast<int>(sizeof FpsSuffixUtf8);

// The frame contract's state; its member initialisers are the start values.
struct FrameState {
    // Frames begun since the start; never reset, and held at INT32_MAX once there.
    int32_t FrameCount = 0;
    // The tick at which the animation started, for the frame-rate overlay.
    uint32_t FpsStartTick = 0;
    // The size of the view that the last ResizeView gave.
    int32_t ViewWidth = 0, ViewHeight = 0;
    // What the frame being painted changes, gathered for TakeFrameChanges: whether
    // the window may have lost its picture, the last frame's bounding rectangle as
    // erased, and the box the host's overlay drew (empty without one).
    bool ViewLost = false;
    Rect ErasedRect = {0, 0, 0, 0};
    Rect OverlayBox = {0, 0, 0, 0};
    // How many squares of the last frame this one erased (ErasedSquares).
    int32_t ErasedCount = 0;
    // The last overlay's text and box, for the rule of when its box changed.
    char OverlayText[OverlayTextSize] = "";
    Rect OverlayShown = {0, 0, 0, 0};
    bool OverlayDrawn = false;
    // Whether the buffer still holds that overlay as the hook drew it: not after a
    // new buffer, nor once a frame erased a square across its box.
    bool OverlayInBuffer = false;
    // Where the overlays since the last ResizeSaver drew (their boxes' union): the
    // buffer may hold their pixels there (LitAfterFrame).
    Rect OverlayLit = {0, 0, 0, 0};
};
extern FrameState Frame;

// ---- The host's calls --------------------------------------------------------

// What a host starts the saver with.
struct SaverStart {
    SharedState settings;               // the flags and the mode, PreviewMode included
    uint32_t seed = 0;                  // the generator's
    uint32_t (*tickCount)() = StoppedClock;  // the host's millisecond clock (HostLink)
    uint32_t pixelBits = 0;             // HostLink.PixelBits
};
// The core back to its start values, then the start's settings, seed, clock and
// pixel bits, and the animation started (StartAnimation). The host calls it once its
// window exists, before the first ResizeSaver.
void StartSaver(const SaverStart& start);
// A new back buffer, the first included: handed to the core, cleared to black, and
// the view sized from it (ResizeView); the next frame copies everything.
void ResizeSaver(const PixelBuffer& buffer);

// The host's overlay: called where ShowFPS is on, between the erase and the drawing,
// with the overlay's text (FpsText), which it draws at (OverlayLeft, OverlayTop) into
// buffer; returns the box that it covers. The same text must give the same box and
// the same pixels: the box is copied only when the text or the box changed since the
// last overlay, and the hook is not called again while the buffer holds its last
// drawing (the same text, the same buffer, no square of the last frame erased across
// the box).
using OverlayHook = Rect (*)(const PixelBuffer& buffer, const char* text);

// Which form of the changes a host copies: the cheaper (the pieces, unless the
// rectangles cost less, counting each copy as so many pixels more, and copy at most
// MaxChangedPixels, as for the preview's small cloud), or one of them (measuring).
// CheaperPuts is the cheaper for an X server that reads the pixels from shared
// memory, where a request costs much more against its pixels: each put counts as
// ServerPutPixels more, and the rectangles may be of any size. CheaperBlits is the
// same choice for a window system whose every copy goes through its own checks and
// locks before it moves the pixels into the window's memory, and which sends the
// server the union of a frame's copies whatever they are (Wine): each copy counts
// as WindowBlitPixels more. Fills gives the frame's squares to fill beside the
// rectangles to copy (FrameCopy), for a host whose fills cost less than copies;
// where they cannot show the frame, the cheaper copy.
enum class CopyForm { Cheaper, Rects, Pieces, CheaperPuts, CheaperBlits, Fills };
// What one more put costs an X server (Xvfb, shared memory), in pixels put: more
// than the 126 pieces of a frame at 800 x 600 cost against the 38,000 pixels of its
// rectangles, less than the 164 at 1920 x 1080 against their 162,000
// (tools/measure-x11.sh).
constexpr int64_t ServerPutPixels = 512;
// What one more BitBlt to a window costs under Wine, in pixels copied: the 110 to
// 135 pieces of a frame at 800 x 600 cost the saver 1.1 % of a core more than the
// one copy of their 38,000-pixel rectangle, the 162 at 1920 x 1080 about as much as
// the 192,000 pixels of theirs (tools/measure.sh), about 1,150 pixels a copy.
constexpr int64_t WindowBlitPixels = 1024;

// What a host copies from its back buffer to its window after a frame: everything,
// or count rectangles inside the view (good until the next frame). In the form
// Fills, first the squares, each inside the view: the erased ones filled with black
// (the host's pixel bits), then the drawn ones each with its pixel, sorted so that
// those of one pixel come together; the rectangles to copy after them hold every
// part where two drawn squares of different pixels overlap and, of the overlay's
// box, all of it where it changed or else where an erased square crossed it, so
// that the drawn squares may be filled in any order.
struct FrameCopy {
    bool everything;
    int count;
    const Rect* rects;
    int erasedCount = 0;
    const Rect* erased = nullptr;
    int drawnCount = 0;
    const Rect* drawn = nullptr;
    const uint32_t* pixels = nullptr;  // each drawn square's
};
// One whole frame: BeginFrame, the overlay (none where null), DrawFrame, and the
// changes in the form asked.
FrameCopy SaverFrame(OverlayHook overlay = nullptr, CopyForm form = CopyForm::Cheaper);
// The picture of the last frame drawn again into the buffer as it is now (after a
// ResizeSaver, or where it lost it), with the overlay, without a step of the
// animation and without counting a frame; the copy is everything.
FrameCopy RedrawFrame(OverlayHook overlay = nullptr);

// Where the buffer may hold anything but black after the last frame (SaverFrame,
// RedrawFrame): the bounds of the squares its drawing plotted, and the box where
// overlays drew since the last ResizeSaver (an overlay turned off leaves its last
// picture in the buffer). Each lies inside the view, or is empty ({0, 0, 0, 0}).
// Outside both every pixel is black with the pixel bits, so a host may show only
// these parts of the buffer over a black ground, as the page does where that costs
// its browser less than a window-sized picture.
struct LitParts {
    Rect cloud;
    Rect overlay;
};
LitParts LitAfterFrame();

// The pacing of a host that times its own frames: the next frame is due one period
// after the last one's start; a slow frame delays the next, and none is made up.
// Ticks in the host's unit, wrapping; the period below 2^31 of them.
struct FramePacing {
    uint32_t LastStart = 0;
    bool Started = false;
};
// How long from now until the next frame is due; 0 when it is due now, and then the
// frame that the host runs next counts as started at now.
uint32_t FrameWait(FramePacing& pacing, uint32_t now, uint32_t period);

// A self-pacing host's run of a given number of frames (-frames N; 0 asks for no
// end): it draws while FramesRemain, and counts each frame it drew with CountFrame.
// Past the last frame the picture stays (step 3's still).
struct FrameBudget {
    uint32_t Left = 0;
    bool Endless = true;
};
FrameBudget BudgetOf(uint32_t frames);
bool FramesRemain(const FrameBudget& budget);
// True for the run's last frame (never for an endless run).
bool CountFrame(FrameBudget& budget);

// The overlay's text, the average frame rate since StartAnimation on the host's
// clock followed by " кадр/с" in UTF-8 (empty in the millisecond of the start), into
// text (OverlayTextSize characters); returns its length in bytes.
int FpsText(char* text);

// ---- The pieces of a frame, for the tests ------------------------------------

// The window's creation: the overlay's clock starts, the first figure is built into
// SourceCloud and blended, so that CurrentCloud shows it. The settings flags must be
// set and the generator seeded before.
void StartAnimation();
// Every size of the back buffer, the first included: the view values for w x h, and
// the frame tick from the host's clock, so that the next frame measures only the
// time since. The host has made the buffer w x h and all black and handed it over
// in Host.BackBuffer; the next frame changes everything.
void ResizeView(int32_t w, int32_t h);

// The start of a paint: counts the frame and fills the squares the last frame
// drew with black.
void BeginFrame();
// The rest of the paint, after the host's overlay: turns DirtyRect inside out over
// the view and runs one frame of the animation, which draws it.
void DrawFrame();

// The overlay's digits (the average frame rate since StartAnimation, on the host's
// clock), or empty text in the millisecond of the start. text has room for
// DecimalTextSize characters; returns the number of digits.
int FpsDigits(char* text);

// ---- What changed ---------------------------------------------------------

// The most pieces a frame can change: each point's square erased and drawn, and the
// overlay's box.
constexpr int MaxChangedPieces = 2 * CloudSize + 1;
// What the pieces of a frame may cover at most once they are joined: four times a
// cloud of full squares, the squares erased and drawn with room for the overlay.
constexpr int64_t MaxChangedPixels = 4 * 9 * CloudSize;

// What the last frame changed in the back buffer, for a host that copies only that:
// either everything, or up to three rectangles inside the view (the last frame's
// bounding rectangle, this one's, the overlay's box), none empty. Two of them are
// merged into their union only where one copy of the union costs no more than two.
struct FrameChanges {
    bool everything;
    int count;
    Rect rects[3];
};

// The same changes finer, for the frame just taken (good until the next
// BeginFrame): the squares erased and drawn and the overlay's box, each inside the
// view and none empty, neighbours joined where one copy costs less than two, within
// MaxChangedPixels. Made only when asked for, in the core's storage; returns their
// number.
int FramePieces(const Rect*& pieces);

// The rectangles that a host copies for c, the frame just taken, in that form (none
// for everything). Returns their number.
int ChangedRects(const FrameChanges& c, const Rect*& rects, CopyForm form = CopyForm::Cheaper);

// Where the host's overlay drew in this frame (between BeginFrame and DrawFrame);
// a frame without a call has no overlay box.
void SetOverlayBox(const Rect& box);
// The window may have lost what it showed (an expose, a prompt over it): the next
// changes are everything.
void MarkViewLost();
// The changes of the frame just drawn; afterwards the next frame starts from none.
FrameChanges TakeFrameChanges();

// Puts the whole core back to its start, one assignment of its start record per
// module: the shared state, the generator, the shape library, the animation, this
// module and what the host handed it (tests and tools; the saver starts once).
void ResetCore();
