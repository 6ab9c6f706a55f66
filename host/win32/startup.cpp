// Start-up: the clock seed, the mode from the command line, the settings, and then
// the password-change dialog, the settings dialog or the saver window with its
// frame timer and message loop. Owns Startup; writes PreviewMode and Saver.Window.
// Main thread only.
#include "host/win32/covers.h"
#include "types/decimal.h"
#include "host/win32/host.h"
#include "render/frame.h"
#include "host/win32/saver.h"
#include "host/win32/startup.h"

const char SaverClassName[] = "Zentrix";
const char SaverTitle[] = "Zentrix Screen Saver";
const char FullScreenMutexName[] = "ZentrixFullScreenSaver";

StartupState Startup;

uint32_t ClockSeed(const SYSTEMTIME& t)
{
    return ((t.wHour * 60u + t.wMinute) * 60u + t.wSecond) * 1000u + t.wMilliseconds;
}

const char* NormaliseCommandArg(const char* arg)
{
    return arg[0] != '\0' && arg[1] != '\0' ? arg + 1 : arg;
}

SaverMode ModeOf(const char* arg)
{
    // One character and nothing after it.
    if (arg[0] == '\0' || arg[1] != '\0')
        return SaverMode::Settings;
    switch (arg[0]) {
    case 'A':
    case 'a':
        return SaverMode::ChangePassword;
    case 'S':
    case 's':
        return SaverMode::FullScreen;
    case 'P':
    case 'p':
        return SaverMode::Preview;
    default:
        return SaverMode::Settings;
    }
}

bool RegisterSaverClass()
{
    WNDCLASSA wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW;
    wc.lpfnWndProc = SaverWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    wc.lpszClassName = SaverClassName;
    return RegisterClassA(&wc) != 0;
}

static void ShowError(const char* text)
{
    wchar_t wide[64];
    WideFrom1251(text, wide, 64);
    MessageBoxW(nullptr, wide, L"", MB_OK);
}

// How long the end of the saver waits for the desktop's redraw.
constexpr DWORD RedrawWaitMs = 500;

static DWORD WINAPI RedrawThread(LPVOID)
{
    InvalidateRect(nullptr, nullptr, FALSE);
    return 0;
}

// Asks every window of the desktop to redraw what lay under the saver. That request
// waits on each window's program, and one that has stopped reading its messages
// would hold it for good: it runs on a thread of its own, which the end of the
// process waits for a short while only.
static void RedrawDesktop()
{
    HANDLE redraw = CreateThread(nullptr, 0, RedrawThread, nullptr, 0, nullptr);
    if (redraw == nullptr)
        return;
    WaitForSingleObject(redraw, RedrawWaitMs);
    CloseHandle(redraw);
}

// Whether a full-screen saver runs already, or starts at this moment. A full-screen
// saver takes the named mutex before it looks for the window and keeps it until its
// close has gone through, so that of two started at once only one passes; a
// preview only looks, so that a running preview never stops a new instance.
static bool AnotherSaverRuns(bool fullScreen)
{
    if (fullScreen) {
        HANDLE mutex = CreateMutexA(nullptr, FALSE, FullScreenMutexName);
        if (mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
            CloseHandle(mutex);
            return true;
        }
        Startup.FullScreenMutex = mutex;
    } else {
        HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, FullScreenMutexName);
        if (mutex != nullptr) {
            CloseHandle(mutex);
            return true;
        }
    }
    return FindWindowA(SaverClassName, SaverTitle) != nullptr;
}

void RunMessageLoop()
{
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // A quit that another program posted, or a fetch that failed: the end nobody
    // asked the password for still takes the covers down and stops the timer.
    if (Saver.Close != CloseState::Closed)
        FinishClose();
}

HWND PreviewParent(const char* text)
{
    HWND parent = reinterpret_cast<HWND>(static_cast<intptr_t>(ParseDecimal(text)));
    // The special handles name no window: HWND_MESSAGE ("-" reads as -3) among them.
    if (!IsWindow(parent))
        return nullptr;
    // Every window on screen lies in a top-level window whose parent is the desktop's
    // own window. Not the desktop's window itself: a child of it is as big as the
    // screen and above the other windows, the preview takes no input, and the desktop
    // never goes, so nothing would end it. Nor a window inside a message-only window:
    // the preview would run unseen for as long as that lives.
    HWND desktop = GetDesktopWindow();
    if (parent == desktop || GetAncestor(GetAncestor(parent, GA_ROOT), GA_PARENT) != desktop)
        return nullptr;
    return parent;
}

// ok, or the message that says what went wrong, and false.
static bool OrSay(bool ok, const char* text)
{
    if (!ok)
        ShowError(text);
    return ok;
}

// The window's first paint, then the frame timer.
static void StartFrameTimer()
{
    UpdateWindow(Saver.Window);
    // Receives the timer thread's id; nothing reads it.
    DWORD id = 0;
    HANDLE timer = CreateThread(nullptr, 0, FrameTimerThread, nullptr, 0, &id);
    if (timer != nullptr)
        CloseHandle(timer);  // never waited for; it ends with the process
}

// The full-screen saver, from the single-instance test to the restored system
// state. Returns false when it ended before the message loop.
static bool RunFullScreen()
{
    if (AnotherSaverRuns(true) || !OrSay(RegisterSaverClass(), NoClassText))
        return false;
    Startup.PreviousActiveWindow = GetActiveWindow();
    // Created 0 x 0: showing it maximised gives the popup the screen's size,
    // whatever that is, and the size handler makes the back buffer then.
    Saver.Window = CreateWindowExA(0, SaverClassName, SaverTitle, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    if (!OrSay(Saver.Window != nullptr, NoWindowText))
        return false;
    ShowCursor(FALSE);
    ShowWindow(Saver.Window, SW_SHOWMAXIMIZED);
    SetWindowPos(Saver.Window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    CoverOtherMonitors();
    StartFrameTimer();
    // Receives the previous screen-saver state; nothing reads it.
    DWORD previous = 0;
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 1, &previous, 0);
    RunMessageLoop();
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 0, &previous, 0);
    // The window goes before the desktop's redraw, and with it and the mutex the
    // saver's claim: a full-screen start while the redraw is awaited runs.
    DestroyWindow(Saver.Window);
    if (Startup.FullScreenMutex != nullptr)
        CloseHandle(Startup.FullScreenMutex);
    Startup.FullScreenMutex = nullptr;
    RedrawDesktop();
    return true;
}

// The preview in the parent that argument 2 names, until its close. Returns false
// when it ended before the message loop.
static bool RunPreview()
{
    if (AnotherSaverRuns(false) || !OrSay(RegisterSaverClass(), NoClassText))
        return false;
    HWND parent = PreviewParent(Argument(2));
    // The inside of the parent: a framed parent's frame is not the preview's.
    if (!GetClientRect(parent, &Startup.ParentRect))
        Startup.ParentRect = RECT{0, 0, 0, 0};
    Shared.PreviewMode = true;
    Saver.Window = CreateWindowExA(0, SaverClassName, SaverTitle, WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0,
                                   Startup.ParentRect.right - Startup.ParentRect.left,
                                   Startup.ParentRect.bottom - Startup.ParentRect.top, parent, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    if (!OrSay(Saver.Window != nullptr, NoWindowText))
        return false;
    ShowWindow(Saver.Window, SW_SHOWNORMAL);
    StartFrameTimer();
    RunMessageLoop();
    DWORD previous = 0;
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 0, &previous, 0);
    return true;
}

int RunZentrix()
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    Saver.Start.seed = ClockSeed(now);

    Saver.Arguments = SplitCommandLine(GetCommandLineA());
    Startup.CommandArg = NormaliseCommandArg(Argument(1));
    LoadSettings();

    SaverMode mode = ModeOf(Startup.CommandArg);
    switch (mode) {
    case SaverMode::ChangePassword:
        ChangePassword();
        break;
    case SaverMode::Settings:
        // The wide call: the ANSI one would pass the Russian captions through the
        // system's code page.
        DialogBoxParamW(GetModuleHandleW(nullptr), L"About", nullptr, SettingsDialogProc, 0);
        break;
    case SaverMode::FullScreen:
        if (!RunFullScreen())
            return 0;
        break;
    case SaverMode::Preview:
        if (!RunPreview())
            return 0;
        break;
    }
    SetActiveWindow(Startup.PreviousActiveWindow);
    return 0;
}
