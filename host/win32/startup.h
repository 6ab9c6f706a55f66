// Start-up: its own state and its pure steps, exposed for the tests (the clock
// seed, the normalised first argument and the mode it selects), the message loop
// and the whole run that WinMain calls. Main thread only.
#pragma once

#include <windows.h>

#include <cstdint>

enum class SaverMode { ChangePassword, FullScreen, Preview, Settings };

// The start-up's own state; the member initialisers are the start values.
struct StartupState {
    const char* CommandArg = "";           // argument 1 without its first character
    HWND PreviousActiveWindow = nullptr;   // full screen: the active window before ours
    RECT ParentRect = {0, 0, 0, 0};        // preview: the parent's client area
    // The full-screen saver's hold on FullScreenMutexName, from its start to its close.
    HANDLE FullScreenMutex = nullptr;
};
extern StartupState Startup;

// Milliseconds since midnight of the given time.
uint32_t ClockSeed(const SYSTEMTIME& t);
// An argument of two or more characters loses its first, whatever it is: the rest of
// the same text.
const char* NormaliseCommandArg(const char* arg);
// Exactly one letter, in either case: "A"/"a", "S"/"s", "P"/"p"; anything else,
// a longer argument included, is settings.
SaverMode ModeOf(const char* arg);

// The preview's parent from argument 2's decimal handle, or null when that names no
// window a preview can be seen in: none at all, the desktop's own window, or one
// inside a message-only window. A window not shown yet is taken, as its program may
// show it later; until then the preview is not painted.
HWND PreviewParent(const char* text);

// The saver's message loop, until the quit message or a failed fetch; a loop that
// ended without the close finishes it (no password asked).
void RunMessageLoop();

// The whole run; returns the exit code, which is always 0.
int RunZentrix();
