// The shared random generator: repeatable from a seed, and uniform in its ranges.
#include <gtest/gtest.h>

#include <vector>

#include "types/random.h"

TEST(Random, SameSeedSameSequenceOtherSeedOther)
{
    std::vector<uint32_t> a, b, c;
    RandomSeed(42);
    for (int i = 0; i < 100; ++i) a.push_back(RandomNext());
    RandomSeed(42);
    for (int i = 0; i < 100; ++i) b.push_back(RandomNext());
    RandomSeed(43);
    for (int i = 0; i < 100; ++i) c.push_back(RandomNext());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Random, FollowsThePcg32Recurrence)
{
    // Worked out separately from the PCG32 definition (state * 6364136223846793005
    // + 1442695040888963407, XSH RR output); seeds must give the same draws on
    // every build, because tests and tools name figures by seed.
    RandomSeed(42);
    EXPECT_EQ(RandomNext(), 0xc2f57bd6u);
    EXPECT_EQ(RandomNext(), 0x6b07c4a9u);
    EXPECT_EQ(RandomNext(), 0x72b7b29bu);
}

TEST(Random, IntegersCoverTheirRangeEvenly)
{
    for (uint32_t n : {1u, 2u, 17u, 100u, 200u}) {
        RandomSeed(7 + n);
        std::vector<int> counts(n, 0);
        const int draws = 2000 * static_cast<int>(n);
        for (int i = 0; i < draws; ++i) {
            uint32_t r = RandomInt(n);
            ASSERT_LT(r, n);
            ++counts[r];
        }
        for (uint32_t k = 0; k < n; ++k) {
            EXPECT_GT(counts[k], 1700) << "n=" << n << " k=" << k;
            EXPECT_LT(counts[k], 2300) << "n=" << n << " k=" << k;
        }
    }
}

TEST(Random, RealsLieInTheHalfOpenUnitInterval)
{
    RandomSeed(1);
    double lo = 1, hi = 0, sum = 0;
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        double r = RandomReal();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        sum += r;
    }
    EXPECT_LT(lo, 0.001);
    EXPECT_GT(hi, 0.999);
    EXPECT_NEAR(sum / draws, 0.5, 0.005);
}
