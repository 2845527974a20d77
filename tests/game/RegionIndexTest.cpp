// The grid of region bounds must answer every tap exactly as the colouring rule's plain walk over
// every region does: random levels of overlapping, nested, huge, empty and far-away regions, random
// pixels inside, on the edges of and outside the bounds.
#include "levels/RegionIndex.h"
#include "GameFixture.h"
#include "common/Math.h"
#include "engine/Resources.h"
#include "levels/LevelFileParser.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

using namespace TestSupport;

namespace {

// The rule's own answer: the first region in list order that holds the pixel.
int PlainWalk(const std::vector<Region>& regions, int x, int y) {
    for (size_t i = 0; i < regions.size(); ++i)
        if (GameManager::IsPixelInRegion(regions[i], x, y))
            return int(i);
    return -1;
}

int Indexed(const RegionIndex& index, const std::vector<Region>& regions, int x, int y) {
    return index.FindFirst(x, y,
                           [&](int i) { return GameManager::IsPixelInRegion(regions[size_t(i)], x, y); });
}

// A region filling its bounds with two triangles (the diagonal belongs to neither).
Region Box(int id, int x0, int y0, int x1, int y1) {
    Region r;
    r.id = id;
    r.colorIndex = id % 3;
    r.bounds = RegionBounds(x0, y0, x1, y1);
    const float w = float(x1) - float(x0), h = float(y1) - float(y0);
    r.points = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    r.triangles = {0, 1, 2, 0, 2, 3};
    return r;
}

std::vector<Region> RandomLevel(std::mt19937& rng, int count, int size) {
    std::uniform_int_distribution<int> pos(-8, size + 8), extent(0, size / 6), kind(0, 19);
    std::vector<Region> regions;
    for (int i = 0; i < count; ++i) {
        const int x = pos(rng), y = pos(rng);
        switch (kind(rng)) {
        case 0: // most of the picture: walked by every lookup
            regions.push_back(Box(i, -4, -4, size + 4, size + 4));
            break;
        case 1: // empty bounds (max below min): never holds a pixel
            regions.push_back(Box(i, x, y, x - 3, y + 2));
            break;
        case 2: // far beyond the exact range of float pixel coordinates
            regions.push_back(Box(i, (1 << 25) + x, y, (1 << 25) + x + 40, y + 40));
            break;
        default:
            regions.push_back(Box(i, x, y, x + extent(rng), y + extent(rng)));
        }
    }
    return regions;
}

} // namespace

TEST(RegionIndex, FindsTheRegionThePlainWalkFindsAtRandomPixels) {
    std::mt19937 rng(7);
    struct Case {
        int regions, size, taps;
    } cases[] = {{0, 50, 50},     {1, 20, 300},       {7, 40, 2000},
                 {60, 200, 5000}, {400, 1000, 20000}, {3000, 600, 20000}};
    for (const Case& c : cases) {
        const std::vector<Region> regions = RandomLevel(rng, c.regions, c.size);
        const RegionIndex index(regions);
        std::uniform_int_distribution<int> coord(-20, c.size + 20);
        int hits = 0;
        for (int t = 0; t < c.taps; ++t) {
            const int x = coord(rng), y = coord(rng);
            const int expected = PlainWalk(regions, x, y);
            ASSERT_EQ(Indexed(index, regions, x, y), expected)
                << c.regions << " regions, pixel (" << x << ", " << y << ")";
            ASSERT_EQ(index.FindRegion(x, y), expected)
                << "packed, " << c.regions << " regions, pixel (" << x << ", " << y << ")";
            ASSERT_EQ(index.FindRegion(x, y, false), expected)
                << "packed, narrow lanes, " << c.regions << " regions, pixel (" << x << ", " << y << ")";
            ASSERT_EQ(index.CountReads(x, y).found, expected)
                << "counted, " << c.regions << " regions, pixel (" << x << ", " << y << ")";
            hits += expected >= 0;
        }
        // Pixels exactly on bound edges and corners, where inclusive bounds matter.
        for (const Region& r : regions) {
            const RegionBounds& b = r.bounds;
            for (auto [x, y] : {std::pair{b.minX, b.minY},
                                {b.maxX, b.maxY},
                                {b.minX + 1, b.maxY - 1},
                                {b.maxX + 1, b.minY},
                                {b.minX - 1, b.maxY}}) {
                ASSERT_EQ(Indexed(index, regions, x, y), PlainWalk(regions, x, y))
                    << "edge pixel (" << x << ", " << y << ") of region " << r.id;
                ASSERT_EQ(index.FindRegion(x, y), PlainWalk(regions, x, y))
                    << "packed, edge pixel (" << x << ", " << y << ") of region " << r.id;
                ASSERT_EQ(index.FindRegion(x, y, false), PlainWalk(regions, x, y))
                    << "packed, narrow lanes, edge pixel (" << x << ", " << y << ") of region " << r.id;
            }
        }
        if (c.regions > 1) {
            EXPECT_GT(hits, 0) << "the random pixels must also land in regions";
        }
    }
}

TEST(RegionIndex, AFarAwayRegionIsStillFound) {
    std::vector<Region> regions = {Box(0, 0, 0, 10, 10), Box(1, (1 << 25), 0, (1 << 25) + 64, 64)};
    const RegionIndex index(regions);
    EXPECT_EQ(Indexed(index, regions, (1 << 25) + 40, 10), PlainWalk(regions, (1 << 25) + 40, 10));
    EXPECT_EQ(Indexed(index, regions, 8, 2), 0);
}

TEST(RegionIndex, ALookupWalksOnlyTheRegionsNearThePixel) {
    // A 40 x 40 grid of 10-pixel cells: one cell's lookup walks a handful of regions, not 1600.
    std::vector<Region> regions;
    for (int i = 0; i < 1600; ++i)
        regions.push_back(Box(i, (i % 40) * 10, (i / 40) * 10, (i % 40) * 10 + 9, (i / 40) * 10 + 9));
    const RegionIndex index(regions);
    EXPECT_LE(index.CandidateCount(205, 205), 4u);
    EXPECT_EQ(Indexed(index, regions, 206, 203), 20 * 40 + 20);
}

// A picture's background (one region behind all the others) is listed in every cell, not walked by
// every lookup beside the cell's list; many such regions would cost too many records and are.
TEST(RegionIndex, ABackgroundRegionIsListedInTheCellsItMeets) {
    std::vector<Region> regions;
    for (int i = 0; i < 1600; ++i)
        regions.push_back(Box(i, (i % 40) * 10, (i / 40) * 10, (i % 40) * 10 + 9, (i / 40) * 10 + 9));
    regions.push_back(Box(1600, 0, 0, 399, 399));
    const RegionIndex index(regions);
    EXPECT_EQ(index.CandidateCount(-1000, -1000), 0u) << "no list walked by every lookup";
    EXPECT_LE(index.CandidateCount(205, 205), 5u);
    struct Case {
        int x, y, region;
        const char* why;
    } cases[] = {{206, 203, 20 * 40 + 20, "a box"},
                 {215, 205, 1600, "on a box's diagonal: the background"},
                 {205, 205, -1, "on a box's diagonal and the background's"}};
    for (const Case& c : cases) {
        EXPECT_EQ(PlainWalk(regions, c.x, c.y), c.region) << c.why;
        EXPECT_EQ(index.FindRegion(c.x, c.y), c.region) << c.why;
        EXPECT_EQ(index.FindRegion(c.x, c.y, false), c.region) << c.why << ", narrow lanes";
    }

    std::vector<Region> layers;
    for (int i = 0; i < 40; ++i)
        layers.push_back(Box(i, -i, -i, 399 + i, 399 + i));
    for (int i = 40; i < 1640; ++i)
        layers.push_back(Box(i, (i % 40) * 10, (i / 40) * 10, (i % 40) * 10 + 9, (i / 40) * 10 + 9));
    const RegionIndex layered(layers);
    EXPECT_EQ(layered.CandidateCount(-1000, -1000), 40u) << "forty covering regions: walked by every lookup";
    for (auto [x, y] : {std::pair{206, 203}, {215, 205}, {205, 205}, {399, 0}, {-39, 439}}) {
        EXPECT_EQ(layered.FindRegion(x, y), PlainWalk(layers, x, y)) << x << ", " << y;
        EXPECT_EQ(layered.FindRegion(x, y, false), PlainWalk(layers, x, y))
            << x << ", " << y << ", narrow lanes";
    }
    EXPECT_EQ(layered.FindRegion(206, 203), 0);
}

struct IndexedTaps : GameFixture {
    IndexedTaps() { Start(); }
};

TEST_F(IndexedTaps, TheGameManagerAnswersFromTheIndexOfTheFileInPlay) {
    auto file = RowOfRegions(30);
    const std::vector<Region> regions = file->regions;
    Play("a", std::move(file));
    for (int x = -3; x < 305; x += 1)
        for (int y = -1; y < 8; ++y) {
            const Region* found = game->GetRegionAt(x, y);
            const int expected = PlainWalk(regions, x, y);
            ASSERT_EQ(found ? found->id : -1, expected) << "pixel (" << x << ", " << y << ")";
        }
    // Another level in play is indexed afresh.
    auto other = std::make_unique<LevelFileData>();
    other->imageWidth = other->imageHeight = 8;
    other->colors = {RgbaColor(1, 0, 0, 1)};
    other->regions.push_back(ExampleRegion());
    Play("b", std::move(other));
    ASSERT_NE(game->GetRegionAt(3, 3), nullptr);
    EXPECT_EQ(game->GetRegionAt(13, 3), nullptr);
}

namespace {
// The colouring rule spelled out on its own: the first region in list order whose inclusive bounds
// hold the pixel and one of whose triangles (with entries inside its points) holds it strictly,
// tested triangle by triangle.
int RuleTriangleByTriangle(const std::vector<Region>& regions, int x, int y) {
    for (size_t i = 0; i < regions.size(); ++i) {
        const Region& r = regions[i];
        const RegionBounds& b = r.bounds;
        if (!Math::RectangleContainsPoint({float(x), float(y)}, float(b.minX), float(b.minY), float(b.maxX),
                                          float(b.maxY)))
            continue;
        const Vec2 p(float(x) - float(b.minX), float(y) - float(b.minY));
        auto ok = [&](int32_t k) { return k >= 0 && size_t(k) < r.points.size(); };
        for (size_t t = 0; t + 2 < r.triangles.size(); t += 3) {
            const int32_t a = r.triangles[t], c = r.triangles[t + 1], d = r.triangles[t + 2];
            if (ok(a) && ok(c) && ok(d) &&
                Math::TriangleContainsPoint(p, r.points[size_t(a)], r.points[size_t(c)], r.points[size_t(d)]))
                return int(i);
        }
    }
    return -1;
}
} // namespace

// A generated large level as the benchmarks use: 40 x 40 cells of 20 pixels, each a fan-triangulated
// circle of 40 points, some with a bad triangle entry, and a few boxes laid across several cells.
TEST_F(IndexedTaps, ALargeGeneratedLevelAnswersAsTheRuleTriangleByTriangle) {
    auto file = std::make_unique<LevelFileData>();
    file->imageWidth = file->imageHeight = 800;
    file->colors = {RgbaColor(1, 0, 0, 1), RgbaColor(0, 1, 0, 1)};
    for (int i = 0; i < 1600; ++i) {
        Region r;
        r.id = i;
        r.colorIndex = i % 2;
        const int x = (i % 40) * 20, y = (i / 40) * 20;
        r.bounds = RegionBounds(x, y, x + 19, y + 19);
        for (int k = 0; k < 40; ++k) {
            const float a = 6.2831853f * float(k) / 40.0f;
            r.points.push_back({9.5f + 9 * std::cos(a), 9.5f + 9 * std::sin(a)});
        }
        for (int k = 1; k + 1 < 40; ++k)
            r.triangles.insert(r.triangles.end(), {0, k, k + 1});
        if (i % 97 == 5)
            r.triangles[size_t(3 * (i % 30) + 1)] = 40; // names no point: that triangle is lost
        file->regions.push_back(std::move(r));
    }
    for (int j = 0; j < 12; ++j) {
        const int id = int(file->regions.size());
        file->regions.push_back(Box(id, j * 97, j * 89, j * 97 + 55, j * 89 + 33));
    }
    const std::vector<Region> regions = file->regions;
    Play("a", std::move(file));

    std::vector<std::pair<int, int>> pixels;
    for (const Region& r : regions) {
        const RegionBounds& b = r.bounds;
        // Corners and edges of the bounds, just outside them, the centre and polygon vertices
        // (a vertex lies on an edge: outside).
        for (auto p : {std::pair{b.minX, b.minY},
                       {b.maxX, b.maxY},
                       {b.minX, b.maxY},
                       {b.maxX, b.minY},
                       {b.minX - 1, b.minY},
                       {b.maxX + 1, b.maxY},
                       {(b.minX + b.maxX) / 2, b.minY},
                       {(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2}})
            pixels.push_back(p);
        for (size_t k = 0; k < r.points.size(); k += 10)
            pixels.push_back(
                {b.minX + int(std::lround(r.points[k].x)), b.minY + int(std::lround(r.points[k].y))});
    }
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> coord(-10, 810);
    for (int t = 0; t < 5000; ++t)
        pixels.push_back({coord(rng), coord(rng)});

    int hits = 0, misses = 0;
    for (auto [x, y] : pixels) {
        const Region* found = game->GetRegionAt(x, y);
        const int expected = RuleTriangleByTriangle(regions, x, y);
        ASSERT_EQ(found ? found->id : -1, expected) << "pixel (" << x << ", " << y << ")";
        (expected >= 0 ? hits : misses) += 1;
    }
    EXPECT_GT(hits, 1000);
    EXPECT_GT(misses, 1000);
}

#ifdef TW_PACKAGED_RESOURCES
namespace {
// A shipped level's parsed file, read through the packaged resources as the load manager reads it.
std::unique_ptr<LevelFileData> PackagedLevel(const std::string& id) {
    const std::string previous = Engine::Resources::Root();
    Engine::Resources::SetRoot(TW_PACKAGED_RESOURCES);
    std::optional<std::vector<uint8_t>> descriptor = Engine::Resources::ReadBytes("levels/" + id + ".txt");
    std::optional<std::vector<uint8_t>> bytes = Engine::Resources::ReadBytes("levels/" + id + "_bytes");
    Engine::Resources::SetRoot(previous);
    if (!descriptor || !bytes)
        return nullptr;
    LevelFileParseResult parsed = LevelFileParser::Parse(*bytes);
    return parsed.Ok() ? std::move(parsed.data) : nullptr;
}
} // namespace

// Shipped pictures, from a small one to the largest (2048 pixels, 13,000 triangles) and the ones with
// a region of more than 2000 triangles: every tap finds the region the rule finds, at random pixels
// inside and outside the picture, at the corners of every region's bounds and just beyond them, at
// every polygon vertex, beside the middle of every triangle edge (the internal diagonals of a region
// among them), at triangle centres and at the numbers.
TEST_F(IndexedTaps, ShippedLevelsAnswerAsTheRuleTriangleByTriangle) {
    struct Case {
        const char* id;
        int randomPixels;
    } cases[] = {
        {"snowman_2", 1000}, {"fox", 1000}, {"vase_3", 1000}, {"bird_5", 1000}, {"zentangle_6", 1500}};
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        std::unique_ptr<LevelFileData> file = PackagedLevel(c.id);
        ASSERT_NE(file, nullptr) << c.id << " is not among the packaged resources";
        const std::vector<Region> regions = file->regions;
        const int w = file->imageWidth, h = file->imageHeight;
        Play("a", std::move(file));

        std::vector<std::pair<int, int>> pixels;
        std::uniform_int_distribution<int> xs(-20, w + 20), ys(-20, h + 20);
        for (int t = 0; t < c.randomPixels; ++t)
            pixels.push_back({xs(rng), ys(rng)});
        // Every vertex and triangle of a level of up to about 200 triangles, an even share of them in
        // a larger one (the rule walks every region for each pixel).
        size_t triangleCount = 0;
        for (const Region& r : regions)
            triangleCount += r.triangles.size() / 3;
        const size_t stride = std::max<size_t>(1, triangleCount / 200);
        size_t vertexTurn = 0, triangleTurn = 0;
        for (const Region& r : regions) {
            const RegionBounds& b = r.bounds;
            for (auto p : {std::pair{b.minX, b.minY},
                           {b.maxX, b.maxY},
                           {b.minX, b.maxY},
                           {b.maxX, b.minY},
                           {b.minX - 1, b.minY},
                           {b.maxX + 1, b.maxY},
                           {r.numberX, r.numberY}})
                pixels.push_back(p);
            // Pixels are integers: the truncations and roundings of a local position.
            auto around = [&](Vec2 local) {
                const float x = local.x + float(b.minX), y = local.y + float(b.minY);
                pixels.push_back({int(std::floor(x)), int(std::floor(y))});
                pixels.push_back({int(std::ceil(x)), int(std::ceil(y))});
                pixels.push_back({int(std::lround(x)), int(std::lround(y))});
            };
            for (const Vec2& v : r.points)
                if (vertexTurn++ % stride == 0)
                    around(v);
            for (size_t t = 0; t + 2 < r.triangles.size(); t += 3) {
                if (triangleTurn++ % stride != 0)
                    continue;
                const Vec2 a = r.points[size_t(r.triangles[t])], d = r.points[size_t(r.triangles[t + 1])],
                           e = r.points[size_t(r.triangles[t + 2])];
                around((a + d) * 0.5f);
                around((d + e) * 0.5f);
                around((e + a) * 0.5f);
                around((a + d + e) / 3.0f);
            }
        }
        int hits = 0, misses = 0, onEdges = 0;
        for (auto [x, y] : pixels) {
            const Region* found = game->GetRegionAt(x, y);
            const int expected = RuleTriangleByTriangle(regions, x, y);
            ASSERT_EQ(found ? found->id : -1, expected) << c.id << ", pixel (" << x << ", " << y << ")";
            (expected >= 0 ? hits : misses) += 1;
            // A pixel inside some region's bounds that no triangle holds strictly: an edge, a vertex
            // or a gap between regions.
            if (expected < 0)
                for (const Region& r : regions)
                    if (Math::RectangleContainsPoint({float(x), float(y)}, float(r.bounds.minX),
                                                     float(r.bounds.minY), float(r.bounds.maxX),
                                                     float(r.bounds.maxY))) {
                        ++onEdges;
                        break;
                    }
        }
        EXPECT_GT(hits, int(pixels.size()) / 4) << c.id;
        EXPECT_GT(misses, 100) << c.id;
        EXPECT_GT(onEdges, 100) << c.id << ": pixels inside bounds that no triangle holds";
    }
}
#endif
