// Decimal text conversions shared by the host and the tools.
#include "decimal.h"

int32_t ParseDecimal(const char* text)
{
    uint32_t value = 0;  // unsigned, so that overflow wraps without being undefined
    for (const char* c = text; *c != '\0'; ++c)
        value = value * 10u + static_cast<uint32_t>(static_cast<unsigned char>(*c) - 48);
    return static_cast<int32_t>(value);
}

std::string FormatDecimal(int32_t n)
{
    char digits[12];
    int len = 0;
    do {
        digits[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    std::string text;
    while (len > 0)
        text += digits[--len];
    return text;
}
