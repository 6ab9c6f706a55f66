// The saver window's own declarations beyond host.h: the overlay text of the
// painter, the close state of the window procedure, the class registration and the
// Russian texts of the program. Main thread only.
#pragma once

#include <windows.h>

#include <cstdint>

#include "render/frame.h"

// ---- Painter ----------------------------------------------------------------

// The overlay's text as GDI draws it: the core's (FpsText, UTF-8) in UTF-16 with two
// blanks after it, so that a shorter figure (100 down to 99, say) leaves no digit of
// the longer one behind. text holds FpsTextSize + 3 characters; returns the length
// before its terminating zero.
// UTF-16 takes no more units than UTF-8 takes bytes.
constexpr int FpsTextSize = OverlayTextSize;
int WideOverlayText(const char* utf8, wchar_t* text);

// ---- Window procedure -------------------------------------------------------

// The close's own work once it may go through: the exit flag, the covers down, the
// drawing objects freed, painting off, the quit message posted. Also for an end
// that no one can refuse (the message loop ended without the close).
void FinishClose();
// A close request to any of the saver's windows (WM_CLOSE, or WM_SYSCOMMAND with
// SC_CLOSE exactly): runs the close sequence and returns true, so that the message
// goes no further; any other message: false.
bool OnCloseRequest(UINT message, WPARAM wParam);

// The user's input on any of the saver's windows (its own, the monitor covers): a
// key press, a button press, a wheel turn or a move goes through the exit rules to
// the close sequence; any other message does nothing.
void OnSaverInput(UINT message);

// ---- Start-up -----------------------------------------------------------------

extern const char SaverClassName[];   // "Zentrix"
extern const char SaverTitle[];       // "Zentrix Screen Saver"
// Held by a full-screen saver from before its window test to the end of its process.
extern const char FullScreenMutexName[];

// Registers the class "Zentrix"; true when the system returned an atom.
bool RegisterSaverClass();

// ---- Texts --------------------------------------------------------------------

// The program's Russian texts are kept as code page 1251 bytes and shown through
// the wide calls, so they read the same whatever the system's ANSI code page.
// Converts text to UTF-16 in wide (room for size characters, terminating zero
// included) and returns the number of characters before the zero.
int WideFrom1251(const char* text, wchar_t* wide, int size);

extern const char NoClassText[];      // "Невозможно зарегистрировать окно !"
extern const char NoWindowText[];     // "Невозможно создать окно !"
