/*
 * Drives a picture area through direct pointer, wheel and pinch calls and checks the fit, the zoom
 * limits and the picture pixels it reports. A tap goes into the scroll area, comes out of the
 * picture area as OnPixelClicked and is collected in a list. Setup derives the scale and the
 * maximum zoom from the active level, the content size and the area's fields, so tests change
 * those before Setup and override the zoom limit after it. Frames are stepped by hand where an
 * animated zoom or a changed content size has to take effect.
 */
#include "picture/PictureArea.h"

#include "PictureAreaFixture.h"
#include "engine/Scene.h"
#include "engine/gfx/Outline.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Display.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/GameManager.h"
#include "picture/ColorNumbersText.h"
#include "picture/PictureCreator.h"
#include "picture/PictureImage.h"
#include "picture/PictureScrollArea.h"

#include <gtest/gtest.h>

using namespace PictureTest;

TEST(PictureAreaFit, PictureIsFittedButNeverEnlarged) {
    // 2048 x 2048 in a 1000 x 1200 content with edgePadding 20: container 960 x 1160.
    const float fit = PictureArea::Fit(960, 1160, 2048, 2048);
    // The width decides: 960 / 2048 = 0.46875 is less than 1160 / 2048 = 0.566. The maximum zoom
    // is then 1 + 1 / 0.46875 = 3.13333.
    EXPECT_FLOAT_EQ(fit, 0.46875f);
    EXPECT_NEAR(PictureArea::MaxZoomFor(1, fit), 1 + 2.13333f, 1e-4);
    // 500 x 400 in a larger content fits at its own size; the maximum zoom is maxScale - 1.
    EXPECT_FLOAT_EQ(PictureArea::Fit(960, 1160, 500, 400), 1.0f);
    EXPECT_FLOAT_EQ(PictureArea::MaxZoomFor(3, 1), 2.0f);
}

namespace {
// A 1000 x 1200 viewport whose content holds a 200 x 100 picture with a 2 x 1 grid of regions.
struct AreaFixture : PictureAreaFixture {
    std::vector<std::pair<int, int>> pixels;

    // The area is initialised here but not set up, so a test can still change the level, the
    // content or the area's fields before it calls Setup.
    void SetUp() override {
        BuildViewport();
        LevelFileData file;
        file.imageWidth = 200;
        file.imageHeight = 100;
        file.colors = {RgbaColor(1, 0, 0), RgbaColor(0, 1, 0)};
        file.regions = {RectRegion(0, 0, 2, 2, 98, 98), RectRegion(1, 1, 102, 2, 198, 98)};
        BuildArea("area", std::move(file), 2);
        area->OnPixelClicked.Add([this](int x, int y) { pixels.push_back({x, y}); });
        scene.Step(clock);
    }
    // Press and release at one point with no drag between them. The calls go straight to the
    // scroll area, so a point off the screen can be tapped as well.
    void Tap(Vec2 screen) {
        surface->HandlePointerDown(0, screen);
        surface->HandlePointerUp(0, screen);
    }
};
} // namespace

TEST_F(AreaFixture, SetupFitsTheActiveLevelAndBuildsItsImages) {
    area->Setup(0);
    Engine::RectTransform* container = area->PictureContainer();
    EXPECT_TRUE(container->Object().ActiveSelf());
    EXPECT_EQ(container->Size(), (Vec2{200, 100}));
    EXPECT_FLOAT_EQ(container->LocalScale().x, 1.0f) << "container 800 x 1000 holds 200 x 100 unscaled";
    // The fit is 1, so the maximum is maxScale - 1 = 2 - 1, equal to the minimum zoom: this
    // fixture has no zoom range until a test makes one.
    EXPECT_FLOAT_EQ(surface->MaxZoom(), 1.0f);
    ASSERT_EQ(area->GetPictureCreator()->PictureImages().size(), 2u);
    // The image at index 1 holds the selection passed to Setup, not its own index.
    EXPECT_EQ(area->GetPictureCreator()->PictureImages()[1]->SelectedColorIndex(), 0);
    EXPECT_TRUE(area->GetColorNumbersText()->Enabled());
    EXPECT_NE(container->Object().GetComponent<Engine::Outline>(), nullptr);
}

TEST_F(AreaFixture, TapsBecomePicturePixelsWithTheTopAndRightEdgesOutside) {
    area->Setup(0);
    // Container centred on the screen at (500, 600): picture (0, 0) is screen (400, 550).
    struct Case {
        Vec2 screen;
        bool inside;
        int x, y;
    } cases[] = {
        {{400, 550}, true, 0, 0},           {{400.5f, 550.9f}, true, 0, 0}, {{599.9f, 649.9f}, true, 199, 99},
        {{600, 600}, false, 0, 0},          {{500, 650}, false, 0, 0},      {{399.9f, 600}, false, 0, 0},
        {{450.25f, 575.75f}, true, 50, 25},
    };
    // A pixel is the floor of the offset from the lower left corner: (450.25, 575.75) is 50.25 and
    // 25.75 in, pixel (50, 25). At 399.9 the offset is -0.1, which truncation would turn into
    // pixel 0 instead of outside.
    for (const Case& c : cases) {
        pixels.clear();
        Tap(c.screen);
        if (!c.inside) {
            EXPECT_TRUE(pixels.empty()) << c.screen.x << "," << c.screen.y;
            continue;
        }
        ASSERT_EQ(pixels.size(), 1u) << c.screen.x << "," << c.screen.y;
        EXPECT_EQ(pixels[0], std::make_pair(c.x, c.y)) << c.screen.x << "," << c.screen.y;
    }
}

TEST_F(AreaFixture, TapsMapToTheSamePixelAtEveryZoomAndPan) {
    // A large content, so it can be panned and zoomed freely.
    surface->Content()->SetSizeDelta({4000, 4000});
    area->Setup(-1);
    // Setup has just derived a maximum of 1 from maxScale, so the wider limit has to come after
    // it.
    surface->SetMaxZoom(6);
    const std::pair<int, int> probes[] = {{0, 0}, {17, 83}, {150, 40}, {199, 99}};
    const float zooms[] = {1, 1.7f, 3, 5.5f};
    const Vec2 pans[] = {{0, 0}, {120, -80}, {-300, 260}};
    for (float z : zooms)
        for (Vec2 pan : pans) {
            surface->SetCurrentZoom(z);
            surface->Content()->SetAnchoredPosition(pan);
            for (auto [x, y] : probes) {
                pixels.clear();
                // At zoom 5.5 with no pan the picture is 1100 pixels wide and pixel (0, 0) lies
                // left of the screen, yet the round trip must still hold.
                Tap(area->PixelToScreen(x, y));
                ASSERT_EQ(pixels.size(), 1u);
                EXPECT_EQ(pixels[0], std::make_pair(x, y))
                    << "zoom " << z << " pan " << pan.x << "," << pan.y;
            }
        }
}

TEST_F(AreaFixture, CompletionZoomsOutAndIgnoresTapsUntilTheNextSetup) {
    area->Setup(0);
    surface->SetCurrentZoom(1);
    area->NotifyLevelCompleted();
    EXPECT_TRUE(surface->DisableTouch());
    // Six frames of 0.1 give the zoom-out time to run before the tap, so the tap meets the lock on
    // touch rather than a moving picture. The next Setup lifts that lock.
    scene.StepFrames(clock, 6);
    Tap(area->PixelToScreen(10, 10));
    EXPECT_TRUE(pixels.empty());
    area->Setup(0);
    Tap(area->PixelToScreen(10, 10));
    EXPECT_EQ(pixels.size(), 1u);
}

TEST_F(AreaFixture, ZoomInOnRegionCentresItsNumberAtTheMaximumZoom) {
    surface->Content()->SetSizeDelta({4000, 4000});
    area->Setup(0);
    surface->SetMaxZoom(4);
    const Region& region = level->LevelFileData()->regions[1];
    area->ZoomInOnRegion(region);
    scene.StepFrames(clock, 6);
    EXPECT_FLOAT_EQ(surface->CurrentZoom(), 4.0f);
    // The number of region 1 is at pixel (150, 50), the middle of its bounds. PixelToScreen
    // returns the centre of a pixel, so at zoom 4 the point lies 0.5 x 4 = 2 screen pixels right
    // of and above the screen centre.
    const Vec2 number = area->PixelToScreen(region.numberX, region.numberY);
    EXPECT_NEAR(number.x, 500 + 0.5f * 4, 1e-2);
    EXPECT_NEAR(number.y, 600 + 0.5f * 4, 1e-2);
}

TEST_F(AreaFixture, NumbersAppearAsTheZoomGrows) {
    area->maxNumberSize = 100;
    area->minNumberSize = 10;
    // 1 and 0 stretch the change over the whole zoom range: the threshold goes from maxNumberSize,
    // 100, at zoom 1 to minNumberSize, 10, at zoom 3, and back again when zooming out.
    area->numberStartAppearing = 1;
    area->numberEndAppearing = 0;
    area->maxScale = 4; // a picture at its own size: maximum zoom 4 - 1 = 3
    surface->Content()->SetSizeDelta({4000, 4000});
    area->Setup(0);
    auto* numbers = area->GetColorNumbersText();
    EXPECT_FLOAT_EQ(numbers->MinSizeToShow(), 100) << "at the minimum zoom only the largest show";
    surface->HandleScroll({500, 600}, 100); // to the maximum zoom
    EXPECT_FLOAT_EQ(numbers->MinSizeToShow(), 10);
    surface->HandleScroll({500, 600}, -100);
    EXPECT_FLOAT_EQ(numbers->MinSizeToShow(), 100);
}

TEST_F(AreaFixture, APictureThatCannotZoomShowsEveryNumber) {
    area->numberStartAppearing = 1;
    area->numberEndAppearing = 0;
    area->Setup(0); // maxScale 2 at fit 1: maximum zoom 1, no zoom range
    // With minimum and maximum zoom both 1, a position within the range would be 0 / 0; the
    // threshold is the smallest number size instead.
    EXPECT_FLOAT_EQ(area->GetColorNumbersText()->MinSizeToShow(), area->minNumberSize);
}

TEST_F(AreaFixture, PanningAndZoomingNeverRebuildAPictureMesh) {
    surface->Content()->SetSizeDelta({4000, 4000});
    area->Setup(0);
    surface->SetMaxZoom(4);
    std::vector<uint64_t> versions;
    for (PictureImage* image : area->GetPictureCreator()->PictureImages()) {
        image->Mesh(); // built once for the level
        versions.push_back(image->MeshVersion());
    }
    surface->HandleScroll({500, 600}, 5);
    surface->HandlePointerDown(0, {500, 600});
    surface->HandleBeginDrag(0, {520, 600});
    surface->HandleDrag(0, {560, 640});
    surface->HandlePointerUp(0, {560, 640});
    area->ZoomInOnRegion(level->LevelFileData()->regions[0]);
    scene.StepFrames(clock, 8);
    const auto& images = area->GetPictureCreator()->PictureImages();
    for (size_t i = 0; i < images.size(); ++i) {
        // Fetching the mesh first carries out a rebuild that is still due; without this call a
        // mesh merely marked dirty could keep its old version and pass.
        images[i]->Mesh();
        EXPECT_EQ(images[i]->MeshVersion(), versions[i]) << "image " << i;
    }
}

TEST_F(AreaFixture, NoActiveLevelLeavesThePictureHidden) {
    game->SetActiveLevelData(nullptr);
    area->Setup(0);
    EXPECT_FALSE(area->PictureContainer()->Object().ActiveSelf());
}

TEST(PictureAreaBorder, BorderSizeZeroAddsNoBorderGraphic) {
    // borderSize has to be set before Initialize, which makes the border. AreaFixture has already
    // initialised its area by the time a test starts, so this test builds a scene of its own.
    Engine::Scene scene;
    auto& canvas = Engine::UIObject::CreateCanvas(scene, "canvas");
    auto& viewport = Engine::UIObject::Create("viewport", canvas.Object());
    auto& content = Engine::UIObject::Create("content", viewport);
    auto& surface = viewport.AddComponent<PictureScrollArea>();
    surface.SetContent(&Engine::UIObject::RectOf(content));
    auto& area = viewport.AddConfigured<PictureArea>([&](PictureArea& a) {
        a.pictureScrollArea = &surface;
        a.borderSize = 0;
    });
    area.Initialize();
    EXPECT_EQ(area.PictureContainer()->Object().GetComponent<Engine::Graphic>(), nullptr);
    EXPECT_EQ(area.PictureContainer()->Object().GetComponent<Engine::Outline>(), nullptr);
}

// Taps exactly on the edges of the picture as it is drawn (its corners through the container's
// transform, what the renderer maps its vertices with) at a table of fits, zooms and pans: the left
// and bottom edges are pixel 0, the right and top edges are outside, the last float before them is
// the last pixel just before them, and just before the left and bottom edges is outside.
TEST_F(AreaFixture, TapsOnThePicturesEdgesFollowTheRuleAtEveryFitAndZoom) {
    // A sixty-fourth of a screen pixel before an edge: far less than a picture pixel at any zoom here.
    auto Below = [](float v) { return v - 1.0f / 64; };
    // fit is the expected scale: 1000 / 1600 = 0.625, 1000 / 4000 = 0.25, and 800 / 200 = 4 capped
    // at 1. At 0.25 and zoom 1 a picture pixel is a quarter of a screen pixel, still sixteen times
    // the step that Below takes.
    struct Fit {
        int imageW, imageH;
        float contentW, contentH, padding, fit;
    } fits[] = {
        {2048, 2048, 1000, 1200, 20, 0.46875f}, // container 960 x 1160
        {1600, 1200, 1000, 1200, 0, 0.625f},
        {4000, 4000, 1000, 1200, 0, 0.25f},
        {200, 100, 1000, 1200, 100, 1.0f},
    };
    const float zooms[] = {1, 1.5f, 2.25f, 3};
    const Vec2 pans[] = {{0, 0}, {120, -80}};
    for (const Fit& f : fits) {
        LevelFileData file;
        file.imageWidth = f.imageW;
        file.imageHeight = f.imageH;
        file.colors = {RgbaColor(1, 0, 0)};
        file.regions = {RectRegion(0, 0, 0, 0, f.imageW, f.imageH)};
        auto fitted = resources.Level("fitted", std::move(file));
        game->SetActiveLevelData(fitted.get());
        surface->Content()->SetSizeDelta({f.contentW, f.contentH});
        area->edgePadding = f.padding;
        area->Setup(0);
        ASSERT_FLOAT_EQ(area->PictureContainer()->LocalScale().x, f.fit);
        for (float z : zooms)
            for (Vec2 pan : pans) {
                surface->SetCurrentZoom(z);
                surface->Content()->SetAnchoredPosition(pan);
                const float w = float(f.imageW), h = float(f.imageH);
                Engine::RectTransform* container = area->PictureContainer();
                // The container's local origin is its centre, so the corners are half a side away.
                // Taking them from the transform and not from PixelToScreen keeps the tap mapping
                // from being checked against its own inverse.
                const Vec2 low = container->LocalToScreen({-w / 2, -h / 2}, nullptr);
                const Vec2 high = container->LocalToScreen({w / 2, h / 2}, nullptr);
                const float left = low.x, bottom = low.y, right = high.x, top = high.y;
                const float cx = (left + right) / 2, cy = (bottom + top) / 2;
                ASSERT_NEAR(cx, 500 + pan.x, 1e-3);
                // For the first picture at zoom 3 the width is 3 x 0.46875 x 2048 = 2880. The zoom
                // must be applied as given, also for the last picture, whose maximum zoom from
                // Setup is 2 - 1 = 1.
                ASSERT_NEAR(right - left, z * f.fit * w, 1e-2);
                // The image sides in the table are even, so a centre line falls on the lower edge
                // of pixel side / 2: x = 1024 in a picture 2048 wide.
                struct Probe {
                    const char* edge;
                    Vec2 screen;
                    int x, y; // -1: outside
                } probes[] = {
                    {"left", {left, cy}, 0, f.imageH / 2},
                    {"bottom", {cx, bottom}, f.imageW / 2, 0},
                    {"bottom-left corner", {left, bottom}, 0, 0},
                    {"right", {right, cy}, -1, -1},
                    {"top", {cx, top}, -1, -1},
                    {"inside right", {Below(right), cy}, f.imageW - 1, f.imageH / 2},
                    {"inside top", {cx, Below(top)}, f.imageW / 2, f.imageH - 1},
                    {"outside left", {Below(left), cy}, -1, -1},
                    {"outside bottom", {cx, Below(bottom)}, -1, -1},
                };
                for (const Probe& p : probes) {
                    pixels.clear();
                    Tap(p.screen);
                    const std::string where = std::string(p.edge) + " at fit " + std::to_string(f.fit) +
                                              " zoom " + std::to_string(z) + " pan " + std::to_string(pan.x);
                    if (p.x < 0) {
                        EXPECT_TRUE(pixels.empty()) << where;
                        continue;
                    }
                    ASSERT_EQ(pixels.size(), 1u) << where;
                    EXPECT_EQ(pixels[0], std::make_pair(p.x, p.y)) << where;
                }
            }
    }
    // The last fitted level was destroyed with the loop body, so the manager is pointed back at
    // the fixture's level, which outlives the test body.
    game->SetActiveLevelData(level.get());
}

// A picture that fits at its own size gets maxScale - 1 as its maximum zoom, which is below the
// minimum zoom for a small maxScale: the limits are raised so zooming never leaves the range.
TEST_F(AreaFixture, ZoomLimitsNeverCross) {
    // At fit 1 these would give maximums of -1, -0.5, 0, 0.5 and 1, and all of them end up at the
    // minimum zoom of 1. With no range left, wheel, pinch and the animated zoom on a region must
    // leave the zoom where it is.
    const float maxScales[] = {0, 0.5f, 1, 1.5f, 2};
    surface->Content()->SetSizeDelta({4000, 4000});
    for (float maxScale : maxScales) {
        area->maxScale = maxScale;
        area->Setup(0);
        EXPECT_GE(surface->MaxZoom(), surface->MinZoom()) << maxScale;
        surface->HandleScroll({500, 600}, 3);
        EXPECT_FLOAT_EQ(surface->CurrentZoom(), surface->MinZoom()) << "wheel at maxScale " << maxScale;
        surface->HandleTrackpadPinch({500, 600}, 0.5f);
        EXPECT_FLOAT_EQ(surface->CurrentZoom(), surface->MinZoom()) << "pinch at maxScale " << maxScale;
        area->ZoomInOnRegion(level->LevelFileData()->regions[0]);
        scene.StepFrames(clock, 6);
        EXPECT_FLOAT_EQ(surface->CurrentZoom(), surface->MinZoom()) << "hint at maxScale " << maxScale;
    }
    surface->SetMaxZoom(0.5f);
    EXPECT_FLOAT_EQ(surface->MaxZoom(), 1.0f) << "raised to the minimum";
    // The minimum wins in both setters: a maximum set below it is raised to it, and a minimum set
    // above the maximum pulls the maximum up.
    surface->SetMinZoom(3);
    EXPECT_FLOAT_EQ(surface->MaxZoom(), 3.0f) << "a minimum above the maximum lifts it";
}

// When the content changes size the picture is fitted again and the zoom limits follow.
TEST_F(AreaFixture, AContentSizeChangeFitsThePictureAgain) {
    LevelFileData file;
    file.imageWidth = 2048;
    file.imageHeight = 2048;
    file.colors = {RgbaColor(1, 0, 0)};
    file.regions = {RectRegion(0, 0, 0, 0, 2048, 2048)};
    auto big = resources.Level("big", std::move(file));
    game->SetActiveLevelData(big.get());
    area->edgePadding = 20;
    area->maxScale = 1;
    area->Setup(0);
    EXPECT_FLOAT_EQ(area->PictureContainer()->LocalScale().x, 0.46875f); // 960 / 2048
    // With 20 taken off each side, 1000 x 600 leaves a height of 560, which decides; 2088 x 3000
    // leaves a width of 2048, exactly fit 1. The last case returns to the first size and must give
    // the first fit again, so a fit may not build on the one before.
    struct Case {
        Vec2 content;
        float fit;
    } cases[] = {{{1000, 600}, 560.0f / 2048}, {{2088, 3000}, 1.0f}, {{1000, 1200}, 0.46875f}};
    for (const Case& c : cases) {
        surface->Content()->SetSizeDelta(c.content);
        scene.Step(clock);
        EXPECT_FLOAT_EQ(area->PictureContainer()->LocalScale().x, c.fit)
            << c.content.x << " x " << c.content.y;
        // At fit 1 with maxScale 1, MaxZoomFor gives 0, so the expected limit is lifted to the
        // minimum of 1.
        EXPECT_FLOAT_EQ(surface->MaxZoom(), std::max(1.0f, PictureArea::MaxZoomFor(1, c.fit)));
        // The whole picture is inside the content.
        const float side = 2048 * c.fit;
        EXPECT_LE(side, std::min(c.content.x, c.content.y));
    }
    // 3 is under the present maximum of 3.133. At 1000 x 800 the fit drops to 760 / 2048 = 0.371,
    // which puts the maximum at about 3.69.
    surface->SetCurrentZoom(3);
    surface->Content()->SetSizeDelta({1000, 800});
    scene.Step(clock);
    EXPECT_LE(surface->CurrentZoom(), surface->MaxZoom()) << "the zoom stays within the new limits";
    game->SetActiveLevelData(level.get());
}
