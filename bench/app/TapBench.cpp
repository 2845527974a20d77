// What one tap costs in the game screen headless at 540 x 960, as the game makes it: the tap's
// picture pixel handed to the game screen (the rules, the progress, the palette's ring and its
// completion check, the picture painted in place, the numbers updated, the sound), then the frame's
// mesh preparation: every dirty mesh of the scene rebuilt and every graphic's converted vertices
// brought up to date, as the next frame does before it appends them (not the software rasteriser).
// On the packaged fox and on the generated level of 5120 regions of 100 points:
//   BM_Tap/L                 one tap (L: 0 the fox, 1 the 5120-region level)
//   BM_FrameWithoutTap/L     the reference of the frame: the same mesh preparation without a tap
//   BM_CopyTappedRegionBytes/L  the reference of the tap: copying the vertex bytes of the same regions, in
//   the
//                            same order, from their places in one level-sized vertex buffer to
//                            their places in another (what a tap must at least write)
// The taps go through the regions of each colour in a fixed shuffled order, all but the last one of
// the colour (finishing a colour moves the selection, which redraws the selected regions: not a
// tap's own cost); between colours, and when the picture is done, the next colour is selected (or
// the progress cleared and the picture rebuilt) outside the timing. A tap that colours nothing, or
// one that rebuilds a mesh of the picture, fails the benchmark. The closing lines give the ratios
// of the medians.
#include "LargeLevelGenerator.h"
#include "app/GameScene.h"
#include "common/Log.h"
#include "engine/Resources.h"
#include "engine/Storage.h"
#include "engine/gfx/UIRenderer.h"
#include "engine/sdl/HeadlessApp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/GameManager.h"
#include "levels/LevelFileParser.h"
#include "levels/LevelFileWriter.h"
#include "levels/RegionIndex.h"
#include "picture/PictureArea.h"
#include "support/MedianReporter.h"
#include "ui/game/ColorList.h"
#include "ui/game/GameScreen.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <system_error>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

// The run's scratch folder, removed when the program exits.
struct ScratchDir {
    fs::path path;
    ~ScratchDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const fs::path& TempDir() {
    static const ScratchDir dir = [] {
        fs::path d = fs::temp_directory_path() / ("tintwork-bench-tap-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        return ScratchDir{d};
    }();
    return dir.path;
}

// The level file of level 0 (the packaged fox) or 1 (the generated 5120 regions, written once).
std::string LevelPath(int which) {
    if (which == 0)
        return std::string(TW_BENCH_RESOURCES) + "/levels/fox_bytes";
    const std::string path = (TempDir() / "big_bytes").string();
    if (!fs::exists(path)) {
        const std::vector<uint8_t> bytes = LevelFileWriter::Write(LevelBench::GenerateLevel({}));
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    return path;
}

const char* LevelName(int which) {
    return which == 0 ? "fox" : "5120 regions";
}

// The taps, colour by colour: each colour's regions in a shuffled order, its last one left out. A
// region is tapped at the pixel nearest its number point (within a few pixels) that finds it; a
// region with none is not tapped.
struct Tap {
    int32_t id;
    int x, y;
};
struct TapOrder {
    std::vector<std::vector<Tap>> byColour;
    explicit TapOrder(const LevelFileData& file) {
        const RegionIndex index(file.regions);
        std::vector<std::vector<Tap>> groups(file.colors.size());
        for (const Region& r : file.regions) {
            if (r.colorIndex < 0 || size_t(r.colorIndex) >= groups.size())
                continue;
            bool found = false;
            for (int d = 0; d <= 3 && !found; ++d)
                for (int dy = -d; dy <= d && !found; ++dy)
                    for (int dx = -d; dx <= d && !found; ++dx)
                        if (index.FindRegion(r.numberX + dx, r.numberY + dy) == r.id) {
                            groups[size_t(r.colorIndex)].push_back({r.id, r.numberX + dx, r.numberY + dy});
                            found = true;
                        }
        }
        std::mt19937 random(7);
        for (auto& g : groups) {
            for (size_t i = g.size(); i > 1; --i)
                std::swap(g[i - 1], g[random() % i]);
            if (!g.empty())
                g.pop_back();
        }
        byColour = std::move(groups);
    }
};

struct Game {
    Engine::HeadlessApp app{540, 960};
    GameScreen* screen = nullptr;
    LevelData* level = nullptr;
    std::unique_ptr<TapOrder> order;
    Engine::UIRenderer renderer; // warmed by one whole frame, then brought up to date after each tap
    Engine::DrawList list;
    std::vector<Engine::Graphic*> graphics;
    size_t colour = 0, next = 0;

    explicit Game(int which) {
        Engine::Resources::SetRoot(TW_BENCH_RESOURCES);
        Engine::Storage::SetDataDir((TempDir() / "data").string());
        if (!app.Ok() || !GameScene::PrepareLevel(LevelPath(which)))
            return;
        GameScene::BuildPreview(app.GetScene());
        app.Step(10);
        screen = app.GetScene().FindComponent<GameScreen>(true);
        level = GameManager::Instance()->ActiveLevelData();
        if (!screen || !level || !level->LevelFileData()) {
            screen = nullptr;
            return;
        }
        order = std::make_unique<TapOrder>(*level->LevelFileData());
        // The first tap of a level does what no later tap does (the region index for finding a
        // tapped region is built, the level becomes one being played and the library redraws its
        // thumbnail): made once here, outside the timing, then the picture starts again.
        Restart();
        TapAt(NextTap());
        Restart();
    }
    bool Ok() const { return screen != nullptr; }

    // Untimed: the selected colour's taps, or the next colour's, or the whole picture again.
    void Advance() {
        while (colour < order->byColour.size() && next >= order->byColour[colour].size()) {
            ++colour;
            next = 0;
        }
        if (colour == order->byColour.size()) {
            Restart();
            return;
        }
        if (screen->colorList->SelectedColorIndex() != int(colour)) {
            screen->colorList->Select(int(colour));
            Draw();
        }
    }
    void Restart() {
        level->LevelSaveData()->coloredRegions.Clear();
        screen->pictureArea->NotifyRegionColored();
        screen->colorList->Setup(0);
        colour = next = 0;
        app.Step(1); // the palette's layout and the rebuilt picture settle in a frame
        Draw();
        Advance();
    }
    // A whole frame's conversion into this renderer, so that after a tap only changes are converted.
    void Draw() {
        Engine::UIRenderer::RebuildDirtyMeshes(app.GetScene());
        list.Clear();
        renderer.AppendScene(app.GetScene(), list);
        graphics.clear();
        std::vector<Engine::Canvas::DrawEntry> entries;
        for (Engine::Canvas* c : Engine::Canvas::RootCanvases(app.GetScene()))
            c->CollectGraphics(entries);
        for (const auto& e : entries)
            graphics.push_back(e.graphic);
    }
    const struct Tap& NextTap() const { return order->byColour[colour][next]; }
    // Timed: the tap and the frame's mesh preparation.
    void TapAt(const struct Tap& tap) {
        screen->pictureArea->OnPixelClicked(tap.x, tap.y);
        PrepareFrame();
    }
    void PrepareFrame() {
        Engine::UIRenderer::RebuildDirtyMeshes(app.GetScene());
        for (Engine::Graphic* g : graphics)
            renderer.PrepareGraphic(*g);
    }
};

// The game of the benchmark's argument, labelled with its level; none (the run skipped) when
// its screen did not come up.
std::unique_ptr<Game> StartGame(benchmark::State& state) {
    const int which = int(state.range(0));
    auto game = std::make_unique<Game>(which);
    if (!game->Ok()) {
        state.SkipWithError("no game screen");
        return nullptr;
    }
    state.SetLabel(LevelName(which));
    return game;
}

void BM_Tap(benchmark::State& state) {
    LogCapture quiet;
    const auto started = StartGame(state);
    if (!started)
        return;
    Game& game = *started;
    const auto& coloured = game.level->LevelSaveData()->coloredRegions;
    uint64_t taps = 0, rebuilds = 0, pointBytes = 0;
    for (auto _ : state) {
        if (game.next >= game.order->byColour[game.colour].size()) {
            state.PauseTiming();
            game.Advance();
            state.ResumeTiming();
        }
        const Tap& tap = game.NextTap();
        const size_t before = coloured.Size();
        const uint64_t rebuiltBefore = Engine::Graphic::TotalRebuilds();
        game.TapAt(tap);
        rebuilds += Engine::Graphic::TotalRebuilds() - rebuiltBefore;
        if (coloured.Size() != before + 1) {
            state.SkipWithError("a tap coloured nothing");
            return;
        }
        pointBytes +=
            game.level->LevelFileData()->regions[size_t(tap.id)].points.size() * sizeof(Engine::UIVertex);
        ++game.next;
        ++taps;
    }
    state.counters["rebuilds_per_tap"] = double(rebuilds) / double(taps);
    state.counters["region_vertex_bytes"] = double(pointBytes) / double(taps);
}
BENCHMARK(BM_Tap)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The second reference: the same frame's mesh preparation without a tap (what every frame pays: the
// scene's graphics collected, none rebuilt, every converted mesh found up to date).
void BM_FrameWithoutTap(benchmark::State& state) {
    LogCapture quiet;
    const auto game = StartGame(state);
    if (!game)
        return;
    for (auto _ : state)
        game->PrepareFrame();
}
BENCHMARK(BM_FrameWithoutTap)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The reference: the same regions' vertex bytes, in the same order, copied between level-sized
// buffers at each region's place (its points after those of every region before it).
void BM_CopyTappedRegionBytes(benchmark::State& state) {
    const int which = int(state.range(0));
    std::string error;
    Engine::Resources::SetRoot(TW_BENCH_RESOURCES);
    const auto bytes = [&] {
        std::ifstream in(LevelPath(which), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    auto parsed = LevelFileParser::Parse(bytes);
    if (!parsed.Ok()) {
        state.SkipWithError("the level does not parse");
        return;
    }
    const LevelFileData& file = *parsed.data;
    std::vector<size_t> first(file.regions.size() + 1, 0);
    for (size_t i = 0; i < file.regions.size(); ++i)
        first[i + 1] = first[i] + file.regions[i].points.size();
    std::vector<Engine::UIVertex> from(first.back()), to(first.back());
    std::vector<int32_t> taps;
    for (const auto& g : TapOrder(file).byColour)
        for (const Tap& t : g)
            taps.push_back(t.id);
    size_t next = 0;
    for (auto _ : state) {
        const size_t id = size_t(taps[next]);
        next = next + 1 == taps.size() ? 0 : next + 1;
        std::memcpy(to.data() + first[id], from.data() + first[id],
                    (first[id + 1] - first[id]) * sizeof(Engine::UIVertex));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(LevelName(which));
}
BENCHMARK(BM_CopyTappedRegionBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    BenchMedian::Reporter reporter;
    BenchMedian::Run(argc, argv, reporter);
    const char* names[] = {"fox", "5120 regions"};
    double own[2] = {0, 0};
    for (int l = 0; l < 2; ++l) {
        const std::string n = std::to_string(l);
        const double tap = reporter.MedianMs("BM_Tap/" + n),
                     frame = reporter.MedianMs("BM_FrameWithoutTap/" + n),
                     copy = reporter.MedianMs("BM_CopyTappedRegionBytes/" + n);
        if (tap <= 0 || frame <= 0 || copy <= 0)
            continue;
        own[l] = tap - frame;
        std::printf(
            "%s: tap with its frame's mesh preparation %.2f us, the same frame without a tap %.2f us, "
            "the tap's own %.2f us; copying its region's vertex bytes %.3f us: tap / copy %.1f, "
            "tap's own / copy %.1f; beyond twice the copy %.2f us (medians of %zu)\n",
            names[l], tap * 1e3, frame * 1e3, own[l] * 1e3, copy * 1e3, tap / copy, own[l] / copy,
            (own[l] - 2 * copy) * 1e3, reporter.Repetitions("BM_Tap/" + n));
    }
    reporter.PrintRatio("tap with its frame, 5120 regions / fox", "BM_Tap/1", "BM_Tap/0");
    if (own[0] > 0 && own[1] > 0)
        std::printf("the tap's own cost, 5120 regions / fox: %.2f\n", own[1] / own[0]);
    return 0;
}
