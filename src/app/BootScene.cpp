/*
 * Builds the boot screen in code: backdrop, swatches, labels, a hidden offline window and the
 * DataLoader that carries the boot on. Configure stores the settings that Build later hands to the
 * loader, so it has to run before the scene is built; otherwise the loader gets a default
 * BootConfig. The window's buttons and the script steps call the same three DataLoader methods, so
 * a script can take a player's choices without pressing anything.
 */
#include "app/BootScene.h"

#include "boot/DataLoader.h"
#include "boot/remoteAds.h"
#include "common/PastelPalette.h"
#include "common/Types.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/UIImage.h"
#include "engine/sdl/App.h"
#include "engine/sdl/Device.h"
#include "engine/sdl/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"

namespace Cobaltine::Tintwork {
namespace {

using Engine::GameObject;
using Engine::TextAnchor;

using namespace PastelPalette;

// The static is made on first use and outlives scene loads. Configure replaces it whole, so a
// field left out of a new config does not keep its earlier value.
BootConfig& Current() {
    static BootConfig config;
    return config;
}

// A child placed by its centre relative to the parent's centre (canvas units, y up).
GameObject& Centered(GameObject& parent, const char* name, float x, float y, float w, float h) {
    GameObject& o = Engine::UIObject::Create(name, parent);
    auto& rt = Engine::UIObject::RectOf(o);
    // The anchors stay as Create left them; x and y count from the parent's centre only while that
    // default is the centre.
    rt.SetAnchoredPosition({x, y});
    rt.SetSizeDelta({w, h});
    return o;
}

Engine::Text& Label(GameObject& parent, const char* name, float y, float w, float h, const std::string& s,
                    float size, RgbaColor color) {
    auto& t = Centered(parent, name, 0, y, w, h).AddComponent<Engine::Text>();
    t.SetText(s);
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetAlignment(TextAnchor::MiddleCenter);
    // A caption covers its whole button, so it must let presses through to the button beneath.
    t.SetRaycastTarget(false);
    return t;
}

Engine::Button& Pill(GameObject& parent, const char* name, float x, float y, float w, RgbaColor color,
                     const std::string& caption) {
    GameObject& o = Centered(parent, name, x, y, w, 52);
    auto& img = o.AddComponent<Engine::UIImage>();
    img.SetColor(color);
    // Half the fixed height of 52, which makes the ends full half circles; change the two
    // together.
    img.SetCornerRadius(26);
    auto& button = o.AddComponent<Engine::Button>();
    button.SetPressedTint(RgbaColor(0.82f, 0.82f, 0.86f, 1));
    Label(o, "caption", 0, w, 52, caption, 19, RgbaColor::White());
    return button;
}

DataLoader* Loader(Engine::Scene& scene) {
    return scene.FindComponent<DataLoader>(true);
}

} // namespace

void BootScene::Configure(BootConfig config) {
    Current() = std::move(config);
}

const BootConfig& BootScene::Config() {
    return Current();
}

void BootScene::Build(Engine::Scene& scene) {
    scene.CreateObject("event_system").AddComponent<Engine::EventSystem>();
    // The holder of the remote ids survives into the game scene (a second one destroys itself).
    scene.CreateObject("remoteAds").AddComponent<remoteAds>();

    Engine::Canvas& canvas = Engine::UIObject::CreateCanvas(scene, "boot_canvas");
    // Positions and sizes below are in these units. At this shape y runs from -480 to 480, so the
    // version label at -420 is centred 60 above the bottom edge.
    canvas.SetReferenceResolution({540, 960});
    canvas.SetMatchWidthOrHeight(0.5f);
    GameObject& root = canvas.Object();
    GameObject& backdrop = Engine::UIObject::Create("backdrop", root);
    auto& brt = Engine::UIObject::RectOf(backdrop);
    // Anchors on the parent's corners with no extra size keep the backdrop covering the canvas at
    // any window shape.
    brt.SetAnchors({0, 0}, {1, 1});
    brt.SetSizeDelta({0, 0});
    backdrop.AddComponent<Engine::UIImage>().SetColor(Paper);

    // Three swatches over the title: the game's mark.
    const RgbaColor swatches[] = {Coral, Mint, Sky};
    for (int i = 0; i < 3; ++i) {
        // The centres fall at x = -46, 0 and 46; with a width of 34, that leaves gaps of 12.
        auto& dot =
            Centered(root, "swatch", float(i - 1) * 46.0f, 150, 34, 34).AddComponent<Engine::UIImage>();
        dot.SetColor(swatches[i]);
        dot.SetShape(Engine::UIImage::Shape::Circle);
    }
    Label(root, "title", 80, 400, 70, "Tintwork", 52, Ink);
    Label(root, "status", 10, 400, 40, "Getting your pictures ready", 20, Muted);
    // Starts empty; the loader is given this label below as its version field.
    Engine::Text& version = Label(root, "version", -420, 300, 30, "", 14, Muted);

    // The offline window: a card over a dimmed screen that catches every press below it.
    GameObject& window = Engine::UIObject::Create("error_window", root);
    auto& wrt = Engine::UIObject::RectOf(window);
    wrt.SetAnchors({0, 0}, {1, 1});
    wrt.SetSizeDelta({0, 0});
    window.AddComponent<Engine::UIImage>().SetColor(RgbaColor(0.10f, 0.10f, 0.16f, 0.55f));
    GameObject& card = Centered(window, "card", 0, 0, 440, 380);
    auto& cardImage = card.AddComponent<Engine::UIImage>();
    cardImage.SetColor(RgbaColor::White());
    cardImage.SetCornerRadius(26);
    Label(card, "heading", 130, 400, 44, "No internet connection", 26, Ink);
    Label(card, "message", 70, 380, 60, "You can play offline now, or try again.", 17, Muted);
    // The buttons are 66 apart and 52 high, leaving gaps of 14. The lowest reaches y = -158,
    // inside the card's lower edge at -190.
    Engine::Button& retry = Pill(card, "retry", 0, 0, 300, Sky, "Retry");
    Engine::Button& offline = Pill(card, "play_offline", 0, -66, 300, Mint, "Play offline");
    Engine::Button& quit = Pill(card, "quit", 0, -132, 300, Coral, "Quit");
    // Hidden from the start, and passed to the loader as its Errorwindow.
    window.SetActive(false);

    const BootConfig& config = Current();
    DataLoader& loader = scene.CreateObject("data_loader").AddConfigured<DataLoader>([&](DataLoader& d) {
        d.probeAddress = config.probeAddress;
        d.OriginalJsonSite = config.documentAddress;
        d.SceneToLoad = config.sceneToLoad;
        d.version = &version;
        d.Errorwindow = &window;
    });
    // The three handlers hold a reference to the loader component, so it must live as long as the
    // buttons can be pressed.
    retry.OnClick().Add([&loader] { loader.Retry(); });
    offline.OnClick().Add([&loader] { loader.PlayOffline(); });
    quit.OnClick().Add([&loader] { loader.QuitGame(); });
    // The handler is set on the class and captures nothing, so it does not depend on this scene's
    // objects staying alive.
    DataLoader::SetQuitHandler([] { Engine::Device::Quit(); });
}

void BootScene::AddScriptSteps(Engine::ScriptRunner& runner) {
    using Runner = Engine::ScriptRunner;
    // Wraps a DataLoader method as a script step. The loader is looked up when the step runs,
    // because RunApp registers the steps before any scene is loaded; outside the boot scene there
    // may be no loader, and the step then fails.
    auto control = [](void (DataLoader::*action)()) {
        return [action](Runner::Context& c, const Runner::Args&) {
            DataLoader* loader = Loader(c.app.GetScene());
            if (!loader)
                return Runner::StepResult::Failed;
            (loader->*action)();
            // Continues as soon as the call returns, whatever came of the action.
            return Runner::StepResult::Continue;
        };
    };
    runner.AddStep("boot-retry", "", "boot-retry", control(&DataLoader::Retry));
    runner.AddStep("boot-offline", "", "boot-offline", control(&DataLoader::PlayOffline));
    runner.AddStep("boot-quit", "", "boot-quit", control(&DataLoader::QuitGame));
}

} // namespace Cobaltine::Tintwork
