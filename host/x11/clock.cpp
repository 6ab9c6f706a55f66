// The hack's clock, which it hands the core: the monotonic clock, or the test clock
// of -tick-step. Owns the test clock. Main thread only.
#include <ctime>

#include "host/x11/hack.h"

uint32_t TickStepMs = 0;

namespace {

uint32_t TestTick = 0;

}  // namespace

int64_t MonotonicMicroseconds()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

void AdvanceTestClock()
{
    TestTick += TickStepMs;
}

uint32_t HackTickCount()
{
    if (TickStepMs != 0)
        return TestTick;
    // Milliseconds, wrapping like the Windows tick counter.
    return static_cast<uint32_t>(static_cast<uint64_t>(MonotonicMicroseconds() / 1000));
}
