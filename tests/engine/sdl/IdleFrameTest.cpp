// A frame that shows nothing new is not drawn: nothing is submitted to the renderer, and the frame
// read back is still the picture drawn last.
#include "SdlTestSupport.h"

#include "engine/gfx/Text.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/UIImage.h"
#include "engine/gfx/UIRenderer.h"
#include "engine/sdl/SdlRenderer.h"

using namespace Engine;
using Cobaltine::RgbaColor;

// A scene with a coloured box, a textured image and a label, so a redraw can be provoked through
// different kinds of content. Tests change these through the kept pointers and compare the count
// of drawn frames before and after.
struct IdleFrames : TestSupport::PixelScene {
    UIImage* box = nullptr;
    Text* label = nullptr;
    // A member and not a local of SetUp, because the image is given its address and is still drawn
    // after SetUp returns.
    Texture texture{4, 4, TextureFormat::Rgba32, {20, 120, 200, 255}};

    void SetUp() override {
        PixelScene::SetUp();
        box = &Place("box", 10, 10, 40, 40).AddComponent<UIImage>();
        box->SetColor(RgbaColor::FromBytes(200, 40, 60));
        Place("textured", 60, 10, 40, 40).AddComponent<UIImage>().SetTexture(&texture);
        label = &Place("label", 10, 60, 140, 40).AddComponent<Text>();
        label->SetText("still");
        label->SetFontSize(20);
        label->SetColor(RgbaColor::Black());
    }

    uint64_t Drawn() { return app.GetApp().FramesDrawn(); }
};

TEST_F(IdleFrames, AnUnchangedFrameSubmitsNothing) {
    ASSERT_TRUE(app.Step());
    const Image first = app.Capture();
    const uint64_t drawn = Drawn();
    // Without this check the equality below would also hold if no frame had ever been drawn.
    ASSERT_GE(drawn, 1u);
    ASSERT_TRUE(app.Step(10));
    EXPECT_EQ(Drawn(), drawn);
    EXPECT_FALSE(app.GetApp().LastFrameDrawn());
    // The screenshot of an idle frame is the picture on screen.
    const Image still = app.Capture();
    ASSERT_EQ(still.Width(), first.Width());
    EXPECT_EQ(still.Pixels(), first.Pixels());
}

// The cases run in order on one scene, each starting from the picture the former one left, so
// hiding the box comes last: the colour and position cases need it visible. A case with x at -1
// names no single pixel and is judged by the whole picture alone.
TEST_F(IdleFrames, EveryKindOfChangeIsDrawn) {
    struct Case {
        const char* what;
        std::function<void()> change;
        int x, yUp; // a pixel the change shows at
    } cases[] = {
        {"colour", [&] { box->SetColor(RgbaColor::FromBytes(10, 200, 30)); }, 30, 30},
        {"position",
         [&] {
             // The box covers x 10..49 before and 12..51 after, so the pixel at x 11 turns from
             // box to background.
             UIObject::RectOf(box->Object()).SetAnchoredPosition({12, 10});
         },
         11, 30},
        {"text", [&] { label->SetText("moved"); }, -1, -1},
        {"texture pixels",
         [&] {
             texture.MutablePixels() = Image(4, 4, {250, 250, 20, 255});
             texture.Apply();
         },
         80, 30},
        {"hidden", [&] { box->Object().SetActive(false); }, 30, 30},
    };
    ASSERT_TRUE(app.Step(3));
    for (const Case& c : cases) {
        const Image before = app.Capture();
        const uint64_t drawn = Drawn();
        c.change();
        ASSERT_TRUE(app.Step());
        EXPECT_EQ(Drawn(), drawn + 1) << c.what;
        const Image after = app.Capture();
        EXPECT_NE(after.Pixels(), before.Pixels()) << c.what;
        if (c.x >= 0) {
            EXPECT_NE(At(after, c.x, c.yUp), At(before, c.x, c.yUp)) << c.what;
        }
        ASSERT_TRUE(app.Step(2));
        EXPECT_EQ(Drawn(), drawn + 1) << c.what << ": idle again";
    }
}

// A render target shown on screen and drawn into again: its new content is a change to show.
TEST_F(IdleFrames, ANewPassIntoAShownRenderTargetIsDrawn) {
    auto target = Texture::CreateRenderTarget(8, 8);
    Place("shown", 110, 10, 40, 40).AddComponent<UIImage>().SetTexture(target.get());
    // What is drawn into the target: an offscreen subtree of one coloured quad.
    Canvas& offscreen = UIObject::CreateCanvas(app.GetScene(), "offscreen");
    offscreen.SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    // Kept inactive so that the app's own frames don't include the quad; it is switched on just
    // for the pass below.
    offscreen.Object().SetActive(false);
    GameObject& quad = UIObject::Create("quad", offscreen.Object());
    RectTransform& rt = UIObject::RectOf(quad);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({8, 8});
    auto& colour = quad.AddComponent<UIImage>();
    UIRenderer passes;
    // The second colour goes into a target that already shows the first, so a stale picture would
    // fail the colour check.
    for (Rgba8 c : {Rgba8{240, 200, 20, 255}, Rgba8{20, 90, 200, 255}}) {
        colour.SetColor(RgbaColor::FromBytes(c.r, c.g, c.b));
        // Lets anything still pending be drawn before the count is taken, so the one extra frame
        // below is due to the pass.
        ASSERT_TRUE(app.Step(2));
        const uint64_t drawn = Drawn();
        offscreen.Object().SetActive(true);
        colour.Mesh();
        ASSERT_TRUE(passes.RenderToTexture(offscreen.Object(), *target));
        offscreen.Object().SetActive(false);
        ASSERT_TRUE(app.Step());
        EXPECT_EQ(Drawn(), drawn + 1);
        EXPECT_TRUE(TestSupport::Near(At(app.Capture(), 130, 30), c)) << int(c.r);
    }
}

TEST_F(IdleFrames, AResizeDrawsTheNewFrame) {
    ASSERT_TRUE(app.Step(2));
    const uint64_t drawn = Drawn();
    ASSERT_TRUE(app.GetApp().Resize(W + 20, H));
    ASSERT_TRUE(app.Step());
    // The new size alone calls for a frame, though no object in the scene was changed.
    EXPECT_EQ(Drawn(), drawn + 1);
    EXPECT_EQ(app.Capture().Width(), W + 20);
}
