// Helpers of the end-to-end tests: start Zentrix.scr as a real process inside the
// Wine desktop, find its windows, read the screen back, set the registry values it
// reads. Each test program runs one test at a time on its main thread.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/win32/unit/support.h"

// ---- The saver process ----------------------------------------------------------

// How long a test waits for what must happen (a window shown, a frame painted, a
// process gone): each wait returns at the event, so only a fault waits this long,
// and a busy machine has room.
constexpr DWORD EventLimit = 30000;

struct SaverProcess {
    HANDLE process = nullptr;
    DWORD id = 0;
};

// Zentrix.scr as Wine sees it.
std::string SaverPath();
std::wstring SaverPathW();
// A file of the build as Wine sees it, from its path on the host.
std::string WinePath(const char* hostPath);
// Starts the program at path with the given arguments (the program name comes first).
SaverProcess StartProgram(const std::string& path, const std::string& arguments);
// Starts Zentrix.scr with the given arguments (the program name comes first).
SaverProcess StartSaver(const std::string& arguments);
// Waits up to ms for the process to end; its exit code, or STILL_ACTIVE.
DWORD WaitForExit(const SaverProcess& saver, DWORD ms);
// True while the process runs, after giving it ms to end.
bool StillRunning(const SaverProcess& saver, DWORD ms = 0);
// Ends the process if it still runs and closes its handle; for the end of a test.
void StopSaver(SaverProcess& saver);

// The fixture that every end-to-end test starts from: no stored settings, no
// password switch, the test password module accepting; afterwards the processes in
// saver and second are stopped and the switch, the module's records and the
// settings are gone again.
class SaverFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    SaverProcess saver, second;
};

// Waits like Sleep, but dispatches the calling thread's messages meanwhile (the
// preview parent lives on the test's thread).
void PumpFor(DWORD ms);

// A plain visible popup of the test's own on its thread, filled with a stock brush
// (a preview parent, a desktop for the saver to cover); the class is registered on
// first use.
HWND MakePlainWindow(const char* className, int stockBrush, const RECT& r);

// ---- Its windows ------------------------------------------------------------

// The top-level windows of the process that are visible, whatever their class.
std::vector<HWND> TopWindowsOf(DWORD processId);
// Polls up to ms for a visible top-level window of the process with the class;
// nullptr at once when the process has ended (its exit code goes to stderr).
HWND WaitForTopWindow(DWORD processId, const char* className, DWORD ms);
std::string ClassOf(HWND window);
std::wstring TextOf(HWND window);

// ---- The screen ---------------------------------------------------------------

// Waits until the screen's area r (the whole screen without one) has changed n
// times, each change a frame that the process painted and the system put on the
// screen; false when the process ended or ms passed first. Two changes after a
// message was posted to a window of the saver mean that its procedure has taken the
// message: a window is painted only once no posted message is waiting, and its paint
// reaches the screen when its thread waits for the next one.
bool WaitForFrames(const SaverProcess& saver, int n, DWORD ms);
bool WaitForFrames(const SaverProcess& saver, int n, DWORD ms, const RECT& r);

// Pixels as 0x00RRGGBB, rows top down.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A top-down 32-bit DIB section of w x h, selected into a memory device context
// made like the screen's, as the saver's back buffer is; EndMemoryBitmap deletes both.
struct MemoryBitmap {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    uint32_t* bits;
};
MemoryBitmap MakeMemoryBitmap(int w, int h);
void EndMemoryBitmap(MemoryBitmap& m);

// The screen's area r, read through the screen's device context.
Picture CaptureScreen(const RECT& r);
Picture CaptureScreen();

struct CloudCheck {
    int lit = 0;            // pixels that are not black
    int notGrey = 0;        // lit pixels with r, g, b not all equal
    int outsideBlocks = 0;  // lit pixels that lie in no fully lit 3 x 3 square
    std::vector<size_t> outsideAt;  // where they are, as indices into the pixels
};
CloudCheck CheckCloud(const Picture& p);
int DifferentPixels(const Picture& a, const Picture& b);

// ---- The registry ---------------------------------------------------------------

// HKLM\Software\Zentrix: removed, or one value set as the one-byte text the
// settings dialog writes.
void ClearSettings();
void SetSetting(const char* name, const char* value);
// HKCU\Control Panel\Desktop, "ScreenSaveUsePassword": a DWORD, or removed.
void SetUsePassword(bool on);

// The test password module (installed as the system's PASSWORD.CPL): its records
// of calls and of the owner window, and forgetting both; SetPasswordAnswer (support.h)
// sets its next answer.
DWORD PasswordCalls();
HWND PasswordOwner();
void ClearPasswordModule();
// Waits until the module has been asked `calls` times in all, up to ms.
bool WaitForPasswordCalls(DWORD calls, DWORD ms);
