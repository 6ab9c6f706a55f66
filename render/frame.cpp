// The host contract: the saver's start, size, frame, redraw and pacing, and the
// rule for what a frame changed. Owns FrameCount, FpsStartTick, the view size, the
// changes being gathered, the last overlay's text and box and where the overlays
// drew. Main thread only.
#include "render/frame.h"

#include <cstdint>
#include <cstring>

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

namespace {

// One copy to the window costs about as much as this many pixels more in another,
// so two rectangles are copied as their union when it is at most this much larger.
constexpr int64_t CopyOverheadPixels = 1024;
// What one more small copy costs, in pixels copied: about what the X server spends
// on a request against the pixels it moves (Xvfb, shared memory).
constexpr int64_t PieceOverheadPixels = 128;

// The squares the last frame drew, as this frame erased them (Frame.ErasedCount).
Rect ErasedSquares[CloudSize];
// The pieces of the last TakeFrameChanges.
Rect Pieces[MaxChangedPieces];
// The changes of the last SaverFrame, whose rectangles its copy may point to.
FrameChanges LastChanges = {};
// The squares of the form Fills for the last SaverFrame, inside the view: the erased
// ones, the drawn ones sorted by pixel with their pixels.
Rect FillErased[CloudSize];
Rect FillDrawn[CloudSize];
uint32_t FilledPixels[CloudSize];
static_assert(MaxChangedPieces >= 2 * CloudSize + 1, "room for every square and the box");
static_assert(MaxChangedPixels == 4 * SquareSide * SquareSide * CloudSize, "four clouds of squares");

bool IsEmpty(const Rect& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

int64_t Area(const Rect& r)
{
    return int64_t(r.right - r.left) * int64_t(r.bottom - r.top);
}

Rect Intersection(const Rect& a, const Rect& b)
{
    return Rect{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}

Rect ClipToView(const Rect& r)
{
    return Intersection(r, Rect{0, 0, Frame.ViewWidth, Frame.ViewHeight});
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

// The pieces: each point's square erased and the one drawn, in plotting order, then
// the overlay's box, clipped to the view; each joined to the piece before it where
// their union costs less than two copies, as long as all the joins together add at
// most what MaxChangedPixels leaves over. Returns their pixels, overlaps counted
// twice.
int64_t GatherPieces(int& count)
{
    count = 0;
    int64_t pixels = 0;
    const auto add = [&](const Rect& r) {
        const Rect clipped = ClipToView(r);
        if (IsEmpty(clipped))
            return;
        Pieces[count++] = clipped;
        pixels += Area(clipped);
    };
    const int32_t n = Frame.ErasedCount > Drawing.PlottedCount ? Frame.ErasedCount : Drawing.PlottedCount;
    for (int32_t i = 0; i < n; ++i) {
        if (i < Frame.ErasedCount)
            add(ErasedSquares[i]);
        if (i < Drawing.PlottedCount)
            add(PlottedSquares[i]);
    }
    add(Frame.OverlayBox);
    int64_t spare = MaxChangedPixels - pixels;
    if (spare <= 0)
        return pixels;
    // Neighbours in plotting order lie close: the same point before and after, and
    // the figures' points follow their curves. The spare pixels go to the cheapest
    // joins first: only joins that add at most limit pixels, the largest limit
    // whose joins of two neighbours fit in what is spare.
    int32_t costs[PieceOverheadPixels + 1] = {};
    for (int i = 1; i < count; ++i) {
        const int64_t more = Area(Union(Pieces[i - 1], Pieces[i])) - Area(Pieces[i - 1]) - Area(Pieces[i]);
        if (more <= PieceOverheadPixels)
            ++costs[more > 0 ? more : 0];
    }
    int64_t limit = 0, spent = 0;
    while (limit < PieceOverheadPixels && spent + (limit + 1) * costs[limit + 1] <= spare) {
        ++limit;
        spent += limit * costs[limit];
    }
    int joined = 0;
    for (int i = 1; i < count; ++i) {
        Rect& last = Pieces[joined];
        const Rect u = Union(last, Pieces[i]);
        const int64_t more = Area(u) - Area(last) - Area(Pieces[i]);
        if (more <= limit && more <= spare) {
            spare -= more > 0 ? more : 0;
            pixels += more;
            last = u;
        } else {
            Pieces[++joined] = Pieces[i];
        }
    }
    count = count > 0 ? joined + 1 : 0;
    return pixels;
}

// The indices 0 to n - 1 into order by the byte that byteOf gives each, in their
// order within one byte; those of byte b are order[bounds[b]] to
// order[bounds[b + 1] - 1].
template <class ByteOf>
void OrderByByte(int n, int32_t* order, int32_t (&bounds)[257], ByteOf byteOf)
{
    int32_t next[256];
    for (int32_t& b : bounds)
        b = 0;
    for (int i = 0; i < n; ++i)
        ++bounds[byteOf(i) + 1];
    for (int b = 0; b < 256; ++b) {
        bounds[b + 1] += bounds[b];
        next[b] = bounds[b];
    }
    for (int i = 0; i < n; ++i)
        order[next[byteOf(i)]++] = i;
}

// The rows of the bands by which overlapping squares are found: 4.
constexpr int BandShift = 2;

// The form Fills of the frame just drawn, into copy: false, with copy left alone,
// where the last drawing's pixels are not known or its rectangles would not fit in
// Pieces (a cloud bunched into one spot).
bool GatherFills(FrameCopy& copy)
{
    uint32_t plottedPixels[CloudSize];
    const int32_t plotted = PlottedPixels(plottedPixels);
    if (plotted < 0)
        return false;
    int erased = 0;
    for (int32_t i = 0; i < Frame.ErasedCount; ++i) {
        const Rect r = ClipToView(ErasedSquares[i]);
        if (!IsEmpty(r))
            FillErased[erased++] = r;
    }
    Rect drawn[CloudSize];
    uint32_t pixels[CloudSize];
    int n = 0;
    for (int32_t i = 0; i < plotted; ++i) {
        drawn[n] = ClipToView(PlottedSquares[i]);
        pixels[n] = plottedPixels[i];
        n += IsEmpty(drawn[n]) ? 0 : 1;
    }
    // Sorted by the low byte of the pixel, a grey's byte.
    int32_t order[CloudSize], bounds[257];
    OrderByByte(n, order, bounds, [&](int i) { return pixels[i] & 0xFFu; });
    for (int k = 0; k < n; ++k) {
        FillDrawn[k] = drawn[order[k]];
        FilledPixels[k] = pixels[order[k]];
    }
    int count = 0;
    const auto add = [&](const Rect& r) {
        if (IsEmpty(r))
            return true;
        if (count == MaxChangedPieces)
            return false;
        Pieces[count++] = r;
        return true;
    };
    // The box as the buffer holds it: the erase blackened what of it the last
    // frame's squares covered.
    if (!IsEmpty(Frame.OverlayBox)) {
        add(ClipToView(Frame.OverlayBox));
    } else if (Frame.OverlayDrawn) {
        for (int i = 0; i < erased; ++i)
            add(Intersection(FillErased[i], Frame.OverlayShown));
    }
    // Where two squares of different pixels overlap, the later one's pixels, which a
    // fill in another order would not give. Two squares that overlap lie in the same
    // band of rows or in neighbouring ones, bands taller than a square, and so in the
    // same bucket of bands or neighbouring ones (the bands' low byte).
    static_assert(SquareSide < 1 << BandShift, "a square spans two bands at most");
    OrderByByte(n, order, bounds, [&](int i) { return uint32_t(drawn[i].top >> BandShift) & 0xFFu; });
    for (int b = 0; b < 256; ++b) {
        const int next = (b + 1) & 0xFF;
        for (int32_t u = bounds[b]; u < bounds[b + 1]; ++u) {
            const int i = order[u];
            const auto check = [&](int j) { return pixels[i] == pixels[j] || add(Intersection(drawn[i], drawn[j])); };
            for (int32_t v = u + 1; v < bounds[b + 1]; ++v)
                if (!check(order[v]))
                    return false;
            for (int32_t v = bounds[next]; v < bounds[next + 1]; ++v)
                if (!check(order[v]))
                    return false;
        }
    }
    copy.count = count;
    copy.rects = Pieces;
    copy.erasedCount = erased;
    copy.erased = FillErased;
    copy.drawnCount = n;
    copy.drawn = FillDrawn;
    copy.pixels = FilledPixels;
    return true;
}

// Not inlined, so that its arithmetic stays between the switches of the control word.
__attribute__((noinline)) void FirstFigure()
{
    MakeRandomShape(Timeline.SourceCloud);
    BlendClouds();  // MorphPercent is still 0: CurrentCloud is the first figure
}

bool SameBox(const Rect& a, const Rect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Whether the buffer holds the last overlay as the hook drew it: drawn into this
// buffer since its last size, and no square that this frame erased crossed its box.
bool OverlayStillInBuffer()
{
    if (!Frame.OverlayInBuffer)
        return false;
    for (int32_t i = 0; i < Frame.ErasedCount; ++i)
        if (!IsEmpty(Intersection(ErasedSquares[i], Frame.OverlayShown)))
            return false;
    return true;
}

// The host's overlay where ShowFPS is on, unless the buffer holds the same text
// still (again where asked), and its box for the frame's changes where its text or
// its box differ from the last overlay's: the same text over the same box leaves the
// box as the window shows it, but where squares were erased, which the frame's
// changes copy anyway.
void RunOverlay(OverlayHook overlay, bool again)
{
    if (overlay == nullptr || Shared.ShowFPS == 0) {
        Frame.OverlayInBuffer = false;
        return;
    }
    char text[OverlayTextSize];
    FpsText(text);
    if (!again && OverlayStillInBuffer() && std::strcmp(text, Frame.OverlayText) == 0)
        return;
    const Rect box = overlay(Host.BackBuffer, text);
    // A narrower box than the last one may leave some of the last one's pixels.
    Frame.OverlayLit = IsEmpty(Frame.OverlayLit) ? box : IsEmpty(box) ? Frame.OverlayLit : Union(Frame.OverlayLit, box);
    if (!Frame.OverlayDrawn || !SameBox(box, Frame.OverlayShown) || std::strcmp(text, Frame.OverlayText) != 0)
        SetOverlayBox(box);
    Frame.OverlayDrawn = true;
    Frame.OverlayInBuffer = true;
    Frame.OverlayShown = box;
    std::strcpy(Frame.OverlayText, text);
}

FrameCopy CopyOf(CopyForm form)
{
    FrameCopy copy = {LastChanges.everything, 0, nullptr};
    if (form == CopyForm::Fills && !copy.everything && GatherFills(copy))
        return copy;
    copy.count = ChangedRects(LastChanges, copy.rects, form);
    return copy;
}

}  // namespace

void StartSaver(const SaverStart& start)
{
    ResetCore();
    Shared = start.settings;
    RandomSeed(start.seed);
    Host.TickCount = start.tickCount;
    Host.PixelBits = start.pixelBits;
    StartAnimation();
}

void ResizeSaver(const PixelBuffer& buffer)
{
    Host.BackBuffer = buffer;
    FillPixels(buffer, Rect{0, 0, buffer.width, buffer.height}, Host.PixelBits);
    Frame.OverlayLit = Rect{0, 0, 0, 0};
    ResizeView(buffer.width, buffer.height);
}

FrameCopy SaverFrame(OverlayHook overlay, CopyForm form)
{
    BeginFrame();
    RunOverlay(overlay, false);
    DrawFrame();
    LastChanges = TakeFrameChanges();
    return CopyOf(form);
}

FrameCopy RedrawFrame(OverlayHook overlay)
{
    // The squares of the last drawing, erased where they lie in this buffer; the
    // overlay over black, then the cloud of the same pose.
    ErasePlottedSquares();
    RunOverlay(overlay, true);
    TurnDirtyRectInsideOut(Frame.ViewWidth, Frame.ViewHeight);
    const FloatEnvironment caller = EnterCoreArithmetic();
    DrawCloud();  // another unit's: not inlined
    LeaveCoreArithmetic(caller);
    MarkViewLost();
    LastChanges = TakeFrameChanges();
    return CopyOf(CopyForm::Cheaper);
}

LitParts LitAfterFrame()
{
    const auto inView = [](const Rect& r) {
        const Rect clipped = ClipToView(r);
        return IsEmpty(clipped) ? Rect{0, 0, 0, 0} : clipped;
    };
    return LitParts{inView(Drawing.DirtyRect), inView(Frame.OverlayLit)};
}

uint32_t FrameWait(FramePacing& pacing, uint32_t now, uint32_t period)
{
    const uint32_t since = now - pacing.LastStart;
    if (pacing.Started && since < period)
        return period - since;
    pacing.LastStart = now;
    pacing.Started = true;
    return 0;
}

FrameBudget BudgetOf(uint32_t frames)
{
    return FrameBudget{frames, frames == 0};
}

bool FramesRemain(const FrameBudget& budget)
{
    return budget.Endless || budget.Left > 0;
}

bool CountFrame(FrameBudget& budget)
{
    if (budget.Endless || budget.Left == 0)
        return false;
    return --budget.Left == 0;
}

int FpsText(char* text)
{
    int length = FpsDigits(text);
    if (length > 0)
        for (const char* s = FpsSuffixUtf8; *s != '\0'; ++s)
            text[length++] = *s;
    text[length] = '\0';
    return length;
}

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
    Frame.OverlayInBuffer = false;  // a new buffer, all black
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
    Frame.ErasedCount = Drawing.PlottedCount;
    for (int32_t i = 0; i < Frame.ErasedCount; ++i)
        ErasedSquares[i] = PlottedSquares[i];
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

int FramePieces(const Rect*& pieces)
{
    int count = 0;
    GatherPieces(count);
    pieces = Pieces;
    return count;
}

int ChangedRects(const FrameChanges& c, const Rect*& rects, CopyForm form)
{
    rects = c.rects;
    if (c.everything)
        return 0;
    // The squares are for SaverFrame to give; as rectangles, the cheaper.
    if (form == CopyForm::Fills)
        form = CopyForm::Cheaper;
    if (form == CopyForm::Rects)
        return c.count;
    int64_t rectsPixels = 0;
    for (int i = 0; i < c.count; ++i)
        rectsPixels += Area(c.rects[i]);
    int count = 0;
    const int64_t piecesPixels = GatherPieces(count);
    // The rectangles only where they are cheaper and copy little: never the most of
    // a screen for the few pixels that changed.
    if (form == CopyForm::Cheaper && rectsPixels <= MaxChangedPixels &&
        rectsPixels + c.count * PieceOverheadPixels <= piecesPixels + count * PieceOverheadPixels)
        return c.count;
    if (form == CopyForm::CheaperPuts || form == CopyForm::CheaperBlits) {
        const int64_t perCopy = form == CopyForm::CheaperPuts ? ServerPutPixels : WindowBlitPixels;
        if (rectsPixels + c.count * perCopy <= piecesPixels + count * perCopy)
            return c.count;
    }
    rects = Pieces;
    return count;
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
