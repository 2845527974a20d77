// What the feedback of play costs headless at 540 x 960: a pan frame of the level preview with the
// highlight overlay on, against the same frame without it, on the fox and on the 5120-region level
// (the overlay is drawn live over the motion cache, so a pan draws it every frame); and the outline
// fill of a finished picture's 1024 x 1024 texture against a plain copy of the same pixels.
#include "picture/HighlightOverlay.h"
#include "picture/OutlineFade.h"
#include "picture/PictureArea.h"
#include "picture/PicturePreview.h"
#include "support/MedianReporter.h"
#include "support/PreviewPlay.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace Cobaltine::Tintwork;

namespace {
using namespace PreviewPlay;

// range(0): 0 fox, 1 the 5120-region level; range(1): 1 with the highlight overlay.
void BM_PanFrame(benchmark::State& state) {
    Engine::HeadlessApp app{Width, Height};
    auto level = OpenLevel(int(state.range(0)));
    if (!level || !app.Ok()) {
        state.SkipWithError("no preview");
        return;
    }
    PicturePreview& preview = PicturePreview::Build(app.GetScene(), std::move(level));
    if (state.range(1) == 1)
        HighlightOverlay::Attach(preview.Area());
    app.Step(3);
    StartPan(app);
    int frame = 0;
    for (auto _ : state)
        PanFrame(app, ++frame);
    state.SetLabel(std::string(LevelName(int(state.range(0)))) + (state.range(1) ? ", highlight" : ""));
}
BENCHMARK(BM_PanFrame)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// A finished picture's texture: regions of colour with outlines 6 texels wide between them.
Engine::Image OutlinedPicture() {
    Engine::Image image(1024, 1024, {0, 0, 0, 255});
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x)
            if (x % 64 >= 6 && y % 64 >= 6)
                image.SetPixel(x, y, {uint8_t(x / 4), uint8_t(y / 4), 160, 255});
    return image;
}

void BM_FillOutlines(benchmark::State& state) {
    const Engine::Image source = OutlinedPicture();
    for (auto _ : state) {
        Engine::Image image = source;
        benchmark::DoNotOptimize(OutlineFade::FillOutlines(image));
    }
}
BENCHMARK(BM_FillOutlines)->Unit(benchmark::kMillisecond);

void BM_CopyPicture(benchmark::State& state) {
    const Engine::Image source = OutlinedPicture();
    for (auto _ : state) {
        Engine::Image image = source;
        benchmark::DoNotOptimize(image.Data());
    }
}
BENCHMARK(BM_CopyPicture)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    BenchMedian::Reporter reporter;
    BenchMedian::Run(argc, argv, reporter);
    reporter.PrintRatio("pan frame with the highlight / without, fox", "BM_PanFrame/0/1", "BM_PanFrame/0/0");
    reporter.PrintRatio("pan frame with the highlight / without, 5120 regions", "BM_PanFrame/1/1",
                        "BM_PanFrame/1/0");
    reporter.PrintRatio("outline fill of 1024 x 1024 / copy of it", "BM_FillOutlines", "BM_CopyPicture");
    if (const double ms = reporter.MedianMs("BM_FillOutlines"); ms > 0)
        std::printf("outline fill, once per finished picture: median %.1f ms\n", ms);
    return 0;
}
