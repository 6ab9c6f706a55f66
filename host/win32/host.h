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

// ---- Shared saver state (main thread unless said otherwise) ----------------

extern HWND SaverWindow;                 // written before the frame timer starts, read by it
extern bool PaintEnabled;                // WM_PAINT reaches PaintFrame only while true
extern std::atomic<bool> ExitRequested;  // set once by CloseSaver; polled by the frame timer
extern HDC WindowDC;
extern HDC BackDC;
extern HBITMAP BackBitmap;               // a 32-bit top-down DIB section, selected into BackDC
extern RECT ClientRect;                  // left and top always 0

// The system's tick counter, as the clock the saver hands the core.
uint32_t SystemTickCount();
// What the saver window's creation starts the core with: the seed from the clock at
// start-up, the system clock, and the settings as they are at the creation.
extern SaverStart StartOfSaver;

// Puts the variables above back to their start values (tests).
void ResetHostState();

// ---- Command line -----------------------------------------------------------

// The saver's own command line; element 0 is the program. Filled at start-up, by
// tests through SplitCommandLine; ResetHostState releases it.
extern ArgumentList Arguments;
// Argument n, or empty text when there is none.
const char* Argument(size_t n);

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
// The measuring twin's report (built with ZX_MEASURE; in Zentrix.scr it does
// nothing): when the environment variable ZENTRIX_PAINT_COUNT names a file, writes
// to it the frames painted, the milliseconds since the animation started, the
// frames that copied only their changes, their copies and pixels, and the most
// pixels of one such frame. Called once, at the close.
void WritePaintCount();
DWORD WINAPI FrameTimerThread(LPVOID);
