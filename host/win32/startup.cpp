// Start-up: the clock seed, the mode from the command line, the settings, and then
// the password-change dialog, the settings dialog or the saver window with its
// frame timer and message loop. Owns CommandArg, PreviousActiveWindow and
// ParentRect; writes PreviewMode and SaverWindow. Main thread only.
#include "host/win32/covers.h"
#include "types/decimal.h"
#include "host/win32/host.h"
#include "render/frame.h"
#include "types/random.h"
#include "host/win32/saver.h"
#include "host/win32/startup.h"

const char SaverClassName[] = "Zentrix";
const char SaverTitle[] = "Zentrix Screen Saver";
const char FullScreenMutexName[] = "ZentrixFullScreenSaver";

const char* CommandArg = "";
HWND PreviousActiveWindow = nullptr;
RECT ParentRect = {0, 0, 0, 0};

// The full-screen saver's hold on FullScreenMutexName, from its start to its close.
static HANDLE FullScreenMutex = nullptr;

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
        FullScreenMutex = mutex;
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
    if (SaverCloseState != CloseState::Closed)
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

// The saver window, from the single-instance test to the restored system state.
// Returns false when it ended before the message loop.
static bool RunSaver(SaverMode mode)
{
    bool fullScreen = mode == SaverMode::FullScreen;
    if (AnotherSaverRuns(fullScreen))
        return false;
    if (!RegisterSaverClass()) {
        ShowError(NoClassText);
        return false;
    }
    HINSTANCE instance = GetModuleHandleA(nullptr);
    ParentRect = RECT{0, 0, 0, 0};
    if (fullScreen) {
        PreviousActiveWindow = GetActiveWindow();
        // Created 0 x 0: showing it maximised gives the popup the screen's size,
        // whatever that is, and the size handler makes the back buffer then.
        SaverWindow = CreateWindowExA(0, SaverClassName, SaverTitle, WS_POPUP, 0, 0,
                                      ParentRect.right - ParentRect.left,
                                      ParentRect.bottom - ParentRect.top, nullptr, nullptr,
                                      instance, nullptr);
    } else {
        HWND parent = PreviewParent(Argument(2));
        // The inside of the parent: a framed parent's frame is not the preview's.
        if (!GetClientRect(parent, &ParentRect))
            ParentRect = RECT{0, 0, 0, 0};
        Shared.PreviewMode = true;
        SaverWindow = CreateWindowExA(0, SaverClassName, SaverTitle,
                                      WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0,
                                      ParentRect.right - ParentRect.left,
                                      ParentRect.bottom - ParentRect.top, parent, nullptr,
                                      instance, nullptr);
    }
    if (SaverWindow == nullptr) {
        ShowError(NoWindowText);
        return false;
    }
    if (fullScreen)
        ShowCursor(FALSE);
    ShowWindow(SaverWindow, fullScreen ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    if (fullScreen) {
        SetWindowPos(SaverWindow, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        CoverOtherMonitors();
    }
    UpdateWindow(SaverWindow);

    // Receives the timer thread's id and then the previous screen-saver state;
    // nothing reads it.
    DWORD scratch = 0;
    HANDLE timer = CreateThread(nullptr, 0, FrameTimerThread, nullptr, 0, &scratch);
    if (timer != nullptr)
        CloseHandle(timer);  // never waited for; it ends with the process
    if (fullScreen)
        SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 1, &scratch, 0);

    RunMessageLoop();

    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 0, &scratch, 0);
    if (fullScreen) {
        // The window goes before the desktop's redraw, and with it and the mutex the
        // saver's claim: a full-screen start while the redraw is awaited runs.
        DestroyWindow(SaverWindow);
        if (FullScreenMutex != nullptr)
            CloseHandle(FullScreenMutex);
        FullScreenMutex = nullptr;
        RedrawDesktop();
    }
    return true;
}

int RunZentrix()
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    StartOfSaver.seed = ClockSeed(now);

    Arguments = SplitCommandLine(GetCommandLineA());
    CommandArg = NormaliseCommandArg(Argument(1));
    LoadSettings();

    SaverMode mode = ModeOf(CommandArg);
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
    case SaverMode::Preview:
        if (!RunSaver(mode))
            return 0;
        break;
    }
    SetActiveWindow(PreviousActiveWindow);
    return 0;
}
