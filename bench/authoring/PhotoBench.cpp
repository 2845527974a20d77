// Photo mode on a generated 12-megapixel photo (4000 x 3000, PNG): decode, scale to the level size
// (1024), smoothing, L*a*b* k-means to 24 colours, merging, lines, and the whole level compile.
// The reference measured in the same run is the PNG decode of the same photo at its full size, so
// the figure reads as "importing a photo costs N decodes of it". The process's peak resident
// memory (getrusage) is printed at the end; this program runs nothing else, so it is the import's.
// The compile with progress reports is measured against the one without, in the same run.
#include "StageTimes.h"
#include "TestPhoto.h"

#include "authoring/LevelCompiler.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const std::vector<uint8_t>& PhotoPng() {
    static const std::vector<uint8_t> png = PhotoTest::GradientPhoto(4000, 3000).EncodePng(false);
    return png;
}

void BM_DecodePhoto12MP(benchmark::State& state) {
    const auto& png = PhotoPng();
    for (auto _ : state) {
        auto image = Engine::Image::DecodePng(png.data(), png.size());
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_DecodePhoto12MP)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_CompilePhoto12MP(benchmark::State& state) {
    Authoring::CompileOptions options;
    options.photoColors = int(state.range(0));
    const Authoring::LevelCompiler compiler(options);
    const auto& png = PhotoPng();
    CompilerBench::StageTimes times;
    size_t regions = 0;
    for (auto _ : state) {
        std::string error;
        auto level = compiler.Compile(png.data(), png.size(), error);
        if (!level) {
            state.SkipWithError(error.c_str());
            return;
        }
        regions = level->level.regions.size();
        times.Add(*level);
    }
    times.Report(state);
    state.counters["regions"] = double(regions);
}
BENCHMARK(BM_CompilePhoto12MP)
    ->Arg(12)
    ->Arg(24)
    ->Arg(36)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The same compile reporting its progress to a function that always lets it go on (what the
// game's import worker does), against the compile without one above: the reports cost nothing
// worth measuring.
void BM_CompilePhoto12MPWithProgress(benchmark::State& state) {
    Authoring::CompileOptions options;
    options.photoColors = int(state.range(0));
    Authoring::LevelCompiler compiler(options);
    size_t reports = 0;
    compiler.SetProgress([&reports](float) { return ++reports, true; });
    const auto& png = PhotoPng();
    for (auto _ : state) {
        std::string error;
        auto level = compiler.Compile(png.data(), png.size(), error);
        if (!level) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["reports"] = double(reports) / double(state.iterations());
}
BENCHMARK(BM_CompilePhoto12MPWithProgress)
    ->Arg(24)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(isatty(1) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                milliseconds[run.run_name.function_name +
                             (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
                    run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> milliseconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& ms = reporter.milliseconds;
    const auto decode = ms.find("BM_DecodePhoto12MP");
    for (const auto& [name, value] : ms)
        if (decode != ms.end() && name != decode->first)
            std::printf(
                "%s: median %.0f ms = %.2f x the PNG decode of the same photo (%.0f ms); limit 3000 ms\n",
                name.c_str(), value, value / decode->second, decode->second);
    const auto plain = ms.find("BM_CompilePhoto12MP/24"),
               reported = ms.find("BM_CompilePhoto12MPWithProgress/24");
    if (plain != ms.end() && reported != ms.end())
        std::printf("with progress reports: %.3f x the compile without them\n",
                    reported->second / plain->second);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory of the process: %.0f MB (limit 500 MB)\n", usage.ru_maxrss / 1024.0);
    return 0;
}
