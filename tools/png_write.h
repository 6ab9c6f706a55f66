// Writing the software back buffer as a PNG file (8-bit RGB, through libpng).
#pragma once

#include <cstdio>
#include <string>

// Writes SoftRun.Pixels to file; on failure returns false with the reason in error.
bool WriteBufferPng(FILE* file, std::string& error);
