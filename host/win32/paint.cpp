// The frame timer and the painter: a second thread invalidates the saver window
// once a frame period; each paint runs the core's frame with the frame-rate overlay
// between its erase and its drawing, and copies to the window what the frame
// changed (everything after the back buffer is made or the window may have lost
// its contents). Owns the overlay text last copied, and in the measuring twin
// (ZX_MEASURE) the copy counts; the frame count is the core's.
// The timer thread touches only SaverWindow and ExitRequested; everything else
// here runs on the main thread.
#include "types/decimal.h"
#include "render/frame.h"
#include "host/win32/host.h"
#include "host/win32/saver.h"

DWORD WINAPI FrameTimerThread(LPVOID)
{
    do {
        InvalidateRect(SaverWindow, nullptr, FALSE);
        Sleep(FramePeriodMs);
    } while (!ExitRequested);
    PostMessageA(SaverWindow, WM_DESTROY, 0, 0);
    return 0;
}

int FpsText(wchar_t* text)
{
    char number[DecimalTextSize];
    const int length = FpsDigits(number);
    text[0] = L'\0';
    if (length == 0)
        return 0;
    for (int i = 0; i < length; ++i)
        text[i] = static_cast<wchar_t>(number[i]);
    return length + WideFrom1251(FpsSuffixText, text + length, FpsTextSize - length);
}

namespace {

// The overlay's text as the window shows it. A frame whose text is the same has not
// changed the box outside its own rectangles, so the box is not copied again: under
// Wine, whose window surface reaches the screen as the union of a frame's copies,
// the corner's box and the cloud's rectangles would span the screen. A stale text
// is harmless: a new back buffer or a lost view copies everything.
wchar_t ShownText[FpsTextSize + 2];
int ShownLength = -1;

bool SameAsShown(const wchar_t* text, int length)
{
    if (length != ShownLength)
        return false;
    for (int i = 0; i < length; ++i)
        if (text[i] != ShownText[i])
            return false;
    return true;
}

void CopyToWindow(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    BitBlt(WindowDC, left, top, right - left, bottom - top, BackDC, left, top, SRCCOPY);
}

#ifdef ZX_MEASURE
// The measuring twin's counts: paints are FrameCount; the frames that copied only
// their changes, their copies and pixels, and the most pixels of one of them.
uint64_t CopyFrames = 0, Copies = 0, CopiedPixels = 0, MostPixels = 0;
// ZENTRIX_COPY picks how the twin copies the changes: "each" (the shipped way),
// "bounds" (the bounding rectangles) or "region" (one copy of the pieces'
// bounding rectangle through a clip region made of them).
enum class CopyWay { Each, Bounds, Region } Way = CopyWay::Each;
bool WayRead = false;

void ReadCopyWay()
{
    char way[16];
    const DWORD length = GetEnvironmentVariableA("ZENTRIX_COPY", way, sizeof way);
    if (length == 0 || length >= sizeof way)
        return;
    if (lstrcmpA(way, "bounds") == 0)
        Way = CopyWay::Bounds;
    else if (lstrcmpA(way, "region") == 0)
        Way = CopyWay::Region;
}

void CopyThroughRegion(const Rect* rects, int count)
{
    static struct {
        RGNDATAHEADER header;
        RECT rects[MaxChangedPieces];
    } data;
    RECT bounds = {rects[0].left, rects[0].top, rects[0].right, rects[0].bottom};
    for (int i = 0; i < count; ++i) {
        data.rects[i] = RECT{rects[i].left, rects[i].top, rects[i].right, rects[i].bottom};
        UnionRect(&bounds, &bounds, &data.rects[i]);
    }
    data.header = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(count),
                                static_cast<DWORD>(count * sizeof(RECT)), bounds};
    HRGN region = ExtCreateRegion(nullptr, sizeof(RGNDATAHEADER) + count * sizeof(RECT),
                                  reinterpret_cast<const RGNDATA*>(&data));
    SelectClipRgn(WindowDC, region);
    CopyToWindow(bounds.left, bounds.top, bounds.right, bounds.bottom);
    SelectClipRgn(WindowDC, nullptr);
    DeleteObject(region);
}
#endif

// The client area's left and top are 0, so the view's rectangles are the window's.
// Each rectangle is its own copy: one copy of their bounding rectangle through a
// region made of them costs as much under Wine and makes a region every frame.
// ZX_FULL_COPY builds the saver that copies the whole client area every frame, for
// the measuring tools.
void CopyChanges(FrameChanges changes)
{
    CopyForm form = CopyForm::Cheaper;
#ifdef ZX_FULL_COPY
    changes.everything = true;
#endif
    if (changes.everything) {
        CopyToWindow(0, 0, ClientRect.right, ClientRect.bottom);
        return;
    }
#ifdef ZX_MEASURE
    if (!WayRead) {
        ReadCopyWay();
        WayRead = true;
    }
    if (Way == CopyWay::Bounds)
        form = CopyForm::Rects;
#endif
    const Rect* rects = nullptr;
    const int count = ChangedRects(changes, rects, form);
#ifdef ZX_MEASURE
    ++CopyFrames;
    Copies += static_cast<uint64_t>(count);
    uint64_t pixels = 0;
    for (int i = 0; i < count; ++i)
        pixels += uint64_t(rects[i].right - rects[i].left) * uint64_t(rects[i].bottom - rects[i].top);
    CopiedPixels += pixels;
    MostPixels = pixels > MostPixels ? pixels : MostPixels;
    if (Way == CopyWay::Region && count > 1) {
        CopyThroughRegion(rects, count);
        return;
    }
#endif
    for (int i = 0; i < count; ++i)
        CopyToWindow(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
}

}  // namespace

void PaintFrame()
{
    // The back buffer's memory is written directly between GDI's calls on it: the
    // last frame's copies and the overlay's text must be through first.
    GdiFlush();
    BeginFrame();
    if (Shared.ShowFPS != 0) {
        // Two blanks after the text: a shorter figure (100 down to 99, say) leaves
        // no digit of the longer one behind.
        wchar_t text[FpsTextSize + 2];
        int length = FpsText(text);
        text[length++] = L' ';
        text[length++] = L' ';
        TextOutW(BackDC, 10, 10, text, length);
        if (!SameAsShown(text, length)) {
            SIZE extent = {0, 0};
            GetTextExtentPoint32W(BackDC, text, length, &extent);
            SetOverlayBox(Rect{10, 10, 10 + extent.cx, 10 + extent.cy});
            for (int i = 0; i < length; ++i)
                ShownText[i] = text[i];
            ShownLength = length;
        }
        GdiFlush();
    }
    DrawFrame();
    CopyChanges(TakeFrameChanges());
}

void WritePaintCount()
{
#ifdef ZX_MEASURE
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("ZENTRIX_PAINT_COUNT", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    // Paints, milliseconds, then the frames of changes, their copies, their pixels
    // and the most pixels of one frame.
    char line[8 * DecimalTextSize];
    int n = 0;
    const auto put = [&](int32_t v, char after) {
        n += FormatDecimal(v, line + n);
        line[n++] = after;
    };
    const auto saturated = [](uint64_t v) {
        return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v);
    };
    put(Frame.FrameCount, ' ');
    put(static_cast<int32_t>(Host.TickCount() - Frame.FpsStartTick), ' ');
    put(saturated(CopyFrames), ' ');
    put(saturated(Copies), ' ');
    put(saturated(CopiedPixels), ' ');
    put(saturated(MostPixels), '\n');
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(n), &written, nullptr);
    CloseHandle(file);
#endif
}
