// The rule from stored settings bytes to a flag. No state.
#include "types/settings_rule.h"

uint8_t ApplyStoredSetting(uint8_t flag, bool onByDefault, bool found, const uint8_t* data,
                           size_t length)
{
    if (!found || data == nullptr)
        return flag;
    // Only the bytes this query returned count: the buffer behind them may still hold
    // a longer value read before.
    size_t textLength = 0;
    while (textLength < length && data[textLength] != 0)
        ++textLength;
    const uint8_t switchDigit = onByDefault ? '0' : '1';
    if (textLength == 1 && data[0] == switchDigit)
        return onByDefault ? 0 : 1;
    return flag;
}
