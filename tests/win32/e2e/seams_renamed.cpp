// Both implementations of the drawing seam in one program, each under its own names,
// for the identity test: the GDI seam of Zentrix.scr and the software framebuffer.
#define PlatformTickCount GdiTickCount
#define PlatformFillRect GdiFillRect
#include "host/win32/gdi_seam.cpp"
#undef PlatformTickCount
#undef PlatformFillRect

#define PlatformTickCount SoftTickCount
#define PlatformFillRect SoftFillRect
#include "render/softfb.cpp"
#include "render/softclock.cpp"
