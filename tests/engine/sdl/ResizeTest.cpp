// Text and textures across size changes of the frame: the glyphs a label draws after any number of
// resizes (portrait to landscape and back) are those it would draw if it were laid out afresh at
// that size, and textures the renderer loses come back from their kept pixels.
#include "SdlTestSupport.h"

#include "engine/gfx/Text.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/UIImage.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Display.h"

#include <cstdlib>
#include <optional>
#include <string>

using namespace Engine;
using Cobaltine::RgbaColor;
using Cobaltine::Vec2;

namespace {

struct ScopedEnv {
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name))
            previous = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }
    const char* name;
    std::optional<std::string> previous;
};

struct Size {
    int w, h;
};
// Portrait to landscape and back, and a size seen before reached again after others.
constexpr Size Sizes[] = {{540, 960}, {720, 960},  {1280, 720}, {540, 960},
                          {960, 540}, {720, 1280}, {540, 960}};

// A screen laid out for a 1080 x 1920 reference, like the game's: labels in fixed-size boxes (their
// rects do not change in canvas units when the window does) and one stretched across the top.
void BuildLabels(Scene& scene) {
    Resources::SetRoot(TW_SDL_TEST_RESOURCES);
    Canvas& canvas = UIObject::CreateCanvas(scene, "canvas");
    canvas.SetMatchWidthOrHeight(0.5f);
    struct Label {
        const char* text;
        Vec2 at, size;
        float fontSize;
    } labels[] = {{"12", {-300, 0}, {120, 120}, 40},
                  {"Hint", {0, 0}, {190, 96}, 44},
                  {"fox", {300, 0}, {200, 100}, 54}};
    for (const Label& l : labels) {
        GameObject& o = UIObject::Create(l.text, canvas.Object());
        RectTransform& rt = UIObject::RectOf(o);
        rt.SetAnchoredPosition(l.at);
        rt.SetSizeDelta(l.size);
        auto& text = o.AddComponent<Text>();
        text.SetText(l.text);
        text.SetFontSize(l.fontSize);
        text.SetColor(RgbaColor::FromBytes(40, 30, 60));
        text.SetAlignment(TextAnchor::MiddleCenter);
    }
    GameObject& top = UIObject::Create("title", canvas.Object());
    RectTransform& rt = UIObject::RectOf(top);
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({0, 150});
    auto& title = top.AddComponent<Text>();
    title.SetText("0123456789");
    title.SetFontSize(60);
    title.SetColor(RgbaColor::Black());
    title.SetAlignment(TextAnchor::MiddleCenter);
}

void RelayOutAllText(Scene& scene) {
    for (Text* t : scene.FindComponents<Text>())
        t->SetVerticesDirty();
}

int DifferingPixels(const Image& a, const Image& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return a.Width() * a.Height() + 1;
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            n += !(a.GetPixel(x, y) == b.GetPixel(x, y));
    return n;
}

int InkPixels(const Image& frame) {
    int n = 0;
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x)
            n += frame.GetPixel(x, y).r < 200;
    return n;
}

// Resizes through the App and checks each frame against the same labels laid out afresh.
void CheckResizes(App& app, const std::function<Image()>& frame) {
    const Image first = frame();
    ASSERT_GT(InkPixels(first), 1000);
    for (const Size& s : Sizes) {
        ASSERT_TRUE(app.Resize(s.w, s.h));
        const Image resized = frame();
        ASSERT_EQ(resized.Width(), s.w);
        ASSERT_EQ(resized.Height(), s.h);
        RelayOutAllText(app.GetScene());
        const Image fresh = frame();
        EXPECT_GT(InkPixels(resized), 1000) << s.w << " x " << s.h;
        EXPECT_EQ(DifferingPixels(resized, fresh), 0) << s.w << " x " << s.h;
        if (s.w == Sizes[0].w && s.h == Sizes[0].h) {
            EXPECT_EQ(DifferingPixels(resized, first), 0) << "back at the first size";
        }
    }
}

} // namespace

TEST(Resize, HeadlessFrameKeepsEveryGlyphThroughPortraitAndLandscape) {
    HeadlessApp app(Sizes[0].w, Sizes[0].h);
    ASSERT_TRUE(app.Ok());
    BuildLabels(app.GetScene());
    CheckResizes(app.GetApp(), [&] {
        EXPECT_TRUE(app.Step());
        return app.Capture();
    });
}

// A real window resized through the window system's events (SDL's offscreen video driver, so no
// display is needed).
TEST(Resize, WindowKeepsEveryGlyphThroughSizeChangeEvents) {
    ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    AppOptions o;
    o.width = Sizes[0].w;
    o.height = Sizes[0].h;
    o.audio = false;
    o.vsync = false;
    o.softwareWindow = true; // the same frames on every machine
    auto app = App::Create(o);
    if (!app)
        GTEST_SKIP() << "no offscreen video driver in this SDL";
    BuildLabels(app->GetScene());
    FixedClock clock(1.0 / 60.0);
    bool sawResize = false;
    CheckResizes(*app, [&] {
        // The UI learns the new size only from the window system's size change event.
        const Vec2 before = Display::Size();
        Image frame;
        EXPECT_TRUE(app->RunFrame(clock, &frame));
        sawResize = sawResize || !(Display::Size() == before);
        EXPECT_EQ(Display::Size(), Vec2(float(frame.Width()), float(frame.Height())));
        return frame;
    });
    EXPECT_TRUE(sawResize);
}

// What SDL says after a resize or a device loss on some drivers: the backend copies are gone.
TEST(Resize, TexturesComeBackAfterTheRendererLosesThem) {
    HeadlessApp app(64, 64);
    ASSERT_TRUE(app.Ok());
    Canvas& canvas = UIObject::CreateCanvas(app.GetScene(), "canvas");
    canvas.SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    Texture plain(8, 8, TextureFormat::Rgba32, {30, 160, 90, 255});
    auto target = Texture::CreateRenderTarget(8, 8);
    target->MutablePixels() = Image(8, 8, {200, 60, 40, 255});
    target->Apply();
    auto place = [&](const char* name, float x, Texture* t) {
        GameObject& o = UIObject::Create(name, canvas.Object());
        RectTransform& rt = UIObject::RectOf(o);
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition({x, 0});
        rt.SetSizeDelta({32, 64});
        o.AddComponent<UIImage>().SetTexture(t);
    };
    place("plain", 0, &plain);
    place("target", 32, target.get());
    ASSERT_TRUE(app.Step());
    const Image before = app.Capture();
    ASSERT_EQ(before.GetPixel(10, 30), (Rgba8{30, 160, 90, 255}));
    ASSERT_EQ(before.GetPixel(50, 30), (Rgba8{200, 60, 40, 255}));

    // Overwrite what the renderer holds, as a lost device or lost targets leave it.
    auto& renderer = app.GetApp().GetRenderer();
    struct Case {
        const char* name;
        App::SystemEvent event;
        Texture* texture;
        int x;
    } cases[] = {{"targets reset", App::SystemEvent::RenderTargetsReset, target.get(), 50},
                 {"device reset", App::SystemEvent::RenderDeviceReset, &plain, 10},
                 {"device reset", App::SystemEvent::RenderDeviceReset, target.get(), 50}};
    for (const Case& c : cases) {
        ASSERT_TRUE(renderer.OverwriteBackendCopy(*c.texture, {0, 0, 0, 255})) << c.name;
        app.GetApp().PushSystemEvent(c.event);
        ASSERT_TRUE(app.Step());
        const Image after = app.Capture();
        EXPECT_EQ(after.GetPixel(c.x, 30), before.GetPixel(c.x, 30)) << c.name;
        EXPECT_EQ(DifferingPixels(after, before), 0) << c.name;
    }
}
