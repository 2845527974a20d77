// What a frame of play costs headless at 540 x 960: the level preview panned (zoomed in, one
// finger moving) and pinched (two fingers, near the fitting zoom, where the whole picture shows),
// on the 5120-region level of 512,000 points next to the same frame of the fox level, both
// measured in the same run; plus the frame after a tap. Each iteration is one frame: events, scene
// step, the draw list and the software renderer.
#include "game/GameManager.h"
#include "picture/PictureArea.h"
#include "picture/PictureMotionCache.h"
#include "picture/PicturePreview.h"
#include "picture/PictureScrollArea.h"
#include "support/MedianReporter.h"
#include "support/PreviewPlay.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace Cobaltine::Tintwork;

namespace {
using namespace PreviewPlay;

// range(1) == 1 switches the motion cache off: every frame draws the picture's polygons; 2 keeps
// the cache and switches high contrast on (the outline stroke is drawn live over the cache).
struct Preview {
    Engine::HeadlessApp app{Width, Height};
    PicturePreview* preview = nullptr;
    explicit Preview(const benchmark::State& state) {
        auto level = OpenLevel(int(state.range(0)));
        if (!level || !app.Ok())
            return;
        preview = &PicturePreview::Build(app.GetScene(), std::move(level));
        app.Step(3);
        if (state.range(1) == 1)
            preview->Area().GetMotionCache()->SetEnabled(false);
        if (state.range(1) == 2) {
            preview->Area().SetHighContrast(true);
            app.Step(2);
        }
    }
};

const char* Variant(int64_t v) {
    return v == 1 ? ", drawn live" : v == 2 ? ", high contrast" : "";
}

// Zoomed in 2.3x by the wheel, then one finger pans back and forth by 6 pixels a frame.
void BM_PanFrame(benchmark::State& state) {
    Preview p(state);
    if (!p.preview) {
        state.SkipWithError("no preview");
        return;
    }
    StartPan(p.app);
    int frame = 0;
    const uint64_t drawnBefore = p.app.GetApp().FramesDrawn();
    for (auto _ : state)
        PanFrame(p.app, ++frame);
    state.counters["drawn_per_frame"] =
        double(p.app.GetApp().FramesDrawn() - drawnBefore) / double(state.iterations());
    state.SetLabel(std::string(LevelName(int(state.range(0)))) + Variant(state.range(1)));
}
BENCHMARK(BM_PanFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// Two fingers near the fitting zoom, one moving 10 pixels in and out every frame.
void BM_PinchFrame(benchmark::State& state) {
    Preview p(state);
    if (!p.preview) {
        state.SkipWithError("no preview");
        return;
    }
    Engine::App& app = p.app.GetApp();
    app.PushFinger(Engine::App::Press::Down, 1, CentreX - 100, CentreY);
    app.PushFinger(Engine::App::Press::Down, 2, CentreX + 100, CentreY);
    p.app.Step(1);
    // Past the drag threshold first, so the two fingers pinch.
    app.PushFinger(Engine::App::Press::Move, 2, CentreX + 130, CentreY);
    p.app.Step(1);
    app.PushFinger(Engine::App::Press::Move, 2, CentreX + 100, CentreY);
    p.app.Step(1);
    const uint64_t drawnBefore = app.FramesDrawn();
    int frame = 0;
    for (auto _ : state) {
        const float d = (++frame % 2) ? 112.0f : 100.0f;
        app.PushFinger(Engine::App::Press::Move, 2, CentreX + d, CentreY);
        p.app.Step(1);
    }
    // Every frame must have drawn something new (a pinch that did not take would measure idle frames).
    state.counters["drawn_per_frame"] = double(app.FramesDrawn() - drawnBefore) / double(state.iterations());
    state.SetLabel(std::string(LevelName(int(state.range(0)))) + Variant(state.range(1)));
}
BENCHMARK(BM_PinchFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// --shots=DIR: screenshots of the 5120-region level before, during and after a pinch (what the
// motion cache shows while the fingers move, and the sharp frame once they are lifted).
bool SaveShots(const std::string& dir) {
    Engine::Resources::SetRoot(TW_BENCH_RESOURCES);
    Engine::HeadlessApp app(Width, Height);
    auto level = OpenLevel(1);
    if (!app.Ok() || !level)
        return false;
    PicturePreview& preview = PicturePreview::Build(app.GetScene(), std::move(level));
    app.Step(3);
    bool ok = app.SaveScreenshot(dir + "/big-before-pinch.png");
    Engine::App& a = app.GetApp();
    a.PushFinger(Engine::App::Press::Down, 1, CentreX - 100, CentreY);
    a.PushFinger(Engine::App::Press::Down, 2, CentreX + 100, CentreY);
    app.Step(1);
    for (float d = 110; d <= 260; d += 10) {
        a.PushFinger(Engine::App::Press::Move, 2, CentreX + d, CentreY);
        app.Step(1);
    }
    std::printf("during the pinch: zoom %.2f, cache shown: %s\n",
                preview.Area().pictureScrollArea->CurrentZoom(),
                preview.Area().GetMotionCache()->Showing() ? "yes" : "no");
    ok = app.SaveScreenshot(dir + "/big-during-pinch.png") && ok;
    a.PushFinger(Engine::App::Press::Up, 1, CentreX - 100, CentreY);
    a.PushFinger(Engine::App::Press::Up, 2, CentreX + 260, CentreY);
    app.Step(2);
    std::printf("after the pinch: cache shown: %s\n",
                preview.Area().GetMotionCache()->Showing() ? "yes" : "no");
    return app.SaveScreenshot(dir + "/big-after-pinch.png") && ok;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--shots=", 0) == 0)
            return SaveShots(std::string(argv[i]).substr(8)) ? 0 : 1;
    BenchMedian::Reporter reporter;
    BenchMedian::Run(argc, argv, reporter);
    reporter.PrintRatio("pan frame, 5120 regions / fox", "BM_PanFrame/1/0", "BM_PanFrame/0/0");
    reporter.PrintRatio("pinch frame, 5120 regions / fox", "BM_PinchFrame/1/0", "BM_PinchFrame/0/0");
    reporter.PrintRatio("pan frame drawn live, 5120 regions / fox", "BM_PanFrame/1/1", "BM_PanFrame/0/1");
    reporter.PrintRatio("pinch frame drawn live, 5120 regions / fox", "BM_PinchFrame/1/1",
                        "BM_PinchFrame/0/1");
    for (const char* b : {"BM_PanFrame/1/0", "BM_PinchFrame/1/0"})
        if (const double ms = reporter.MedianMs(b); ms > 0)
            std::printf("%s: median %.2f ms against a 16.7 ms frame: %s\n", b, ms,
                        ms <= 16.7 ? "within" : "over");
    return 0;
}
