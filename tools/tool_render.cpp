// zentrix-tool trace, render and gallery: the animation run from a fresh start on
// the software seam, printed frame by frame or painted into PNG files.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "frame.h"
#include "png_write.h"
#include "random.h"
#include "render.h"
#include "shapes.h"
#include "softclock.h"
#include "softfb.h"
#include "state.h"
#include "tool.h"

namespace {

constexpr uint32_t MaxSide = 16384;

// Decimal digits only, at most max.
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
    const char* x = text ? std::strchr(text, 'x') : nullptr;
    if (x == nullptr)
        return false;
    const std::string width(text, x);
    return ParseCount(width.c_str(), MaxSide, w) && ParseCount(x + 1, MaxSide, h) && w > 0 && h > 0;
}

// What the command lines of trace and render have in common.
struct RunOptions {
    const char* command;
    bool haveSeed = false, haveStep = false, haveFrames = false;
    uint32_t seed = 0, step = 0, frames = 0;
    uint32_t move3d = 1;
    bool unsort = false;
    // render only
    bool preview = false;
    uint32_t width = 800, height = 600, every = 0;
    const char* out = nullptr;
};

// Returns 0 when the arguments are good, else the exit code after the message.
int ParseRun(int argc, char** argv, bool render, RunOptions& o)
{
    for (int i = 0; i < argc; ++i) {
        const char* a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        auto number = [&](uint32_t max, uint32_t& into, bool* have) {
            if (!ParseCount(v, max, into))
                return false;
            if (have)
                *have = true;
            ++i;
            return true;
        };
        bool ok = true;
        if (std::strcmp(a, "--seed") == 0)
            ok = number(UINT32_MAX, o.seed, &o.haveSeed);
        else if (std::strcmp(a, "--step") == 0)
            ok = number(UINT32_MAX, o.step, &o.haveStep);
        else if (std::strcmp(a, "--frames") == 0)
            ok = number(100000000, o.frames, &o.haveFrames);
        else if (std::strcmp(a, "--move3d") == 0)
            ok = number(1, o.move3d, nullptr);
        else if (std::strcmp(a, "--unsort") == 0)
            o.unsort = true;
        else if (render && std::strcmp(a, "--preview") == 0)
            o.preview = true;
        else if (render && std::strcmp(a, "--size") == 0) {
            ok = ParseSize(v, o.width, o.height);
            ++i;
        } else if (render && std::strcmp(a, "--every") == 0)
            ok = number(100000000, o.every, nullptr) && o.every > 0;
        else if (render && std::strcmp(a, "--out") == 0) {
            ok = v != nullptr;
            o.out = v;
            ++i;
        } else
            return UsageError("%s: unknown argument '%s'", o.command, a);
        if (!ok)
            return UsageError("%s: bad value for %s: '%s'", o.command, a, v ? v : "");
    }
    if (!o.haveSeed || !o.haveStep || !o.haveFrames)
        return UsageError("%s: --seed, --step and --frames are required", o.command);
    if (o.frames == 0)
        return UsageError("%s: --frames must be at least 1", o.command);
    if (render && o.out == nullptr)
        return UsageError("%s: --out is required", o.command);
    return 0;
}

// The saver's start: settings and seed, the create handler and the size handler.
void FreshStart(const RunOptions& o)
{
    ResetCore();
    ResetSoftFrame();
    ResetSoftClock();
    Move3D = static_cast<uint8_t>(o.move3d);
    UnSortPoints = o.unsort ? 1 : 0;
    PreviewMode = o.preview;
    RandomSeed(o.seed);
    StartAnimation();
    SoftResize(static_cast<int32_t>(o.width), static_cast<int32_t>(o.height));
    ResizeView(SoftWidth, SoftHeight);
}

int WritePng(const char* path)
{
    std::string error;
    if (WriteBufferPng(path, error))
        return 0;
    std::fprintf(stderr, "zentrix-tool: cannot write %s: %s\n", path, error.c_str());
    return 1;
}

}  // namespace

int CmdTrace(int argc, char** argv)
{
    RunOptions o;
    o.command = "trace";
    if (int rc = ParseRun(argc, argv, false, o))
        return rc;
    FreshStart(o);
    // The figure in each cloud: the first from the create handler; afterwards a
    // forward morph's end refills SourceCloud, a backward one's TargetCloud.
    int source = ShapeOrder[LastShapeIndex], target = -1;
    std::printf("frame FrameStep MorphPercent HoldLeft MorphForward AngleX AngleY OffsetX OffsetY "
                "OffsetZ SpinX SpinY DriftX DriftY DriftZ Source Target\n");
    for (uint32_t frame = 1; frame <= o.frames; ++frame) {
        const bool forward = MorphForward;
        SoftTick += o.step;
        BeginFrame();
        DrawFrame();
        if (forward && !MorphForward)
            source = ShapeOrder[LastShapeIndex];
        else if (!forward && MorphForward)
            target = ShapeOrder[LastShapeIndex];
        std::printf("%u %.9g %.9g %.9g %d %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %d %d\n", frame,
                    FrameStep, MorphPercent, HoldLeft, MorphForward ? 1 : 0, AngleX, AngleY, OffsetX, OffsetY,
                    OffsetZ, SpinX, SpinY, DriftX, DriftY, DriftZ, source, target);
    }
    return 0;
}

int CmdRender(int argc, char** argv)
{
    RunOptions o;
    o.command = "render";
    if (int rc = ParseRun(argc, argv, true, o))
        return rc;
    if (o.every > 0 && mkdir(o.out, 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "zentrix-tool: cannot make directory %s: %s\n", o.out, std::strerror(errno));
        return 1;
    }
    FreshStart(o);
    for (uint32_t frame = 1; frame <= o.frames; ++frame) {
        SoftTick += o.step;
        BeginFrame();
        DrawFrame();
        if (o.every > 0 && frame % o.every == 0) {
            const std::string path = std::string(o.out) + "/frame-" + std::to_string(100000 + frame).substr(1) + ".png";
            if (int rc = WritePng(path.c_str()))
                return rc;
        }
    }
    return o.every > 0 ? 0 : WritePng(o.out);
}

int CmdGallery(int argc, char** argv)
{
    const char* out = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            out = argv[++i];
        else
            return UsageError("gallery: unknown argument '%s'", argv[i]);
    }
    if (out == nullptr)
        return UsageError("gallery: --out FILE.png is required");

    // Six figures to a row in cells of 320 x 240, each seen at rest from a little
    // above and to the side.
    constexpr int32_t Columns = 6, CellW = 320, CellH = 240;
    constexpr int32_t Rows = (ShapeCount + Columns - 1) / Columns;
    ResetCore();
    ResetSoftFrame();
    SoftResize(Columns * CellW, Rows * CellH);
    SetView(CellW, CellH);
    AngleX = -0.45f;
    AngleY = 0.6f;
    for (int figure = 0; figure < ShapeCount; ++figure) {
        CurrentCloud.fill(Point3{0.0f, 0.0f, 0.0f});
        PointCount = 0;
        BuildFigure(figure, CurrentCloud);
        CenterX = (figure % Columns) * CellW + CellW / 2;
        CenterY = (figure / Columns) * CellH + CellH / 2;
        DrawCloud();
    }
    return WritePng(out);
}
