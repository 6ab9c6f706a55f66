// Decimal text for window handles on the command line and for the frame-rate
// overlay, and the overlay's arithmetic. No state.
#pragma once

#include <cstdint>

// Every character counts as its code minus 48, in 32-bit arithmetic that wraps;
// nothing is rejected, and empty text gives 0.
int32_t ParseDecimal(const char* text);

// Room for the digits of any int32_t and the closing zero.
constexpr int DecimalTextSize = 11;

// n must be 0 or more; no sign, no leading zero, "0" for 0. Writes the digits and a
// closing zero to text, which has room for DecimalTextSize characters; returns the
// number of digits.
int FormatDecimal(int32_t n, char* text);

// The frame-rate overlay's number: frames / elapsed rounded to a 64-bit
// significand, times 1000 rounded again, truncated towards zero. elapsed is in
// milliseconds and must not be 0 (the overlay then shows no number); frames is 0
// or more. A rate beyond the 32-bit range, which a tick counter that has wrapped
// since the start can produce, gives INT32_MAX.
int32_t FpsRate(int32_t frames, uint32_t elapsed);
