// The picture as the player sees it: drawn by the software renderer, probed at screen pixels, and
// tapped through the real input path.
#include "PicturePreviewFixture.h"
#include "engine/gfx/Texture.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "levels/LevelSaveData.h"
#include "picture/PictureArea.h"
#include "picture/PicturePreview.h"
#include "picture/PictureScrollArea.h"

#include <gtest/gtest.h>

using namespace PictureTest;
using Engine::Rgba8;

namespace {

bool Near(Rgba8 a, Rgba8 b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

struct PixelFixture : PreviewFixture {
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartApp());
        BuildPreview("pixels", TwoRegions());
        app->Step(3);
    }
    Rgba8 PictureProbe(int x, int y) { return Probe(app->Capture(), x, y); }
    void TapPicture(int x, int y) {
        const Vec2 p = preview->PictureToScreen(x, y);
        app->Tap(p.x, float(app->Height()) - p.y);
        app->Step(2);
    }
    // Pixels of the frame inside the picture rect [x0, x1) x [y0, y1) that are not near colour c.
    int CountNot(Rgba8 c, int x0, int y0, int x1, int y1, int tolerance = 40) {
        int n = 0;
        ForEachPixel(app->Capture(), x0, y0, x1, y1, [&](Rgba8 p) { n += !Near(p, c, tolerance); });
        return n;
    }
};

} // namespace

TEST_F(PixelFixture, GapsAreBlackUncolouredRegionsWhiteAndTheSelectedColourShowsThePattern) {
    ASSERT_EQ(preview->SelectedColor(), 0);
    EXPECT_TRUE(Near(PictureProbe(100, 50), Rgba8{0, 0, 0, 255})) << "the gap between the regions";
    EXPECT_TRUE(Near(PictureProbe(1, 1), Rgba8{0, 0, 0, 255})) << "the gap along the picture's edge";
    EXPECT_TRUE(Near(PictureProbe(120, 20), Rgba8{255, 255, 255, 255})) << "region B: another colour, white";
    // Region A, the selected colour, shows the striped pattern: two light greys, never plain white.
    int light = 0, dark = 0;
    for (int x = 10; x < 42; ++x) {
        const Rgba8 c = PictureProbe(x, 30);
        EXPECT_LT(c.r, 245) << x;
        light += c.r > 225;
        dark += c.r < 205;
    }
    EXPECT_GT(light, 3);
    EXPECT_GT(dark, 3);
}

// The picture-sized pattern exists once, in the renderer: drawing it left no CPU copy behind.
TEST_F(PixelFixture, TheDrawnPatternKeepsNoCopyBesideTheRenderers) {
    const Engine::Texture* pattern = preview->Area().regionBackground;
    ASSERT_NE(pattern, nullptr);
    EXPECT_TRUE(pattern->IsGenerated());
    EXPECT_FALSE(pattern->HoldsPixels());
    EXPECT_TRUE(app->GetApp().GetRenderer().HasBackendCopy(*pattern)) << "the frame drew it";
}

TEST_F(PixelFixture, TappingARegionColoursItAndRemovesItsNumberButLeavesTheOtherRegion) {
    const Rgba8 red{230, 80, 80, 255}, blue{70, 130, 220, 255}, white{255, 255, 255, 255};
    EXPECT_GT(CountNot(white, 120, 30, 180, 70), 20) << "region B's number is drawn";
    TapPicture(50, 50); // region A with its own colour selected
    EXPECT_TRUE(preview->Level().LevelSaveData()->coloredRegions.Contains(0));
    EXPECT_EQ(CountNot(red, 8, 8, 92, 92), 0) << "every pixel of A takes its palette colour";
    EXPECT_TRUE(Near(PictureProbe(120, 20), white)) << "B is unchanged";

    TapPicture(150, 50); // B, but the selected colour is A's: refused
    EXPECT_FALSE(preview->Level().LevelSaveData()->coloredRegions.Contains(1));

    preview->SelectColor(1);
    app->Step(1);
    TapPicture(150, 80);
    EXPECT_EQ(CountNot(blue, 108, 8, 192, 92), 0) << "B coloured and its number gone";
    EXPECT_TRUE(preview->Finished());
    EXPECT_TRUE(Near(PictureProbe(100, 50), Rgba8{0, 0, 0, 255})) << "the outline stays black";
}

TEST_F(PixelFixture, TwoFingerPinchThroughTheWindowSystemZoomsThePicture) {
    // The pixels picture fits at its own size, so the preview allows zooming to 6x.
    auto* surface = app->GetScene().FindComponent<PictureScrollArea>();
    ASSERT_NE(surface, nullptr);
    const Vec2 before = preview->PictureToScreen(150, 50);
    app->Pinch(270, 480, 100, 200, 0.5); // spread by 100 screen pixels, zoomScale 0.01
    app->Step(2);
    EXPECT_NEAR(surface->CurrentZoom(), 2.0f, 0.05f);
    EXPECT_EQ(surface->CurrentState(), PictureScrollArea::State::None);
    EXPECT_TRUE(surface->Pointers().empty()) << surface->Pointers().size();
    const Vec2 after = preview->PictureToScreen(150, 50);
    EXPECT_GT(std::abs(after.x - 270), std::abs(before.x - 270)) << "points move away from the pinch centre";
    // A tap still lands on the pixel under it (off the square's diagonal, which no triangle owns).
    TapPicture(150, 70);
    EXPECT_FALSE(preview->Level().LevelSaveData()->coloredRegions.Contains(1)) << "colour 1 is not selected";
    preview->SelectColor(1);
    TapPicture(150, 70);
    EXPECT_TRUE(preview->Level().LevelSaveData()->coloredRegions.Contains(1));
}

// The layout follows the window: the palette goes beside the picture on a landscape screen and
// below it on a portrait one, nothing overlaps, and the picture is fitted whole into its viewport
// after every resize (the first and the last size give the same frame).
TEST_F(PixelFixture, LayoutFollowsPortraitAndLandscapeAndThePictureStaysWhole) {
    const Engine::Image first = app->Capture();
    struct Case {
        int w, h;
        bool beside;
    } cases[] = {
        {1280, 720, true}, {540, 960, false}, {960, 540, true}, {720, 1280, false}, {540, 960, false}};
    auto surfaceContent = [&] { return app->GetScene().FindComponent<PictureScrollArea>()->Content(); };
    auto rectOf = [&](const char* path) {
        Engine::GameObject* o = app->GetScene().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? Engine::UIObject::RectOf(*o).ScreenBounds() : RectF();
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(app->GetApp().Resize(c.w, c.h));
        app->Step(2);
        const std::string size = std::to_string(c.w) + " x " + std::to_string(c.h);
        EXPECT_EQ(preview->PaletteBeside(), c.beside) << size;
        const RectF viewport = rectOf("preview_canvas/page/picture_viewport");
        const RectF palette = rectOf("preview_canvas/page/palette");
        const RectF top = rectOf("preview_canvas/page/top_bar");
        const RectF picture = preview->Area().PictureContainer()->ScreenBounds();
        const float slack = 0.5f;
        EXPECT_LE(viewport.YMax(), top.y + slack) << size << ": the top bar is above the picture";
        if (c.beside) {
            EXPECT_LE(viewport.XMax(), palette.x + slack) << size << ": the palette is right of the picture";
        } else {
            EXPECT_LE(palette.YMax(), viewport.y + slack) << size << ": the palette is below the picture";
        }
        for (const auto& [name, r] :
             {std::pair{"viewport", viewport}, {"palette", palette}, {"picture", picture}}) {
            EXPECT_GE(r.x, -slack) << size << " " << name;
            EXPECT_GE(r.y, -slack) << size << " " << name;
            EXPECT_LE(r.XMax(), float(c.w) + slack) << size << " " << name;
            EXPECT_LE(r.YMax(), float(c.h) + slack) << size << " " << name;
        }
        EXPECT_GE(picture.x, viewport.x - slack) << size << ": the picture is whole";
        EXPECT_GE(picture.y, viewport.y - slack) << size;
        EXPECT_LE(picture.XMax(), viewport.XMax() + slack) << size;
        EXPECT_LE(picture.YMax(), viewport.YMax() + slack) << size;
        // Fitted to the viewport as it is now (the preview keeps 24 units free around the picture).
        const Engine::RectTransform* content = surfaceContent();
        EXPECT_FLOAT_EQ(preview->Area().PictureContainer()->LocalScale().x,
                        PictureArea::Fit(content->Width() - 48, content->Height() - 48, 200, 100))
            << size;
        // Every swatch lies inside the palette.
        for (int i = 0; i < 2; ++i) {
            const RectF s = Engine::UIObject::RectOf(preview->PaletteButton(i)->Object()).ScreenBounds();
            EXPECT_GE(s.x, palette.x - slack) << size;
            EXPECT_LE(s.XMax(), palette.XMax() + slack) << size;
            EXPECT_GE(s.y, palette.y - slack) << size;
            EXPECT_LE(s.YMax(), palette.YMax() + slack) << size;
        }
    }
    EXPECT_EQ(app->Capture().Pixels(), first.Pixels()) << "back at the first size";
    // Taps land on their pixels after all the resizes.
    preview->SelectColor(1);
    TapPicture(150, 50);
    EXPECT_TRUE(preview->Level().LevelSaveData()->coloredRegions.Contains(1));
}
