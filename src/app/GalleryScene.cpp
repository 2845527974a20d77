/*
 * Builds the gallery page as a tree of UI objects under one canvas, helped by the builders in
 * GalleryWidgets. Build sets up the event system, the canvas with its fitting and texture-owning
 * components, a backdrop and a 540 x 960 page, then lets one function per card fill that page, and
 * adds the navigation last. Textures are made in code and handed to raw images as plain pointers,
 * so the owner component on the canvas object has to exist before the first of them. After Build
 * the page lives through its tweens, its click handlers and the per-frame fit of the canvas;
 * scripts can move the scroll view through the step registered in AddScriptSteps.
 */
#include "app/GalleryScene.h"

#include "app/GalleryNavigation.h"
#include "app/GalleryWidgets.h"
#include "common/Format.h"
#include "common/Types.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/gfx/MeshGraphic.h"
#include "engine/gfx/Outline.h"
#include "engine/gfx/RawImage.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/UIImage.h"
#include "engine/sdl/App.h"
#include "engine/sdl/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIObject.h"
#include "ui/UIAnimation.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace Cobaltine::Tintwork {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Text;
using Engine::TextAnchor;
using Engine::UIImage;

namespace {
using namespace Gallery;

// A looping tween of one property between two values.
void Loop(GameObject& o, UIAnimation::Type type, float from, float to, float seconds,
          UIAnimation::LoopType loop, UIAnimation::Style style) {
    // Range, duration, loop and style are set before Play, so the tween starts with its full
    // setup.
    UIAnimation& a = UIAnimation::GetOrAdd(o, type);
    a.fromValue = from;
    a.toValue = to;
    a.duration = seconds;
    a.loopType = loop;
    a.style = style;
    a.Play();
}

// The scene keeps the textures its raw images draw (a component owns them).
struct TextureOwner : Engine::Component {
    // Images hold raw pointers to these textures. When the vector grows it moves the unique_ptrs,
    // not the textures, so pointers given out earlier stay valid.
    std::vector<std::unique_ptr<Engine::Texture>> textures;
};

// Keeps the whole 540 x 960 page on screen at any window shape: the canvas scales by the height on
// screens wider than the page's 9:16 and by the width on narrower ones.
struct FitPage : Engine::Component {
    // Must be set before OnCreate runs, because Fit uses it without a null check.
    Engine::Canvas* canvas = nullptr; // on this object
    void Fit() {
        const Vec2 size = canvas->ScreenSize();
        // The page's ratio is 540 / 960 = 0.5625. A 1920 x 1080 window has 1.78 and matches the
        // height (1); a 1080 x 1920 window has exactly 0.5625 and matches the width (0). A height
        // of zero is tested first, which avoids the division and gives 0.
        const float match = size.y > 0 && size.x / size.y > Width / 960.0f ? 1.0f : 0.0f;
        // The setter runs only on a change. Comparing floats exactly is sound here, since Fit only
        // ever sets 0 or 1.
        if (canvas->MatchWidthOrHeight() != match)
            canvas->SetMatchWidthOrHeight(match);
    }
    // The first fit happens at creation, before any update; the one in OnUpdate follows later
    // changes of the window.
    void OnCreate() override { Fit(); }
    void OnUpdate() override { Fit(); }
};

std::unique_ptr<Engine::Texture> SoftGradient() {
    // A vertical wash from cream to a warm peach, 1 x 64 texels stretched over the screen.
    auto t = std::make_unique<Engine::Texture>(1, 64);
    for (int y = 0; y < 64; ++y) {
        // Dividing by 63 rather than 64 makes the last row reach exactly 1, the full peach.
        const float k = float(y) / 63.0f; // 0 at the top row
        // Rounds to the nearest byte instead of cutting off: red goes from 0.99 * 255 = 252.45,
        // stored as 252, to 0.98 * 255 = 249.9, stored as 250.
        auto mix = [&](float a, float b) { return uint8_t(std::lround((a + (b - a) * k) * 255)); };
        t->SetPixel(0, y, {mix(0.99f, 0.98f), mix(0.95f, 0.90f), mix(0.90f, 0.86f), 255});
    }
    t->Apply();
    return t;
}

std::unique_ptr<Engine::Texture> Checker() {
    auto t = std::make_unique<Engine::Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Integer division groups the texels into squares of 16, four by four. Texel (20, 5)
            // gives 1 + 0, odd, so white; (20, 20) gives 1 + 1, even, so blue.
            const bool on = ((x / 16) + (y / 16)) % 2 == 0;
            t->SetPixel(x, y, on ? Engine::Rgba8{142, 202, 230, 255} : Engine::Rgba8{255, 255, 255, 255});
        }
    // Point filtering keeps the edges of the squares hard when the 64 texels are drawn at 52
    // units.
    t->SetFilter(Engine::TextureFilter::Point);
    t->Apply();
    return t;
}

// A five-pointed star with a colour per point: a mesh built by a builder function.
void StarMesh(Engine::UIMesh& m, const RectTransform& rt) {
    const auto r = rt.Rect();
    const Vec2 c = r.Center();
    // The shorter side sets the size, so the star stays inside a rect that is not square. A 64 x
    // 64 box gives an outer radius of 32 and an inner one of 14.4.
    const float outer = std::min(r.width, r.height) * 0.5f, inner = outer * 0.45f;
    constexpr float Pi = std::numbers::pi_v<float>;
    // The centre is vertex 0, so ring vertex i below gets index 1 + i; the triangles rely on this
    // order.
    const uint32_t centre = m.AddVertex(Vec3(c, 0), RgbaColor::White(), {0.5f, 0.5f});
    for (int i = 0; i < 10; ++i) {
        // Starts straight up at 90 degrees and goes round in steps of 36. Even i are the points
        // and odd i the notches between them.
        const float a = Pi / 2 + float(i) * Pi / 5;
        const float radius = i % 2 == 0 ? outer : inner;
        // A point and the notch after it share a swatch: i = 0 and 1 take entry 0, i = 8 and 9
        // take entry 4. The sixth swatch is not reached.
        m.AddVertex(Vec3(c.x + std::cos(a) * radius, c.y + std::sin(a) * radius, 0), Swatches[(i / 2) % 6],
                    {});
    }
    // A fan around the centre. The modulo closes it: i = 9 joins ring vertices 10 and 1.
    for (uint32_t i = 0; i < 10; ++i)
        m.AddTriangle(centre, 1 + i, 1 + (i + 1) % 10);
}

void BuildHeader(GameObject& root) {
    GameObject& header = Box(root, "header", 16, 16, Width - 32, 104);
    Shape(header, Coral, 26);
    Label(header, "title", 24, 14, 300, 50, "Tintwork", 40, RgbaColor::White());
    // The row below the title holds the screen switcher (added with the navigation).
    // A badge that breathes: a looping tween.
    GameObject& badge = Box(header, "badge", 400, 18, 68, 68);
    Shape(badge, Sun, 0).SetShape(UIImage::Shape::Circle);
    // Box puts the pivot at the top-left corner, from which the badge would grow to the right and
    // down. Centred, it grows by about 4 units on each side at scale 1.12.
    PivotAtCentre(badge);
    Label(badge, "hi", 0, 0, 68, 68, "hi!", 22, Ink, TextAnchor::MiddleCenter);
    // Both axes get the same range, time and style, which keeps the circle round while it scales.
    Loop(badge, UIAnimation::Type::ScaleX, 1, 1.12f, 0.9f, UIAnimation::LoopType::Reverse,
         UIAnimation::Style::EaseOut);
    Loop(badge, UIAnimation::Type::ScaleY, 1, 1.12f, 0.9f, UIAnimation::LoopType::Reverse,
         UIAnimation::Style::EaseOut);
}

void BuildTexts(GameObject& root) {
    GameObject& card = Card(root, "texts", 16, 136, Width - 32, 176);
    Label(card, "heading", 20, 10, 300, 30, "Texts", 20, Ink);
    // The card is 540 - 32 = 508 wide; 468 leaves a margin of 20 on both sides.
    const float w = Width - 72;
    Label(card, "left", 20, 42, w, 24, "Left aligned, size 14", 14, Muted, TextAnchor::MiddleLeft, Regular);
    Label(card, "centre", 20, 64, w, 30, "Centred, size 20", 20, Ink, TextAnchor::MiddleCenter);
    Label(card, "right", 20, 92, w, 38, "Right, 28", 28, Rose, TextAnchor::MiddleRight);
    Label(card, "wrapped", 20, 130, w, 40,
          "Longer text wraps at the spaces to fit its rect, and lines that do not fit below are cut off.", 14,
          Muted, TextAnchor::UpperLeft, Regular);
}

void BuildButtons(GameObject& root) {
    GameObject& card = Card(root, "buttons", 16, 324, Width - 32, 120);
    Label(card, "heading", 20, 10, 200, 30, "Buttons", 20, Ink);
    // Ends at 200 + 288 = 488, the same right margin of 20. The click handlers below keep a
    // reference to this label, which sits on the same card as their buttons.
    auto& status = Label(card, "status", 200, 10, Width - 72 - 180, 30, "Tap a button", 14, Muted,
                         TextAnchor::MiddleRight, Regular);
    struct Spec {
        const char* name;
        const char* caption;
        RgbaColor color;
    };
    const Spec specs[] = {{"play", "Play", Mint}, {"hint", "Hint", Sun}, {"share", "Share", Sky}};
    // One counter for the three buttons, shared because the handlers outlive this function.
    // Tapping Play, Play and Hint ends with "Tapped Hint (3)".
    auto taps = std::make_shared<int>(0);
    // A step of 118 is a button of 106 and a gap of 12, giving x = 20, 138 and 256; the locked
    // button takes the fourth place at 374.
    for (int i = 0; i < 3; ++i) {
        auto& b =
            PillButton(card, specs[i].name, 20 + float(i) * 118, 56, 106, specs[i].color, specs[i].caption);
        // The handler captures its own copy of the text, as specs is gone by the time of a tap.
        const std::string caption = specs[i].caption;
        b.OnClick().Add(
            [&status, caption, taps] { status.SetText(Format("Tapped {0} ({1})", caption, ++*taps)); });
    }
    auto& locked = PillButton(card, "locked", 20 + 3 * 118, 56, 106, Lavender, "Locked");
    locked.SetInteractable(false);
}

void BuildImages(GameObject& root, TextureOwner& owner) {
    GameObject& card = Card(root, "images", 16, 456, Width - 32, 128);
    Label(card, "heading", 20, 10, 200, 30, "Images", 20, Ink);
    for (int i = 0; i < 6; ++i)
        Shape(Box(card, "swatch", 20 + float(i) * 36, 58, 28, 28), Swatches[i], 0)
            .SetShape(UIImage::Shape::Circle);
    GameObject& framed = Box(card, "framed", 244, 48, 52, 52);
    Shape(framed, Sun, 14);
    auto& outline = framed.AddComponent<Engine::Outline>();
    outline.SetEffectColor(Rose);
    outline.SetEffectDistance({2, 2});
    // The texture goes to its owner first, and back() is read before anything else is pushed, so
    // it is the checker.
    owner.textures.push_back(Checker());
    auto& raw = Box(card, "raw", 318, 48, 52, 52).AddComponent<Engine::RawImage>();
    raw.SetTexture(owner.textures.back().get());
    GameObject& starObject = Box(card, "star", 390, 42, 64, 64);
    // Without this the star would swing around the corner of its box. The turn from 0 to -360 ends
    // in the orientation it began with, so the repeat shows no jump.
    PivotAtCentre(starObject);
    starObject.AddComponent<Engine::MeshGraphic>().SetBuilder(&StarMesh);
    // A slow turn, looping: the mesh is built once and only its transform changes.
    Loop(starObject, UIAnimation::Type::RotationZ, 0, -360, 12, UIAnimation::LoopType::Repeat,
         UIAnimation::Style::Linear);
    Label(card, "captions", 20, 100, Width - 72, 20, "circles  ·  rounded + outline  ·  texture  ·  mesh", 12,
          Muted, TextAnchor::MiddleLeft, Regular);
}

void BuildScrollGrid(GameObject& root) {
    GameObject& card = Card(root, "list", 16, 596, Width - 32, 348);
    Label(card, "heading", 20, 10, 300, 30, "Scroll view, 200 items", 20, Ink);
    // The view is 484 wide and its viewport 476. Five cells of 84, four gaps of 8 and a padding of
    // 8 on both sides need 468, so the columns fit.
    GameObject& view = Box(card, "scroll_view", 12, 48, Width - 56, 288);
    const ScrollGrid parts = MakeScrollGrid(view, {84, 56});
    auto& scroll = *parts.scroll;
    auto& vrt = *parts.viewport;
    auto& crt = *parts.content;
    auto& grid = *parts.grid;
    GameObject& content = crt.Object();
    for (int i = 0; i < 200; ++i) {
        GameObject& tile = Engine::UIObject::Create("tile", content);
        RgbaColor c = Swatches[i % 6];
        // Moves each channel 35% of the way to white: 0.6 becomes 0.6 + 0.4 * 0.35 = 0.74.
        c = RgbaColor(c.r + (1 - c.r) * 0.35f, c.g + (1 - c.g) * 0.35f, c.b + (1 - c.b) * 0.35f, 1);
        // Tiles and their numbers are not raycast targets, which leaves presses on them to the
        // view's shape behind.
        Shape(tile, c, 12).SetRaycastTarget(false);
        auto& number = Engine::UIObject::Create("number", tile).AddComponent<Text>();
        auto& nrt = *number.GetRectTransform();
        nrt.SetAnchors({0, 0}, {1, 1});
        nrt.SetSizeDelta({0, 0});
        number.SetText(std::to_string(i + 1));
        number.SetFontSize(20);
        number.SetColor(Ink);
        number.SetAlignment(TextAnchor::MiddleCenter);
        number.SetRaycastTarget(false);
    }
    // Runs after the last tile is added, so that the content has its height before the scroll view
    // gets it: 200 tiles make 40 rows, 40 * 56 + 39 * 8 + 16 = 2568 units.
    grid.Rebuild();
    scroll.SetContent(&crt);
    scroll.SetViewport(&vrt);
}
} // namespace

void GalleryScene::Build(Engine::Scene& scene) {
    scene.CreateObject("event_system").AddComponent<Engine::EventSystem>();
    Engine::Canvas& canvas = Engine::UIObject::CreateCanvas(scene, "gallery_canvas");
    canvas.SetReferenceResolution({540, 960});
    GameObject& root = canvas.Object();
    // AddConfigured sets the pointer in time for FitPage's OnCreate, which already uses it.
    root.AddConfigured<FitPage>([&](FitPage& f) { f.canvas = &canvas; });
    auto& owner = root.AddComponent<TextureOwner>();

    owner.textures.push_back(SoftGradient());
    // Created before the page, so that it lies behind it. It stretches over the whole canvas and
    // thus also covers the space around the page.
    GameObject& backdrop = Engine::UIObject::Create("backdrop", root);
    auto& brt = Engine::UIObject::RectOf(backdrop);
    brt.SetAnchors({0, 0}, {1, 1});
    brt.SetSizeDelta({0, 0});
    auto& wash = backdrop.AddComponent<Engine::RawImage>();
    wash.SetTexture(owner.textures.back().get());
    wash.SetRaycastTarget(false);

    // The gallery is a fixed 540 x 960 layout centred on whatever screen it gets.
    GameObject& page = Engine::UIObject::Create("page", root);
    auto& prt = Engine::UIObject::RectOf(page);
    prt.SetSizeDelta({540, 960});
    BuildHeader(page);
    BuildTexts(page);
    BuildButtons(page);
    BuildImages(page, owner);
    BuildScrollGrid(page);
    // Comes after the header is built, because the screen switcher goes into it.
    Gallery::BuildNavigation(scene, root, page);
}

void GalleryScene::AddScriptSteps(Engine::ScriptRunner& runner) {
    runner.AddStep("gallery-scroll", "n", "gallery-scroll FRACTION",
                   [](Engine::ScriptRunner::Context& c, const Engine::ScriptRunner::Args& a) {
                       // Acts on the ScrollRect that the scene lookup returns. A scene without one
                       // is left as it is, and the script still continues.
                       if (auto* s = c.app.GetScene().FindComponent<Engine::ScrollRect>())
                           s->SetVerticalNormalizedPosition(a.Number(0));
                       return Engine::ScriptRunner::StepResult::Continue;
                   });
}

} // namespace Cobaltine::Tintwork
