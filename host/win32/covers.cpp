// The monitor covers: one black topmost window over each monitor but the primary,
// made when the full-screen saver starts, made anew when the display layout
// changes, destroyed by the close. Owns Covers: the covers and the monitor seam.
// Main thread only.
#include "host/win32/covers.h"

#include "host/win32/host.h"
#include "host/win32/saver.h"

const char CoverClassName[] = "ZentrixCover";

CoverState Covers;

namespace {

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    MonitorLayout& layout = *reinterpret_cast<MonitorLayout*>(data);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (layout.count == MaxMonitors || !GetMonitorInfoA(monitor, &info))
        return TRUE;
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        layout.primary = layout.count;
    layout.monitors[layout.count++] = info.rcMonitor;
    return TRUE;
}

LRESULT CALLBACK CoverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A click must not take the activation from the saver window: without the
    // focus it would stop painting, and the click would end nothing.
    if (message == WM_MOUSEACTIVATE)
        return MA_NOACTIVATE;
    // A close sent to a cover, as another program may send it, is a close of the
    // saver: alone, the cover would go and show that monitor's desktop.
    if (OnCloseRequest(message, wParam))
        return 0;
    OnSaverInput(message);
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterCoverClass()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CoverWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = CoverClassName;
    return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void CoverLayout(const MonitorLayout& layout)
{
    if (!RegisterCoverClass())
        return;
    for (int i = 0; i < layout.count; ++i) {
        if (i == layout.primary)
            continue;
        const RECT& r = layout.monitors[i];
        HWND cover = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                     CoverClassName, "", WS_POPUP, r.left, r.top,
                                     r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
        if (cover == nullptr)
            continue;
        // Just below the saver window: where monitors overlap, the picture stays on top.
        SetWindowPos(cover, Saver.Window, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        Covers.Windows[Covers.Count++] = cover;
    }
}

}  // namespace

MonitorLayout SystemMonitors()
{
    MonitorLayout layout = {};
    // Looked up at run time: a system without the call has one monitor.
    using EnumMonitors = BOOL(WINAPI*)(HDC, LPCRECT, MONITORENUMPROC, LPARAM);
    const EnumMonitors enumMonitors = reinterpret_cast<EnumMonitors>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("user32.dll"), "EnumDisplayMonitors")));
    if (enumMonitors != nullptr)
        enumMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&layout));
    if (layout.count == 0) {
        layout.count = 1;
        layout.primary = 0;
        layout.monitors[0] =
            RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return layout;
}

void CoverOtherMonitors()
{
    if (Shared.PreviewMode)
        return;
    CoverLayout(Covers.List());
}

void RemoveCovers()
{
    for (int i = 0; i < Covers.Count; ++i)
        DestroyWindow(Covers.Windows[i]);
    Covers.Count = 0;
}

void FollowDisplayLayout()
{
    if (Shared.PreviewMode)
        return;
    const MonitorLayout layout = Covers.List();
    const RECT& primary = layout.monitors[layout.primary];
    SetWindowPos(Saver.Window, HWND_TOPMOST, primary.left, primary.top,
                 primary.right - primary.left, primary.bottom - primary.top, SWP_NOACTIVATE);
    RemoveCovers();
    CoverLayout(layout);
}
