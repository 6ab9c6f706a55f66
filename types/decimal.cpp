// Decimal text conversions shared by the host and the tools.
#include "types/decimal.h"

#include "extended/extended.h"

int32_t ParseDecimal(const char* text)
{
    uint32_t value = 0;  // unsigned, so that overflow wraps without being undefined
    for (const char* c = text; *c != '\0'; ++c)
        value = value * 10u + static_cast<uint32_t>(static_cast<unsigned char>(*c) - 48);
    return static_cast<int32_t>(value);
}

int FormatDecimal(int32_t n, char* text)
{
    char digits[DecimalTextSize];
    int len = 0;
    do {
        digits[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    for (int i = 0; i < len; ++i)
        text[i] = digits[len - 1 - i];
    text[len] = '\0';
    return len;
}

int32_t FpsRate(int32_t frames, uint32_t elapsed)
{
    if (elapsed == 0)
        return 0;
    // Each extended step rounds to 64 bits, on every build.
    const Extended quotient = static_cast<Extended>(frames) / static_cast<Extended>(elapsed);
    const Extended rate = quotient * 1000.0L;
    if (rate >= 2147483648.0L)
        return INT32_MAX;
    return static_cast<int32_t>(rate);
}
