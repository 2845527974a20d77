// Parse time of the largest level the catalogue ships (the biggest "_bytes" file the content build
// wrote), next to a plain copy of the same bytes measured in the same run.
#include "levels/LevelFileParser.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Largest {
    std::string name;
    std::vector<uint8_t> bytes;
};

// The scan and the read happen once, on the first call; both benchmarks then share the same bytes.
// They call it before their timing loops, so disk access stays out of the measured time.
const Largest& LargestLevel() {
    static const Largest largest = [] {
        Largest best;
        // Starting at 0 with a strict comparison means an empty file is never picked, and of
        // equally large files the first one met stays.
        uintmax_t size = 0;
        const std::filesystem::path dir = std::filesystem::path(TW_RESOURCES_DIR) / "levels";
        if (std::filesystem::exists(dir))
            for (const auto& entry : std::filesystem::directory_iterator(dir))
                if (entry.path().string().ends_with("_bytes") && entry.file_size() > size) {
                    size = entry.file_size();
                    best.name = entry.path().filename().string();
                }
        // A missing directory and one without matching files both end here, with a message that
        // says what to build.
        if (best.name.empty())
            throw std::runtime_error("no level files under " + dir.string() + " (build tw_content first)");
        std::ifstream in(dir / best.name, std::ios::binary);
        best.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return best;
    }();
    return largest;
}

void BM_CopyLargestCatalogueLevel(benchmark::State& state) {
    const auto& bytes = LargestLevel().bytes;
    // Allocated before the loop, so the copy is timed without the allocation.
    std::vector<uint8_t> target(bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.data());
        // Makes the compiler treat the copied bytes as read, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
}

void BM_ParseLargestCatalogueLevel(benchmark::State& state) {
    const auto& level = LargestLevel();
    size_t regions = 0;
    for (auto _ : state) {
        auto result = Cobaltine::Tintwork::LevelFileParser::Parse(level.bytes);
        // A failed parse stops the run, since its time would not be comparable with the copy's.
        if (!result.Ok())
            throw std::runtime_error(result.error);
        regions = result.data->regions.size();
        benchmark::DoNotOptimize(result.data.get());
    }
    state.SetLabel(level.name);
    state.counters["regions"] = double(regions);
    state.counters["file_kB"] = double(level.bytes.size()) / 1e3;
}

} // namespace

BENCHMARK(BM_CopyLargestCatalogueLevel)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ParseLargestCatalogueLevel)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
