// The host's shared record (the window, its drawing objects, its start, the command
// line, the close state), the system clock that the host hands the core, and the
// reset of every record of the host. Owns Saver and ExitRequested. Main thread; the
// frame timer reads Saver.Window and ExitRequested.
#include <cstdlib>

#include "host/win32/covers.h"
#include "host/win32/host.h"
#include "host/win32/saver.h"
#include "host/win32/startup.h"

HostState Saver;
std::atomic<bool> ExitRequested{false};

void ResetHost()
{
    RemoveCovers();
    std::free(Saver.Arguments.items);
    Saver = HostState{};
    Covers = CoverState{};
    Startup = StartupState{};
    ExitRequested = false;
}

uint32_t SystemTickCount()
{
    return GetTickCount();
}

const char* Argument(size_t n)
{
    return n < Saver.Arguments.count ? Saver.Arguments.items[n] : "";
}
