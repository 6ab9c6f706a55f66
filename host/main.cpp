// Zentrix.scr's entry point; everything it does is in startup.cpp.
#include <cstdlib>

#include "startup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return RunZentrix();
}

// The saver never throws; should the runtime ever end the program this way, it needs
// no text. Replacing the default handler keeps its demangler and formatted output
// out of the executable.
namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    abort();
}
}  // namespace __gnu_cxx
