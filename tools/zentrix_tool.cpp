// The tool's entry: help text and dispatch to the subcommands.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "tool.h"

namespace {

const char* const HelpText =
    "usage: zentrix-tool COMMAND [ARGS]\n"
    "\n"
    "  figure N              print figure N (0 to 16) as 200 lines 'x y z' (%.9g),\n"
    "                        slot 0 first, then 'count K' with the final point count\n"
    "  picks SEED K [--unsort]\n"
    "                        print the figure numbers of the first K picks of the\n"
    "                        figure picker with the random generator seeded by SEED\n"
    "  --help                this text\n"
    "\n"
    "Bad arguments give one line on stderr and exit code 2; a file that cannot be\n"
    "written, exit code 1.\n";

struct Command {
    const char* name;
    int (*run)(int, char**);
};

const Command Commands[] = {
    {"figure", CmdFigure},
    {"picks", CmdPicks},
    {"trace", CmdTrace},
    {"render", CmdRender},
    {"gallery", CmdGallery},
};

}  // namespace

int UsageError(const char* format, ...)
{
    std::fputs("zentrix-tool: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    return 2;
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return UsageError("missing command (try --help)");
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(HelpText, stdout);
        return 0;
    }
    for (const Command& c : Commands)
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(argc - 2, argv + 2);
    return UsageError("unknown command '%s' (try --help)", argv[1]);
}
