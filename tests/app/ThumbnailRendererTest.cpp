// Library thumbnails as textures, headless: the picture rendered once at a tile's pixel size shows
// the colours of its coloured regions and its thin outlines as continuous dark lines; the box
// reduction; and the cache's reuse, state keys, size keys and memory bound.
#include "ui/library/ThumbnailRenderer.h"
#include "engine/GameObject.h"
#include "engine/sdl/HeadlessApp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIObject.h"
#include "levels/LevelSaveData.h"
#include "picture/PictureFixture.h"
#include "ui/library/ThumbnailCache.h"
#include "ui/library/ThumbnailImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
using namespace PictureTest;
using Engine::Rgba8;

constexpr int PictureW = 300, PictureH = 150;
const RgbaColor Red = RgbaColor::FromBytes(220, 40, 40);
const RgbaColor Blue = RgbaColor::FromBytes(40, 90, 220);

// A region of three points (relative to the picture's origin, which is its bounds' lower corner).
Region Triangle(int id, int colorIndex, Vec2 a, Vec2 b, Vec2 c) {
    Region r;
    r.id = id;
    r.colorIndex = colorIndex;
    r.bounds = RegionBounds(0, 0, PictureW, PictureH);
    r.points = {a, b, c};
    r.triangles = {0, 1, 2};
    r.numberX = int(std::lround((a.x + b.x + c.x) / 3));
    r.numberY = int(std::lround((a.y + b.y + c.y) / 3));
    r.numberSize = 10;
    return r;
}

// A 300 x 150 picture cut along its diagonal of slope 1/2 into a lower-right region A (red) and an
// upper-left region B (blue), one picture unit apart vertically: the outline (the black background
// showing through the gap) is a third of a pixel thick at 100 x 50 pixels, so a direct small draw
// covers a pixel centre in only about a third of the columns.
LevelFileData Diagonal() {
    LevelFileData file;
    file.imageWidth = PictureW;
    file.imageHeight = PictureH;
    file.colors = {Red, Blue};
    file.regions = {Triangle(0, 0, {2, 0}, {300, 0}, {300, 149}),
                    Triangle(1, 1, {0, 0}, {300, 150}, {0, 150})};
    return file;
}

int Luminance(Rgba8 c) {
    return (int(c.r) + int(c.g) + int(c.b)) / 3;
}

bool Near(Rgba8 a, RgbaColor b, int tolerance) {
    const Rgba8 e{uint8_t(std::lround(b.r * 255)), uint8_t(std::lround(b.g * 255)),
                  uint8_t(std::lround(b.b * 255)), 255};
    return std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
           std::abs(a.b - e.b) <= tolerance;
}

struct ThumbnailFixture : ::testing::Test {
    ResourceRoot resources;
    std::unique_ptr<Engine::HeadlessApp> app;
    std::unique_ptr<LevelData> level;

    void SetUp() override {
        app = std::make_unique<Engine::HeadlessApp>(540, 960);
        ASSERT_TRUE(app->Ok());
        level = resources.Level("diagonal", Diagonal());
    }
};

TEST_F(ThumbnailFixture, ColouredRegionsShowTheirColourAndUncolouredOnesWhite) {
    ThumbnailRenderer renderer(app->GetScene());
    level->LevelSaveData()->coloredRegions.Add(0);
    Engine::Image out;
    ASSERT_TRUE(renderer.Render(*level, 100, 50, out));
    ASSERT_EQ(out.Width(), 100);
    ASSERT_EQ(out.Height(), 50);
    // Deep inside A (picture 250, 30, y-up) and B (picture 50, 120); rows counted from the top.
    EXPECT_TRUE(Near(out.GetPixel(83, 40), Red, 3));
    EXPECT_TRUE(Near(out.GetPixel(16, 10), RgbaColor::White(), 3));
    EXPECT_EQ(renderer.RenderCount(), 1);

    level->LevelSaveData()->coloredRegions.Add(1);
    ASSERT_TRUE(renderer.Render(*level, 100, 50, out));
    EXPECT_TRUE(Near(out.GetPixel(16, 10), Blue, 3));
}

TEST_F(ThumbnailFixture, AnOutlineThinnerThanAPixelIsDarkInEveryColumnItCrosses) {
    ThumbnailRenderer renderer(app->GetScene());
    Engine::Image out;
    ASSERT_TRUE(renderer.Render(*level, 100, 50, out));
    // Both regions white: only the outline darkens pixels. Along the diagonal (picture y = x / 2 -
    // 0.5), each column's darkest pixel within two rows of the line.
    int darkest = 0;
    for (int x = 2; x < 98; ++x) {
        const float lineY = (float(x) + 0.5f) * 3 / 2 - 0.5f; // picture units, y-up
        const int row = int(std::floor((PictureH - lineY) / 3));
        int minimum = 255;
        for (int y = std::max(0, row - 2); y <= std::min(49, row + 2); ++y)
            minimum = std::min(minimum, Luminance(out.GetPixel(x, y)));
        EXPECT_LT(minimum, 215) << "column " << x << " has no outline pixel";
        darkest = std::max(darkest, minimum);
    }
    // Away from the line the picture stays white.
    EXPECT_GE(Luminance(out.GetPixel(83, 40)), 250);
    EXPECT_GE(Luminance(out.GetPixel(16, 10)), 250);
    EXPECT_LT(darkest, 215);
}

TEST(ThumbnailDownsample, EachPixelIsTheRoundedMeanOfItsBlock) {
    Engine::Image src(6, 3, {0, 0, 0, 255});
    // Left block: one white texel of nine; right block: all 90, one 99.
    src.SetPixel(1, 1, {255, 255, 255, 255});
    for (int y = 0; y < 3; ++y)
        for (int x = 3; x < 6; ++x)
            src.SetPixel(x, y, {90, 30, 0, 0});
    src.SetPixel(5, 2, {99, 30, 9, 255});
    const Engine::Image out = ThumbnailRenderer::Downsample(src, 3);
    ASSERT_EQ(out.Width(), 2);
    ASSERT_EQ(out.Height(), 1);
    EXPECT_EQ(out.GetPixel(0, 0), (Rgba8{28, 28, 28, 255})); // 255 / 9 = 28.3
    EXPECT_EQ(out.GetPixel(1, 0), (Rgba8{91, 30, 1, 28}));   // (810 + 9) / 9 = 91, 9 / 9, 255 / 9
}

TEST(ThumbnailDownsample, TheFactorShrinksSoTheTargetStaysBounded) {
    struct Case {
        int w, h, factor;
    };
    for (const Case c : {Case{100, 50, 3}, Case{330, 330, 3}, Case{341, 200, 3}, Case{342, 100, 2},
                         Case{600, 400, 1}, Case{2000, 10, 1}, Case{0, 0, 3}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_EQ(ThumbnailRenderer::SupersampleFor(c.w, c.h), c.factor);
        EXPECT_LE(std::max(c.w, c.h) * c.factor,
                  std::max(ThumbnailRenderer::MaxTargetSide, std::max(c.w, c.h)));
    }
}

TEST_F(ThumbnailFixture, TheCacheRendersOncePerStateAndSizeAndNeedsNoFileAfterwards) {
    Engine::Canvas& canvas = Engine::UIObject::CreateCanvas(app->GetScene(), "canvas");
    Engine::GameObject& parked = Engine::UIObject::Create("parked", canvas.Object());
    Engine::GameObject& tile = Engine::UIObject::Create("tile", canvas.Object());
    ThumbnailCache cache(parked);
    ThumbnailImage* image = cache.Acquire(*level, tile, 100, 50);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(cache.BuildCount(), 1);
    EXPECT_EQ(image->Object().Parent(), &tile);
    const Engine::Texture* texture = image->OwnedTexture();
    const uint64_t version = texture->ContentVersion();

    // Parked and bound again: the same texture, nothing drawn, and no file needed.
    cache.Release(*level);
    EXPECT_EQ(image->Object().Parent(), &parked);
    level->SetLevelFileData(nullptr);
    ASSERT_TRUE(cache.IsCurrent(*level, 100, 50));
    EXPECT_EQ(cache.Acquire(*level, tile, 100, 50), image);
    EXPECT_EQ(image->OwnedTexture(), texture);
    EXPECT_EQ(texture->ContentVersion(), version);
    EXPECT_EQ(cache.BuildCount(), 1);
    Vec2 size;
    ASSERT_TRUE(cache.PictureSizeOf(*level, size));
    EXPECT_EQ(size, Vec2(PictureW, PictureH));

    // A new state or a new size needs the file: without it there is nothing to show at that key.
    level->LevelSaveData()->coloredRegions.Add(0);
    EXPECT_FALSE(cache.IsCurrent(*level, 100, 50));
    EXPECT_EQ(cache.Acquire(*level, tile, 100, 50), nullptr);
    level->SetLevelFileData(std::make_shared<LevelFileData>(Diagonal()));
    EXPECT_EQ(cache.Acquire(*level, tile, 100, 50), image);
    EXPECT_EQ(cache.BuildCount(), 2);
    EXPECT_TRUE(Near(image->OwnedTexture()->GetPixel(83, 40), Red, 3));
    EXPECT_EQ(cache.Acquire(*level, tile, 120, 60), image);
    EXPECT_EQ(cache.BuildCount(), 3);
    EXPECT_EQ(image->PixelWidth(), 120);
    EXPECT_EQ(image->PixelHeight(), 60);
    EXPECT_EQ(cache.Acquire(*level, tile, 120, 60), image);
    EXPECT_EQ(cache.BuildCount(), 3);
}

TEST_F(ThumbnailFixture, ParkedTexturesAreDroppedOldestFirstBeyondTheTexelBound) {
    Engine::Canvas& canvas = Engine::UIObject::CreateCanvas(app->GetScene(), "canvas");
    Engine::GameObject& parked = Engine::UIObject::Create("parked", canvas.Object());
    Engine::GameObject& tile = Engine::UIObject::Create("tile", canvas.Object());
    ThumbnailCache cache(parked);
    // Textures of 512 x 256 texels: the bound holds 32 of them.
    constexpr int W = 512, H = 256;
    const size_t fit = ThumbnailCache::MaxTexels / size_t(W * H);
    std::vector<std::unique_ptr<LevelData>> levels;
    for (size_t i = 0; i < fit + 3; ++i) {
        levels.push_back(resources.Level("l" + std::to_string(i), Diagonal()));
        ASSERT_NE(cache.Acquire(*levels.back(), tile, W, H), nullptr);
        cache.Release(*levels.back());
        EXPECT_LE(cache.TexelsHeld(), ThumbnailCache::MaxTexels);
    }
    // The three oldest went; the newest are still there.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(cache.IsCurrent(*levels[i], W, H)) << i;
    for (size_t i = 3; i < levels.size(); ++i)
        EXPECT_TRUE(cache.IsCurrent(*levels[i], W, H)) << i;
    EXPECT_LE(cache.Size(), ThumbnailCache::Capacity);
}

} // namespace
