// The self-pacing hosts' clock (clock.h): the monotonic clock, the test clock of
// -tick-step, the seed from the time. Owns the test clock. Main thread only.
#include "host/common/clock.h"

#include <unistd.h>

#include <ctime>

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

uint32_t HostTickCount()
{
    if (TickStepMs != 0)
        return TestTick;
    // Milliseconds, wrapping like the Windows tick counter.
    return static_cast<uint32_t>(static_cast<uint64_t>(MonotonicMicroseconds() / 1000));
}

uint32_t ClockSeed()
{
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<uint32_t>(t.tv_sec) ^ static_cast<uint32_t>(t.tv_nsec) ^
           (static_cast<uint32_t>(getpid()) << 16);
}
