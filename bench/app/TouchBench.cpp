// One frame of colouring by touch in the game scene headless at 540 x 960, on a picture of 50
// regions of one colour in a row (and two rows of other colours): the mouse is held on the outline
// left of the row's first region until the long press sweeps, then jumps to its last region in one
// frame, so the frame colours the 50 regions (rules, progress, palette ring, sounds, the picture painted in
// place, the draw):
//   BM_SweepFrame          the frame that colours the 50 regions
//   BM_SweepFrameNothingLeft  the reference: the same jump over the same row already coloured (the
//                          walk over the pixels and the region look-ups, nothing to colour)
//   BM_PanFrame            the reference: the same jump with colouring by touch off (a pan)
// Every frame counts the meshes it rebuilt from scratch; a sweep frame that rebuilt more meshes than
// it coloured regions fails the benchmark. The closing lines give the ratios of the medians.
#include "app/GameScene.h"
#include "engine/Resources.h"
#include "engine/Storage.h"
#include "engine/sdl/App.h"
#include "engine/sdl/HeadlessApp.h"
#include "engine/ui/Graphic.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "levels/LevelFileWriter.h"
#include "levels/RectRegion.h"
#include "picture/PictureArea.h"
#include "picture/PictureScrollArea.h"
#include "support/MedianReporter.h"
#include "ui/game/ColorList.h"
#include "ui/game/GameScreen.h"
#include "ui/game/TouchColouring.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

constexpr int Columns = 50, Rows = 3, Cell = 20;

std::string WriteLevel() {
    LevelFileData file;
    file.imageWidth = Columns * Cell;
    file.imageHeight = Rows * Cell;
    file.colors = {RgbaColor::FromBytes(220, 60, 60), RgbaColor::FromBytes(60, 170, 90),
                   RgbaColor::FromBytes(60, 90, 210)};
    for (int row = 0; row < Rows; ++row)
        for (int col = 0; col < Columns; ++col) {
            Region r = RectRegion(row * Columns + col, row == 0 ? 0 : (col + row) % 3, col * Cell + 2,
                                  row * Cell + 2, col * Cell + Cell - 2, row * Cell + Cell - 2);
            r.numberSize = 6;
            file.regions.push_back(std::move(r));
        }
    const fs::path dir = fs::temp_directory_path() / ("tintwork-bench-touch-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "row_bytes").string();
    const std::vector<uint8_t> bytes = LevelFileWriter::Write(file);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    Engine::Storage::SetDataDir((dir / "data").string());
    return path;
}

enum class Kind { Sweep = 0, NothingLeft = 1, Pan = 2 };

struct Game {
    Engine::HeadlessApp app{540, 960};
    GameScreen* screen = nullptr;
    bool ok = false;

    Game() {
        Engine::Resources::SetRoot(TW_BENCH_RESOURCES);
        if (!app.Ok() || !GameScene::PrepareLevel(WriteLevel()))
            return;
        GameScene::BuildPreview(app.GetScene());
        app.Step(10);
        screen = app.GetScene().FindComponent<GameScreen>(true);
        ok = screen && GameManager::Instance()->ActiveLevelData();
    }
    // The screenshot point (top-left origin) over the row's region col; col -1: the outline left
    // of the first region.
    Vec2 Point(int col) const {
        const int x = col < 0 ? 0 : col * Cell + Cell / 2 + 3;
        const Vec2 p = screen->pictureArea->PixelToScreen(x, Cell / 2 - 3);
        return {p.x, float(app.Height()) - p.y};
    }
    // Untimed: every region uncoloured (or the row coloured), the picture rebuilt and drawn, the
    // mouse held over the first region long enough for the long press.
    void Prepare(Kind kind) {
        LevelData& level = *GameManager::Instance()->ActiveLevelData();
        auto& coloured = level.LevelSaveData()->coloredRegions;
        coloured.Clear();
        if (kind == Kind::NothingLeft)
            for (int col = 0; col < Columns; ++col)
                coloured.Add(col);
        GameSettings::Instance()->Set(Setting::ColourByTouch, kind == Kind::Pan ? 0 : 1);
        screen->pictureArea->NotifyRegionColored();
        screen->colorList->Setup(0);
        app.Step(2);
        const Vec2 p = Point(-1);
        app.Press(p.x, p.y);
        app.StepSeconds(TouchColouring::LongPressSeconds + 0.1);
    }
    void Finish() {
        const Vec2 p = Point(Columns - 1);
        app.Release(p.x, p.y);
        app.Step(1);
    }
};

void BM_TouchFrame(benchmark::State& state) {
    static Game game;
    if (!game.ok) {
        state.SkipWithError("no game scene");
        return;
    }
    const Kind kind = Kind(state.range(0));
    uint64_t rebuilds = 0, coloured = 0, worst = 0;
    const Vec2 to = game.Point(Columns - 1);
    for (auto _ : state) {
        state.PauseTiming();
        game.Prepare(kind);
        const size_t before =
            GameManager::Instance()->ActiveLevelData()->LevelSaveData()->coloredRegions.Size();
        const uint64_t rebuiltBefore = Engine::Graphic::TotalRebuilds();
        state.ResumeTiming();
        game.app.Move(to.x, to.y); // one frame: the jump, the colouring, the draw
        state.PauseTiming();
        const uint64_t rebuilt = Engine::Graphic::TotalRebuilds() - rebuiltBefore;
        const uint64_t now =
            GameManager::Instance()->ActiveLevelData()->LevelSaveData()->coloredRegions.Size() - before;
        rebuilds += rebuilt;
        coloured += now;
        if (kind == Kind::Sweep) {
            worst = std::max<uint64_t>(worst, rebuilt);
            if (now != Columns || rebuilt > now) {
                state.SkipWithError("the sweep frame coloured the wrong regions or rebuilt too many meshes");
                game.Finish();
                return;
            }
        }
        game.Finish();
        state.ResumeTiming();
    }
    state.counters["coloured_per_frame"] = double(coloured) / double(state.iterations());
    state.counters["rebuilds_per_frame"] = double(rebuilds) / double(state.iterations());
    const char* names[] = {"sweep over 50 regions", "same jump, nothing left to colour",
                           "same jump as a pan"};
    state.SetLabel(names[int(kind)]);
}
BENCHMARK(BM_TouchFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    BenchMedian::Reporter reporter;
    BenchMedian::Run(argc, argv, reporter);
    reporter.PrintRatio("sweep frame / same frame with nothing to colour", "BM_TouchFrame/0",
                        "BM_TouchFrame/1");
    reporter.PrintRatio("sweep frame / same jump as a pan", "BM_TouchFrame/0", "BM_TouchFrame/2");
    if (const double ms = reporter.MedianMs("BM_TouchFrame/0"); ms > 0)
        std::printf("sweep frame: median %.2f ms against a 16.7 ms frame: %s\n", ms,
                    ms <= 16.7 ? "within" : "over");
    return 0;
}
