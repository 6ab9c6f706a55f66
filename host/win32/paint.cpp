// The frame timer and the painter: a second thread invalidates the saver window
// once a frame period; each paint runs the core's frame with the frame-rate overlay
// between its erase and its drawing, and copies to the window what the frame
// changed (everything after the back buffer is made or the window may have lost
// its contents). Owns the overlay text last copied; the frame count is the core's.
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

// The client area's left and top are 0, so the view's rectangles are the window's.
// ZX_FULL_COPY builds the saver that copies the whole client area every frame, for
// the measuring tools.
void CopyChanges(const FrameChanges& changes)
{
#ifdef ZX_FULL_COPY
    const bool everything = true;
#else
    const bool everything = changes.everything;
#endif
    if (everything) {
        CopyToWindow(0, 0, ClientRect.right, ClientRect.bottom);
        return;
    }
    for (int i = 0; i < changes.count; ++i) {
        const Rect& r = changes.rects[i];
        CopyToWindow(r.left, r.top, r.right, r.bottom);
    }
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
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("ZENTRIX_PAINT_COUNT", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    char line[2 * DecimalTextSize + 2];
    int n = FormatDecimal(Frame.FrameCount, line);
    line[n++] = ' ';
    n += FormatDecimal(static_cast<int32_t>(Host.TickCount() - Frame.FpsStartTick), line + n);
    line[n++] = '\n';
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(n), &written, nullptr);
    CloseHandle(file);
}
