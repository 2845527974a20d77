/*
 * Builds the gallery's screens and popups up front, together with the managers that show and hide
 * them. BuildNavigation makes the save and sound managers, then the screens and the manager that
 * lists them, then the popups and theirs. Navigation buttons hold no pointers to their targets:
 * their handlers ask the manager for an id when clicked, so they can be wired before the manager
 * exists. The tile list comes later than the rest, as GalleryGrid makes it on its first frame from
 * fields that BuildGridScreen has filled in.
 */
#include "app/GalleryNavigation.h"

#include "app/GalleryWidgets.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/UIImage.h"
#include "engine/sdl/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIObject.h"
#include "save/SaveManager.h"
#include "sound/SoundCatalogue.h"
#include "sound/SoundManager.h"
#include "ui/lists/RecyclableListHandler.h"
#include "ui/popups/Popup.h"
#include "ui/popups/PopupManager.h"
#include "ui/screens/Screen.h"
#include "ui/screens/ScreenBackButton.h"
#include "ui/screens/ScreenManager.h"
#include "ui/settings/SettingsPopup.h"
#include "ui/settings/ToggleSlider.h"

#include <numeric>
#include <string>

namespace Cobaltine::Tintwork::Gallery {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Text;
using Engine::TextAnchor;

namespace {

// A numbered tile of the recycling grid: bound to a tile index, shows index + 1.
struct NumberTile : RecyclableListItem<int> {
    Text* number = nullptr; // a child of the tile
    Engine::UIImage* face = nullptr;
    // Tiles are reused for other indices, so whatever depends on the index has to be set here.
    // Index 7 shows 8 in the colour of Swatches[1], as 7 % 6 is 1.
    void Setup(const int& index) override {
        number->SetText(std::to_string(index + 1));
        face->SetColor(Pale(Swatches[index % 6], 0.35f));
    }
};

// Owns the grid's numbers and its list handler (both live as long as the grid screen).
struct GalleryGrid : Engine::Component {
    std::vector<int> numbers;
    RectTransform* content = nullptr;
    Engine::ScrollRect* scroll = nullptr;
    Text* status = nullptr;
    // Declared last and so destroyed first, while the numbers it was built from are still there.
    std::unique_ptr<RecyclableListHandler<int>> list;

    // The list cannot be made in a constructor: AddComponent returns before BuildGridScreen has
    // set content, scroll and status, and the first two are dereferenced here.
    void OnFirstFrame() override {
        // The 88 x 64 passed after the factory is the tile size and matches the one
        // BuildGridScreen gives MakeScrollGrid; change both together.
        list = std::make_unique<RecyclableListHandler<int>>(
            numbers,
            [](GameObject& parent) -> GameObject& {
                // Makes a tile without a number; the text and the final colour come when Setup
                // binds it to an index.
                GameObject& o = Engine::UIObject::Create("tile", parent);
                auto& tile = o.AddComponent<NumberTile>();
                tile.face = &Shape(o, Sky, 12);
                o.AddComponent<Engine::Button>();
                GameObject& label = Fill(o, "number");
                tile.number = &label.AddComponent<Text>();
                tile.number->SetFontSize(20);
                tile.number->SetColor(Ink);
                tile.number->SetAlignment(TextAnchor::MiddleCenter);
                // The label lies over the tile and must not take the presses meant for the tile's
                // button.
                tile.number->SetRaycastTarget(false);
                return o;
            },
            Vec2{88, 64}, *content, *scroll);
        // index is the item's value, counted from 0, so adding 1 gives the number the tile shows.
        // The component owns the list, so the captured this outlives the handler's use.
        list->OnListItemClicked() = [this](const int& index) {
            status->SetText("Tapped tile " + std::to_string(index + 1));
        };
        list->Setup();
    }
};

// A 540-wide column over the whole height of a stretched screen, centred.
GameObject& Column(GameObject& screen) {
    GameObject& column = Engine::UIObject::Create("column", screen);
    auto& rt = Engine::UIObject::RectOf(column);
    // Both anchors sit at half the width, so the size delta's x is the column's whole width.
    // Vertically they span the screen, and the 0 means exactly as tall as it is.
    rt.SetAnchors({0.5f, 0}, {0.5f, 1});
    rt.SetSizeDelta({Width, 0});
    return column;
}

TransitionInfo Transition(TransitionInfo::Type type, float seconds) {
    TransitionInfo t;
    t.animate = true;
    t.animationType = type;
    t.animationDuration = seconds;
    t.animationStyle = UIAnimation::Style::EaseOut;
    return t;
}

// Turns an existing object into a screen. Showing and hiding share one transition, so a change to
// it affects both directions: 0.35 seconds for a swipe, 0.3 for a fade.
Screen& AddScreen(GameObject& o, const char* id, TransitionInfo::Type type, bool safeArea) {
    return o.AddConfigured<Screen>([&](Screen& s) {
        s.id = id;
        s.showTransition = Transition(type, type == TransitionInfo::Type::Swipe ? 0.35f : 0.3f);
        s.hideTransition = s.showTransition;
        s.adjustForSafeArea = safeArea;
    });
}

// Adds no click handler of its own; going back is the work of the ScreenBackButton on the pill's
// object.
void BackButton(GameObject& parent, float x, float yDown) {
    Engine::Button& b = PillButton(parent, "back", x, yDown, 88, Lavender, "Back", 40);
    b.Object().AddConfigured<ScreenBackButton>([](ScreenBackButton& s) { s.fadeDuration = 0.3f; });
}

Screen& BuildGridScreen(GameObject& root) {
    GameObject& screenObject = Fill(root, "grid_screen");
    Screen& screen = AddScreen(screenObject, GridScreen, TransitionInfo::Type::Swipe, true);
    GameObject& column = Column(screenObject);
    GameObject& header = Card(column, "header", 16, 16, Width - 32, 72);
    BackButton(header, 16, 16);
    Label(header, "title", 118, 10, 200, 30, "10,000 tiles", 20, Ink);
    Text& status =
        Label(header, "status", 118, 38, 220, 24, "Tap a tile", 14, Muted, TextAnchor::MiddleLeft, Regular);
    // The card is 540 - 32 = 508 wide; less a margin of 16 and the pill's own 96, the pill starts
    // at 396.
    Engine::Button& about = PillButton(header, "about", Width - 32 - 16 - 96, 16, 96, Sky, "About", 40);
    about.OnClick().Add([] { ScreenManager::Instance()->Show(AboutScreen); });

    GameObject& view = Engine::UIObject::Create("scroll_view", column);
    auto& vrt = Engine::UIObject::RectOf(view);
    vrt.SetAnchors({0, 0}, {1, 1});
    vrt.SetOffsetMin({16, 16});
    // The top inset of 104 is the header's offset of 16, its height of 72 and a gap of 16, so a
    // taller header needs a larger value here. It is negative because it moves the upper corner
    // inwards.
    vrt.SetOffsetMax({-16, -104});
    const ScrollGrid parts = MakeScrollGrid(view, {88, 64});
    auto& scroll = *parts.scroll;
    auto& viewportRect = *parts.viewport;
    auto& crt = *parts.content;
    parts.grid->SetChildAlignment({0.5f, 1});
    scroll.SetContent(&crt);
    scroll.SetViewport(&viewportRect);

    // The fields are set after the component is added and must be complete before its first frame.
    // iota fills numbers with 0 to 9999, which the tiles show as 1 to 10000.
    auto& owner = screenObject.AddComponent<GalleryGrid>();
    owner.numbers.resize(GridTiles);
    std::iota(owner.numbers.begin(), owner.numbers.end(), 0);
    owner.content = &crt;
    owner.scroll = &scroll;
    owner.status = &status;
    return screen;
}

Screen& BuildAboutScreen(GameObject& root) {
    GameObject& screenObject = Fill(root, "about_screen");
    Screen& screen = AddScreen(screenObject, AboutScreen, TransitionInfo::Type::Fade, true);
    GameObject& column = Column(screenObject);
    GameObject& card = Card(column, "card", 16, 16, Width - 32, 330);
    BackButton(card, 16, 16);
    Engine::Button& home = PillButton(card, "home", Width - 32 - 16 - 96, 16, 96, Coral, "Home", 40);
    home.OnClick().Add([] { ScreenManager::Instance()->Home(); });
    Label(card, "title", 20, 70, 400, 36, "About the navigation", 22, Ink);
    // A width of 540 - 72 = 468 leaves 20 on either side of the text in the 508 wide card.
    Label(card, "text", 20, 112, Width - 72, 210,
          "Screens are shown and hidden, never made: this one fades, the grid swipes in from the right "
          "and back out to the right. Back returns along the way you came; Home clears it. Escape "
          "closes the top popup first, then goes back, and quits on the home screen.",
          16, Muted, TextAnchor::UpperLeft, Regular);
    return screen;
}

// A centred white panel of w x h inside a popup; its pivot is its centre, so the zoom grows from it.
GameObject& Panel(GameObject& popup, float w, float h) {
    GameObject& panel = Engine::UIObject::Create("panel", popup);
    Engine::UIObject::RectOf(panel).SetSizeDelta({w, h});
    Shape(panel, RgbaColor::White(), 24);
    return panel;
}

Popup& BuildDemoPopup(GameObject& root) {
    GameObject& o = Fill(root, "demo_popup");
    Popup::AddDimmedBackdrop(o);
    GameObject& panel = Panel(o, 420, 260);
    Label(panel, "title", 28, 24, 364, 36, "A popup", 24, Ink);
    Label(panel, "text", 28, 66, 364, 96,
          "It zooms in over the screen, dims it and swallows its taps. Escape closes it as cancelled.", 16,
          Muted, TextAnchor::UpperLeft, Regular);
    // The pills span 28 to 198 and 222 to 392, which leaves 28 at both edges of the 420 wide panel
    // and 24 between them.
    Engine::Button& nice = PillButton(panel, "nice", 28, 180, 170, Mint, "Nice!");
    Engine::Button& close = PillButton(panel, "close", 222, 180, 170, Muted, "Close");
    Popup& popup = o.AddConfigured<Popup>([&](Popup& p) {
        p.animType = Popup::AnimType::Zoom;
        p.animDuration = 0.3f;
        // Animating the panel instead of the popup's whole object keeps the dimmed backdrop out of
        // the zoom.
        p.animContainer = panel.GetComponent<RectTransform>();
    });
    // Wired once the popup exists, since the handlers refer to it. The buttons are inside the
    // popup's own object, so they do not outlive it. BuildSwitcher's callback tells the two ways
    // of closing apart: an action or a cancel.
    nice.OnClick().Add([&popup] { popup.HideWithAction("nice"); });
    close.OnClick().Add([&popup] { popup.Hide(true); });
    return popup;
}

// A toggle: a pill track with ON and OFF labels, and a round handle sliding over an inner area.
ToggleSlider& Toggle(GameObject& panel, const char* name, float x, float yDown) {
    GameObject& track = Box(panel, name, x, yDown, 112, 48);
    PivotAtCentre(track);
    Shape(track, Pale(Ink, 0.86f), 24);
    Text& on = Label(track, "on", 12, 0, 44, 48, "ON", 14, Ink, TextAnchor::MiddleCenter);
    Text& off = Label(track, "off", 56, 0, 44, 48, "OFF", 14, Ink, TextAnchor::MiddleCenter);
    GameObject& area = Engine::UIObject::Create("slide_area", track);
    auto& areaRect = Engine::UIObject::RectOf(area);
    // The area is centred in the 112 wide track with 24 left on each side. A 40 wide handle
    // centred on either end of it stays 4 from the track's end, the same gap as above and below it
    // in the 48 height.
    areaRect.SetSizeDelta({64, 48});
    GameObject& handle = Engine::UIObject::Create("handle", area);
    Engine::UIObject::RectOf(handle).SetSizeDelta({40, 40});
    Engine::UIImage& knob = Shape(handle, Muted, 0);
    knob.SetShape(Engine::UIImage::Shape::Circle);
    // The knob lets presses through to the track, which carries the ToggleSlider.
    knob.SetRaycastTarget(false);
    return track.AddConfigured<ToggleSlider>([&](ToggleSlider& t) {
        t.handle = handle.GetComponent<RectTransform>();
        t.handleSlideArea = &areaRect;
        t.handleAnimSpeed = 0.18f;
        t.handleFollowsMouse = true;
        t.handleColorGraphic = &knob;
        t.handleOnColor = Mint;
        t.handleOffColor = Muted;
        t.onText = &on;
        t.offText = &off;
    });
}

Popup& BuildSettingsPopup(GameObject& root) {
    GameObject& o = Fill(root, "settings_popup");
    Popup::AddDimmedBackdrop(o);
    GameObject& panel = Panel(o, 420, 300);
    Label(panel, "title", 28, 24, 364, 36, "Settings", 24, Ink);
    Label(panel, "music_label", 28, 86, 220, 48, "Music", 20, Ink);
    // 420 - 28 - 112 = 280 sets the track 28 from the panel's right edge, mirroring the labels'
    // left margin. The Done pill is centred: (420 - 170) / 2 = 125.
    ToggleSlider& music = Toggle(panel, "music", 420 - 28 - 112, 86);
    Label(panel, "effects_label", 28, 150, 220, 48, "Sound effects", 20, Ink);
    ToggleSlider& effects = Toggle(panel, "effects", 420 - 28 - 112, 150);
    Engine::Button& done = PillButton(panel, "done", 125, 226, 170, Coral, "Done");
    SettingsPopup& popup = o.AddConfigured<SettingsPopup>([&](SettingsPopup& p) {
        p.animType = Popup::AnimType::Fade;
        p.animDuration = 0.25f;
        p.musicToggle = &music;
        p.soundToggle = &effects;
    });
    // Closes the same way as the demo popup's Close. BuildSwitcher opens this popup without a
    // callback, so no result is read there.
    done.OnClick().Add([&popup] { popup.Hide(true); });
    return popup;
}

// The switcher in the page's header: pills that show the grid and open the two popups (left of
// x 280, where the header's own coral shows).
void BuildSwitcher(GameObject& page) {
    // The page is built by the caller, so its parts are looked up by name. Without a header no
    // pills are made; without a status text they still work, but the popup's result is not shown.
    GameObject* header = page.Find("header");
    Text* status = nullptr;
    if (GameObject* s = page.Find("buttons/status"))
        status = s->GetComponent<Text>();
    if (!header)
        return;
    // The pills span 24 to 108, 116 to 188 and 196 to 280, with gaps of 8, so they use up the room
    // to the limit of 280. Widening one means moving or narrowing the others.
    Engine::Button& grid =
        PillButton(*header, "to_grid", 24, 66, 84, RgbaColor(1, 1, 1, 0.28f), "Screens", 30);
    grid.OnClick().Add([] { ScreenManager::Instance()->Show(GridScreen); });
    Engine::Button& demo =
        PillButton(*header, "to_popup", 116, 66, 72, RgbaColor(1, 1, 1, 0.28f), "Popup", 30);
    // status is captured by value because the local pointer is gone by the time of the click. It
    // may be null, so the callback tests it.
    demo.OnClick().Add([status] {
        PopupManager::Instance()->Show(DemoPopup, {}, [status](bool cancelled, const PopupData& out) {
            if (status)
                status->SetText(cancelled ? "Popup cancelled" : "Popup: " + PopupAction(out));
        });
    });
    Engine::Button& settings =
        PillButton(*header, "to_settings", 196, 66, 84, RgbaColor(1, 1, 1, 0.28f), "Settings", 30);
    settings.OnClick().Add([] { PopupManager::Instance()->Show(SettingsPopupId); });
}

} // namespace

void BuildNavigation(Engine::Scene& scene, GameObject& root, GameObject& page) {
    // Both managers exist before the settings popup and its switches are built.
    scene.CreateObject("save_manager").AddComponent<SaveManager>();
    scene.CreateObject("sound_manager")
        .AddComponent<SoundManager>(SoundCatalogue::Instance().LoadSoundInfos());

    // The page already has its content, so it just gains a Screen component. Unlike the other two
    // screens it does not adjust for the safe area.
    Screen& home = AddScreen(page, HomeScreen, TransitionInfo::Type::Swipe, false);
    Screen& grid = BuildGridScreen(root);
    Screen& about = BuildAboutScreen(root);
    BuildSwitcher(page);
    // The manager is given pointers, so the screens have to be built before it. homeScreenId must
    // be the id of one of the listed screens.
    scene.CreateObject("screen_manager").AddConfigured<ScreenManager>([&](ScreenManager& m) {
        m.homeScreenId = HomeScreen;
        m.screens = {&home, &grid, &about};
        m.quitApp = [] { Engine::Device::Quit(); };
    });

    Popup& demo = BuildDemoPopup(root);
    Popup& settings = BuildSettingsPopup(root);
    scene.CreateObject("popup_manager").AddConfigured<PopupManager>([&](PopupManager& m) {
        // These ids are the ones the header pills pass to Show, so a new popup needs an entry here
        // as well as a button.
        m.popupInfos = {{DemoPopup, &demo}, {SettingsPopupId, &settings}};
    });
}

} // namespace Cobaltine::Tintwork::Gallery
