// The software back buffer: the drawing seam's rectangle fill over a buffer of
// 32-bit pixels in memory. Used by the native tools, the benchmark, the portable
// tests and any host that shows its frames from memory; the clock is apart, in
// softclock.h, so that a host with a real clock links this fill alone.
#pragma once

#include <cstdint>
#include <vector>

#include "render/pixels.h"
#include "types/types.h"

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
// The buffer as the fill routine sees it.
PixelBuffer SoftBuffer();

// Empties the buffer and puts the colour and the count back to start.
void ResetSoftFrame();
