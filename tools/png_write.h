// Writing the software back buffer as a PNG file (8-bit RGB, through libpng).
#pragma once

#include <string>

// Writes SoftPixels to path; on failure returns false with the reason in error.
bool WriteBufferPng(const char* path, std::string& error);
