// The software run: the start and the frames of the saver on a buffer in memory and
// a test clock. Owns SoftRun. Main thread only.
#include "render/run.h"

#include <cstddef>

#include "types/random.h"

// Opening a run puts the core and SoftRun back to their start, then points Host at this clock and
// buffer; creating it starts the saver from the seed and settings left there. Each step then
// advances Tick and asks the core for one frame.
RunState SoftRun;

uint32_t RunTickCount()
{
    const uint32_t now = SoftRun.Tick;
    // With Tick 100 and TickStep 3, readings give 100, then 103.
    SoftRun.Tick += SoftRun.TickStep;
    return now;
}

PixelBuffer RunBuffer()
{
    return PixelBuffer{SoftRun.Pixels.data(), SoftRun.Width, SoftRun.Height, SoftRun.Width};
}

Colour RunPixel(int32_t x, int32_t y)
{
    return SwapRedBlue(SoftRun.Pixels[static_cast<size_t>(y) * static_cast<size_t>(SoftRun.Width) +
                                  static_cast<size_t>(x)]);
}

void MakeRunBuffer(int32_t w, int32_t h)
{
    SoftRun.Width = w > 0 ? w : 0;
    SoftRun.Height = h > 0 ? h : 0;
    SoftRun.Pixels.assign(static_cast<size_t>(SoftRun.Width) * static_cast<size_t>(SoftRun.Height), 0u);
    // The assign may move the pixels, so the core needs the new pointer.
    Host.BackBuffer = RunBuffer();
}

void OpenRun(const RunSetup& setup)
{
    ResetCore();
    // This also clears Overlay and TickStep, so set them after opening.
    SoftRun = RunState{};
    Shared = setup.settings;
    RandomSeed(setup.seed);
    SoftRun.Tick = setup.startTick;
    SoftRun.Step = setup.step;
    SoftRun.Seed = setup.seed;
    Host.TickCount = RunTickCount;
    MakeRunBuffer(setup.width, setup.height);
}

void CreateRun()
{
    StartSaver(SaverStart{Shared, SoftRun.Seed, RunTickCount, 0});
    ResizeSaver(RunBuffer());
}

void StartRun(const RunSetup& setup)
{
    OpenRun(setup);
    CreateRun();
}

void ResizeRun(int32_t w, int32_t h)
{
    MakeRunBuffer(w, h);
    ResizeSaver(RunBuffer());
}

FrameCopy PaintRun(CopyForm form)
{
    return SaverFrame(SoftRun.Overlay, form);
}

FrameCopy StepRun(CopyForm form)
{
    // From tick 0 with step 10, the first frame is painted at 10.
    SoftRun.Tick += SoftRun.Step;
    return PaintRun(form);
}
