// One software run of the saver: its start from a seed, a size, a step and the
// settings, then frame after frame on a test clock that moves on by the step, drawn
// into a back buffer in memory. The tool, the benchmark and the tests run the
// animation through this alone; it is also the smallest complete host of the host
// contract (render/frame.h), the file a new host starts from. Owns the buffer and the
// test clock. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "render/frame.h"
#include "types/state.h"

struct RunSetup {
    uint32_t seed = 0;
    int32_t width = 800, height = 600;
    uint32_t step = 10;        // milliseconds the clock moves on before each frame
    SharedState settings;      // the flags and the mode, from their start values
    uint32_t startTick = 0;    // the clock at the start
};

struct RunState {
    // The back buffer: Width x Height pixels 0x00rrggbb, rows top to bottom.
    std::vector<uint32_t> Pixels;
    int32_t Width = 0, Height = 0;
    // The test clock: what a reading gives, and what each reading adds after it
    // (0: a clock that stands still between the run's own steps).
    uint32_t Tick = 0;
    uint32_t TickStep = 0;
    uint32_t Step = 10;
    uint32_t Seed = 0;
    // The run's overlay hook (SaverFrame), drawn where ShowFPS is on. None at start.
    OverlayHook Overlay = nullptr;
};
extern RunState SoftRun;

// The core and the run at their start, then the setup's settings, seed and clock
// and a black buffer of its size handed to the core; the saver's window is not
// made yet (CreateRun).
void OpenRun(const RunSetup& setup);
// What the saver's window does when it is made: the create handler, then the size
// handler for the run's buffer.
void CreateRun();
// OpenRun, then CreateRun.
void StartRun(const RunSetup& setup);
// A new buffer w x h, all black, and the size handler for it (a window resized).
void ResizeRun(int32_t w, int32_t h);
// A black buffer w x h handed to the core, without the size handler.
void MakeRunBuffer(int32_t w, int32_t h);

// One paint at the clock as it stands (SaverFrame, with the run's overlay); returns
// what to copy.
FrameCopy PaintRun(CopyForm form = CopyForm::Cheaper);
// The clock on by the step, then PaintRun.
FrameCopy StepRun(CopyForm form = CopyForm::Cheaper);

// The test clock that OpenRun hands the core: SoftRun.Tick, then on by TickStep.
uint32_t RunTickCount();
// The buffer as the core sees it, and one pixel of it as a colour value.
PixelBuffer RunBuffer();
Colour RunPixel(int32_t x, int32_t y);
