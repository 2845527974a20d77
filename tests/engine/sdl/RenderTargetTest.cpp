/*
 * Draws a teal square through a camera into a render target and checks where its pixels can be
 * found: in the target's CPU pixels, in a read-back from the renderer, and not in the frame. The
 * fixture builds the scene, and a test steps the app before it draws or reads. A plain
 * RenderCamera call also fills the target's CPU pixels; with ReadBack::None the result is reached
 * by making the target active and calling ReadPixels. Canvas positions and read rects are y-up
 * while image rows count from the top, so y becomes row H - 1 - y.
 */
#include "SdlTestSupport.h"

#include "common/Log.h"
#include "engine/gfx/OffscreenCanvas.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/UIImage.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Camera.h"

using namespace Engine;
using Cobaltine::RgbaColor;
using TestSupport::Background;

namespace {
const Rgba8 Teal8{20, 150, 140, 255};
// Alpha 0 with non-zero colour tells a cleared target apart both from an opaque background and
// from CPU pixels that were never filled, which are {0, 0, 0, 0}.
const Rgba8 Clear8{30, 60, 90, 0};
} // namespace

// A camera with a render target, and an offscreen canvas drawn through it holding one teal square
// at (10, 20) of 30 x 15 pixels.
struct RenderTarget : TestSupport::PixelScene {
    std::unique_ptr<Texture> target = Texture::CreateRenderTarget(W, H);
    Camera* camera = nullptr;
    Canvas* offscreen = nullptr;

    void SetUp() override {
        TestSupport::PixelScene::SetUp();
        GameObject& camObject = app.GetScene().CreateObject("capture camera");
        camera = &camObject.AddComponent<Camera>();
        camera->SetTargetTexture(target.get());
        camera->SetBackgroundColor(RgbaColor::FromBytes(Clear8.r, Clear8.g, Clear8.b, Clear8.a));
        offscreen = &UIObject::CreateCanvas(app.GetScene(), "capture canvas");
        // One canvas unit is one pixel here, so the square's numbers can be compared with target
        // pixels directly.
        offscreen->SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
        offscreen->Object().AddComponent<OffscreenCanvas>();
        offscreen->SetWorldCamera(camera);
        GameObject& square = UIObject::Create("square", offscreen->Object());
        auto& rt = UIObject::RectOf(square);
        // With anchors and pivot at the bottom-left corner, the anchored position is the square's
        // own bottom-left corner: x 10..39 and y 20..34, both ends included.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition({10, 20});
        rt.SetSizeDelta({30, 15});
        square.AddComponent<UIImage>().SetColor(RgbaColor::FromBytes(Teal8.r, Teal8.g, Teal8.b));
    }
    SdlRenderer& Backend() { return app.GetApp().GetRenderer(); }
};

TEST_F(RenderTarget, CameraDrawsOnlyItsCanvasesIntoItsTarget) {
    ASSERT_TRUE(app.Step());
    UIRenderer ui;
    ASSERT_TRUE(ui.RenderCamera(app.GetScene(), *camera));
    // y-up 25 lies inside the square's 20..34.
    EXPECT_EQ(target->GetPixel(15, H - 1 - 25), Teal8);
    EXPECT_EQ(target->GetPixel(5, H - 1 - 5), Clear8); // the background colour, alpha included
    // The frame never shows the offscreen canvas.
    EXPECT_EQ(At(app.Capture(), 15, 25), Background);
}

TEST_F(RenderTarget, ReadPixelsOfTheActiveTargetTakesOnlyTheRectAfterADrawWithoutReadBack) {
    ASSERT_TRUE(app.Step());
    UIRenderer ui;
    ASSERT_TRUE(ui.RenderCamera(app.GetScene(), *camera, ReadBack::None));
    // Nothing came back to the CPU pixels.
    EXPECT_EQ(target->GetPixel(15, H - 1 - 25), (Rgba8{0, 0, 0, 0}));

    // RenderCamera leaves no target active, so ReadPixels would take the frame until the target is
    // set here.
    ASSERT_EQ(Backend().ActiveRenderTarget(), nullptr);
    ASSERT_TRUE(Backend().SetActiveRenderTarget(target.get()));
    Image part;
    // Rect in y-up pixels: x 5..44, y 18..37 holds the square (x 10..39, y 20..34) with a margin.
    ASSERT_TRUE(Backend().ReadPixels({5, 18, 40, 20}, part));
    // The image has the rect's size and its own origin: column x - 5 and row 19 - (y - 18). For y
    // 20 that is row 17, for y 34 row 3.
    ASSERT_EQ(part.Width(), 40);
    ASSERT_EQ(part.Height(), 20);
    EXPECT_EQ(part.GetPixel(5, 19 - 2), Teal8);   // y-up 20, x 10: the square's bottom-left pixel
    EXPECT_EQ(part.GetPixel(34, 19 - 16), Teal8); // y-up 34, x 39: its top-right pixel
    EXPECT_EQ(part.GetPixel(4, 19 - 2), Clear8);  // x 9
    EXPECT_EQ(part.GetPixel(35, 19 - 16), Clear8);
    EXPECT_EQ(part.GetPixel(5, 19 - 17), Clear8); // y-up 35
    // Null makes the frame the source of reads again.
    ASSERT_TRUE(Backend().SetActiveRenderTarget(nullptr));
}

TEST_F(RenderTarget, ReadsOutsideTheActiveTargetAreRefused) {
    ASSERT_TRUE(app.Step());
    UIRenderer ui;
    ASSERT_TRUE(ui.RenderCamera(app.GetScene(), *camera, ReadBack::None));
    ASSERT_TRUE(Backend().SetActiveRenderTarget(target.get()));
    Cobaltine::LogCapture cap;
    // Filled beforehand, so a refused read that resized the image would show.
    Image part(3, 3, Teal8);
    // Past the right edge by one column, past the top by one row, starting one column left of the
    // target, and a rect of zero width.
    const PixelRect outside[] = {{W - 10, 0, 11, 5}, {0, H - 1, 2, 2}, {-1, 0, 4, 4}, {0, 0, 0, 5}};
    for (const PixelRect& r : outside) {
        EXPECT_FALSE(Backend().ReadPixels(r, part)) << r.x << "," << r.y;
        EXPECT_EQ(part.Width(), 3); // untouched
    }
    EXPECT_TRUE(cap.Contains(Cobaltine::LogLevel::Error, "[SdlRenderer] Read-back rect leaves the frame"));
}

TEST_F(RenderTarget, ADestroyedActiveTargetIsNeverRead) {
    ASSERT_TRUE(app.Step());
    ASSERT_TRUE(Backend().SetActiveRenderTarget(target.get()));
    // The camera keeps the pointer it was given, so it lets go before the texture is destroyed.
    camera->SetTargetTexture(nullptr);
    target.reset();
    // The renderer must forget a target that dies while active; a kept pointer would dangle on the
    // next read.
    EXPECT_EQ(Backend().ActiveRenderTarget(), nullptr);
    // Reads fall back to the frame.
    Image part;
    ASSERT_TRUE(Backend().ReadPixels({0, 0, 4, 4}, part));
    EXPECT_EQ(part.GetPixel(0, 0), Background);
}

TEST_F(RenderTarget, OnlyRenderTargetsCanBeActiveAndACameraNeedsATarget) {
    Cobaltine::LogCapture cap;
    // Made by the constructor and not by CreateRenderTarget, so the renderer refuses it and the
    // active target stays null.
    Texture plain(4, 4);
    EXPECT_FALSE(Backend().SetActiveRenderTarget(&plain));
    EXPECT_EQ(Backend().ActiveRenderTarget(), nullptr);
    camera->SetTargetTexture(nullptr);
    UIRenderer ui;
    EXPECT_FALSE(ui.RenderCamera(app.GetScene(), *camera));
    EXPECT_TRUE(cap.Contains(Cobaltine::LogLevel::Error,
                             "[UIRenderer] The camera has no target texture to render into"));
}
