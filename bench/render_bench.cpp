// Timing of the frame on the software buffer: RenderFrame at rest and while
// morphing at two screen sizes, the whole paint, and BlendClouds alone.
#include <benchmark/benchmark.h>

#include "types/random.h"
#include "render/render.h"
#include "shapes/shapes.h"
#include "render/run.h"
#include "types/state.h"

namespace {

// The saver's start at tick 1000, with a second figure in TargetCloud so that a
// morph has somewhere to go.
void Start(int32_t w, int32_t h)
{
    StartRun(RunSetup{7, w, h, 10, SharedState{}, 1000});
    MakeRandomShape(Timeline.TargetCloud);
    BlendClouds();
}

void RenderFrameResting(benchmark::State& state)
{
    Start(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    Timeline.HoldLeft = 1e9f;  // 10 ms less rounds back to the same value: a pause without end
    for (auto _ : state) {
        SoftRun.Tick += SoftRun.Step;
        RenderFrame();
    }
}

void RenderFrameMorphing(benchmark::State& state)
{
    Start(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    for (auto _ : state) {
        // Halfway through a forward morph, every frame.
        Timeline.MorphForward = true;
        Timeline.MorphPercent = 50.0f;
        SoftRun.Tick += SoftRun.Step;
        RenderFrame();
    }
}

void PaintResting(benchmark::State& state)
{
    Start(800, 600);
    Timeline.HoldLeft = 1e9f;
    // Nothing is copied: the changes in the form that needs no pieces.
    for (auto _ : state)
        StepRun(CopyForm::Rects);
}

void Blend(benchmark::State& state)
{
    Start(800, 600);
    Timeline.MorphPercent = 37.5f;
    for (auto _ : state) {
        BlendClouds();
        benchmark::DoNotOptimize(Timeline.CurrentCloud);
    }
}

}  // namespace

BENCHMARK(RenderFrameResting)->Args({800, 600})->Args({1920, 1080});
BENCHMARK(RenderFrameMorphing)->Args({800, 600})->Args({1920, 1080});
BENCHMARK(PaintResting);
BENCHMARK(Blend);
BENCHMARK_MAIN();
