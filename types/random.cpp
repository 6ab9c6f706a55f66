// PCG32 (M. E. O'Neill): 64-bit linear congruential state, 32-bit permuted output.
// Chosen for its small state, its good statistical quality and its integer-only
// arithmetic, which gives the same sequence in the native and the Windows build.
#include "types/random.h"

namespace {

constexpr uint64_t Multiplier = 6364136223846793005ULL;
constexpr uint64_t Increment = 1442695040888963407ULL;  // any odd constant

// Start value: the state that RandomSeed(0) leaves.
uint64_t State = 0x1a08ee1184ba6d32ULL;

}  // namespace

uint32_t RandomNext()
{
    uint64_t old = State;
    State = old * Multiplier + Increment;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    uint32_t rot = static_cast<uint32_t>(old >> 59);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

void RandomSeed(uint32_t seed)
{
    // The reference seeding: step once, add the seed, step again.
    State = 0;
    RandomNext();
    State += seed;
    RandomNext();
}

uint32_t RandomInt(uint32_t n)
{
    // Reject the few low outputs that would make some results more likely.
    uint32_t threshold = (0u - n) % n;
    for (;;) {
        uint32_t r = RandomNext();
        if (r >= threshold)
            return r % n;
    }
}

double RandomReal()
{
    return static_cast<double>(RandomNext()) * (1.0 / 4294967296.0);
}
