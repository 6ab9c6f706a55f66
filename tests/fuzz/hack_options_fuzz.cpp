// The hack's options on any command line, cut at the input's zero bytes: the parse
// ends in Run, Help or Bad, and a command line it runs has every number within its
// option's range.
#include "host/x11/hack.h"
#include "tests/fuzz/fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ArgumentsOf a("zentrix", data, size);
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
