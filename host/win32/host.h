// The Win32 host's shared state and procedures: the window and drawing-object
// variables, the gates between the main thread and the frame timer, and the entry
// points of the settings store, the dialogs and the password hooks. The portable
// flags, PreviewMode and MouseMoveCount live in types/state.h, the frame count and
// the overlay's start tick in render/frame.h.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "host/win32/command_line.h"
#include "render/frame.h"
#include "types/state.h"

// ---- Command line -----------------------------------------------------------

// Argument n of the saver's own command line (split by SplitCommandLine,
// command_line.h), or empty text when there is none.
const char* Argument(size_t n);

// ---- Shared saver state (main thread unless said otherwise) ----------------

// The system's tick counter, as the clock the saver hands the core.
uint32_t SystemTickCount();

// Where the close sequence stands. Asking covers the password prompt, whose own
// message loop can dispatch another close request to the window.
enum class CloseState { Running, Asking, Closed };

// The saver's window, its drawing objects, its start and its command line; the
// member initialisers are the start values.
struct HostState {
    HWND Window = nullptr;         // written before the frame timer starts, read by it
    bool PaintEnabled = false;     // WM_PAINT reaches PaintFrame only while true
    HDC WindowDC = nullptr;
    HDC BackDC = nullptr;
    HBITMAP BackBitmap = nullptr;  // a 32-bit top-down DIB section, selected into BackDC
    RECT ClientRect = {0, 0, 0, 0};  // left and top always 0
    // What the window's creation starts the core with: the seed from the clock at
    // start-up, the system clock, and the settings as they are at the creation.
    SaverStart Start = {SharedState{}, 0, SystemTickCount, 0};
    // The saver's own command line; element 0 is the program. Filled at start-up, by
    // tests through SplitCommandLine.
    ArgumentList Arguments = {nullptr, 0};
    // Written by the window procedure; the password hooks read it.
    CloseState Close = CloseState::Running;
};
extern HostState Saver;
// Set once by CloseSaver; polled by the frame timer. Not in the record: an atomic
// is not assigned a fresh one.
extern std::atomic<bool> ExitRequested;

// The host's records back to their start values, one assignment each, with what
// they own released (the command line's block, the covers): tests.
void ResetHost();

// ---- Settings store and dialog ---------------------------------------------

void LoadSettings();
void SaveSettings();
INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Password hooks ---------------------------------------------------------

bool CheckPassword();
void ChangePassword();

// ---- Window, paint, frame timer --------------------------------------------

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void OnCreate();
void OnSize(HWND window);
void CloseSaver();
void PaintFrame();
// After a paint message: false, the window left to the default window procedure's
// BeginPaint and EndPaint. The measuring twin validates it itself where
// ZENTRIX_PAINT is "self" (and then answers true), to measure that way.
bool ValidatePaintedWindow(HWND window);
// The measuring twin's report (built with ZX_MEASURE; in Zentrix.scr it does
// nothing): when the environment variable ZENTRIX_PAINT_COUNT names a file, writes
// to it the frames painted, the milliseconds since the animation started, the
// frames that copied only their changes, their copies and pixels, and the most
// pixels of one such frame. Called once, at the close.
void WritePaintCount();
DWORD WINAPI FrameTimerThread(LPVOID);
