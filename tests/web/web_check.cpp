// web-check: one program built twice, natively (the x87 long double) and for the
// web (the software extended type), whose outputs the web tests compare line for
// line. `figure N` is zentrix-tool's own; `hashes` runs the animation as zentrix-tool
// render does and prints a hash of everything each frame produced; `time` times
// the frame.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "types/decimal.h"
#include "render/render.h"
#include "shapes/shapes.h"
#include "render/run.h"
#include "types/state.h"
#include "tools/tool.h"

namespace {

// FNV-1a, 64 bits.
uint64_t Hash = 0xcbf29ce484222325ull;

void Mix(const void* data, size_t size)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        Hash = (Hash ^ p[i]) * 0x100000001b3ull;
}

template <typename T>
void MixValue(const T& v)
{
    Mix(&v, sizeof v);
}

void MixRect(const Rect& r)
{
    MixValue(r);
    for (int32_t y = r.top; y < r.bottom; ++y)
        Mix(&SoftRun.Pixels[static_cast<size_t>(y) * SoftRun.Width + r.left], sizeof(uint32_t) * (r.right - r.left));
}

// The whole frame's outcome: the pose, every blended point, the morph, the pixels
// that changed (the frame's changes, which the frame tests prove complete), and
// the overlay's text when the frame rate is shown.
void MixFrame(const FrameCopy& c)
{
    const float pose[] = {Drawing.AngleX, Drawing.AngleY, Drawing.AngleZ, Drawing.OffsetX, Drawing.OffsetY, Drawing.OffsetZ, Motion.SpinX, Motion.SpinY, Motion.DriftX, Motion.DriftY, Motion.DriftZ,
                          Timeline.MorphPercent, Timeline.HoldLeft, Timeline.FrameStep};
    MixValue(pose);
    Mix(Timeline.CurrentCloud.data(), sizeof Timeline.CurrentCloud);
    MixValue(c.everything);
    if (c.everything)
        MixRect(Rect{0, 0, SoftRun.Width, SoftRun.Height});
    for (int i = 0; i < c.count; ++i)
        MixRect(c.rects[i]);
    if (Shared.ShowFPS) {
        char digits[DecimalTextSize];
        const int n = FpsDigits(digits);
        Mix(digits, static_cast<size_t>(n));
    }
    const bool ends = InputEndsSaver(SaverInput::Motion);
    MixValue(ends);
}

// The saver's start for a run: as zentrix-tool render, plus the host-side flags.
void Start(uint32_t seed, uint32_t step, uint32_t width, uint32_t height, uint32_t move3d, bool unsort, bool fps,
           bool mouseSens, bool preview)
{
    RunSetup setup;
    setup.seed = seed;
    setup.step = step;
    setup.width = static_cast<int32_t>(width);
    setup.height = static_cast<int32_t>(height);
    setup.settings.Move3D = static_cast<uint8_t>(move3d);
    setup.settings.UnSortPoints = unsort ? 1 : 0;
    setup.settings.ShowFPS = fps ? 1 : 0;
    setup.settings.MouseSens = mouseSens ? 1 : 0;
    setup.settings.PreviewMode = preview;
    StartRun(setup);
}

// time --size WxH --frames N: the mean time of one frame (erase, drawing, changes) at 16 ms steps from seed 1, for comparing the two builds.
int CmdTime(int argc, char** argv)
{
    uint32_t width = 800, height = 600, frames = 2000;
    for (int i = 0; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--size") == 0 && ParseSize(argv[i + 1], width, height))
            continue;
        if (std::strcmp(argv[i], "--frames") == 0 && ParseCount(argv[i + 1], UINT32_MAX, frames) && frames > 0)
            continue;
        return UsageError("time: bad argument '%s'", argv[i]);
    }
    Start(1, 16, width, height, 1, false, false, true, false);
    const auto begin = std::chrono::steady_clock::now();
    for (uint32_t frame = 1; frame <= frames; ++frame)
        StepRun();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - begin;
    std::printf("%ux%u: %.4f ms a frame over %u frames\n", width, height, spent.count() / frames, frames);
    return 0;
}

// hashes --seed S --step MS --frames N --size WxH [--every K] [--move3d 0|1]
//        [--unsort] [--preview] [--fps] [--no-mouse-sens]
int CmdHashes(int argc, char** argv)
{
    uint32_t seed = 0, step = 16, frames = 1, width = 800, height = 600, every = 100, move3d = 1;
    bool unsort = false, preview = false, fps = false, mouseSens = true;
    for (int i = 0; i < argc; ++i) {
        const char* a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = true;
        if (std::strcmp(a, "--seed") == 0)
            ok = ParseCount(v, UINT32_MAX, seed), ++i;
        else if (std::strcmp(a, "--step") == 0)
            ok = ParseCount(v, UINT32_MAX, step), ++i;
        else if (std::strcmp(a, "--frames") == 0)
            ok = ParseCount(v, UINT32_MAX, frames), ++i;
        else if (std::strcmp(a, "--every") == 0)
            ok = ParseCount(v, UINT32_MAX, every) && every > 0, ++i;
        else if (std::strcmp(a, "--move3d") == 0)
            ok = ParseCount(v, UINT32_MAX, move3d) && move3d <= 1, ++i;
        else if (std::strcmp(a, "--size") == 0) {
            ok = ParseSize(v, width, height);
            ++i;
        } else if (std::strcmp(a, "--unsort") == 0)
            unsort = true;
        else if (std::strcmp(a, "--preview") == 0)
            preview = true;
        else if (std::strcmp(a, "--fps") == 0)
            fps = true;
        else if (std::strcmp(a, "--no-mouse-sens") == 0)
            mouseSens = false;
        else
            return UsageError("hashes: unknown argument '%s'", a);
        if (!ok)
            return UsageError("hashes: bad value for %s", a);
    }
    Start(seed, step, width, height, move3d, unsort, fps, mouseSens, preview);
    for (uint32_t frame = 1; frame <= frames; ++frame) {
        MixFrame(StepRun());
        if (frame % every == 0 || frame == frames)
            std::printf("%u %016llx\n", frame, static_cast<unsigned long long>(Hash));
    }
    return 0;
}

}  // namespace

const char ProgramName[] = "web-check";

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "figure") == 0)
        return CmdFigure(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "hashes") == 0)
        return CmdHashes(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "time") == 0)
        return CmdTime(argc - 2, argv + 2);
    return UsageError("usage: web-check figure N | hashes --seed S --step MS --frames N --size WxH ...");
}
