// The tool's entry: the usage of each command, --help and --version, dispatch to the
// commands, and the last check that standard output took everything.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shapes/shapes.h"
#include "tools/tool.h"
#include "types/version.h"

namespace {

// A usage is printed as a format with one number, its command's Number: the
// figures' count or the last figure.
const char* const FigureUsage =
    "figure N\n"
    "    Print figure N (0 to %d) as 200 lines 'x y z' (%%.9g), slot 0 first, then\n"
    "    'count K' with the final point count (the number of appends: 201, 202 or 404\n"
    "    for figures 0 to 2).\n";

// This text goes through printf like the others, so a literal percent sign added here must be
// doubled. It has no conversion, and the number passed along with it is ignored.
const char* const PicksUsage =
    "picks SEED K [--unsort]\n"
    "    Print the figure numbers of the first K picks of the figure picker, one a\n"
    "    line, from program start with the random generator seeded by SEED (0 to\n"
    "    4294967295). --unsort shuffles every figure as the UnSortPoints setting\n"
    "    does, which draws from the same generator.\n";

const char* const TraceUsage =
    "trace --seed S --step MS --frames N [--move3d 0|1] [--unsort]\n"
    "    Run N frames, each MS milliseconds after the last, from a fresh start\n"
    "    (800 x 600), and print one line a frame; a first line names the columns:\n"
    "      frame         1 to N\n"
    "      FrameStep     this frame's milliseconds (MS, clamped to 10 to 200)\n"
    "      MorphPercent  0 (all SourceCloud) to 100 (all TargetCloud)\n"
    "      HoldLeft      milliseconds of rest left before the next morph moves\n"
    "      MorphForward  1 while the morph goes towards TargetCloud, else 0\n"
    "      AngleX AngleY the turn of the cloud, radians\n"
    "      OffsetX OffsetY OffsetZ  its place, in the figures' units (a figure is\n"
    "                    about 2 across; y grows downwards, z towards the viewer)\n"
    "      SpinX SpinY   turning speeds, half-turns a second\n"
    "      DriftX DriftY DriftZ     drifting speeds, figure units a millisecond; a\n"
    "                    sign that changes is a bounce\n"
    "      Source Target the figures in SourceCloud and TargetCloud (-1: none yet)\n";

const char* const RenderUsage =
    "render --seed S --step MS --frames N [--size WxH] [--preview]\n"
    "       [--move3d 0|1] [--unsort]\n"
    "       (--out FILE.png | --every K [--from F] --out DIR |\n"
    "        [--every K] [--from F] --gif FILE.gif)\n"
    "    Paint N frames as the saver does, each MS milliseconds after the last,\n"
    "    into a W x H buffer (800x600 unless --size says otherwise; --preview draws\n"
    "    single-pixel points, as in the display settings' little screen). As in\n"
    "    the saver, the animation's step is MS clamped to 10 to 200 ms: --step 5\n"
    "    paints what --step 10 paints.\n"
    "    --out FILE.png     write the last frame; '-' writes it to standard output\n"
    "    --every K [--from F] --out DIR\n"
    "                       write frames F, F + K, F + 2K ... up to N (F is K unless\n"
    "                       given) as DIR/frame-NNNNN.png\n"
    "    --gif FILE.gif     write the same frames (every frame without --every) as\n"
    "                       one looping animated GIF of grey levels; '-' writes it to\n"
    "                       standard output. Each GIF frame shows for K steps of\n"
    "                       the animation (MS clamped to 10 to 200) in milliseconds,\n"
    "                       kept in whole hundredths of a second so that the sum\n"
    "                       stays exact (MS 16, K 2: 3, 3, 4, 3, 3 ...); that must\n"
    "                       be at least 20 ms, since players show shorter delays\n"
    "                       slower: at 10 ms steps use --every 2.\n";

const char* const GalleryUsage =
    "gallery --out FILE.png\n"
    "    All %d figures at rest, turned a little, in a grid of six columns; '-'\n"
    "    writes the PNG to standard output.\n";

// Printed with fputs, not as a format, so a percent sign here would stand for itself and must not
// be doubled.
const char* const Footer =
    "Every option takes its value as '--opt value' or '--opt=value'. Exit codes: 0\n"
    "done; 1 a file or standard output could not be written (one line on stderr\n"
    "naming it); 2 a bad command line (one line on stderr naming the option or\n"
    "argument, nothing on stdout).\n";

// One row ties a command's name to its function and its help. What run returns becomes the exit
// code, unless it is 0 and standard output turns out to have failed.
struct Command {
    const char* name;
    int (*run)(int, char**);
    const char* usage;
    int number;  // what the usage's %d stands for, if it has one
};

// The order here is the order in --help, and a new row is enough for both dispatch and help. The
// figure row passes ShapeCount - 1 because its text names the last valid number, while gallery
// passes ShapeCount itself because its text names how many there are.
const Command Commands[] = {
    {"figure", CmdFigure, FigureUsage, ShapeCount - 1},
    {"picks", CmdPicks, PicksUsage, 0},
    {"trace", CmdTrace, TraceUsage, 0},
    {"render", CmdRender, RenderUsage, 0},
    {"gallery", CmdGallery, GalleryUsage, ShapeCount},
};

bool IsHelp(const char* arg)
{
    return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}

void PrintHelp()
{
    std::fputs("usage: zentrix-tool COMMAND [ARGS]   (zentrix-tool COMMAND --help for one)\n"
               "       zentrix-tool --version\n\n"
               "Sees and checks the figures and the animation of Zentrix without Windows.\n\n",
               stdout);
    for (const Command& c : Commands) {
        std::printf(c.usage, c.number);
        std::fputc('\n', stdout);
    }
    std::fputs(Footer, stdout);
}

// Returns the exit code and leaves the check of standard output to main. Help and version are
// tested before the table, and whatever follows them on the line is ignored.
int Dispatch(int argc, char** argv)
{
    // Must come first: without an argument, argv[1] is no string that could be compared.
    if (argc < 2)
        return UsageError("missing command (try --help)");
    if (IsHelp(argv[1])) {
        PrintHelp();
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::puts("zentrix-tool " ZX_VERSION_TEXT "\n" ZX_COPYRIGHT_TEXT "\n" ZX_LICENCE_TEXT);
        return 0;
    }
    for (const Command& c : Commands) {
        if (std::strcmp(argv[1], c.name) != 0)
            continue;
        // Help is looked for among all the arguments before the command sees them, so it wins over
        // bad arguments and even over an option's value: 'render --out --help' prints the usage,
        // paints nothing and returns 0.
        for (int k = 2; k < argc; ++k)
            if (IsHelp(argv[k])) {
                std::fputs("usage: zentrix-tool ", stdout);
                std::printf(c.usage, c.number);
                std::fputc('\n', stdout);
                std::fputs(Footer, stdout);
                return 0;
            }
        // The command gets only what follows its name: for 'figure 3', argc is 3 and run receives
        // a count of 1 with "3" as its argument 0. The count can be 0.
        return c.run(argc - 2, argv + 2);
    }
    return UsageError("unknown command '%s' (try --help)", argv[1]);
}

}  // namespace

// Kept outside the unnamed namespace because UsageError, in another source file, starts its
// message with it.
const char ProgramName[] = "zentrix-tool";

int main(int argc, char** argv)
{
    const int rc = Dispatch(argc, argv);
    // Buffered output reaches the file only now, so a full disk or a closed pipe
    // shows here rather than in the command's printf calls.
    errno = 0;
    // Both tests are needed: fflush reports a failure of this last write, ferror one that happened
    // earlier, while the command was still printing. In the second case fflush can succeed and
    // leave errno at 0, which is when the plain "write failed" text is used.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // A command that has already failed keeps its own code, and no second message is added to
        // stderr; only a success is turned into a write error. The "-" names standard output, as
        // it does in the --out and --gif options.
        if (rc == 0)
            return WriteError("-", errno != 0 ? std::strerror(errno) : "write failed");
        return rc;
    }
    return rc;
}
