// The stored-setting rule on any stored bytes: a flag changes only to the other
// value, and only when the value's text (up to its first zero) is that value's digit.
#include <cstring>

#include "tests/fuzz/fuzz.h"
#include "types/settings_rule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the start flag, whether it is on by default and whether the
    // query found the value; the rest is the value's bytes, at most a query's.
    const uint8_t flag = data[0] & 1, onByDefault = (data[0] >> 1) & 1, found = (data[0] >> 2) & 1;
    const uint8_t* bytes = data + 1;
    const size_t length = size - 1 < SettingsQuerySize ? size - 1 : SettingsQuerySize;
    const uint8_t after = ApplyStoredSetting(flag, onByDefault != 0, found != 0, bytes, length);
    const size_t text = strnlen(reinterpret_cast<const char*>(bytes), length);
    const bool one = text == 1 && bytes[0] == '1', zero = text == 1 && bytes[0] == '0';
    uint8_t want = flag;
    if (found && !onByDefault && one)
        want = 1;
    if (found && onByDefault && zero)
        want = 0;
    if (after != want)
        FuzzFailure("the flag after the stored value is not the rule's");
    return 0;
}
