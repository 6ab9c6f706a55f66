// The tool's entry: help text and dispatch to the subcommands.
#include <cstdio>
#include <cstring>

#include "tool.h"

namespace {

const char* const HelpText =
    "usage: zentrix-tool COMMAND [ARGS]\n"
    "\n"
    "  figure N              print figure N (0 to 16) as 200 lines 'x y z' (%.9g),\n"
    "                        slot 0 first, then 'count K' with the final point count\n"
    "                        (the number of appends, 201, 202 or 404 for figures 0-2)\n"
    "  picks SEED K [--unsort]\n"
    "                        print the figure numbers of the first K picks of the\n"
    "                        figure picker, one per line, from program start with\n"
    "                        the random generator seeded by SEED (0 to 4294967295);\n"
    "                        --unsort shuffles every figure as the UnSortPoints\n"
    "                        setting does, which draws from the same generator\n"
    "  trace --seed S --step MS --frames N [--move3d 0|1] [--unsort]\n"
    "                        run N frames, each MS ms after the last, from a fresh start\n"
    "                        (800 x 600) and print one line per frame: frame, FrameStep,\n"
    "                        MorphPercent, HoldLeft, MorphForward, AngleX, AngleY,\n"
    "                        OffsetX, OffsetY, OffsetZ, SpinX, SpinY, DriftX, DriftY,\n"
    "                        DriftZ and the figures in SourceCloud and TargetCloud (-1:\n"
    "                        none yet); a first line names the columns\n"
    "  render --seed S --size WxH --step MS --frames N [--preview] [--move3d 0|1]\n"
    "         [--unsort] --out FILE.png\n"
    "                        paint N frames as the saver does (erase, reset, render)\n"
    "                        into a W x H buffer and write the last one as a PNG\n"
    "  render ... --every K --out DIR\n"
    "                        write every K-th frame as DIR/frame-NNNNN.png instead\n"
    "  gallery --out FILE.png\n"
    "                        all 17 figures at rest, turned a little, in a grid\n"
    "  --help                this text\n"
    "\n"
    "A missing or non-numeric argument, a figure outside 0 to 16, an unknown option\n"
    "or command: one line on stderr, nothing on stdout, exit code 2. A file that\n"
    "cannot be written: a message naming it, exit code 1.\n";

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

const char ProgramName[] = "zentrix-tool";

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
