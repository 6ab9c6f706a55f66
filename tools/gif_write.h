// Writing frames of the software back buffer as one looping animated GIF (through
// giflib): a palette of the 256 grey levels, the first frame whole and each later one
// as the rectangle that changed since, drawn over the last. One GIF at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Starts a GIF of SoftRun.Width x SoftRun.Height on file. Each call returns false with the
// reason in error when the frames are not grey or a write failed; the GIF is then
// ended and the file is left to the caller to close.
bool BeginGif(FILE* file, std::string& error);
// Adds SoftRun.Pixels as the next frame, shown for delay hundredths of a second.
bool AddGifFrame(uint32_t delay, std::string& error);
// Writes the trailer.
bool EndGif(std::string& error);

// The hundredths of a second that a frame shown from startMs to endMs gets, so that
// the delays of a run add up to its time rounded (halves to even) to a hundredth.
uint32_t GifDelay(uint64_t startMs, uint64_t endMs);
