// The frame timer and the painter: a second thread invalidates the saver window
// once a frame period; each paint runs the core's frame with the frame-rate overlay
// between its erase and its drawing, and copies the whole client area to the window.
// No state of its own (the frame count is the core's). The timer thread touches
// only SaverWindow and ExitRequested; everything else here runs on the main thread.
#include "decimal.h"
#include "frame.h"
#include "host.h"
#include "saver.h"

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

void PaintFrame()
{
    BeginFrame();
    if (ShowFPS != 0) {
        // Two blanks after the text: a shorter figure (100 down to 99, say) leaves
        // no digit of the longer one behind.
        wchar_t text[FpsTextSize + 2];
        int length = FpsText(text);
        text[length++] = L' ';
        text[length++] = L' ';
        TextOutW(BackDC, 10, 10, text, length);
    }
    DrawFrame();
    BitBlt(WindowDC, ClientRect.left, ClientRect.top, ClientRect.right - ClientRect.left,
           ClientRect.bottom - ClientRect.top, BackDC, 0, 0, SRCCOPY);
}
