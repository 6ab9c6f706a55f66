// The host's shared variables with their start values, and the command line.
#include "host.h"

// Holds the window, drawing and argument state the host shares; ResetHostState repeats these start
// values, so change both together, and it drops the handles without releasing them.
HWND SaverWindow = nullptr;
bool PaintEnabled = false;
std::atomic<bool> ExitRequested{false};
HDC WindowDC = nullptr;
HDC BackDC = nullptr;
HBITMAP BackBitmap = nullptr;
RECT ClientRect = {0, 0, 0, 0};
DWORD FpsStartTick = 0;
int32_t MouseMoveCount = 0;

std::vector<std::string> Arguments;

void ResetHostState()
{
    SaverWindow = nullptr;
    PaintEnabled = false;
    ExitRequested = false;
    WindowDC = nullptr;
    BackDC = nullptr;
    BackBitmap = nullptr;
    ClientRect = RECT{0, 0, 0, 0};
    FpsStartTick = 0;
    MouseMoveCount = 0;
    Arguments.clear();
}

// Past the end it gives an empty string, never null; otherwise the pointer lasts only until
// Arguments changes.
const char* Argument(size_t n)
{
    return n < Arguments.size() ? Arguments[n].c_str() : "";
}

std::vector<std::string> SplitCommandLine(const char* line)
{
    std::vector<std::string> args;
    // Unsigned, so that bytes from 128 up count as text, not as negative blanks.
    const unsigned char* c = reinterpret_cast<const unsigned char*>(line);
    for (;;) {
        while (*c != 0 && *c <= 32)
            ++c;
        if (*c == 0)
            break;
        std::string arg;
        bool quoted = false;
        while (*c != 0 && (quoted || *c > 32)) {
            // A quote toggles anywhere and is dropped: a"b c"d gives ab cd, and "" an empty
            // argument.
            if (*c == '"')
                quoted = !quoted;
            else
                arg += static_cast<char>(*c);
            ++c;
        }
        args.push_back(arg);
    }
    return args;
}
