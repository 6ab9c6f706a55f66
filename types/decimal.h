// Decimal text for window handles on the command line and for the frame-rate
// overlay, and the overlay's arithmetic. No state.
#pragma once

#include <cstdint>
#include <string>

// Every character counts as its code minus 48, in 32-bit arithmetic that wraps;
// nothing is rejected, and empty text gives 0.
int32_t ParseDecimal(const char* text);

// n must be 0 or more; no sign, no leading zero, "0" for 0.
std::string FormatDecimal(int32_t n);
