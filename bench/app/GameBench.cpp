// The game scene headless at 540 x 960 over a catalogue of 100 packaged pictures:
//   BM_LibraryToFirstFrame      scene built to its first drawn frame (tiles loading)
//   BM_LibraryScrollWhileLoading one frame of the library scrolled by a row while its thumbnails load
//   BM_LibraryScrollBuilt        the reference: the same scroll frame over thumbnails already built
//   BM_TapToGameFrameLargest     LevelSelected on the largest level (its file not loaded) until the
//                                game screen has drawn the picture
//   BM_GameFrameLargest          the reference: one frame of the game screen showing that level
// The closing lines give the ratios (medians of the repetitions).
#include "app/AppMain.h"
#include "app/GameScene.h"
#include "common/Log.h"
#include "common/Worker.h"
#include "engine/ResourceRequest.h"
#include "engine/Resources.h"
#include "engine/Storage.h"
#include "engine/sdl/HeadlessApp.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/GameManager.h"
#include "levels/LoadManager.h"
#include "picture/PictureArea.h"
#include "picture/PictureCreator.h"
#include "ui/game/GameScreen.h"
#include "ui/library/LevelGrid.h"
#include "ui/library/LibraryScreen.h"
#include "ui/screens/ScreenManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

constexpr int Pictures = 100;
std::string largestId;

const std::string& Resources() {
    static const std::string dir = [] {
        const fs::path src = TW_BENCH_RESOURCES;
        const fs::path out = fs::temp_directory_path() / ("tintwork-bench-app-" + std::to_string(::getpid()));
        fs::remove_all(out);
        fs::create_directories(out);
        for (const auto& entry : fs::directory_iterator(src))
            if (entry.path().filename() != "catalogue.json")
                fs::create_directory_symlink(entry.path(), out / entry.path().filename());
        std::vector<std::pair<uintmax_t, std::string>> levels;
        for (const auto& entry : fs::directory_iterator(src / "levels")) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with("_bytes"))
                levels.emplace_back(entry.file_size(), name.substr(0, name.size() - 6));
        }
        std::sort(levels.begin(), levels.end(), [](auto& a, auto& b) { return a.second < b.second; });
        std::string list;
        // 100 tiles: the packaged pictures, repeated under new ids when there are fewer.
        for (int i = 0; i < Pictures && !levels.empty(); ++i) {
            const auto& [size, id] = levels[size_t(i) % levels.size()];
            const std::string tileId = i < int(levels.size()) ? id : id + "_" + std::to_string(i);
            if (tileId != id)
                std::ofstream(out / ("tile_" + tileId + ".txt")) << tileId << "\nlevels/" << id;
            list += std::string(list.empty() ? "" : ",") + R"({"levelFile":")" +
                    (tileId != id ? "tile_" + tileId + ".txt" : "levels/" + id + ".txt") + R"("})";
        }
        largestId = std::max_element(levels.begin(), levels.end())->second;
        std::ofstream(out / "catalogue.json")
            << R"({"categories":[{"displayName":"All","levels":[)" << list << "]}]}";
        return out.string();
    }();
    return dir;
}

struct Game {
    std::unique_ptr<Engine::HeadlessApp> app;
    Game() {
        Engine::Resources::SetRoot(Resources());
        Engine::Storage::SetDataDir(
            (fs::temp_directory_path() / ("tintwork-bench-data-" + std::to_string(::getpid()))).string());
        fs::remove_all(Engine::Storage::DataDir());
        RegisterScenes();
        app = std::make_unique<Engine::HeadlessApp>(540, 960);
    }
    ~Game() {
        app.reset();
        Worker::WaitForAllStopped(10);
        Engine::ResourceRequest::WaitForPending(10);
    }
    void Load() { app->GetScene().LoadScene(GameScene::Name); }
    void Settle(int frames) {
        for (int i = 0; i < frames; ++i) {
            Worker::WaitForAllStopped(10);
            Engine::ResourceRequest::WaitForPending(10);
            app->Step();
        }
    }
    LevelGrid& Grid() { return app->GetScene().FindComponent<LibraryScreen>(true)->Grid(); }
    void ScrollBy(float units) {
        Engine::RectTransform* content = Grid().Scroll().Content();
        content->SetAnchoredPosition(
            {content->AnchoredPosition().x, std::max(0.0f, content->AnchoredPosition().y + units)});
    }
};

void BM_LibraryToFirstFrame(benchmark::State& state) {
    LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        Game game;
        state.ResumeTiming();
        game.Load();
        game.app->Step();
        state.PauseTiming();
        if (!game.app->GetApp().LastFrameDrawn())
            state.SkipWithError("no frame drawn");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LibraryToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Scrolls down row by row from the top (loads) or over tiles seen before (built).
void ScrollFrames(benchmark::State& state, bool built) {
    LogCapture quiet;
    Game game;
    game.Load();
    game.Settle(5);
    const float row = game.Grid().Grid().CellSize().y + game.Grid().Grid().Spacing().y;
    if (built) {
        // Every tile of the first rows seen and its thumbnail built, then back to the top.
        for (int i = 0; i < 12; ++i) {
            game.ScrollBy(row);
            game.Settle(3);
        }
        game.ScrollBy(-1e6f);
        game.Settle(3);
    }
    int frames = 0;
    for (auto _ : state) {
        game.ScrollBy(frames % 24 < 12 ? row : -row); // down twelve rows and back
        game.app->Step();
        ++frames;
        if (!built && frames % 24 == 0) {
            // Fresh tiles again: forget the built pictures (their levels' files go).
            state.PauseTiming();
            for (LevelData* level : GameManager::Instance()->AllLevels())
                level->SetLevelFileData(nullptr);
            state.ResumeTiming();
        }
    }
}
void BM_LibraryScrollWhileLoading(benchmark::State& state) {
    ScrollFrames(state, false);
}
void BM_LibraryScrollBuilt(benchmark::State& state) {
    ScrollFrames(state, true);
}
BENCHMARK(BM_LibraryScrollWhileLoading)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(48)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LibraryScrollBuilt)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(48)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_TapToGameFrameLargest(benchmark::State& state) {
    LogCapture quiet;
    Game game;
    game.Load();
    game.Settle(5);
    LevelData* level = nullptr;
    for (LevelData* l : GameManager::Instance()->AllLevels())
        if (l->Id() == largestId)
            level = l;
    if (!level) {
        state.SkipWithError("the largest level is not in the catalogue");
        return;
    }
    auto* screen = game.app->GetScene().FindComponent<GameScreen>(true);
    for (auto _ : state) {
        state.PauseTiming();
        if (ScreenManager::Instance()->CurrentScreenId() != "main")
            ScreenManager::Instance()->Back();
        game.Settle(30);
        level->SetLevelFileData(nullptr); // a cold open: the file is parsed again
        state.ResumeTiming();
        GameManager::Instance()->LevelSelected(*level);
        // Frames until the game screen shows the picture.
        for (int i = 0; i < 600; ++i) {
            game.app->Step();
            if (level->LevelFileData() && screen->pictureArea->GetPictureCreator()->IsInitialized() &&
                screen->pictureArea->PictureContainer()->Object().ActiveSelf() &&
                game.app->GetApp().LastFrameDrawn())
                break;
        }
    }
}
BENCHMARK(BM_TapToGameFrameLargest)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// One frame of the game screen showing the same level, panned by half a unit (nothing rebuilt).
void BM_GameFrameLargest(benchmark::State& state) {
    LogCapture quiet;
    Game game;
    game.Load();
    game.Settle(5);
    for (LevelData* l : GameManager::Instance()->AllLevels())
        if (l->Id() == largestId)
            GameManager::Instance()->LevelSelected(*l);
    game.Settle(60);
    auto* screen = game.app->GetScene().FindComponent<GameScreen>(true);
    Engine::RectTransform* content = screen->pictureArea->PictureContainer()->ParentRectTransform();
    int frames = 0;
    for (auto _ : state) {
        const Vec2 p = content->AnchoredPosition();
        content->SetAnchoredPosition({p.x + (frames++ % 2 ? 0.5f : -0.5f), p.y});
        game.app->Step();
    }
}
BENCHMARK(BM_GameFrameLargest)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                median[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> median;
};
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& m = reporter.median;
    auto ratio = [&](const char* a, const char* b) {
        if (m.count(a) && m.count(b) && m[b] > 0)
            std::printf("%s / %s: %.2f (%.2f ms / %.2f ms)\n", a, b, m[a] / m[b], m[a], m[b]);
    };
    ratio("BM_LibraryToFirstFrame", "BM_LibraryScrollBuilt");
    ratio("BM_LibraryScrollWhileLoading", "BM_LibraryScrollBuilt");
    ratio("BM_TapToGameFrameLargest", "BM_GameFrameLargest");
    std::printf("largest level: %s\n", largestId.c_str());
    benchmark::Shutdown();
    return 0;
}
