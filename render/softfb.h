// The native platform seam: a software back buffer of 32-bit pixels and a tick
// counter that tests and tools set by hand. Used by the native tools, the
// benchmark and the portable tests; Zentrix.scr has the GDI seam instead.
#pragma once

#include <cstdint>
#include <vector>

#include "types.h"

// What PlatformTickCount returns; 0 at start.
extern uint32_t SoftTick;

// The buffer: SoftWidth x SoftHeight pixels, rows top to bottom, each pixel
// 0x00rrggbb (the layout of a 32-bit device-independent bitmap). Empty at start.
extern int32_t SoftWidth, SoftHeight;
extern std::vector<uint32_t> SoftPixels;
// The background colour left by the last fill, as a colour value; black at start.
extern Colour SoftBkColour;
// Number of fills since the last reset, whether anything was inside or not.
extern uint32_t SoftFillCount;

// Makes the buffer w x h (at least 0 each) and all black.
void SoftResize(int32_t w, int32_t h);
// The colour value of a pixel inside the buffer.
Colour SoftPixel(int32_t x, int32_t y);

// The one conversion between colour values (0x00bbggrr) and pixels (0x00rrggbb);
// it is its own inverse.
uint32_t SwapRedBlue(uint32_t v);

// Empties the buffer and puts the tick, the colour and the count back to start.
void ResetSoftFrame();
