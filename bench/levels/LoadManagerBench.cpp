// The load manager through 100 levels with its four slots: frames and time until every level is
// loaded, unpaced (frames as fast as the loop can step) and paced at 60 frames per second, next to
// a serial parse of the same 100 files on one thread measured in the same run.
#include "LargeLevelGenerator.h"

#include "common/Worker.h"
#include "engine/ResourceRequest.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "levels/LevelFileParser.h"
#include "levels/LevelFileWriter.h"
#include "levels/LoadManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {
using namespace Cobaltine::Tintwork;
constexpr int LevelCount = 100;

// 100 levels of 300 regions x 60 points, written once under a temporary resource root.
struct Catalogue {
    std::filesystem::path root;
    // The same bytes as on disk, kept in memory so that the serial parse reads no files.
    std::vector<std::vector<uint8_t>> files;
    // Shared by all iterations of the load manager runs, which clear their data before loading
    // again.
    std::vector<std::unique_ptr<LevelData>> levels;

    // Each level gets two files: a small text file with its id and the path "levels/<id>", and the
    // level itself under the same name with "_bytes" added. The ids follow the index, from level_0
    // to level_99.
    Catalogue() {
        root = std::filesystem::temp_directory_path() / "tw_bench_levels";
        std::filesystem::create_directories(root / "levels");
        Engine::Resources::SetRoot(root.string());
        for (int i = 0; i < LevelCount; ++i) {
            // The seed differs per level, so the files share a shape but not their contents.
            LevelBench::LevelShape shape{300, 60, 16, uint32_t(i + 1)};
            files.push_back(LevelFileWriter::Write(LevelBench::GenerateLevel(shape)));
            std::string id = "level_" + std::to_string(i);
            // The stream is a temporary, so the file is flushed and closed at the end of the
            // statement, before anything can load it.
            std::ofstream(root / "levels" / id) << id << "\nlevels/" << id;
            std::ofstream(root / "levels" / (id + "_bytes"), std::ios::binary)
                .write(reinterpret_cast<const char*>(files.back().data()),
                       std::streamsize(files.back().size()));
            levels.push_back(std::make_unique<LevelData>("levels/" + id));
        }
    }
    ~Catalogue() {
        // The error code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

Catalogue& GetCatalogue() {
    static Catalogue catalogue;
    return catalogue;
}

// Times one scene with a fresh manager per iteration, from queueing the levels to the last
// callback. Frames are stepped here by hand, so pacing is only a matter of sleeping before each
// step.
void RunLoadManager(benchmark::State& state, bool paced) {
    Catalogue& catalogue = GetCatalogue();
    long long frames = 0;
    for (auto _ : state) {
        Engine::Scene scene;
        Engine::FixedClock clock;
        auto& manager = scene.CreateObject("load_manager").AddComponent<LoadManager>(0);
        // Drops what an earlier iteration or benchmark loaded, so every iteration begins with no
        // level data.
        for (auto& level : catalogue.levels)
            level->SetLevelFileData(nullptr);
        // The callbacks hold references to these two, which stay alive because the loop below runs
        // until every callback has come.
        int done = 0, failed = 0;
        for (auto& level : catalogue.levels)
            manager.LoadLevel(*level, [&](LevelData&, bool ok) {
                // Failures count as done too; otherwise one failed level would keep the frame loop
                // running forever.
                ++done;
                failed += !ok;
            });
        auto next = std::chrono::steady_clock::now();
        long long startFrame = scene.FrameCount();
        while (done < LevelCount) {
            if (paced) {
                // Deadlines are spaced from the start and not from the end of the last frame, so
                // one slow step does not shift the later ones. When a deadline has already passed,
                // the sleep returns at once. 100 frames take at least about 1.67 s.
                next += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(next);
            }
            scene.Step(clock);
        }
        // Overwritten on each iteration, so the counter reports the last one.
        frames = scene.FrameCount() - startFrame;
        if (failed)
            throw std::runtime_error("a level failed to load");
    }
    // Outside the timing loop, so waiting for background work to finish does not add to the
    // result.
    Cobaltine::Worker::WaitForAllStopped(10);
    Engine::ResourceRequest::WaitForPending(10);
    state.counters["frames"] = double(frames);
    state.counters["levels"] = LevelCount;
    size_t total = 0;
    for (auto& f : catalogue.files)
        total += f.size();
    state.counters["total_MB"] = double(total) / 1e6;
}

void BM_LoadManager100LevelsUnpaced(benchmark::State& state) {
    RunLoadManager(state, false);
}
void BM_LoadManager100LevelsPaced60(benchmark::State& state) {
    RunLoadManager(state, true);
}

void BM_ParseAllSerially(benchmark::State& state) {
    Catalogue& catalogue = GetCatalogue();
    for (auto _ : state)
        for (const auto& bytes : catalogue.files) {
            auto result = LevelFileParser::Parse(bytes);
            if (!result.Ok())
                throw std::runtime_error(result.error);
            benchmark::DoNotOptimize(result.data.get());
        }
}
} // namespace

// Wall-clock time is used in all three, because work on other threads and sleeping between frames
// would not show in the main thread's CPU time.
BENCHMARK(BM_ParseAllSerially)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadManager100LevelsUnpaced)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LoadManager100LevelsPaced60)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
