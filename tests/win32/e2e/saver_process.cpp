// Helpers of the end-to-end tests; see saver_process.h. No state.
#include "tests/win32/e2e/saver_process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "tests/win32/unit/password_module.h"

// Gives the end-to-end tests their means to launch the saver, follow it, read the screen and
// arrange the registry. Host paths are put into Wine's form, a process is started from them, and
// its handle passes through the waits until StopSaver closes it. The waits poll, and those that
// follow a process or its windows pump messages between looks, so windows on the test's own thread
// stay responsive. Elapsed time is an unsigned tick difference, which stays right when the counter
// wraps. SaverFixture resets the registry state before and after a test.
std::string WinePath(const char* hostPath)
{
    // Wine shows the host's root as drive Z.
    std::string path = std::string("Z:") + hostPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string SaverPath()
{
    // ZX_SCR names another copy (the one unpacked from the release zip).
    const char* other = std::getenv("ZX_SCR");
    return WinePath(other && *other ? other : ZX_SCR_PATH);
}

std::wstring SaverPathW()
{
    std::string path = SaverPath();
    // Widens char by char without a code page conversion, which preserves ASCII paths only.
    return std::wstring(path.begin(), path.end());
}

namespace {

struct WindowSearch {
    DWORD processId;
    std::vector<HWND> found;
};

// EnumWindows offers the top-level windows of the whole desktop, so the owner is compared here.
// TRUE keeps it going after a match, since a process may have several.
BOOL CALLBACK CollectWindow(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window))
        search->found.push_back(window);
    return TRUE;
}

}  // namespace

SaverProcess StartSaver(const std::string& arguments)
{
    return StartProgram(SaverPath(), arguments);
}

SaverProcess StartProgram(const std::string& path, const std::string& arguments)
{
    // The quotes keep a path with spaces together as the program name. CreateProcessA takes a
    // non-const command line, hence a local string passed as &line[0].
    std::string line = "\"" + path + "\"";
    if (!arguments.empty())
        line += " " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    SaverProcess saver;
    // On failure the result keeps its null handle, which StopSaver ignores. On success the caller
    // owns the process handle; the thread handle is not needed and is closed at once.
    if (CreateProcessA(path.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &info)) {
        CloseHandle(info.hThread);
        saver.process = info.hProcess;
        saver.id = info.dwProcessId;
    }
    return saver;
}

DWORD WaitForExit(const SaverProcess& saver, DWORD ms)
{
    DWORD start = GetTickCount();
    for (;;) {
        DWORD code = STILL_ACTIVE;
        // The process is looked at before the clock, so ms = 0 still gives one look and returns
        // without pumping.
        if (WaitForSingleObject(saver.process, 0) == WAIT_OBJECT_0) {
            GetExitCodeProcess(saver.process, &code);
            return code;
        }
        if (GetTickCount() - start >= ms)
            return STILL_ACTIVE;
        PumpFor(10);
    }
}

bool StillRunning(const SaverProcess& saver, DWORD ms)
{
    return WaitForExit(saver, ms) == STILL_ACTIVE;
}

void StopSaver(SaverProcess& saver)
{
    // Covers a process that was never started, such as an unused second, and a repeated call,
    // since the struct is reset below.
    if (saver.process == nullptr)
        return;
    // Gone before the next test starts one: a saver that finds another running
    // ends at once.
    if (WaitForSingleObject(saver.process, 0) != WAIT_OBJECT_0) {
        TerminateProcess(saver.process, 1);
        // TerminateProcess only starts the ending; the wait makes sure that the process is gone.
        WaitForSingleObject(saver.process, EventLimit);
    }
    CloseHandle(saver.process);
    saver = SaverProcess{};
    // Let the desktop repaint what the saver covered.
    PumpFor(200);
}

void SaverFixture::SetUp()
{
    ClearSettings();
    SetUsePassword(false);
    SetPasswordAnswer(true);
}

void SaverFixture::TearDown()
{
    // Processes go first, so that neither can use the registry values while they are removed or
    // write new ones afterwards.
    StopSaver(saver);
    StopSaver(second);
    SetUsePassword(false);
    ClearPasswordModule();
    ClearSettings();
}

HWND MakePlainWindow(const char* className, int stockBrush, const RECT& r)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(stockBrush));
    wc.lpszClassName = className;
    // For a name already registered this fails and the existing class is used, so stockBrush takes
    // effect only on the first call with a given className.
    RegisterClassA(&wc);
    return CreateWindowExA(0, className, "", WS_POPUP | WS_VISIBLE, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance,
                           nullptr);
}

void PumpFor(DWORD ms)
{
    DWORD start = GetTickCount();
    // The body runs before the time is checked, so even ms = 0 dispatches what is waiting once.
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - start < ms);
}

std::vector<HWND> TopWindowsOf(DWORD processId)
{
    WindowSearch search{processId, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForTopWindow(DWORD processId, const char* className, DWORD ms)
{
    // A process that has ended shows no window any more: the wait ends with it,
    // and says how it ended.
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    DWORD start = GetTickCount();
    HWND found = nullptr;
    for (;;) {
        for (HWND window : TopWindowsOf(processId))
            if (ClassOf(window) == className)
                found = window;
        // Checked after the search, so a window already there is found even with ms = 0. If the
        // process could not be opened, this time limit is the only other way out.
        if (found != nullptr || GetTickCount() - start >= ms)
            break;
        if (process != nullptr && WaitForSingleObject(process, 0) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process, &code);
            std::fprintf(stderr, "process %lu ended with 0x%lx before it showed a %s window\n",
                         processId, code, className);
            break;
        }
        PumpFor(20);
    }
    if (process != nullptr)
        CloseHandle(process);
    return found;
}

std::string ClassOf(HWND window)
{
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::wstring TextOf(HWND window)
{
    wchar_t text[512] = {};
    // WM_GETTEXT rather than GetWindowTextW: it reaches windows of other processes.
    SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    return text;
}

// At 32 bits a pixel the rows need no padding, so pixel (x, y) is bits[y * w + x]. The pixel
// memory belongs to the bitmap and goes with it.
MemoryBitmap MakeMemoryBitmap(int w, int h)
{
    HDC screen = GetDC(nullptr);
    MemoryBitmap m = {};
    m.dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m.bitmap = CreateDIBSection(m.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m.bits = static_cast<uint32_t*>(bits);
    m.old = SelectObject(m.dc, m.bitmap);
    return m;
}

void EndMemoryBitmap(MemoryBitmap& m)
{
    // The original bitmap goes back first, because one still selected into a device context cannot
    // be deleted.
    SelectObject(m.dc, m.old);
    DeleteObject(m.bitmap);
    DeleteDC(m.dc);
    m = MemoryBitmap{};
}

Picture CaptureScreen(const RECT& r)
{
    Picture p;
    p.width = r.right - r.left;
    p.height = r.bottom - r.top;
    p.pixels.assign(static_cast<size_t>(p.width) * p.height, 0);
    MemoryBitmap m = MakeMemoryBitmap(p.width, p.height);
    HDC screen = GetDC(nullptr);
    BitBlt(m.dc, 0, 0, p.width, p.height, screen, r.left, r.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    // GDI may batch the copy; the flush completes it before the pixels are read directly from
    // memory.
    GdiFlush();
    // The top byte of a 32-bit BI_RGB pixel carries no colour. Masking it off keeps it from making
    // equal colours differ.
    for (size_t i = 0; i < p.pixels.size(); ++i)
        p.pixels[i] = m.bits[i] & 0xFFFFFFu;
    EndMemoryBitmap(m);
    return p;
}

Picture CaptureScreen()
{
    RECT r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return CaptureScreen(r);
}

bool WaitForFrames(const SaverProcess& saver, int n, DWORD ms)
{
    RECT r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return WaitForFrames(saver, n, ms, r);
}

bool WaitForFrames(const SaverProcess& saver, int n, DWORD ms, const RECT& r)
{
    const DWORD start = GetTickCount();
    Picture last = CaptureScreen(r);
    for (int seen = 0; seen < n;) {
        if (WaitForSingleObject(saver.process, 0) == WAIT_OBJECT_0 || GetTickCount() - start >= ms)
            return false;
        PumpFor(5);
        Picture now = CaptureScreen(r);
        // Counts differences between captures, not paints: an identical frame adds nothing, and
        // several frames between two captures count as one.
        if (now.pixels != last.pixels) {
            ++seen;
            last = std::move(now);
        }
    }
    return true;
}

CloudCheck CheckCloud(const Picture& p)
{
    // Outside the picture counts as lit, so that squares cut off at an edge pass.
    auto lit = [&](int x, int y) {
        return x < 0 || y < 0 || x >= p.width || y >= p.height || p.At(x, y) != 0;
    };
    CloudCheck c;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            uint32_t v = p.At(x, y);
            if (v == 0)
                continue;
            ++c.lit;
            // Compares blue with green and then with red: 0x808080 is grey, 0x808081 is counted.
            if ((v & 0xFF) != ((v >> 8) & 0xFF) || (v & 0xFF) != ((v >> 16) & 0xFF))
                ++c.notGrey;
            bool inBlock = false;
            // Tries the nine 3 x 3 squares that contain the pixel, by their top left corner (ox,
            // oy). For pixel (5, 5) the corners run from (3, 3) to (5, 5), and k = 5 tests the
            // cell at offset (2, 1). A lit pixel at (0, 0) passes with the first square, whose
            // other cells all lie outside the picture.
            for (int oy = y - 2; oy <= y && !inBlock; ++oy)
                for (int ox = x - 2; ox <= x && !inBlock; ++ox) {
                    bool full = true;
                    for (int k = 0; k < 9 && full; ++k)
                        full = lit(ox + k % 3, oy + k / 3);
                    inBlock = full;
                }
            if (!inBlock) {
                ++c.outsideBlocks;
                c.outsideAt.push_back(static_cast<size_t>(y) * p.width + x);
            }
        }
    return c;
}

int DifferentPixels(const Picture& a, const Picture& b)
{
    int n = 0;
    // Stops at the shorter picture, so pixels that only one of them has are not counted.
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        n += a.pixels[i] != b.pixels[i];
    return n;
}

void ClearSettings()
{
    // Fails if the key does not exist, which is ignored: the wanted state is then already there.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Zentrix");
}

void SetSetting(const char* name, const char* value)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Zentrix", 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    // strlen leaves out the ending zero, so "1" is stored as a single byte.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>(strlen(value)));
    RegCloseKey(key);
}

void SetUsePassword(bool on)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    if (on) {
        DWORD one = 1;
        RegSetValueExA(key, "ScreenSaveUsePassword", 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&one), sizeof one);
    } else {
        RegDeleteValueA(key, "ScreenSaveUsePassword");
    }
    RegCloseKey(key);
}

DWORD PasswordCalls()
{
    return ReadPasswordRecord().calls;
}

HWND PasswordOwner()
{
    // The cast to uintptr_t brings the recorded number to pointer width before it becomes a
    // handle.
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(ReadPasswordRecord().owner));
}

void ClearPasswordModule()
{
    RegDeleteKeyA(HKEY_CURRENT_USER, ZX_PASSWORD_MODULE_KEY);
}

bool WaitForPasswordCalls(DWORD calls, DWORD ms)
{
    DWORD start = GetTickCount();
    // The count is a total, so calls must include those recorded earlier in the test. Unlike the
    // other waits this one only sleeps: windows on the calling thread get no posted messages
    // dispatched meanwhile.
    while (PasswordCalls() < calls) {
        if (GetTickCount() - start >= ms)
            return false;
        Sleep(20);
    }
    return true;
}
