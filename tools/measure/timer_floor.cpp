// The measuring tools' floor: a maximised topmost popup with the saver's frame timer
// (a second thread invalidating it every frame period) whose paint does nothing but
// validate, so that what it costs is the cost of the timer and the messages alone.
// A key press ends it; at the end it writes its paint count as the saver does when
// ZENTRIX_PAINT_COUNT names a file. State: the window and the counts, main thread;
// the timer thread reads the window and the end flag.
#include <windows.h>

#include <atomic>
#include <cstdio>

namespace {

constexpr DWORD FramePeriodMs = 10;  // the saver's
HWND Window = nullptr;
std::atomic<bool> Ending{false};
long Paints = 0;
DWORD StartTick = 0;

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
        BeginPaint(window, &ps);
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
