// One capture of the largest catalogue level (the one with the most region points), fully
// coloured, on a 1080 x 1920 headless screen where it is captured at its own size: the render of
// the capture canvas plus the read-back of the picture's rectangle, and the same with the PNG
// encoding of the result. The reference is the PNG encoding alone of an image of the same size
// and pixels already in memory, measured in the same run: compare the medians.
#include "common/Log.h"
#include "engine/gfx/Texture.h"
#include "engine/sdl/HeadlessApp.h"
#include "levels/LevelData.h"
#include "levels/LevelSaveData.h"
#include "share/ScreenshotManager.h"
#include "support/CatalogueLevels.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

namespace {
struct Fixture {
    std::unique_ptr<Engine::HeadlessApp> app;
    ScreenshotManager* manager = nullptr;
    std::unique_ptr<LevelData> level;
    size_t points = 0;
    Engine::Image reference; // one capture, kept for the encoding reference

    Fixture() {
        SetLogSink([](LogLevel, std::string_view) {});
        CatalogueLevels::ForEach(
            [&](std::unique_ptr<LevelData> candidate, std::unique_ptr<LevelFileData> file) {
                size_t n = 0;
                for (const Region& r : file->regions)
                    n += r.points.size();
                if (n > points) {
                    points = n;
                    candidate->SetLevelFileData(std::move(file));
                    level = std::move(candidate);
                }
            });
        if (!level)
            return;
        for (size_t i = 0; i < level->LevelFileData()->regions.size(); ++i)
            level->LevelSaveData()->coloredRegions.Add(int(i));
        app = std::make_unique<Engine::HeadlessApp>(1080, 1920);
        manager = &ScreenshotManager::Build(app->GetScene());
        app->Step();
        if (auto t = Capture())
            reference = t->Pixels();
    }
    std::unique_ptr<Engine::Texture> Capture() {
        std::unique_ptr<Engine::Texture> got;
        manager->GetShareableTexture(level.get(),
                                     [&](std::unique_ptr<Engine::Texture> t) { got = std::move(t); });
        app->Step();
        return got;
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void Describe(benchmark::State& state, const Fixture& f) {
    state.SetLabel(f.level ? f.level->Id() + ", " + std::to_string(f.points) + " points, " +
                                 std::to_string(f.reference.Width()) + " x " +
                                 std::to_string(f.reference.Height())
                           : "no catalogue level");
}
} // namespace

static void BM_EncodeImageInMemory(benchmark::State& state) {
    Fixture& f = Shared();
    Describe(state, f);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.reference.EncodePng(false));
}
BENCHMARK(BM_EncodeImageInMemory)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

static void BM_CaptureLargestLevel(benchmark::State& state) {
    Fixture& f = Shared();
    Describe(state, f);
    if (!f.level) {
        state.SkipWithError("no catalogue level");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(f.Capture());
}
BENCHMARK(BM_CaptureLargestLevel)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

static void BM_CaptureAndEncodeLargestLevel(benchmark::State& state) {
    Fixture& f = Shared();
    Describe(state, f);
    if (!f.level) {
        state.SkipWithError("no catalogue level");
        return;
    }
    for (auto _ : state) {
        auto t = f.Capture();
        benchmark::DoNotOptimize(t->Pixels().EncodePng(false));
    }
}
BENCHMARK(BM_CaptureAndEncodeLargestLevel)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
