// The frame timer and the painter: a second thread invalidates the saver window
// every 10 ms; each paint erases the last frame in the back buffer, draws the
// frame-rate overlay, renders one frame and copies the whole client area to the
// window. Owns FrameCount. The timer thread touches only SaverWindow and
// ExitRequested; everything else here runs on the main thread.
#include "decimal.h"
#include "host.h"
#include "render.h"
#include "saver.h"

int32_t FrameCount = 0;

void ResetPainter()
{
    FrameCount = 0;
}

DWORD WINAPI FrameTimerThread(LPVOID)
{
    do {
        InvalidateRect(SaverWindow, nullptr, FALSE);
        Sleep(10);
    } while (!ExitRequested);
    PostMessageA(SaverWindow, WM_DESTROY, 0, 0);
    return 0;
}

int FpsText(wchar_t* text)
{
    DWORD elapsed = GetTickCount() - FpsStartTick;
    text[0] = L'\0';
    if (elapsed == 0)
        return 0;
    char number[DecimalTextSize];
    const int length = FormatDecimal(FpsRate(FrameCount, elapsed), number);
    for (int i = 0; i < length; ++i)
        text[i] = static_cast<wchar_t>(number[i]);
    return length + WideFrom1251(FpsSuffixText, text + length, FpsTextSize - length);
}

void PaintFrame()
{
    ++FrameCount;
    EraseDirtyRect();
    if (ShowFPS != 0) {
        wchar_t text[FpsTextSize + 2];
        int length = FpsText(text);
        text[length++] = L' ';
        text[length++] = L' ';
        TextOutW(BackDC, 10, 10, text, length);
    }
    ResetDirtyRect(ClientRect.right, ClientRect.bottom);
    RenderFrame();
    BitBlt(WindowDC, ClientRect.left, ClientRect.top, ClientRect.right - ClientRect.left,
           ClientRect.bottom - ClientRect.top, BackDC, 0, 0, SRCCOPY);
}
