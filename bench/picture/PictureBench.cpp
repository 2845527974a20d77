// What colouring and zooming cost: painting the one region a tap coloured (and, for comparison,
// rebuilding every picture image of a 250,000-point level), rebuilding the number mesh of 5000
// regions (the work of every pinch frame), and finding the tapped region. Each is reported next to
// copying the bytes it produces or reads, measured in the same run; the ratios come from medians.
#include "common/Math.h"
#include "engine/Scene.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/UIRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/GameManager.h"
#include "levels/RegionIndex.h"
#include "picture/ColorNumberLayout.h"
#include "picture/PictureCreator.h"
#include "picture/PictureFixture.h"
#include "picture/PictureImage.h"

#include "support/MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

using namespace PictureTest;

namespace {

// A grid of square-ish regions with `pointsPerRegion` points each on a circle, fan-triangulated.
LevelFileData GridLevel(int regions, int pointsPerRegion, int colors) {
    LevelFileData file;
    const int side = int(std::ceil(std::sqrt(double(regions))));
    file.imageWidth = file.imageHeight = side * 20;
    for (int c = 0; c < colors; ++c)
        file.colors.push_back(RgbaColor(float(c) / colors, 0.5f, 1.0f - float(c) / colors));
    for (int i = 0; i < regions; ++i) {
        Region r;
        r.id = i;
        r.colorIndex = i % colors;
        const int x = (i % side) * 20, y = (i / side) * 20;
        r.bounds = RegionBounds(x, y, x + 19, y + 19);
        for (int k = 0; k < pointsPerRegion; ++k) {
            const float a = 6.2831853f * float(k) / float(pointsPerRegion);
            r.points.push_back({9.5f + 9 * std::cos(a), 9.5f + 9 * std::sin(a)});
        }
        for (int k = 1; k + 1 < pointsPerRegion; ++k)
            r.triangles.insert(r.triangles.end(), {0, k, k + 1});
        r.numberX = x + 10;
        r.numberY = y + 10;
        r.numberSize = 5 + i % 40;
        file.regions.push_back(std::move(r));
    }
    return file;
}

struct PictureWorld {
    ResourceRoot resources;
    Engine::Scene scene;
    PictureCreator* creator = nullptr;
    std::unique_ptr<LevelData> level;
    Engine::Texture pattern{8, 8};
    Engine::UIRenderer renderer; // converts the images as a frame would
    PictureWorld(int regions, int points) {
        auto& canvas = Engine::UIObject::CreateCanvas(scene, "canvas");
        auto& object = Engine::UIObject::Create("picture_creator", canvas.Object());
        level = resources.Level("bench", GridLevel(regions, points, 12));
        Engine::UIObject::RectOf(object).SetSizeDelta(
            {float(level->LevelFileData()->imageWidth), float(level->LevelFileData()->imageHeight)});
        creator = &object.AddComponent<PictureCreator>();
        creator->Setup(level.get(), &pattern);
        creator->SetSelectedColor(3);
    }
    // Converts every image for the screen, as a frame draws them (a rebuilt image converted whole).
    void DrawOnce() {
        list.Clear();
        renderer.AppendSubtree(creator->Object(), list);
    }
    Engine::DrawList list;
    // The conversion the next frame does for the images a tap of the region changed (the image
    // that holds it and the selection image); every other image is copied from the renderer's
    // cache, as in any frame.
    void PrepareImages(int region) {
        if (PictureImage* image = creator->ImageHolding(region))
            renderer.PrepareGraphic(*image);
        if (PictureImage* selection = creator->SelectionImage())
            renderer.PrepareGraphic(*selection);
    }
    size_t RebuildAll() {
        size_t bytes = 0;
        for (PictureImage* image : creator->PictureImages())
            bytes +=
                image->Mesh().vertices.size() * sizeof(Engine::UIVertex) + image->Mesh().indices.size() * 4;
        return bytes;
    }
};

void BM_RebuildPictureAfterColouring(benchmark::State& state) {
    PictureWorld world(5000, 50); // 250,000 points
    world.RebuildAll();
    int next = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        world.level->LevelSaveData()->coloredRegions.Add(next++ % 5000);
        world.creator->SetAllDirty();
        bytes = world.RebuildAll();
    }
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
    state.counters["mesh_bytes"] = double(bytes);
}
BENCHMARK(BM_RebuildPictureAfterColouring)->Unit(benchmark::kMillisecond);

// The reference: copying as many bytes as the rebuild writes.
void BM_CopyPictureMeshBytes(benchmark::State& state) {
    PictureWorld world(5000, 50);
    const size_t bytes = world.RebuildAll();
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
}
BENCHMARK(BM_CopyPictureMeshBytes)->Unit(benchmark::kMillisecond);

// What every drawn frame does with the picture: its images' converted vertices and their drawn
// indices copied into the draw list, the waiting regions' hidden groups left out (a selected colour
// of twelve, none coloured). Against copying the images' mesh bytes (BM_CopyPictureMeshBytes).
void BM_AppendPictureForAFrame(benchmark::State& state) {
    PictureWorld world(5000, 50);
    const size_t bytes = world.RebuildAll();
    world.DrawOnce();
    for (auto _ : state) {
        world.DrawOnce();
        benchmark::DoNotOptimize(world.list.Indices().data());
    }
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
    state.counters["drawn_indices"] = double(world.list.Indices().size());
}
BENCHMARK(BM_AppendPictureForAFrame)->Unit(benchmark::kMillisecond);

// A tap: the region of the selected colour is coloured and painted in place (its index group shown
// in the image that holds it, hidden in the selection image), and the renderer converts what
// changed, as the next frame does before copying its vertices and drawn indices into the draw list. Regions
// of the selected colour are tapped in turn; when all are coloured the picture is reset outside the timing.
// Arguments: regions, points per region (5000 x 50 and 500 x 500 are the same 250,000-point level;
// 500 x 50 a level ten times smaller and 20000 x 50 one four times larger, with the same regions,
// whose constant must be the same).
void BM_RepaintTappedRegion(benchmark::State& state) {
    const int points = int(state.range(1));
    PictureWorld world(int(state.range(0)), points);
    world.RebuildAll();
    world.DrawOnce();
    std::vector<int> selected;
    for (const Region& r : world.level->LevelFileData()->regions)
        if (r.colorIndex == 3)
            selected.push_back(r.id);
    size_t next = 0;
    for (auto _ : state) {
        if (next == selected.size()) {
            state.PauseTiming();
            world.level->LevelSaveData()->coloredRegions.Clear();
            world.creator->SetAllDirty();
            world.RebuildAll();
            world.DrawOnce();
            next = 0;
            state.ResumeTiming();
        }
        const int region = selected[next++];
        world.level->LevelSaveData()->coloredRegions.Add(region);
        world.creator->NotifyRegionColored(region);
        world.PrepareImages(region);
    }
    state.counters["region_vertex_bytes"] = double(size_t(points) * sizeof(Engine::UIVertex));
}
BENCHMARK(BM_RepaintTappedRegion)
    ->Args({5000, 50})
    ->Args({500, 500})
    ->Args({500, 50})
    ->Unit(benchmark::kMicrosecond);
// The largest level resets (rebuilds and converts a million points, outside the timing) every 1667
// taps: a shorter minimum time keeps its run to seconds.
BENCHMARK(BM_RepaintTappedRegion)->Args({20000, 50})->MinTime(0.1)->Unit(benchmark::kMicrosecond);

// The reference: copying one region's vertex bytes once, the same bytes every time, so they stay in
// the nearest cache (argument: points).
void BM_CopyRegionVertexBytes(benchmark::State& state) {
    std::vector<Engine::UIVertex> from(size_t(state.range(0))), to(size_t(state.range(0)));
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(Engine::UIVertex));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyRegionVertexBytes)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// The reference a tap meets in a level: copying one region's vertex bytes from its place in a
// level-sized buffer to its place in another (the level's data into its mesh), a different region
// each time as taps go from region to region (arguments: points per region, points of the level).
void BM_CopyRegionVertexBytesInLevel(benchmark::State& state) {
    const size_t points = size_t(state.range(0)), levelPoints = size_t(state.range(1));
    std::vector<Engine::UIVertex> from(levelPoints), to(levelPoints);
    const size_t slots = levelPoints / points;
    // Every 12th region, as the taps of one colour of twelve.
    size_t slot = 0;
    for (auto _ : state) {
        slot = (slot + 12) % slots;
        std::memcpy(to.data() + slot * points, from.data() + slot * points,
                    points * sizeof(Engine::UIVertex));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyRegionVertexBytesInLevel)
    ->Args({50, 250000})
    ->Args({500, 250000})
    ->Args({50, 25000})
    ->Args({50, 1000000})
    ->Unit(benchmark::kMicrosecond);

// Glyphs the size of the game's number label layout (font size 300).
std::vector<Engine::UIVertex> DigitStream() {
    return PictureTest::DigitStream(170, 150, 220);
}

void BM_RebuildNumberMesh(benchmark::State& state) {
    ResourceRoot resources;
    auto level = resources.Level("numbers", GridLevel(5000, 4, 24));
    const auto glyphs = DigitStream();
    ColorNumberSettings settings;
    settings.minSizeToShow = 10;
    // Kept between builds, as the numbers label keeps it between pinch frames.
    std::vector<Engine::UIVertex> out;
    for (auto _ : state) {
        ColorNumberLayout::Build(*level, glyphs, settings, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(out.size() * sizeof(Engine::UIVertex)) * state.iterations());
    state.counters["vertices"] = double(out.size());
}
BENCHMARK(BM_RebuildNumberMesh)->Unit(benchmark::kMicrosecond);

void BM_CopyNumberMeshBytes(benchmark::State& state) {
    ResourceRoot resources;
    auto level = resources.Level("numbers", GridLevel(5000, 4, 24));
    std::vector<Engine::UIVertex> out;
    ColorNumberSettings settings;
    settings.minSizeToShow = 10;
    ColorNumberLayout::Build(*level, DigitStream(), settings, out);
    std::vector<Engine::UIVertex> to(out.size());
    for (auto _ : state) {
        std::memcpy(to.data(), out.data(), out.size() * sizeof(Engine::UIVertex));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(out.size() * sizeof(Engine::UIVertex)) * state.iterations());
}
BENCHMARK(BM_CopyNumberMeshBytes)->Unit(benchmark::kMicrosecond);

// Two buffers of n bytes starting on 64-byte lines, in one allocation, the copy half a page after
// the source modulo 4096: memcpy's speed on small sizes swings by 2x with the alignment of what the
// allocator returned and with the distance between source and copy (a load that seems to hit an
// earlier store's page offset waits for it), and the reference must be the copy at its best.
struct AlignedPair {
    std::vector<char> buffer;
    char* from;
    char* to;
    explicit AlignedPair(size_t n) : buffer(n + 4096 + 2048 + n + 4096 + 64, 1) {
        char* base = buffer.data() + ((64 - reinterpret_cast<uintptr_t>(buffer.data()) % 64) % 64);
        from = base;
        const size_t gap = (n + 4095) / 4096 * 4096 + 2048;
        to = base + gap;
    }
};

// What a tap's walk reads, byte for byte, from GameManager::TryColorRegion down: the game's level in
// play, that level's file, the file's region list (both ends: the index is checked against it), the
// file and list the index was built from and the index's region count; what the index's lookup
// reads (RegionIndex::CountReads: its grid fields, the cell's offsets, each candidate's bounds,
// where the groups of each candidate whose bounds hold the pixel are and those groups up to the one
// that holds it, the number of the region found); and the colour of the region found.
struct WalkBytes {
    size_t bytes = 0;
    size_t candidates = 0, trianglesRead = 0;
    bool agrees = false; // the counted walk finds what the rule and the index find
};

WalkBytes WalkReadBytes(const RegionIndex& index, const std::vector<Region>& regions, int x, int y) {
    using Cobaltine::Math;
    const RegionIndex::Reads reads = index.CountReads(x, y);
    int expected = -1;
    for (size_t i = 0; i < regions.size() && expected < 0; ++i)
        if (GameManager::IsPixelInRegion(regions[i], x, y))
            expected = int(i);
    WalkBytes w;
    w.agrees = reads.found == expected && reads.found == index.FindRegion(x, y);
    // activeLevelData, the file's pointer, the list's two ends, indexedFile, indexedRegions; the
    // index's region count.
    w.bytes = 6 * sizeof(void*) + sizeof(size_t) + reads.bytes;
    if (reads.found >= 0)
        w.bytes += sizeof(int32_t);
    w.candidates = reads.candidates;
    w.trianglesRead = reads.groups * Math::TriangleGroup::Lanes;
    return w;
}

// A tap that lands in the last of 5000 regions (50-point fans, at its number) with the wrong
// colour: the rules look up the regions the index lists for the pixel and the last one's triangles
// and colour nothing, so the state never changes.
void BM_GetRegionAtOver5000Regions(benchmark::State& state) {
    ResourceRoot resources;
    Engine::Scene scene;
    auto level = resources.Level("regions", GridLevel(5000, 50, 12));
    auto& game = scene.CreateObject("game").AddComponent<GameManager>();
    game.SetActiveLevelData(level.get());
    const Region& last = level->LevelFileData()->regions.back();
    const int wrongColour = (last.colorIndex + 1) % 12;
    bool completed = false, hint = false, coins = false;
    for (auto _ : state) {
        const bool coloured =
            game.TryColorRegion(last.numberX, last.numberY, wrongColour, completed, hint, coins);
        benchmark::DoNotOptimize(coloured);
    }
    state.SetItemsProcessed(int64_t(level->LevelFileData()->regions.size()) * state.iterations());
    game.SetActiveLevelData(nullptr);
}
BENCHMARK(BM_GetRegionAtOver5000Regions)->Unit(benchmark::kNanosecond);

// The reference of the plain walk: copying the region records it reads (bounds of every region,
// the last region's points and triangles).
void BM_CopyRegionRecordBytes(benchmark::State& state) {
    const LevelFileData file = GridLevel(5000, 50, 12);
    const size_t bytes = file.regions.size() * sizeof(RegionBounds) +
                         file.regions.back().points.size() * sizeof(Vec2) +
                         file.regions.back().triangles.size() * sizeof(int32_t);
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(file.regions.size()) * state.iterations());
}
BENCHMARK(BM_CopyRegionRecordBytes)->Unit(benchmark::kMicrosecond);

// The reference of the indexed walk: copying exactly the bytes it reads (WalkReadBytes).
void BM_CopyIndexedWalkBytes(benchmark::State& state) {
    const LevelFileData file = GridLevel(5000, 50, 12);
    const RegionIndex index(file.regions);
    const Region& last = file.regions.back();
    const WalkBytes w = WalkReadBytes(index, file.regions, last.numberX, last.numberY);
    if (!w.agrees)
        state.SkipWithError("the counted walk does not find the region the rule finds");
    AlignedPair buffers(w.bytes);
    for (auto _ : state) {
        std::memcpy(buffers.to, buffers.from, w.bytes);
        benchmark::DoNotOptimize(buffers.to);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = double(w.bytes);
    state.counters["candidates"] = double(w.candidates);
    state.counters["triangles_read"] = double(w.trianglesRead);
    state.counters["index_bytes"] = double(index.MemoryBytes());
}
BENCHMARK(BM_CopyIndexedWalkBytes)->Unit(benchmark::kNanosecond);

// Taps spread over the same level, not only at numbers: 256 pixels in regions all over it, on the
// fans, beside them and in the corners of their bounds, each with a colour the region it finds does
// not have (nothing is coloured).
struct ScatteredTaps {
    struct Tap {
        int x, y, colour;
    };
    std::vector<Tap> taps;
    explicit ScatteredTaps(const LevelFileData& file) {
        for (int i = 0; i < 256; ++i) {
            const Region& r = file.regions[size_t(i * 7919) % file.regions.size()];
            const int x = r.bounds.minX + (i * 37) % 20, y = r.bounds.minY + (i * 53) % 20;
            int colour = 0;
            for (const Region& other : file.regions)
                if (GameManager::IsPixelInRegion(other, x, y)) {
                    colour = (other.colorIndex + 1) % int(file.colors.size());
                    break;
                }
            taps.push_back({x, y, colour});
        }
    }
};

void BM_GetRegionAtScatteredTaps(benchmark::State& state) {
    ResourceRoot resources;
    Engine::Scene scene;
    auto level = resources.Level("regions", GridLevel(5000, 50, 12));
    auto& game = scene.CreateObject("game").AddComponent<GameManager>();
    game.SetActiveLevelData(level.get());
    const ScatteredTaps scattered(*level->LevelFileData());
    bool completed = false, hint = false, coins = false;
    for (auto _ : state) {
        for (const ScatteredTaps::Tap& t : scattered.taps) {
            const bool coloured = game.TryColorRegion(t.x, t.y, t.colour, completed, hint, coins);
            benchmark::DoNotOptimize(coloured);
        }
    }
    state.SetItemsProcessed(int64_t(scattered.taps.size()) * state.iterations());
    game.SetActiveLevelData(nullptr);
}
BENCHMARK(BM_GetRegionAtScatteredTaps)->Unit(benchmark::kMicrosecond);

// Its reference: one copy per tap of exactly the bytes that tap's walk reads.
void BM_CopyScatteredWalkBytes(benchmark::State& state) {
    const LevelFileData file = GridLevel(5000, 50, 12);
    const RegionIndex index(file.regions);
    const ScatteredTaps scattered(file);
    std::vector<size_t> sizes;
    size_t total = 0, hits = 0;
    for (const ScatteredTaps::Tap& t : scattered.taps) {
        const WalkBytes w = WalkReadBytes(index, file.regions, t.x, t.y);
        if (!w.agrees)
            state.SkipWithError("a counted walk does not find the region the rule finds");
        sizes.push_back(w.bytes);
        total += (w.bytes + 63) / 64 * 64; // each copy starts on a line
        hits += w.trianglesRead > 0;
    }
    AlignedPair buffers(total);
    for (auto _ : state) {
        size_t at = 0;
        for (size_t n : sizes) {
            std::memcpy(buffers.to + at, buffers.from + at, n);
            at += (n + 63) / 64 * 64;
        }
        benchmark::DoNotOptimize(buffers.to);
        benchmark::ClobberMemory();
    }
    size_t read = 0;
    for (size_t n : sizes)
        read += n;
    state.counters["bytes_per_tap"] = double(read) / double(sizes.size());
    state.counters["taps_in_bounds"] = double(hits);
}
BENCHMARK(BM_CopyScatteredWalkBytes)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    BenchMedian::Reporter reporter;
    BenchMedian::Run(argc, argv, reporter);
    reporter.PrintRatio("a frame's append of the picture / copying its mesh bytes",
                        "BM_AppendPictureForAFrame", "BM_CopyPictureMeshBytes");
    reporter.PrintRatio("tap repaint of a 50-point region / copying its vertex bytes",
                        "BM_RepaintTappedRegion/5000/50", "BM_CopyRegionVertexBytes/50");
    reporter.PrintRatio("tap repaint of a 500-point region / copying its vertex bytes",
                        "BM_RepaintTappedRegion/500/500", "BM_CopyRegionVertexBytes/500");
    reporter.PrintRatio("tap repaint of a 50-point region / copying its vertex bytes within the level",
                        "BM_RepaintTappedRegion/5000/50", "BM_CopyRegionVertexBytesInLevel/50/250000");
    reporter.PrintRatio("tap repaint of a 500-point region / copying its vertex bytes within the level",
                        "BM_RepaintTappedRegion/500/500", "BM_CopyRegionVertexBytesInLevel/500/250000");
    reporter.PrintRatio("tap repaint of a 50-point region, level of 250,000 / of 25,000 points",
                        "BM_RepaintTappedRegion/5000/50", "BM_RepaintTappedRegion/500/50");
    reporter.PrintRatio("tap repaint of a 50-point region, level of 1,000,000 / of 25,000 points",
                        "BM_RepaintTappedRegion/20000/50", "BM_RepaintTappedRegion/500/50");
    reporter.PrintRatio("  the same for copying its vertex bytes within the level, 250,000 / 25,000 points",
                        "BM_CopyRegionVertexBytesInLevel/50/250000",
                        "BM_CopyRegionVertexBytesInLevel/50/25000");
    reporter.PrintRatio("  the same for copying its vertex bytes within the level, 1,000,000 / 25,000 points",
                        "BM_CopyRegionVertexBytesInLevel/50/1000000",
                        "BM_CopyRegionVertexBytesInLevel/50/25000");
    reporter.PrintRatio(
        "tap repaint of a 50-point region in a level of 1,000,000 points / copying its bytes there",
        "BM_RepaintTappedRegion/20000/50", "BM_CopyRegionVertexBytesInLevel/50/1000000");
    reporter.PrintRatio(
        "tap repaint of a 50-point region in a level of 25,000 points / copying its bytes there",
        "BM_RepaintTappedRegion/500/50", "BM_CopyRegionVertexBytesInLevel/50/25000");
    // The repaint's cost per vertex byte, without its constant: the growth from 50 to 500 points
    // against the growth of the copy.
    auto growth = [&](const char* what, const std::string& copy50, const std::string& copy500) {
        const double r50 = reporter.MedianMs("BM_RepaintTappedRegion/5000/50");
        const double r500 = reporter.MedianMs("BM_RepaintTappedRegion/500/500");
        const double c50 = reporter.MedianMs(copy50);
        const double c500 = reporter.MedianMs(copy500);
        if (r50 > 0 && r500 > 0 && c500 > c50)
            std::printf("tap repaint growth / %s growth (50 -> 500 points): %.2f; constant about %.2f us\n",
                        what, (r500 - r50) / (c500 - c50), (r50 - c50 * (r500 - r50) / (c500 - c50)) * 1e3);
    };
    // What is left of a repaint beyond twice the copy of its region's bytes at their place in the
    // level, per level size: the constant, which must not grow with the level.
    auto beyondTwice = [&](const char* label, const std::string& repaint, const std::string& copy) {
        const double r = reporter.MedianMs(repaint), c = reporter.MedianMs(copy);
        if (r > 0 && c > 0)
            std::printf("  %s: %.3f us (%s %.3f us - 2 x %s %.3f us)\n", label, (r - 2 * c) * 1e3,
                        repaint.c_str(), r * 1e3, copy.c_str(), c * 1e3);
    };
    std::printf("tap repaint - 2 x copying the region's vertex bytes within the level (the constant):\n");
    beyondTwice("50-point region, level of 25,000 points", "BM_RepaintTappedRegion/500/50",
                "BM_CopyRegionVertexBytesInLevel/50/25000");
    beyondTwice("50-point region, level of 250,000 points", "BM_RepaintTappedRegion/5000/50",
                "BM_CopyRegionVertexBytesInLevel/50/250000");
    beyondTwice("50-point region, level of 1,000,000 points", "BM_RepaintTappedRegion/20000/50",
                "BM_CopyRegionVertexBytesInLevel/50/1000000");
    beyondTwice("500-point region, level of 250,000 points", "BM_RepaintTappedRegion/500/500",
                "BM_CopyRegionVertexBytesInLevel/500/250000");
    growth("copy", "BM_CopyRegionVertexBytes/50", "BM_CopyRegionVertexBytes/500");
    growth("in-level copy", "BM_CopyRegionVertexBytesInLevel/50/250000",
           "BM_CopyRegionVertexBytesInLevel/500/250000");
    reporter.PrintRatio("rebuilding every image after a tap / copying its bytes",
                        "BM_RebuildPictureAfterColouring", "BM_CopyPictureMeshBytes");
    reporter.PrintRatio("number mesh / copying its bytes", "BM_RebuildNumberMesh", "BM_CopyNumberMeshBytes");
    // The walk's figures are tens of nanoseconds: printed in nanoseconds.
    auto walk = [&](const char* label, const std::string& a, const std::string& b) {
        const double ta = reporter.MedianMs(a), tb = reporter.MedianMs(b);
        if (ta > 0 && tb > 0)
            std::printf("%s: %.2f (%s %.1f ns, %s %.1f ns; medians of %zu)\n", label, ta / tb, a.c_str(),
                        ta * 1e6, b.c_str(), tb * 1e6, reporter.Repetitions(a));
    };
    walk("tap region walk (indexed) / copying the bytes it reads", "BM_GetRegionAtOver5000Regions",
         "BM_CopyIndexedWalkBytes");
    walk("tap region walk (indexed) / copying every region's bounds (the plain walk's reads)",
         "BM_GetRegionAtOver5000Regions", "BM_CopyRegionRecordBytes");
    walk("256 scattered taps' walks / copying the bytes each reads", "BM_GetRegionAtScatteredTaps",
         "BM_CopyScatteredWalkBytes");
    return 0;
}
