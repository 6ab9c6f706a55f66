// The subcommands' numbers and sizes on the command line: decimal digits only, with
// an upper bound. No state.
#include <cstring>
#include <string>

#include "tools/tool.h"

bool ParseCount(const char* text, uint32_t max, uint32_t& value)
{
    if (text == nullptr || *text == '\0')
        return false;
    uint64_t v = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        v = v * 10 + static_cast<uint64_t>(*c - '0');
        if (v > max)
            return false;
    }
    value = static_cast<uint32_t>(v);
    return true;
}

bool ParseSize(const char* text, uint32_t& w, uint32_t& h)
{
    const char* x = text != nullptr ? std::strchr(text, 'x') : nullptr;
    if (x == nullptr)
        return false;
    const std::string width(text, x);
    return ParseCount(width.c_str(), MaxSide, w) && ParseCount(x + 1, MaxSide, h) && w > 0 && h > 0;
}
