// A library frame with 12 visible tiles of 330 x 330 pixels, headless at 1080 x 1920 on the software
// renderer, the tiles' content moved by one unit every frame (a scroll) so every frame is drawn:
//   BM_LibraryFrameLivePictures  each tile draws its picture's whole mesh scaled down to the tile
//                                (how the tiles drew before thumbnails became textures)
//   BM_LibraryFrameThumbnails    each tile draws its ThumbnailCache texture
//   BM_LibraryFrameCardsOnly     the reference floor: the same tiles with no picture at all
//   BM_ThumbnailRender           one thumbnail rendered (supersampled, read back, reduced): what a
//                                tile costs once, when its level or state is first shown
// The 12 pictures are the first 12 packaged levels by name. The closing lines give the ratios from
// the medians of the repetitions.
#include "engine/GameObject.h"
#include "engine/gfx/UIImage.h"
#include "engine/sdl/HeadlessApp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "levels/LevelData.h"
#include "levels/LevelFileParser.h"
#include "picture/PictureCreator.h"
#include "support/MedianReporter.h"
#include "ui/library/ThumbnailCache.h"
#include "ui/library/ThumbnailImage.h"
#include "ui/library/ThumbnailRenderer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {
namespace fs = std::filesystem;
using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

constexpr int Tiles = 12, Columns = 3;
// Three columns end at 24 + 2 * 354 + 330 = 1062 of the 1080 units across, and four rows at 24 + 3
// * 354 + 330 = 1416 of the 1920 down, so all twelve tiles fit on the screen.
constexpr float Cell = 330, Gap = 24, Inset = 8;

// The first 12 packaged levels by name, parsed once.
std::vector<std::unique_ptr<LevelData>>& Levels() {
    // The lambda runs on the first call only, so every benchmark shares the same parsed levels and
    // the parsing stays out of the timed loops, which come after that call.
    static std::vector<std::unique_ptr<LevelData>> levels = [] {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(fs::path(TW_BENCH_RESOURCES) / "levels"))
            if (e.path().filename().string().ends_with("_bytes"))
                files.push_back(e.path());
        // A directory iterator gives its entries in no set order; sorting makes each run pick the
        // same pictures.
        std::sort(files.begin(), files.end());
        std::vector<std::unique_ptr<LevelData>> out;
        for (const fs::path& f : files) {
            // Levels kept are counted, not files tried, so a file that fails to parse is replaced
            // by the next name.
            if (out.size() == Tiles)
                break;
            std::ifstream in(f, std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            auto parsed = LevelFileParser::Parse(bytes);
            if (!parsed.Ok())
                continue;
            std::string id = f.filename().string();
            // Drops the six characters of "_bytes", which the filter above guarantees: "fox_bytes"
            // becomes "fox", and the level is made from "levels/fox.txt".
            id.resize(id.size() - 6);
            auto level = std::make_unique<LevelData>("levels/" + id + ".txt");
            level->SetLevelFileData(std::move(parsed.data));
            out.push_back(std::move(level));
        }
        return out;
    }();
    return levels;
}

// What fills each tile. None still builds the card and its inner area, so the three variants
// differ only in the picture.
enum class Pictures { Live, Textures, None };

// The app, a canvas of 1080 x 1920 units (one per pixel) and the 12 tiles in three columns.
struct LibraryFrame {
    Engine::HeadlessApp app{1080, 1920};
    Engine::RectTransform* content = nullptr;
    // Set for Pictures::Textures only. Declared after app, so it is destroyed before the app and
    // the scene that holds its parent object.
    std::unique_ptr<ThumbnailCache> cache;
    float y = 0, step = 1;

    // Needs at least one level, because the tiles index Levels() modulo its size; RunFrames checks
    // this first.
    explicit LibraryFrame(Pictures pictures) {
        Engine::Canvas& canvas = Engine::UIObject::CreateCanvas(app.GetScene(), "canvas");
        canvas.SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
        Engine::GameObject& c = Engine::UIObject::Create("content", canvas.Object());
        content = &Engine::UIObject::RectOf(c);
        content->SetAnchors({0, 1}, {0, 1});
        content->SetPivot({0, 1});
        if (pictures == Pictures::Textures)
            cache = std::make_unique<ThumbnailCache>(Engine::UIObject::Create("parked", canvas.Object()));
        for (int i = 0; i < Tiles; ++i) {
            // With fewer than twelve levels the pictures repeat, so the number of tiles drawn
            // stays the same.
            LevelData& level = *Levels()[size_t(i) % Levels().size()];
            Engine::GameObject& tile = Engine::UIObject::Create("tile", c);
            Engine::RectTransform& rect = Engine::UIObject::RectOf(tile);
            rect.SetAnchors({0, 1}, {0, 1});
            rect.SetPivot({0, 1});
            rect.SetSizeDelta({Cell, Cell});
            // Positions run right and down from the content's top left corner, hence the negative
            // y. Tile 4 is in column 1, row 1: x = 24 + 354 = 378, y = -378.
            rect.SetAnchoredPosition(
                {Gap + float(i % Columns) * (Cell + Gap), -(Gap + float(i / Columns) * (Cell + Gap))});
            tile.AddComponent<Engine::UIImage>().SetColor(RgbaColor::FromBytes(255, 252, 247));
            Engine::GameObject& area = Engine::UIObject::Create("area", tile);
            Engine::RectTransform& a = Engine::UIObject::RectOf(area);
            a.SetAnchors({0, 0}, {1, 1});
            a.SetOffsetMin({Inset, Inset});
            a.SetOffsetMax({-Inset, -Inset});
            const float side = Cell - 2 * Inset;
            const LevelFileData& file = *level.LevelFileData();
            // The smaller ratio fits the whole picture and keeps its proportions: a 1000 x 500
            // image in the 314-unit side gets min(0.314, 0.628) = 0.314, so 314 x 157 units.
            const float scale = std::min(side / float(file.imageWidth), side / float(file.imageHeight));
            const Vec2 units(float(file.imageWidth) * scale, float(file.imageHeight) * scale);
            Engine::RectTransform* placed = nullptr;
            if (pictures == Pictures::Live) {
                Engine::GameObject& p = Engine::UIObject::Create("picture", area);
                placed = &Engine::UIObject::RectOf(p);
                // The rectangle keeps the image's own size and the local scale shrinks it, so the
                // mesh stays in image coordinates. The texture branch sets the final size instead
                // and needs no scale.
                placed->SetSizeDelta({float(file.imageWidth), float(file.imageHeight)});
                placed->SetLocalScale({scale, scale, 1});
                p.AddComponent<PictureCreator>().Setup(&level, nullptr);
            } else if (pictures == Pictures::Textures) {
                // One unit is one pixel here, so the size on screen, rounded to whole pixels, is
                // the texture size asked for.
                ThumbnailImage* image =
                    cache->Acquire(level, area, int(std::lround(units.x)), int(std::lround(units.y)));
                placed = image->GetRectTransform();
                placed->SetSizeDelta(units);
            }
            // Stays null for Pictures::None, which has nothing to centre.
            if (placed) {
                placed->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                placed->SetAnchoredPosition({0, 0});
            }
        }
        // Two frames run before the caller starts timing, so the first frames of a new scene are
        // not measured.
        app.Step(2);
    }
    void Frame() {
        // Keeps y within 0 to 8 and changes it by exactly one each frame, even at the ends: from 8
        // it reaches 9, the step turns to -1 and y becomes 9 - 2 = 7. A repeated position could
        // leave a frame with nothing to draw.
        y += step;
        if (y > 8 || y < 0) {
            step = -step;
            y += 2 * step;
        }
        content->SetAnchoredPosition({0, y});
        app.Step();
    }
};

void RunFrames(benchmark::State& state, Pictures pictures) {
    if (Levels().empty()) {
        state.SkipWithError("no packaged levels");
        return;
    }
    LibraryFrame f(pictures);
    // Read after the constructor, so its own two steps don't count towards the check below.
    const uint64_t drawn = f.app.GetApp().FramesDrawn();
    for (auto _ : state)
        f.Frame();
    // A frame that was not drawn would make the average look too fast, so the result is reported
    // as an error instead.
    if (f.app.GetApp().FramesDrawn() - drawn < uint64_t(state.iterations()))
        state.SkipWithError("a frame was not drawn");
    state.counters["tiles"] = Tiles;
}

void BM_LibraryFrameLivePictures(benchmark::State& state) {
    RunFrames(state, Pictures::Live);
}
BENCHMARK(BM_LibraryFrameLivePictures)->Unit(benchmark::kMillisecond);

void BM_LibraryFrameThumbnails(benchmark::State& state) {
    RunFrames(state, Pictures::Textures);
}
BENCHMARK(BM_LibraryFrameThumbnails)->Unit(benchmark::kMillisecond);

void BM_LibraryFrameCardsOnly(benchmark::State& state) {
    RunFrames(state, Pictures::None);
}
BENCHMARK(BM_LibraryFrameCardsOnly)->Unit(benchmark::kMillisecond);

void BM_ThumbnailRender(benchmark::State& state) {
    if (Levels().empty()) {
        state.SkipWithError("no packaged levels");
        return;
    }
    Engine::HeadlessApp app(1080, 1920);
    ThumbnailRenderer renderer(app.GetScene());
    Engine::Image out;
    size_t i = 0;
    for (auto _ : state) {
        // Takes the levels in turn, so the time is an average over the pictures rather than the
        // cost of one.
        LevelData& level = *Levels()[i++ % Levels().size()];
        // 314 is Cell - 2 * Inset, the side a tile leaves for its picture; change it together with
        // those constants.
        if (!renderer.Render(level, 314, 314, out))
            state.SkipWithError("render failed");
        benchmark::DoNotOptimize(out.Data());
    }
}
BENCHMARK(BM_ThumbnailRender)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    BenchMedian::Reporter reporter;
    BenchMedian::Run(argc, argv, reporter);
    // The ratios need the results gathered by the run above, and find them by name: these strings
    // must match the benchmark functions.
    reporter.PrintRatio("library frame, live pictures / thumbnail textures", "BM_LibraryFrameLivePictures",
                        "BM_LibraryFrameThumbnails");
    reporter.PrintRatio("library frame, thumbnail textures / cards only", "BM_LibraryFrameThumbnails",
                        "BM_LibraryFrameCardsOnly");
    // Compares one picture's render with a frame that draws all twelve tiles live.
    reporter.PrintRatio("one thumbnail render / one live-picture library frame", "BM_ThumbnailRender",
                        "BM_LibraryFrameLivePictures");
    return 0;
}
