// The GIF export of a time-lapse: the catalogue picture whose region count is nearest 500, every
// region coloured in a shuffled order, at 512 pixels on the long side. BM_ExportGif is the whole
// export (the region map drawn by the software renderer, the frames, the GIF encoding);
// BM_EncodeGifOverMap the part after the map. The reference, measured in the same run, is giflib
// encoding the same number of whole frames of a blank image of the same size: the floor of any GIF
// of that many frames. Compare the medians; the export's target is under 2 seconds.
#include "common/Log.h"
#include "engine/sdl/HeadlessApp.h"
#include "levels/LevelData.h"
#include "support/CatalogueLevels.h"
#include "support/MedianReporter.h"
#include "timelapse/GifWriter.h"
#include "timelapse/RegionPixelMap.h"
#include "timelapse/TimeLapseExport.h"
#include "timelapse/TimeLapsePlan.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <random>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

namespace {
constexpr size_t WantedRegions = 500;

struct Fixture {
    std::unique_ptr<Engine::HeadlessApp> app;
    std::string id;
    LevelFileData file;
    TimeLapsePlan plan;
    int width = 0, height = 0;
    std::optional<RegionPixelMap> map;

    Fixture() {
        SetLogSink([](LogLevel, std::string_view) {});
        size_t best = SIZE_MAX;
        CatalogueLevels::ForEach(
            [&](std::unique_ptr<LevelData> level, std::unique_ptr<LevelFileData> parsed) {
                const size_t n = parsed->regions.size();
                const size_t distance = n > WantedRegions ? n - WantedRegions : WantedRegions - n;
                if (distance < best) {
                    best = distance;
                    id = level->Id();
                    file = *parsed;
                }
            });
        if (id.empty())
            return;
        std::vector<int32_t> order;
        for (const Region& r : file.regions)
            if (r.colorIndex >= 0)
                order.push_back(r.id);
        std::shuffle(order.begin(), order.end(), std::mt19937(17));
        plan = TimeLapsePlan(std::move(order));
        std::string error;
        TimeLapseExport::FitSize(file.imageWidth, file.imageHeight, 0, 0, width, height, error);
        app = std::make_unique<Engine::HeadlessApp>(width, height);
        map = RegionPixelMap::Render(file, width, height, error);
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void Describe(benchmark::State& state, const Fixture& f) {
    state.SetLabel(f.id.empty() ? "no catalogue level"
                                : f.id + ", " + std::to_string(f.plan.RegionCount()) + " regions, " +
                                      std::to_string(f.plan.FrameCount()) + " frames, " +
                                      std::to_string(f.width) + " x " + std::to_string(f.height));
}
} // namespace

static void BM_EncodeBlankFrames(benchmark::State& state) {
    Fixture& f = Shared();
    Describe(state, f);
    if (!f.map) {
        state.SkipWithError("no level");
        return;
    }
    const std::vector<uint8_t> blank(size_t(f.width) * size_t(f.height), 0);
    const std::vector<Engine::Rgba8> palette(4, Engine::Rgba8{255, 255, 255, 255});
    for (auto _ : state) {
        GifWriter gif;
        std::string error;
        std::vector<uint8_t> out;
        gif.Begin(f.width, f.height, palette, 3, error);
        for (int k = 0; k < f.plan.FrameCount(); ++k)
            gif.AddFrame(0, 0, f.width, f.height, blank.data(), 5, false, error);
        gif.Finish(out, error);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_EncodeBlankFrames)->Unit(benchmark::kMillisecond);

static void BM_EncodeGifOverMap(benchmark::State& state) {
    Fixture& f = Shared();
    Describe(state, f);
    if (!f.map) {
        state.SkipWithError("no level");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> out;
        std::string error;
        TimeLapseExport::EncodeGif(f.file, *f.map, f.plan, out, error);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["gif_kb"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_EncodeGifOverMap)->Unit(benchmark::kMillisecond);

static void ExportGif(benchmark::State& state) {
    Fixture& f = Shared();
    Describe(state, f);
    if (!f.map) {
        state.SkipWithError("no level");
        return;
    }
    for (auto _ : state) {
        std::string error;
        auto map = RegionPixelMap::Render(f.file, f.width, f.height, error);
        std::vector<uint8_t> out;
        TimeLapseExport::EncodeGif(f.file, *map, f.plan, out, error);
        benchmark::DoNotOptimize(out);
    }
}
// CPU time, like the reference; and the same on the wall clock, which a shared machine stretches.
static void BM_ExportGif(benchmark::State& state) {
    ExportGif(state);
}
BENCHMARK(BM_ExportGif)->Unit(benchmark::kMillisecond);
static void BM_ExportGifWallClock(benchmark::State& state) {
    ExportGif(state);
}
BENCHMARK(BM_ExportGifWallClock)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    BenchMedian::Reporter reporter;
    BenchMedian::Run(argc, argv, reporter);
    reporter.PrintRatio("export / blank frames", "BM_ExportGif", "BM_EncodeBlankFrames");
    reporter.PrintRatio("encode over the map / blank frames", "BM_EncodeGifOverMap", "BM_EncodeBlankFrames");
    const double cpu = reporter.MedianMs("BM_ExportGif"), wall = reporter.MedianMs("BM_ExportGifWallClock");
    if (cpu >= 0 && wall >= 0)
        std::printf(
            "GIF export of the time-lapse: %.1f ms CPU, %.1f ms wall clock, medians (target under 2000 ms)\n",
            cpu, wall);
    return 0;
}
