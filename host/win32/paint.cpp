// The frame timer and the painter: a second thread invalidates the saver window
// once a frame period; each paint runs the core's frame with the GDI overlay as its
// hook, and copies to the window what the frame says. Owns, in the measuring twin
// (ZX_MEASURE), the copy counts; the frame count is the core's.
// The timer thread touches only Saver.Window and ExitRequested; everything else
// here runs on the main thread.
#include "types/decimal.h"
#include "render/copy_count.h"
#include "render/frame.h"
#include "render/overlay.h"
#include "host/win32/host.h"
#include "host/win32/saver.h"

DWORD WINAPI FrameTimerThread(LPVOID)
{
    do {
        InvalidateRect(Saver.Window, nullptr, FALSE);
        Sleep(FramePeriodMs);
    } while (!ExitRequested);
    PostMessageA(Saver.Window, WM_DESTROY, 0, 0);
    return 0;
}

int WideOverlayText(const char* utf8, wchar_t* text)
{
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text, FpsTextSize) - 1;
    length = length > 0 ? length : 0;
    text[length++] = L' ';
    text[length++] = L' ';
    text[length] = L'\0';
    return length;
}

namespace {

void CopyToWindow(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    BitBlt(Saver.WindowDC, left, top, right - left, bottom - top, Saver.BackDC, left, top, SRCCOPY);
}

// The overlay hook: the core's text through GDI at (10, 10), white on black in the
// back buffer's default font.
Rect DrawTextOverlay(const PixelBuffer&, const char* utf8)
{
    wchar_t text[FpsTextSize + 3];
    const int length = WideOverlayText(utf8, text);
    TextOutW(Saver.BackDC, OverlayLeft, OverlayTop, text, length);
    SIZE extent = {0, 0};
    GetTextExtentPoint32W(Saver.BackDC, text, length, &extent);
    // The text is in the back buffer's memory before the core draws over it.
    GdiFlush();
    return Rect{OverlayLeft, OverlayTop, OverlayLeft + extent.cx, OverlayTop + extent.cy};
}

#ifdef ZX_MEASURE
// The measuring twin's counts of the frames' copies; paints are FrameCount.
CopyCount Copied;
// ZENTRIX_COPY picks how the twin copies the changes: "each" (the shipped way),
// "pieces" (the pieces unless a few small rectangles are cheaper, as for an X
// server), "bounds" (the bounding rectangles) or "region" (one copy of the pieces'
// bounding rectangle through a clip region made of them).
enum class CopyWay { Each, Pieces, Bounds, Region } Way = CopyWay::Each;
bool WayRead = false;

CopyWay ReadCopyWay()
{
    char way[16];
    const DWORD length = GetEnvironmentVariableA("ZENTRIX_COPY", way, sizeof way);
    if (length == 0 || length >= sizeof way)
        return CopyWay::Each;
    if (lstrcmpA(way, "pieces") == 0)
        return CopyWay::Pieces;
    if (lstrcmpA(way, "bounds") == 0)
        return CopyWay::Bounds;
    if (lstrcmpA(way, "region") == 0)
        return CopyWay::Region;
    return CopyWay::Each;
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
    SelectClipRgn(Saver.WindowDC, region);
    CopyToWindow(bounds.left, bounds.top, bounds.right, bounds.bottom);
    SelectClipRgn(Saver.WindowDC, nullptr);
    DeleteObject(region);
}
#endif

// The form of the changes that the frame asks for: the cheaper one for copies that
// each cost about a thousand pixels more, or in the measuring twin the one that
// ZENTRIX_COPY names.
CopyForm FormOfCopy()
{
#ifdef ZX_MEASURE
    if (!WayRead) {
        Way = ReadCopyWay();
        WayRead = true;
    }
    if (Way == CopyWay::Bounds)
        return CopyForm::Rects;
    if (Way == CopyWay::Pieces || Way == CopyWay::Region)
        return CopyForm::Cheaper;
#endif
    return CopyForm::CheaperBlits;
}

// The client area's left and top are 0, so the view's rectangles are the window's.
// Each rectangle is its own copy: one copy of their bounding rectangle through a
// region made of them costs more under Wine and makes a region every frame.
// ZX_FULL_COPY builds the saver that copies the whole client area every frame, for
// the measuring tools.
void CopyChanges(FrameCopy copy)
{
#ifdef ZX_FULL_COPY
    copy.everything = true;
#endif
#ifdef ZX_MEASURE
    CountCopy(Copied, copy);
    if (!copy.everything && Way == CopyWay::Region && copy.count > 1) {
        CopyThroughRegion(copy.rects, copy.count);
        return;
    }
#endif
    if (copy.everything) {
        CopyToWindow(0, 0, Saver.ClientRect.right, Saver.ClientRect.bottom);
        return;
    }
    for (int i = 0; i < copy.count; ++i)
        CopyToWindow(copy.rects[i].left, copy.rects[i].top, copy.rects[i].right, copy.rects[i].bottom);
}

}  // namespace

void PaintFrame()
{
    // The back buffer's memory is written directly between GDI's calls on it: the
    // last frame's copies must be through first.
    GdiFlush();
    CopyChanges(SaverFrame(DrawTextOverlay, FormOfCopy()));
}

bool ValidatePaintedWindow(HWND window)
{
#ifdef ZX_MEASURE
    // Measured only: no caret and no paint DC, the erase first as BeginPaint sends
    // it, then the window validated, two requests to wineserver where BeginPaint and
    // EndPaint take four. Not shipped: unlike BeginPaint's one request these are two,
    // and an expose that came between them would be validated without its erase, its
    // part of the window stale on a Windows without composition.
    static int self = -1;
    if (self < 0) {
        char way[16];
        const DWORD length = GetEnvironmentVariableA("ZENTRIX_PAINT", way, sizeof way);
        self = length > 0 && length < sizeof way && lstrcmpA(way, "self") == 0;
    }
    if (!self)
        return false;
    RedrawWindow(window, nullptr, nullptr, RDW_ERASENOW | RDW_NOCHILDREN);
    ValidateRect(window, nullptr);
    return true;
#else
    (void)window;
    return false;
#endif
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
    put(saturated(Copied.frames), ' ');
    put(saturated(Copied.copies), ' ');
    put(saturated(Copied.pixels), ' ');
    put(saturated(Copied.most), '\n');
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(n), &written, nullptr);
    CloseHandle(file);
#endif
}
