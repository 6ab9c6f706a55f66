// The frame contract: the calls by which every host (Zentrix.scr, the X11 hack, the
// tool, the benchmark, the tests) starts the animation, sizes the view and paints a
// frame, in the spirit of a hack's init, reshape and draw. A host owns its window and
// back buffer; the core owns the order of a frame and the rule for what changed.
// Main thread only: in the host's create, size and paint handlers.
//
// The road of one frame, as every host runs it:
//   BeginFrame();                 // counts it, erases what the last frame drew
//   ... the host's overlay, then SetOverlayBox(box) ...
//   DrawFrame();                  // one step of the animation, drawn
//   FrameChanges c = TakeFrameChanges();  // what to copy to the window
#pragma once

#include <cstdint>

#include "render/host_link.h"
#include "types/types.h"

// One frame per period: the Windows frame timer's sleep, the hack's default -delay.
constexpr uint32_t FramePeriodMs = 10;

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
};
extern FrameState Frame;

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
// " кадр/с" in UTF-8; the Windows host keeps its code page 1251 copy.
extern const char FpsSuffixUtf8[];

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

// Which form of the changes a host copies: the cheaper (the pieces, unless the
// rectangles cost less, counting each copy as so many pixels more, and copy at most
// MaxChangedPixels, as for the preview's small cloud), or one of them (measuring).
enum class CopyForm { Cheaper, Rects, Pieces };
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
