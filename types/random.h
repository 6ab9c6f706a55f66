// The program's one random generator (PCG32, XSH RR variant): the figure picker,
// the shuffle and the spin speeds all draw from it. Seeded once at start-up from
// the clock, and by tests with fixed seeds. Main thread only.
#pragma once

#include <cstdint>

// Restarts the sequence; the same seed always gives the same draws. The
// generator starts as RandomSeed(0) leaves it, so this is also its reset.
void RandomSeed(uint32_t seed);

// An integer uniform in 0 .. n - 1, without modulo bias; n must be at least 1.
uint32_t RandomInt(uint32_t n);

// A real uniform in [0, 1): a 32-bit draw times 2^-32, exact in a double.
double RandomReal();

// The raw 32-bit output, for tests of the generator itself.
uint32_t RandomNext();
