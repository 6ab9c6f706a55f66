// Zentrix.scr's entry point; everything it does is in startup.cpp.
#include "host/win32/startup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return RunZentrix();
}

