// zentrix-tool trace, render and gallery: the animation run from a fresh start on
// the software run, printed frame by frame or painted into PNG files or an animated
// GIF. No state of its own beyond one command's options; resets the core's.
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "tools/gif_write.h"
#include "tools/png_write.h"
#include "render/render.h"
#include "shapes/shapes.h"
#include "render/run.h"
#include "tools/tool.h"

namespace {

constexpr uint32_t MaxFrames = 100000000;
// The tool copies nothing to a window: it takes each frame's changes in the form that
// needs no pieces, the three rectangles, so that a frame costs what the saver's
// drawing costs.
constexpr CopyForm NoCopy = CopyForm::Rects;
// GIF players show a delay below two hundredths of a second as about ten.
constexpr uint64_t MinGifFrameMs = 20;
// A GIF delay is 16 bits of hundredths.
constexpr uint64_t MaxGifFrameMs = 65535 * 10;

bool EndsWith(const char* text, const char* tail)
{
    const size_t n = std::strlen(text), m = std::strlen(tail);
    return n >= m && strcasecmp(text + n - m, tail) == 0;
}

// The options of trace, render and gallery, as given.
struct RunOptions {
    const char* command;
    bool haveSeed = false, haveStep = false, haveFrames = false;
    uint32_t seed = 0, step = 0, frames = 0;
    uint32_t move3d = 1;
    bool unsort = false;
    bool preview = false;
    uint32_t width = 800, height = 600, every = 0;
    uint32_t from = 0;  // the first frame written; 0 until given, then K by default
    const char* out = nullptr;
    const char* gif = nullptr;
};

enum class Opt { Seed, Step, Frames, Move3D, Unsort, Preview, Size, Every, From, Out, Gif };

// One option of a command: its name, and what its value must be (null for a flag).
struct OptionSpec {
    const char* name;
    Opt id;
    const char* want;
};

const OptionSpec Seed{"--seed", Opt::Seed, "a number from 0 to 4294967295"};
const OptionSpec Step{"--step", Opt::Step, "milliseconds, 0 to 4294967295"};
const OptionSpec Frames{"--frames", Opt::Frames, "a number from 1 to 100000000"};
const OptionSpec Move3DOpt{"--move3d", Opt::Move3D, "0 or 1"};
const OptionSpec Unsort{"--unsort", Opt::Unsort, nullptr};
const OptionSpec TraceOptions[] = {Seed, Step, Frames, Move3DOpt, Unsort};
const OptionSpec RenderOptions[] = {
    Seed,
    Step,
    Frames,
    Move3DOpt,
    Unsort,
    {"--preview", Opt::Preview, nullptr},
    {"--size", Opt::Size, "WxH, each from 1 to 16384"},
    {"--every", Opt::Every, "a number from 1 to 100000000"},
    {"--from", Opt::From, "a frame number from 1 to 100000000"},
    {"--out", Opt::Out, "a file or folder name"},
    {"--gif", Opt::Gif, "a file name"},
};
const OptionSpec GalleryOptions[] = {{"--out", Opt::Out, "a file name"}};

// Stores one option's value; false when the value is not what the option wants.
bool Apply(Opt id, const char* v, RunOptions& o)
{
    switch (id) {
    case Opt::Seed:
        return o.haveSeed = ParseCount(v, UINT32_MAX, o.seed);
    case Opt::Step:
        return o.haveStep = ParseCount(v, UINT32_MAX, o.step);
    case Opt::Frames:
        return o.haveFrames = ParseCount(v, MaxFrames, o.frames) && o.frames > 0;
    case Opt::Move3D:
        return ParseCount(v, 1, o.move3d);
    case Opt::Unsort:
        return o.unsort = true;
    case Opt::Preview:
        return o.preview = true;
    case Opt::Size:
        return ParseSize(v, o.width, o.height);
    case Opt::Every:
        return ParseCount(v, MaxFrames, o.every) && o.every > 0;
    case Opt::From:
        return ParseCount(v, MaxFrames, o.from) && o.from > 0;
    case Opt::Out:
        o.out = v;
        return v != nullptr && *v != '\0';
    case Opt::Gif:
        o.gif = v;
        return v != nullptr && *v != '\0';
    }
    return false;
}

// Reads "--name value", "--name=value" and flags against the command's table.
// Returns 0 when every argument is good, else the exit code after the message.
template <size_t N>
int ParseOptions(int argc, char** argv, const OptionSpec (&table)[N], RunOptions& o)
{
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-' || arg[1] == '\0')
            return UsageError("%s: unexpected argument '%s'", o.command, arg);
        const char* equals = std::strncmp(arg, "--", 2) == 0 ? std::strchr(arg, '=') : nullptr;
        const std::string name = equals ? std::string(arg, equals) : std::string(arg);
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& s : table)
            if (name == s.name)
                spec = &s;
        if (spec == nullptr)
            return UsageError("%s: unknown option '%s'", o.command, name.c_str());
        const char* value = equals ? equals + 1 : nullptr;
        if (spec->want == nullptr && value != nullptr)
            return UsageError("%s: %s takes no value", o.command, spec->name);
        if (spec->want != nullptr && value == nullptr) {
            if (i + 1 == argc)
                return UsageError("%s: %s needs a value (%s)", o.command, spec->name, spec->want);
            value = argv[++i];
        }
        if (!Apply(spec->id, value, o))
            return UsageError("%s: bad value for %s: '%s' (want %s)", o.command, spec->name, value, spec->want);
    }
    return 0;
}

// --seed, --step and --frames, naming the ones that are missing.
int RequireRunOptions(const RunOptions& o)
{
    const char* missing[3];
    int n = 0;
    if (!o.haveSeed)
        missing[n++] = "--seed";
    if (!o.haveStep)
        missing[n++] = "--step";
    if (!o.haveFrames)
        missing[n++] = "--frames";
    switch (n) {
    case 0:
        return 0;
    case 1:
        return UsageError("%s: %s is required", o.command, missing[0]);
    case 2:
        return UsageError("%s: %s and %s are required", o.command, missing[0], missing[1]);
    default:
        return UsageError("%s: %s, %s and %s are required", o.command, missing[0], missing[1], missing[2]);
    }
}

// A picture for standard output is for a pipe or a file, not for the terminal.
int RefuseTerminal(const RunOptions& o, const char* path)
{
    if (std::strcmp(path, "-") == 0 && isatty(STDOUT_FILENO))
        return UsageError("%s: standard output is a terminal; redirect it or name a file", o.command);
    return 0;
}

// The milliseconds each frame moves the animation: --step as the frame's time step
// clamps it, which is what a GIF frame must show for.
uint64_t AnimationStep(const RunOptions& o)
{
    const uint32_t least = static_cast<uint32_t>(MinFrameStep), most = static_cast<uint32_t>(MaxFrameStep);
    return o.step < least ? least : o.step > most ? most : o.step;
}

// What render writes must be one of its three forms, and write something.
int CheckRenderOutput(RunOptions& o)
{
    if (o.out != nullptr && o.gif != nullptr)
        return UsageError("render: --out and --gif cannot be used together");
    if (o.out == nullptr && o.gif == nullptr)
        return UsageError("render: --out FILE.png, --every K --out DIR or --gif FILE.gif is required");
    if (o.from > 0 && o.every == 0 && o.gif == nullptr)
        return UsageError("render: --from goes with --every or --gif; --out FILE.png writes the last frame");
    if (o.every > o.frames && o.from == 0)
        return UsageError("render: --every %u is more than --frames %u, so no frame would be written", o.every,
                          o.frames);
    if (o.from > o.frames)
        return UsageError("render: --from %u is after the last frame (--frames %u), so no frame would be written",
                          o.from, o.frames);
    if (o.out != nullptr && o.every > 0) {
        if (std::strcmp(o.out, "-") == 0)
            return UsageError("render: with --every, --out names a folder; '-' (standard output) takes one "
                              "picture");
        if (EndsWith(o.out, ".png") || EndsWith(o.out, ".gif"))
            return UsageError("render: with --every, --out names a folder for the frames, not a file like '%s'",
                              o.out);
    }
    if (o.out != nullptr && o.every == 0 && EndsWith(o.out, ".gif"))
        return UsageError("render: --out writes a PNG; --gif %s writes an animated GIF", o.out);
    if (o.gif != nullptr && o.every == 0)
        o.every = 1;
    if (o.from == 0)
        o.from = o.every;
    if (o.gif != nullptr) {
        const uint64_t step = AnimationStep(o), frameMs = step * o.every;
        if (frameMs < MinGifFrameMs)
            return UsageError("render: --gif with --step %u (a step of %" PRIu64 " ms) and --every %u shows "
                              "each frame for %" PRIu64 " ms, less than the %" PRIu64
                              " ms GIF players keep to; use --every %" PRIu64,
                              o.step, step, o.every, frameMs, MinGifFrameMs, (MinGifFrameMs + step - 1) / step);
        if (frameMs > MaxGifFrameMs)
            return UsageError("render: --gif with --step %u (a step of %" PRIu64 " ms) and --every %u shows "
                              "each frame for %" PRIu64 " ms, more than a GIF's longest delay of %" PRIu64 " ms",
                              o.step, step, o.every, frameMs, MaxGifFrameMs);
    }
    return RefuseTerminal(o, o.gif != nullptr ? o.gif : o.out);
}

// The saver's start: settings and seed, the create handler and the size handler.
void FreshStart(const RunOptions& o)
{
    RunSetup setup;
    setup.seed = o.seed;
    setup.width = static_cast<int32_t>(o.width);
    setup.height = static_cast<int32_t>(o.height);
    setup.step = o.step;
    setup.settings.Move3D = static_cast<uint8_t>(o.move3d);
    setup.settings.UnSortPoints = o.unsort ? 1 : 0;
    setup.settings.PreviewMode = o.preview;
    StartRun(setup);
}

// Whether frame is one that --every and --from pick: from, from + K, from + 2K ...
bool Written(const RunOptions& o, uint32_t frame)
{
    return frame >= o.from && (frame - o.from) % o.every == 0;
}

// The back buffer as a PNG at path ("-": standard output).
int WritePng(const char* path)
{
    FILE* file = OpenOutput(path);
    if (file == nullptr)
        return WriteError(path, std::strerror(errno));
    std::string error;
    errno = 0;
    if (!WriteBufferPng(file, error)) {
        // libpng says only "Write Error" where the system said why.
        if (std::ferror(file) && errno != 0)
            error = std::strerror(errno);
        if (file != stdout)
            std::fclose(file);
        return WriteError(path, error.c_str());
    }
    return CloseOutput(path, file);
}

int RenderFrames(const RunOptions& o)
{
    if (mkdir(o.out, 0777) != 0 && errno != EEXIST)
        return WriteError(o.out, std::strerror(errno));
    FreshStart(o);
    for (uint32_t frame = 1; frame <= o.frames; ++frame) {
        StepRun(NoCopy);
        if (!Written(o, frame))
            continue;
        const std::string path = std::string(o.out) + "/frame-" + std::to_string(100000 + frame).substr(1) + ".png";
        if (int rc = WritePng(path.c_str()))
            return rc;
    }
    return 0;
}

int RenderGif(const RunOptions& o)
{
    FILE* file = OpenOutput(o.gif);
    if (file == nullptr)
        return WriteError(o.gif, std::strerror(errno));
    FreshStart(o);
    std::string error;
    bool ok = BeginGif(file, error);
    const uint64_t frameMs = AnimationStep(o) * o.every;
    uint64_t shown = 0;
    for (uint32_t frame = 1; ok && frame <= o.frames; ++frame) {
        StepRun(NoCopy);
        if (!Written(o, frame))
            continue;
        ++shown;
        ok = AddGifFrame(GifDelay((shown - 1) * frameMs, shown * frameMs), error);
    }
    if (ok)
        ok = EndGif(error);
    if (!ok) {
        if (file != stdout)
            std::fclose(file);
        return WriteError(o.gif, error.c_str());
    }
    return CloseOutput(o.gif, file);
}

}  // namespace

int CmdTrace(int argc, char** argv)
{
    RunOptions o;
    o.command = "trace";
    if (int rc = ParseOptions(argc, argv, TraceOptions, o))
        return rc;
    if (int rc = RequireRunOptions(o))
        return rc;
    if (ToolArgumentsOnly)
        return 0;
    FreshStart(o);
    // The figure in each cloud: the first from the create handler; afterwards a
    // forward morph's end refills SourceCloud, a backward one's TargetCloud.
    int source = ShapeOrder[Shapes.LastShapeIndex], target = -1;
    std::printf("frame FrameStep MorphPercent HoldLeft MorphForward AngleX AngleY OffsetX OffsetY "
                "OffsetZ SpinX SpinY DriftX DriftY DriftZ Source Target\n");
    for (uint32_t frame = 1; frame <= o.frames; ++frame) {
        const bool forward = Timeline.MorphForward;
        StepRun(NoCopy);
        if (forward && !Timeline.MorphForward)
            source = ShapeOrder[Shapes.LastShapeIndex];
        else if (!forward && Timeline.MorphForward)
            target = ShapeOrder[Shapes.LastShapeIndex];
        std::printf("%u %.9g %.9g %.9g %d %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %d %d\n", frame,
                    Timeline.FrameStep, Timeline.MorphPercent, Timeline.HoldLeft, Timeline.MorphForward ? 1 : 0, Drawing.AngleX, Drawing.AngleY, Drawing.OffsetX, Drawing.OffsetY,
                    Drawing.OffsetZ, Motion.SpinX, Motion.SpinY, Motion.DriftX, Motion.DriftY, Motion.DriftZ, source, target);
    }
    return 0;
}

int CmdRender(int argc, char** argv)
{
    RunOptions o;
    o.command = "render";
    if (int rc = ParseOptions(argc, argv, RenderOptions, o))
        return rc;
    if (int rc = RequireRunOptions(o))
        return rc;
    if (int rc = CheckRenderOutput(o))
        return rc;
    if (ToolArgumentsOnly)
        return 0;
    if (o.gif != nullptr)
        return RenderGif(o);
    if (o.every > 0)
        return RenderFrames(o);
    FreshStart(o);
    for (uint32_t frame = 1; frame <= o.frames; ++frame)
        StepRun(NoCopy);
    return WritePng(o.out);
}

int CmdGallery(int argc, char** argv)
{
    RunOptions o;
    o.command = "gallery";
    if (int rc = ParseOptions(argc, argv, GalleryOptions, o))
        return rc;
    if (o.out == nullptr)
        return UsageError("gallery: --out FILE.png is required");
    if (int rc = RefuseTerminal(o, o.out))
        return rc;
    if (ToolArgumentsOnly)
        return 0;

    // Six figures to a row in cells of 320 x 240, each seen at rest from a little
    // above and to the side.
    constexpr int32_t Columns = 6, CellW = 320, CellH = 240;
    constexpr int32_t Rows = (ShapeCount + Columns - 1) / Columns;
    RunSetup setup;
    setup.width = Columns * CellW;
    setup.height = Rows * CellH;
    OpenRun(setup);
    SetView(CellW, CellH);
    Drawing.AngleX = -0.45f;
    Drawing.AngleY = 0.6f;
    for (int figure = 0; figure < ShapeCount; ++figure) {
        Timeline.CurrentCloud.fill(Point3{0.0f, 0.0f, 0.0f});
        Shapes.PointCount = 0;
        BuildFigure(figure, Timeline.CurrentCloud);
        Drawing.CenterX = (figure % Columns) * CellW + CellW / 2;
        Drawing.CenterY = (figure / Columns) * CellH + CellH / 2;
        DrawCloud();
    }
    return WritePng(o.out);
}
