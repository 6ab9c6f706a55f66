// Decimal text for command-line handles and the frame-rate overlay.
#include <gtest/gtest.h>

#include <cstring>

#include "types/decimal.h"

TEST(ParseDecimal, TakesEveryCharacterAsItsCodeMinus48)
{
    struct Case { const char* text; int32_t value; };
    const Case cases[] = {
        {"1234", 1234},
        {"", 0},
        {"0", 0},
        {"12a", 169},                  // 12 * 10 + ('a' - 48)
        {"-1", -30 + 1},               // '-' is 45: (45 - 48) * 10 + 1
        {"2147483647", 2147483647},
        {"4294967295", -1},            // wraps in 32 bits
        {"4294967296", 0},
        {"\xe9", 0xe9 - 48},           // a byte above 127 counts as unsigned
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDecimal(c.text), c.value) << '"' << c.text << '"';
}

TEST(FormatDecimal, WritesDigitsWithoutSignOrLeadingZero)
{
    struct Case { int32_t n; const char* text; };
    const Case cases[] = {
        {0, "0"}, {7, "7"}, {100, "100"}, {62, "62"}, {2147483647, "2147483647"},
    };
    for (const Case& c : cases) {
        // Filled beyond the text's end, so that a missing closing zero shows.
        char text[DecimalTextSize + 1];
        std::memset(text, 'x', sizeof text);
        EXPECT_EQ(FormatDecimal(c.n, text), static_cast<int>(std::strlen(c.text))) << c.n;
        EXPECT_STREQ(text, c.text) << c.n;
    }
}

TEST(FpsRate, TruncatesTheExtendedPrecisionAverage)
{
    struct Case { int32_t frames; uint32_t elapsed; int32_t rate; };
    const Case cases[] = {
        {250, 5000, 50},
        {1, 16, 62},     // 62.5 truncated
        {3, 40, 75},
        // 0.008 rounds down in a 64-bit significand, the product falls just below 8;
        // with 53-bit doubles it would come out as exactly 8.
        {1, 125, 7},
        {0, 1000, 0},
        {1, 1, 1000},
        {2147483647, 1, 2147483647},  // a counter that wrapped: clamped, not undefined
    };
    for (const Case& c : cases)
        EXPECT_EQ(FpsRate(c.frames, c.elapsed), c.rate) << c.frames << " / " << c.elapsed;
}
