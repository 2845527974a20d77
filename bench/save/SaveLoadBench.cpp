// A 10 MB save of 2000 level records (640 coloured regions each), loaded the way the game starts: the save
// manager reads and unscrambles the file, the game manager reads its section into progress records. The
// reference is a plain read of the same file and a copy of its bytes. Every allocation is counted, so the
// peak heap of a load is reported next to the file size.
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "game/CurrencyManager.h"
#include "game/GameManager.h"
#include "save/SaveFileCodec.h"
#include "save/SaveManager.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

namespace {
std::atomic<size_t> liveBytes{0}, peakBytes{0};
} // namespace

// Counting allocator: a size header in front of every block.
void* operator new(size_t size) {
    void* p = std::malloc(size + 16);
    if (!p)
        throw std::bad_alloc();
    *static_cast<size_t*>(p) = size;
    const size_t now = liveBytes.fetch_add(size) + size;
    size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
    if (!p)
        return;
    char* block = static_cast<char*>(p) - 16;
    liveBytes.fetch_sub(*reinterpret_cast<size_t*>(block));
    std::free(block);
}
void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}

namespace {
using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

constexpr int Levels = 2000;

const std::string& DataDir() {
    static const std::string dir = [] {
        std::string d = (std::filesystem::temp_directory_path() / "tintwork-bench-save").string();
        std::filesystem::create_directories(d);
        Engine::Storage::SetDataDir(d);
        // 640 distinct region ids per level in a scrambled order: about 5 KB of file a record.
        std::string levels;
        for (int i = 0; i < Levels; ++i) {
            std::string regions;
            for (int r = 0; r < 640; ++r) {
                if (r)
                    regions += ';';
                regions += std::to_string((r * 7919 + i) % 1000);
            }
            if (i)
                levels += ',';
            levels += R"({"key":"level_)" + std::to_string(i) + R"(","data":{"colored_regions":")" + regions +
                      R"(","is_completed":)" + (i % 3 ? "false" : "true") + "}}";
        }
        const std::string text =
            R"({"game_manager":{"levels":[)" + levels +
            R"(],"awarded":"","unlocked":""},"currency_manager":{"amounts":{"coins":20,"hints":3}}})";
        std::ofstream(d + "/save.txt", std::ios::binary) << SaveFileCodec::Encode(text);
        return d;
    }();
    return dir;
}

size_t FileSize() {
    return size_t(std::filesystem::file_size(DataDir() + "/save.txt"));
}

void BM_ReadAndCopySaveBytes(benchmark::State& state) {
    const std::string path = DataDir() + "/save.txt";
    for (auto _ : state) {
        auto bytes = Engine::Storage::ReadFile(path);
        std::string copy = *bytes;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileSize()));
}
BENCHMARK(BM_ReadAndCopySaveBytes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadLargeSave(benchmark::State& state) {
    DataDir();
    size_t peak = 0;
    for (auto _ : state) {
        const size_t before = liveBytes.load();
        peakBytes.store(before);
        auto scene = std::make_unique<Engine::Scene>();
        scene->CreateObject("save").AddComponent<SaveManager>();
        auto& game = scene->CreateObject("game").AddComponent<GameManager>();
        if (game.PlayedLevelIds().size() != size_t(Levels))
            state.SkipWithError("the save was not read");
        peak = std::max(peak, peakBytes.load() - before);
        // Ending the scene writes the same records back: not part of the load.
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(FileSize()) / 1e6;
    state.counters["peak_heap_MB"] = double(peak) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileSize()));
}
BENCHMARK(BM_LoadLargeSave)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
