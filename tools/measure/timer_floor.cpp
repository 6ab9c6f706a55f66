// The measuring tools' floor: a maximised topmost popup with the saver's frame timer
// (a second thread invalidating it every frame period) whose paint does nothing but
// validate, so that what it costs is the cost of the timer and the messages alone.
// Built with ZX_PEER it is the peer instead: the plainest program a competent
// engineer would write for the saver's picture, 200 squares of 3 x 3 pixels in
// different greys moving about, each paint filling the old squares black and the
// new ones grey with FillRect straight onto the window's DC. A key press ends it;
// at the end it writes its paint count as the saver does when ZENTRIX_PAINT_COUNT
// names a file. State: the window, the squares and the counts, main thread; the
// timer thread reads the window and the end flag.
#include <windows.h>

#include <atomic>
#include <cstdio>

#include "tools/measure/peer_squares.h"

namespace {

constexpr DWORD FramePeriodMs = 10;  // the saver's
HWND Window = nullptr;
std::atomic<bool> Ending{false};
long Paints = 0;
DWORD StartTick = 0;

#ifdef ZX_PEER
peer::Square Squares[peer::Count];
bool Started = false;

void PaintSquares(HDC dc)
{
    RECT client;
    GetClientRect(Window, &client);
    const int w = client.right, h = client.bottom;
    if (w <= peer::Side || h <= peer::Side)
        return;
    if (!Started) {
        peer::Start(Squares, w, h);
        Started = true;
    }
    const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const HBRUSH grey = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
    for (peer::Square& s : Squares) {
        const RECT r = {s.x, s.y, s.x + peer::Side, s.y + peer::Side};
        FillRect(dc, &r, black);
        peer::Step(s, w, h);
    }
    for (const peer::Square& s : Squares) {
        const int level = peer::Grey(s, w, h);
        SetDCBrushColor(dc, RGB(level, level, level));
        const RECT r = {s.x, s.y, s.x + peer::Side, s.y + peer::Side};
        FillRect(dc, &r, grey);
    }
}
#else
void PaintSquares(HDC) {}
#endif

DWORD WINAPI TimerThread(LPVOID)
{
    while (!Ending) {
        InvalidateRect(Window, nullptr, FALSE);
        Sleep(FramePeriodMs);
    }
    return 0;
}

void WritePaintCount()
{
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("ZENTRIX_PAINT_COUNT", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    if (FILE* f = std::fopen(path, "w")) {
        std::fprintf(f, "%ld %lu\n", Paints, static_cast<unsigned long>(GetTickCount() - StartTick));
        std::fclose(f);
    }
}

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        PaintSquares(BeginPaint(window, &ps));
        EndPaint(window, &ps);
        ++Paints;
        return 0;
    }
    case WM_KEYDOWN:
    case WM_CLOSE:
        if (!Ending) {
            Ending = true;
            WritePaintCount();
            PostQuitMessage(0);
        }
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSA wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW;
    wc.lpfnWndProc = FloorProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "ZentrixTimerFloor";
    if (RegisterClassA(&wc) == 0)
        return 1;
    Window = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "Zentrix timer floor",
                             WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (Window == nullptr)
        return 1;
    ShowWindow(Window, SW_SHOWMAXIMIZED);
    StartTick = GetTickCount();
    HANDLE timer = CreateThread(nullptr, 0, TimerThread, nullptr, 0, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    WaitForSingleObject(timer, 1000);
    return 0;
}
