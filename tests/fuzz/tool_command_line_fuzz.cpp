// zentrix-tool's commands on any command line, stopped once their arguments are read
// (ToolArgumentsOnly): the arguments of one command, cut at the input's zero bytes,
// the first naming the command. A command line is good (0) or refused with the exit
// code of a bad one (2).
#include <cstdio>
#include <cstring>

#include "tests/fuzz/fuzz.h"
#include "tools/tool.h"

const char ProgramName[] = "zentrix-tool";

// figure prints its points; nobody reads them here.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ToolArgumentsOnly = true;
    return std::freopen("/dev/null", "w", stdout) != nullptr ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = LLVMFuzzerInitialize(nullptr, nullptr) == 0;
    (void)ready;
    ArgumentsOf a("zentrix-tool", data, size);
    if (a.argc() < 2)
        return 0;
    const struct {
        const char* name;
        int (*run)(int, char**);
    } commands[] = {
        {"figure", CmdFigure}, {"picks", CmdPicks}, {"trace", CmdTrace},
        {"render", CmdRender}, {"gallery", CmdGallery},
    };
    for (const auto& c : commands)
        if (std::strcmp(a.argv[1], c.name) == 0) {
            const int rc = c.run(a.argc() - 2, a.argv.data() + 2);
            if (rc != 0 && rc != 2)
                FuzzFailure("a command line ended with neither 0 nor 2");
        }
    return 0;
}
