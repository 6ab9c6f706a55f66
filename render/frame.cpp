// The frame contract and the rule for what a frame changed. Owns FrameCount,
// FpsStartTick, the view size and the changes being gathered. Main thread only.
#include "render/frame.h"

#include <cstdint>

#include "types/decimal.h"
#include "types/random.h"
#include "render/overlay.h"
#include "render/render.h"
#include "shapes/shapes.h"
#include "types/state.h"
#include "extended/x87.h"

FrameState Frame;
HostLink Host;

uint32_t StoppedClock()
{
    return 0;
}

const char FpsSuffixUtf8[] = " \xD0\xBA\xD0\xB0\xD0\xB4\xD1\x80/\xD1\x81";

namespace {

// One copy to the window costs about as much as this many pixels more in another,
// so two rectangles are copied as their union when it is at most this much larger.
constexpr int64_t CopyOverheadPixels = 1024;

bool IsEmpty(const Rect& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

int64_t Area(const Rect& r)
{
    return int64_t(r.right - r.left) * int64_t(r.bottom - r.top);
}

Rect ClipToView(const Rect& r)
{
    return Rect{r.left > 0 ? r.left : 0, r.top > 0 ? r.top : 0,
                r.right < Frame.ViewWidth ? r.right : Frame.ViewWidth,
                r.bottom < Frame.ViewHeight ? r.bottom : Frame.ViewHeight};
}

Rect Union(const Rect& a, const Rect& b)
{
    return Rect{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

void Add(FrameChanges& c, const Rect& r)
{
    const Rect clipped = ClipToView(r);
    if (!IsEmpty(clipped))
        c.rects[c.count++] = clipped;
}

// Merges pairs while some union costs no more than its two parts; a merge can make
// another one pay, so it looks again after each.
void MergeWhereCheaper(FrameChanges& c)
{
    bool merged = true;
    while (merged) {
        merged = false;
        for (int i = 0; i < c.count && !merged; ++i)
            for (int j = i + 1; j < c.count && !merged; ++j) {
                const Rect u = Union(c.rects[i], c.rects[j]);
                if (Area(u) <= Area(c.rects[i]) + Area(c.rects[j]) + CopyOverheadPixels) {
                    c.rects[i] = u;
                    c.rects[j] = c.rects[--c.count];
                    merged = true;
                }
            }
    }
}

}  // namespace

namespace {

// Not inlined, so that its arithmetic stays between the switches of the control word.
__attribute__((noinline)) void FirstFigure()
{
    MakeRandomShape(Timeline.SourceCloud);
    BlendClouds();  // MorphPercent is still 0: CurrentCloud is the first figure
}

}  // namespace

void StartAnimation()
{
    Frame.FpsStartTick = Host.TickCount();
    const FloatEnvironment caller = EnterCoreArithmetic();
    FirstFigure();
    LeaveCoreArithmetic(caller);
}

void ResizeView(int32_t w, int32_t h)
{
    Frame.ViewWidth = w;
    Frame.ViewHeight = h;
    SetView(w, h);
    Timeline.LastFrameTick = TickAsSingle(Host.TickCount());
    Frame.ViewLost = true;
}

void BeginFrame()
{
    // After 2^31 - 1 frames (about eight months at the full rate) the count stays
    // put: the overlay's average then falls, but never shows a negative number.
    if (Frame.FrameCount < INT32_MAX)
        ++Frame.FrameCount;
    Frame.ErasedRect = Drawing.DirtyRect;
    Frame.OverlayBox = Rect{0, 0, 0, 0};
    ErasePlottedSquares();
}

void DrawFrame()
{
    TurnDirtyRectInsideOut(Frame.ViewWidth, Frame.ViewHeight);
    RenderFrame();
}

int FpsDigits(char* text)
{
    const uint32_t elapsed = Host.TickCount() - Frame.FpsStartTick;
    if (elapsed == 0) {
        text[0] = '\0';
        return 0;
    }
    const FloatEnvironment caller = EnterCoreArithmetic();
    const int32_t rate = FpsRate(Frame.FrameCount, elapsed);  // another unit's: not inlined
    LeaveCoreArithmetic(caller);
    return FormatDecimal(rate, text);
}

void SetOverlayBox(const Rect& box)
{
    Frame.OverlayBox = box;
}

void MarkViewLost()
{
    Frame.ViewLost = true;
}

FrameChanges TakeFrameChanges()
{
    FrameChanges c = {};
    if (Frame.ViewLost) {
        Frame.ViewLost = false;
        c.everything = true;
        return c;
    }
    Add(c, Frame.ErasedRect);
    Add(c, Drawing.DirtyRect);
    Add(c, Frame.OverlayBox);
    MergeWhereCheaper(c);
    return c;
}

void ResetCore()
{
    Shared = SharedState{};
    RandomSeed(0);
    Shapes = ShapesState{};
    Drawing = DrawingState{};
    Motion = MotionState{};
    Timeline = TimelineState{};
    Frame = FrameState{};
    Overlay = OverlayState{};
    Host = HostLink{};
}
