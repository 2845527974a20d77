// Parse throughput of a large level file next to a plain copy of the same bytes.
#include "LargeLevelGenerator.h"

#include "levels/LevelFileParser.h"
#include "levels/LevelFileWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <stdexcept>

namespace {
// Generated on the first call and then shared, so the copy and the parse work on identical bytes.
// Both benchmarks fetch it before their loops, which keeps generation out of the timings.
const std::vector<uint8_t>& LargeLevelBytes() {
    static const std::vector<uint8_t> bytes = [] {
        LevelBench::LevelShape shape; // 5120 regions of 100 points: 512,000 points
        return Cobaltine::Tintwork::LevelFileWriter::Write(LevelBench::GenerateLevel(shape));
    }();
    return bytes;
}

void BM_CopyLevelBytes(benchmark::State& state) {
    const auto& bytes = LargeLevelBytes();
    std::vector<uint8_t> target(bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.data());
        // Together with the line above, this forces the copied bytes to really reach memory on
        // each iteration.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_ParseLevel(benchmark::State& state) {
    const auto& bytes = LargeLevelBytes();
    size_t regions = 0, points = 0;
    for (auto _ : state) {
        auto result = Cobaltine::Tintwork::LevelFileParser::Parse(bytes);
        if (!result.Ok())
            throw std::runtime_error(result.error);
        regions = result.data->regions.size();
        // Reset for each parse, so the counter shows the points of one level and not a sum over
        // the iterations.
        points = 0;
        // This walk is inside the timed loop, but it only reads one size per region.
        for (const auto& r : result.data->regions)
            points += r.points.size();
        benchmark::DoNotOptimize(result.data.get());
    }
    // Counted as in the copy benchmark, so the two throughput figures can be compared directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["regions"] = double(regions);
    state.counters["points"] = double(points);
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
}
} // namespace

BENCHMARK(BM_CopyLevelBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseLevel)->Unit(benchmark::kMillisecond);
