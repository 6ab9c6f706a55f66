// The hack's options on any command line, cut at the input's zero bytes: the parse
// ends in Run, Help or Bad, and a command line it runs has every number within its
// option's range; and the one number parse of every option against a plain model of
// its rule, on each of the input's fields.
#include "host/common/options.h"
#include "host/x11/hack.h"
#include "tests/fuzz/fuzz.h"

namespace {

// Decimal digits, or hexadecimal digits after 0x or 0X; nothing else; at most max.
bool ModelNumber(const std::string& text, uint64_t max, uint64_t& value)
{
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const size_t first = hex ? 2 : 0;
    if (text.size() == first)
        return false;
    unsigned __int128 v = 0;
    for (size_t i = first; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        v = v * (hex ? 16 : 10) + static_cast<unsigned>(digit);
        if (v > max)
            return false;
    }
    value = static_cast<uint64_t>(v);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ArgumentsOf a("zentrix", data, size);
    for (size_t i = 1; i < a.fields.size(); ++i)
        for (const uint64_t max : {uint64_t{UINT32_MAX}, ~uint64_t{0}}) {
            uint64_t got = 0, want = 0;
            const bool ok = ParseNumber(a.argv[i], max, got);
            if (ok != ModelNumber(a.fields[i], max, want) || (ok && got != want))
                FuzzFailure("the number parse differs from its rule");
        }
    HackOptions o;
    const ParseResult r = ParseOptions(a.argc(), a.argv.data(), o);
    if (r != ParseResult::Run)
        return 0;
    // A number given was taken within its range; one not given kept its start value.
    const HackOptions start;
    for (int i = 0; i < OptionCount; ++i) {
        const HackOption& opt = OptionTable[i];
        if (opt.does != OptionDoes::Number)
            continue;
        const uint32_t v = o.*opt.number;
        if ((v < opt.min || v > opt.max) && v != start.*opt.number)
            FuzzFailure("a number outside its option's range");
    }
    if (o.window == WindowChoice::Id && !o.haveWindowId)
        FuzzFailure("a window id chosen but none given");
    return 0;
}
