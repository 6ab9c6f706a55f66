// The frame contract and the rule for what a frame changed. Owns FrameCount,
// FpsStartTick, the view size and the changes being gathered. Main thread only.
#include "render/frame.h"

#include <cstdint>

#include "types/decimal.h"
#include "render/overlay.h"
#include "render/render.h"
#include "render/seam.h"
#include "shapes/shapes.h"
#include "types/state.h"
#include "extended/x87.h"

int32_t FrameCount = 0;
uint32_t FpsStartTick = 0;
int32_t ViewWidth = 0, ViewHeight = 0;

const char FpsSuffixUtf8[] = " \xD0\xBA\xD0\xB0\xD0\xB4\xD1\x80/\xD1\x81";

namespace {

// One copy to the window costs about as much as this many pixels more in another,
// so two rectangles are copied as their union when it is at most this much larger.
constexpr int64_t CopyOverheadPixels = 1024;

bool ViewLost = false;
Rect ErasedRect = {0, 0, 0, 0};   // the last frame's bounding rectangle, as erased
Rect OverlayBox = {0, 0, 0, 0};   // empty unless the host drew an overlay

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
                r.right < ViewWidth ? r.right : ViewWidth,
                r.bottom < ViewHeight ? r.bottom : ViewHeight};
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
    MakeRandomShape(SourceCloud);
    BlendClouds();  // MorphPercent is still 0: CurrentCloud is the first figure
}

}  // namespace

void StartAnimation()
{
    FpsStartTick = PlatformTickCount();
    const FloatEnvironment caller = EnterCoreArithmetic();
    FirstFigure();
    LeaveCoreArithmetic(caller);
}

void ResizeView(int32_t w, int32_t h)
{
    ViewWidth = w;
    ViewHeight = h;
    SetView(w, h);
    LastFrameTick = TickAsSingle(PlatformTickCount());
    ViewLost = true;
}

void BeginFrame()
{
    // After 2^31 - 1 frames (about eight months at the full rate) the count stays
    // put: the overlay's average then falls, but never shows a negative number.
    if (FrameCount < INT32_MAX)
        ++FrameCount;
    ErasedRect = DirtyRect;
    OverlayBox = Rect{0, 0, 0, 0};
    ErasePlottedSquares();
}

void DrawFrame()
{
    ResetDirtyRect(ViewWidth, ViewHeight);
    RenderFrame();
}

int FpsDigits(char* text)
{
    const uint32_t elapsed = PlatformTickCount() - FpsStartTick;
    if (elapsed == 0) {
        text[0] = '\0';
        return 0;
    }
    const FloatEnvironment caller = EnterCoreArithmetic();
    const int32_t rate = FpsRate(FrameCount, elapsed);  // another unit's: not inlined
    LeaveCoreArithmetic(caller);
    return FormatDecimal(rate, text);
}

void SetOverlayBox(const Rect& box)
{
    OverlayBox = box;
}

void MarkViewLost()
{
    ViewLost = true;
}

FrameChanges TakeFrameChanges()
{
    FrameChanges c = {};
    if (ViewLost) {
        ViewLost = false;
        c.everything = true;
        return c;
    }
    Add(c, ErasedRect);
    Add(c, DirtyRect);
    Add(c, OverlayBox);
    MergeWhereCheaper(c);
    return c;
}

void ResetCore()
{
    ResetSharedState();
    ResetShapes();
    ResetRender();
    FrameCount = 0;
    FpsStartTick = 0;
    ViewWidth = ViewHeight = 0;
    ViewLost = false;
    ErasedRect = Rect{0, 0, 0, 0};
    OverlayBox = Rect{0, 0, 0, 0};
    ResetOverlay();
}
