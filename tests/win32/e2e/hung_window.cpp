// A program that has stopped reading its messages: it shows a top-level window and
// then sleeps without ever looking at its queue, as a hung application does. The
// exit tests start it beside the saver; they end it themselves.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "ZentrixTestHung";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "ZentrixTestHung", "hung", WS_OVERLAPPEDWINDOW, 100, 100,
                                  300, 200, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    Sleep(INFINITE);
    return 0;
}
