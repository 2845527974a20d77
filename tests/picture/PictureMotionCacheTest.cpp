// While a gesture moves the picture, a cached texture of it moves in place of its images; when the
// gesture ends the images are drawn sharp again. What the cache shows must be the picture (never a
// blank or a stale one), a selection change in the middle of a pinch must show at once, and a
// still picture draws no frames at all.
#include "picture/PictureMotionCache.h"
#include "PictureFixture.h"
#include "engine/Image.h"
#include "engine/gfx/Texture.h"
#include "engine/sdl/HeadlessApp.h"
#include "engine/sdl/SdlRenderer.h"
#include "picture/PictureArea.h"
#include "picture/PicturePreview.h"
#include "picture/PictureScrollArea.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace PictureTest;
using Engine::Rgba8;

namespace {

// A 24 x 24 grid of square regions 20 pixels wide with 4-pixel gaps, in six colours; every region
// is coloured except those of colour 0 and 1, so the picture has colours, white and the pattern.
LevelFileData Grid() {
    LevelFileData file;
    file.imageWidth = file.imageHeight = 24 * 24 + 4;
    for (int c = 0; c < 6; ++c)
        file.colors.push_back(RgbaColor::FromBytes(40 * c + 30, 200 - 30 * c, 90 + 25 * c));
    for (int i = 0; i < 24 * 24; ++i) {
        const int x = 4 + (i % 24) * 24, y = 4 + (i / 24) * 24;
        Region r = RectRegion(i, (i * 7 + i / 24) % 6, x, y, x + 19, y + 19);
        r.numberSize = 12;
        file.regions.push_back(std::move(r));
    }
    return file;
}

struct MotionCache : ::testing::Test {
    ResourceRoot resources;
    std::unique_ptr<Engine::HeadlessApp> app;
    PicturePreview* preview = nullptr;
    PictureMotionCache* cache = nullptr;
    static constexpr float Cx = 270, Cy = 420;

    void SetUp() override {
        std::filesystem::create_directories(resources.dir + "/fonts");
        std::filesystem::copy_file("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                                   resources.dir + "/fonts/Quicksand-Bold.ttf");
        app = std::make_unique<Engine::HeadlessApp>(540, 960);
        ASSERT_TRUE(app->Ok());
        auto level = resources.Level("grid", Grid());
        for (int i = 0; i < 24 * 24; ++i)
            if (level->LevelFileData()->regions[size_t(i)].colorIndex >= 2)
                level->LevelSaveData()->coloredRegions.Add(i);
        preview = &PicturePreview::Build(app->GetScene(), std::move(level));
        app->Step(3);
        cache = preview->Area().GetMotionCache();
        ASSERT_NE(cache, nullptr);
    }
    float lastX2 = 0; // where finger 2 is
    void Finger(Engine::App::Press press, int id, float x) {
        app->GetApp().PushFinger(press, id, x, Cy);
        if (id == 2)
            lastX2 = x;
    }
    // Two fingers down and apart until the surface pinches; the picture ends zoomed in.
    void StartPinch() {
        Finger(Engine::App::Press::Down, 1, Cx - 80);
        Finger(Engine::App::Press::Down, 2, Cx + 80);
        app->Step();
        for (float d = 90; d <= 140; d += 10) {
            Finger(Engine::App::Press::Move, 2, Cx + d);
            app->Step();
        }
    }
    void EndPinch() {
        Finger(Engine::App::Press::Up, 1, Cx - 80);
        Finger(Engine::App::Press::Up, 2, lastX2);
        app->Step(2);
    }
    // The picture viewport's pixels (between the top bar and the palette).
    static Engine::Image Viewport(const Engine::Image& frame) {
        Engine::Image out(540, 500);
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 540; ++x)
                out.SetPixel(x, y, frame.GetPixel(x, 150 + y));
        return out;
    }
    static double MeanDifference(const Engine::Image& a, const Engine::Image& b) {
        double sum = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) {
                const Rgba8 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            }
        return sum / (3.0 * a.Width() * a.Height());
    }
    static int Distinct(const Engine::Image& a) {
        std::vector<uint32_t> seen;
        for (int y = 0; y < a.Height(); y += 3)
            for (int x = 0; x < a.Width(); x += 3) {
                const Rgba8 p = a.GetPixel(x, y);
                const uint32_t v = uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
                if (std::find(seen.begin(), seen.end(), v) == seen.end())
                    seen.push_back(v);
            }
        return int(seen.size());
    }
    void Save(const char* name) {
        if (const char* dir = std::getenv("TW_TEST_SHOTS"))
            app->SaveScreenshot(std::string(dir) + "/" + name + ".png");
    }
};

} // namespace

TEST_F(MotionCache, APinchMovesTheCachedPictureAndTheSettledFrameIsDrawnSharp) {
    EXPECT_FALSE(cache->Showing());
    Save("motion-cache-before-pinch");
    StartPinch();
    EXPECT_TRUE(cache->Showing()) << "the pinch is under way";
    EXPECT_GT(cache->RenderCount(), 0);
    const Engine::Image during = Viewport(app->Capture());
    Save("motion-cache-during-pinch");
    EndPinch();
    EXPECT_FALSE(cache->Showing()) << "the pinch ended";
    const Engine::Image after = Viewport(app->Capture());
    Save("motion-cache-after-pinch");
    // The same picture at the same place: only the resampling differs.
    EXPECT_GT(Distinct(during), 6) << "the cache shows the picture, not a blank";
    EXPECT_LT(MeanDifference(during, after), 12.0);
}

TEST_F(MotionCache, ASelectionChangeDuringAPinchShowsAtOnce) {
    StartPinch();
    ASSERT_TRUE(cache->Showing());
    const int renders = cache->RenderCount();
    const Engine::Image before = Viewport(app->Capture());
    preview->SelectColor(1);
    Finger(Engine::App::Press::Move, 2, Cx + 130);
    app->Step();
    EXPECT_TRUE(cache->Showing());
    EXPECT_EQ(cache->RenderCount(), renders + 1) << "the stale cache is drawn again";
    const Engine::Image during = Viewport(app->Capture());
    EndPinch();
    // Settled at the same zoom as the last pinch frame: the sharp frame matches the cache's.
    const Engine::Image after = Viewport(app->Capture());
    EXPECT_GT(MeanDifference(before, during), 1.0) << "the pattern moved to colour 1's regions";
    EXPECT_LT(MeanDifference(during, after), 12.0);
}

TEST_F(MotionCache, AStillPictureDrawsNothingAndIsCachedAheadOfTheNextGesture) {
    app->Step(2);
    const uint64_t drawn = app->GetApp().FramesDrawn();
    const int renders = cache->RenderCount();
    app->Step(PictureMotionCache::IdleFramesBeforeCaching + 5);
    EXPECT_EQ(app->GetApp().FramesDrawn(), drawn) << "no frame of a still picture is drawn";
    EXPECT_EQ(cache->RenderCount(), renders + 1) << "the cache is drawn once ahead of time";
    StartPinch();
    EXPECT_EQ(cache->RenderCount(), renders + 1) << "the gesture uses the cache drawn ahead";
}

// The cache lives only in the renderer (no CPU copy of the picture-sized texture): when the renderer
// loses it, the next frame that shows it draws it again, and shows what it showed before.
TEST_F(MotionCache, ACacheTheRendererLostIsDrawnAgainBeforeItShows) {
    const struct {
        const char* name;
        Engine::App::SystemEvent event;
    } cases[] = {{"targets reset", Engine::App::SystemEvent::RenderTargetsReset},
                 {"device reset", Engine::App::SystemEvent::RenderDeviceReset}};
    StartPinch();
    ASSERT_TRUE(cache->Showing());
    app->Step();
    const Engine::Image before = app->Capture();
    auto& renderer = app->GetApp().GetRenderer();
    for (const auto& c : cases) {
        ASSERT_NE(cache->CacheTexture(), nullptr);
        EXPECT_FALSE(cache->CacheTexture()->HoldsPixels()) << c.name;
        const int renders = cache->RenderCount();
        ASSERT_TRUE(renderer.OverwriteBackendCopy(*cache->CacheTexture(), {0, 0, 0, 255})) << c.name;
        app->GetApp().PushSystemEvent(c.event);
        app->Step();
        EXPECT_TRUE(cache->Showing()) << c.name;
        EXPECT_EQ(cache->RenderCount(), renders + 1) << c.name;
        const Engine::Image after = app->Capture();
        int differing = 0;
        for (size_t i = 0; i < after.Pixels().size(); ++i)
            differing += after.Pixels()[i] == before.Pixels()[i] ? 0 : 1;
        EXPECT_EQ(differing, 0) << c.name;
    }
    EndPinch();
}
