// The host's shared variables with their start values, the close state of the
// saver window, the system clock that the host hands the core, and the command
// line's arguments (split by command_line.cpp). Owns the variables of host.h and
// SaverCloseState. Main thread; the frame timer reads SaverWindow and ExitRequested.
#include <cstdlib>

#include "host/win32/host.h"
#include "host/win32/saver.h"

HWND SaverWindow = nullptr;
bool PaintEnabled = false;
std::atomic<bool> ExitRequested{false};
HDC WindowDC = nullptr;
HDC BackDC = nullptr;
HBITMAP BackBitmap = nullptr;
RECT ClientRect = {0, 0, 0, 0};

ArgumentList Arguments = {nullptr, 0};
SaverStart StartOfSaver = {SharedState{}, 0, SystemTickCount, 0};

// Written by the window procedure; the password hooks read it.
CloseState SaverCloseState = CloseState::Running;

void ResetSaverWindow()
{
    SaverCloseState = CloseState::Running;
}

void ResetHostState()
{
    SaverWindow = nullptr;
    PaintEnabled = false;
    ExitRequested = false;
    WindowDC = nullptr;
    BackDC = nullptr;
    BackBitmap = nullptr;
    ClientRect = RECT{0, 0, 0, 0};
    StartOfSaver = SaverStart{SharedState{}, 0, SystemTickCount, 0};
    std::free(Arguments.items);
    Arguments = ArgumentList{nullptr, 0};
}

uint32_t SystemTickCount()
{
    return GetTickCount();
}

const char* Argument(size_t n)
{
    return n < Arguments.count ? Arguments.items[n] : "";
}
