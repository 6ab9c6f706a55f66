// Every finite float through the software sine and cosine, rounded back to float as
// the drawing pass rounds its turns, against the x87 unit's: the proof that the web
// build's pose equals the native one for any angle. Prints the count of differences
// and the first few; exit 1 if there is any. Threads share the range.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "extended/soft_extended.h"

namespace {

std::atomic<uint64_t> Differences{0};
std::atomic<uint64_t> Checked{0};

void Sweep(uint64_t begin, uint64_t end)
{
    uint64_t checked = 0;
    for (uint64_t b = begin; b < end; ++b) {
        const uint32_t bits = static_cast<uint32_t>(b);
        float x;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x))
            continue;
        const float hs = static_cast<float>(sinl(x)), hc = static_cast<float>(cosl(x));
        const float ss = static_cast<float>(SoftSin(SoftExtended(x)));
        const float sc = static_cast<float>(SoftCos(SoftExtended(x)));
        ++checked;
        if (std::memcmp(&hs, &ss, 4) != 0 || std::memcmp(&hc, &sc, 4) != 0) {
            if (Differences.fetch_add(1) < 20)
                std::printf("differs at %a (0x%08x): sin %a vs %a, cos %a vs %a\n", x, bits, hs, ss, hc, sc);
        }
    }
    Checked += checked;
}

}  // namespace

int main(int argc, char** argv)
{
    // Optional: threads, and the float bit patterns first..last (default all).
    const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1]))
                                      : std::max(1u, std::thread::hardware_concurrency());
    const uint64_t first = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 0;
    const uint64_t last = argc > 3 ? std::strtoull(argv[3], nullptr, 0) : 0xffffffffull;
    const uint64_t total = last - first + 1;
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(Sweep, first + total * t / threads, first + total * (t + 1) / threads);
    for (std::thread& t : pool)
        t.join();
    std::printf("%llu floats, %llu with a differing sine or cosine\n",
                static_cast<unsigned long long>(Checked.load()), static_cast<unsigned long long>(Differences.load()));
    return Differences.load() == 0 ? 0 : 1;
}
