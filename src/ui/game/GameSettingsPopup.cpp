/*
 * Builds the whole popup in code as a tree of engine objects and keeps its controls in step with
 * two managers. Build creates the panel, title, Done button and scrolling list, records the
 * controls in musicToggle, soundToggle and rows, then calls Bind. Bind shows the current values
 * and subscribes; OnShowing calls it again for a manager that did not exist earlier. A press
 * writes to the manager, and a changed setting comes back through OnChanged, FindRow and
 * ShowValue, which is where pills are recoloured. OnDestroy drops the subscription that captures
 * this popup.
 */
#include "ui/game/GameSettingsPopup.h"

#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIObject.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "sound/SoundManager.h"
#include "ui/settings/ToggleSlider.h"
#include "ui/theme/Theme.h"
#include "ui/theme/UiFactory.h"

namespace Cobaltine::Tintwork {
using namespace UiFactory;

namespace {
constexpr float PanelWidth = 900, TopMargin = 60, BannerRoom = 170;
constexpr float RowHeight = 112;
// Half of ToggleHeight is the track's corner radius, which gives it round ends. The handle's slide
// area is as wide as ToggleWidth minus ToggleHeight, so the width must stay the larger of the two.
constexpr float ToggleWidth = 170, ToggleHeight = 80;
constexpr float PillWidth = 140, PillHeight = 80, PillGap = 10;

// An on/off switch at the right end of row: a pill track with ON and OFF, and a round handle.
ToggleSlider& BuildToggle(Engine::GameObject& row, const std::string& key);

// A tap anywhere on a switch's row (its caption and the switch included) flips it: the switch
// itself takes no presses, so one tap is one flip.
ToggleSlider& BuildSwitchRow(Engine::GameObject& row, const std::string& key) {
    ToggleSlider& toggle = BuildToggle(row, key);
    Engine::UIImage& hit = row.AddComponent<Engine::UIImage>();
    // Alpha 0 keeps the image invisible while still giving the button a graphic as large as the
    // row to be pressed on.
    hit.SetColor(RgbaColor(1, 1, 1, 0));
    Engine::Button& button = row.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&hit);
    // The reference is to the component on the row's child object, not to a local, so it stays
    // valid after this function returns.
    button.OnClick().Add([&toggle] { toggle.Toggle(); });
    return toggle;
}

ToggleSlider& BuildToggle(Engine::GameObject& row, const std::string& key) {
    Engine::GameObject& track = Engine::UIObject::Create("toggle_" + key, row);
    Place(track, {1, 0.5f}, {ToggleWidth, ToggleHeight}, {-Theme::SpaceL, 0});
    Panel(track, "track", Theme::Colors::SurfaceDim(), ToggleHeight / 2);
    Engine::Text& on = Label(track, "on", "ON", Theme::TextSmall, Theme::Colors::Ink());
    // Each caption gets one half of the track: ON ends 85 units short of the right edge, OFF
    // starts 85 units in from the left.
    Stretch(on.Object(), {0, 0}, {-ToggleWidth / 2, 0});
    Engine::Text& off = Label(track, "off", "OFF", Theme::TextSmall, Theme::Colors::InkSoft());
    Stretch(off.Object(), {ToggleWidth / 2, 0}, {0, 0});
    Engine::GameObject& area = Engine::UIObject::Create("slide_area", track);
    Engine::RectTransform& areaRect = Engine::UIObject::RectOf(area);
    // The area is 170 - 80 = 90 wide, which leaves 40 at either end of the track. A handle of 68
    // centred on an end of the area therefore keeps 6 units clear of the track's edge.
    areaRect.SetSizeDelta({ToggleWidth - ToggleHeight, ToggleHeight});
    Engine::GameObject& handle = Engine::UIObject::Create("handle", area);
    Engine::UIObject::RectOf(handle).SetSizeDelta({ToggleHeight - 12, ToggleHeight - 12});
    Engine::UIImage& knob = handle.AddComponent<Engine::UIImage>();
    knob.SetShape(Engine::UIImage::Shape::Circle);
    knob.SetRaycastTarget(false);
    return track.AddConfigured<ToggleSlider>([&](ToggleSlider& t) {
        t.handle = &Engine::UIObject::RectOf(handle);
        t.handleSlideArea = &areaRect;
        t.handleAnimSpeed = 0.18f;
        t.handleFollowsMouse = true;
        t.handleColorGraphic = &knob;
        t.handleOnColor = Theme::Colors::Accent();
        t.handleOffColor = Theme::Colors::InkSoft();
        t.onText = &on;
        t.offText = &off;
    });
}

// captionRight is the room kept free at the row's right end for its control; the caption stretches
// over what is left. The height set here is the one the list uses, because its layout does not
// control child heights, whereas it does control the width.
Engine::GameObject& BuildRow(Engine::GameObject& content, const std::string& name, const char* caption,
                             float captionRight) {
    Engine::GameObject& row = Engine::UIObject::Create(name, content);
    Engine::UIObject::RectOf(row).SetSizeDelta({PanelWidth, RowHeight});
    Engine::Text& label =
        Label(row, "label", caption, Theme::TextLabel, Theme::Colors::Ink(), Engine::TextAnchor::MiddleLeft);
    Stretch(label.Object(), {Theme::SpaceL, 0}, {-captionRight, 0});
    return row;
}
} // namespace

GameSettingsPopup& GameSettingsPopup::Build(Engine::GameObject& parent) {
    Engine::GameObject& root = Layer(parent, "settings_popup");
    Popup::AddDimmedBackdrop(root);
    Engine::GameObject& panel = Engine::UIObject::Create("panel", root);
    // As tall as the canvas allows, up to every row at once; room is kept below for a banner.
    Engine::RectTransform& panelRect = Engine::UIObject::RectOf(panel);
    // Anchored to the parent's full height but to its centre line across, so the offsets fix the
    // width at 450 + 450 = 900 and let the height follow the parent: a parent 1920 tall gives 1920
    // - 170 - 60 = 1690.
    panelRect.SetAnchors({0.5f, 0}, {0.5f, 1});
    panelRect.SetOffsetMin({-PanelWidth / 2, BannerRoom});
    panelRect.SetOffsetMax({PanelWidth / 2, -TopMargin});
    Engine::UIImage& panelImage = panel.AddComponent<Engine::UIImage>();
    panelImage.SetColor(Theme::Colors::Surface());
    panelImage.SetCornerRadius(Theme::RadiusL);
    // Added only once the panel exists, because the animation is given the panel's rect and not
    // that of the root, which also holds the backdrop.
    GameSettingsPopup& popup = root.AddConfigured<GameSettingsPopup>([&](GameSettingsPopup& p) {
        p.animType = AnimType::Zoom;
        p.animDuration = Theme::PopupAnim;
        p.animContainer = &Engine::UIObject::RectOf(panel);
    });

    Engine::Text& title = Label(panel, "title", "Settings", Theme::TextHeading, Theme::Colors::Ink());
    Place(title.Object(), {0.5f, 1}, {600, 120}, {0, -Theme::SpaceM});
    // The bottom margin is the Done button's height with SpaceL below it and SpaceL above it, so
    // the list must be changed together with the button's placement.
    const float listTop = 150, listBottom = Theme::ButtonHeight + 2 * Theme::SpaceL;
    Engine::Button& done =
        TextButton(panel, "settings_done_button", "Done", Theme::Colors::Accent(), Theme::Colors::OnAccent(),
                   {0.5f, 0}, {360, Theme::ButtonHeight}, {0, Theme::SpaceL});
    done.OnClick().Add([&popup] { popup.Hide(true); });

    // The list: a scroll view clipped to the panel between the title and Done.
    Engine::GameObject& list = Engine::UIObject::Create("list", panel);
    Stretch(list, {0, listBottom}, {0, -listTop});
    Engine::UIImage& listCatch = list.AddComponent<Engine::UIImage>();
    listCatch.SetColor(RgbaColor(1, 1, 1, 0)); // catches the drags that scroll
    Engine::ScrollRect& scroll = list.AddComponent<Engine::ScrollRect>();
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    Engine::GameObject& viewport = Layer(list, "viewport");
    viewport.AddComponent<Engine::ClipMask>();
    Engine::GameObject& content = Engine::UIObject::Create("content", viewport);
    Engine::RectTransform& contentRect = Engine::UIObject::RectOf(content);
    // Pinned to the viewport's top edge with the pivot there too, so the content grows downwards
    // as rows are added and the first row stays at the top.
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 0});
    auto& layout = content.AddComponent<Engine::VerticalLayoutGroup>();
    // The content takes its height from its rows, which gives the scroll view its range. Rows are
    // widened to the content but keep their own RowHeight.
    layout.SetFitHeight(true);
    layout.SetChildControlWidth(true);
    layout.SetChildControlHeight(false);
    layout.SetChildForceExpandWidth(true);
    layout.SetChildForceExpandHeight(false);
    scroll.SetViewport(&Engine::UIObject::RectOf(viewport));
    scroll.SetContent(&contentRect);

    // The switch's width plus SpaceL on both sides of it, so a long caption ends before the track.
    const float toggleRight = ToggleWidth + 2 * Theme::SpaceL;
    // These two switches belong to the sound manager and have no Setting, so they are kept in
    // fields of their own and FindRow does not find them.
    popup.musicToggle = &BuildSwitchRow(BuildRow(content, "row_music", "Music", toggleRight), "music");
    popup.soundToggle = &BuildSwitchRow(BuildRow(content, "row_sound_effects", "Sound effects", toggleRight),
                                        "sound_effects");
    for (const SettingInfo& info : GameSettings::All()) {
        Row row;
        row.setting = info.setting;
        if (info.IsSwitch()) {
            row.toggle = &BuildSwitchRow(
                BuildRow(content, std::string("row_") + info.key, info.caption, toggleRight), info.key);
        } else {
            // There is one gap fewer than there are pills: three options take 3 * 150 - 10 = 440
            // units.
            const float width = float(info.OptionCount()) * (PillWidth + PillGap) - PillGap;
            Engine::GameObject& o =
                BuildRow(content, std::string("row_") + info.key, info.caption, width + 2 * Theme::SpaceL);
            for (int k = 0; k < info.OptionCount(); ++k) {
                // Pills are placed from the right edge inwards, the last option outermost. With
                // three options the offsets beyond SpaceL are -300, -150 and 0, so the options
                // read from left to right in index order.
                const float x = -Theme::SpaceL - float(info.OptionCount() - 1 - k) * (PillWidth + PillGap);
                Engine::Button& b = TextButton(o, std::string("option_") + info.optionIds[size_t(k)], "",
                                               Theme::Colors::SurfaceDim(), Theme::Colors::Ink(), {1, 0.5f},
                                               {PillWidth, PillHeight}, {x, 0});
                ChoicePill pill;
                pill.button = &b;
                // The button's own image is the pill's background. ShowValue checks it for null
                // before colouring it.
                pill.fill = b.Object().GetComponent<Engine::UIImage>();
                pill.label = &Label(b.Object(), "label", info.optionCaptions[size_t(k)], Theme::TextSmall,
                                    Theme::Colors::Ink());
                // Copied so that the click handler owns its setting and option index and refers to
                // nothing of this loop, whose row is moved away below.
                const Setting setting = info.setting;
                // A click only writes the option's index. The pills change colour when the
                // settings report the change to the handler added in Bind.
                b.OnClick().Add([setting, k] {
                    if (GameSettings::Exists())
                        GameSettings::Instance()->Set(setting, k);
                });
                row.pills.push_back(pill);
            }
        }
        popup.rows.push_back(std::move(row));
    }
    // Must come after the last row is added: Bind connects the settings once, so a row added later
    // would neither show its value nor write it.
    popup.Bind();
    return popup;
}

// Returns null for a setting without a row. The pointer leads into rows, so it must not be kept
// across a change to that vector.
const GameSettingsPopup::Row* GameSettingsPopup::FindRow(Setting setting) const {
    for (const Row& row : rows)
        if (row.setting == setting)
            return &row;
    return nullptr;
}

void GameSettingsPopup::OnShowing(const PopupData& inData) {
    Popup::OnShowing(inData);
    Bind();
}

// Sets the controls from the managers without animation and only then listens to them, so binding
// never switches anything; done once per manager, whenever both exist.
void GameSettingsPopup::Bind() {
    // Each manager has its own flag, so one that appears late is still bound on a later showing
    // without subscribing twice to the other.
    if (!soundBound && SoundManager::Exists()) {
        soundBound = true;
        SoundManager* sounds = SoundManager::Instance();
        if (musicToggle) {
            musicToggle->SetToggle(sounds->IsMusicOn(), false);
            // Looks the manager up again at each change instead of keeping the pointer, so a
            // switch flipped after the manager is gone does nothing.
            musicToggle->OnValueChanged().Add([](bool on) {
                if (SoundManager::Exists())
                    SoundManager::Instance()->SetSoundTypeOnOff(SoundType::Music, on);
            });
        }
        if (soundToggle) {
            soundToggle->SetToggle(sounds->IsSoundEffectsOn(), false);
            soundToggle->OnValueChanged().Add([](bool on) {
                if (SoundManager::Exists())
                    SoundManager::Instance()->SetSoundTypeOnOff(SoundType::SoundEffect, on);
            });
        }
    }
    if (!settingsBound && GameSettings::Exists()) {
        settingsBound = true;
        // Remembered so that OnDestroy can tell whether the current instance is still the one that
        // holds the handler.
        boundSettings = GameSettings::Instance();
        for (const Row& row : rows) {
            ShowValue(row, boundSettings->Get(row.setting), false);
            if (row.toggle) {
                const Setting setting = row.setting;
                // Switch settings are stored as integers, 1 for on and 0 for off. The setting is
                // captured by value, so the handler does not depend on the row's address.
                row.toggle->OnValueChanged().Add([setting](bool on) {
                    if (GameSettings::Exists())
                        GameSettings::Instance()->Set(setting, on ? 1 : 0);
                });
            }
        }
        // Captures this, so the token is kept for removal in OnDestroy. A switch moves with
        // animation only while the popup is open.
        changedHandler = boundSettings->OnChanged().Add([this](Setting setting, int value) {
            if (const Row* row = FindRow(setting))
                ShowValue(*row, value, IsOpen());
        });
    }
}

// For a switch, every value but 0 means on. For a choice, the value is the pill's index: 1 of
// three fills the middle pill and resets the other two, and a value outside the range leaves none
// filled. Pills ignore animate and change at once.
void GameSettingsPopup::ShowValue(const Row& row, int value, bool animate) {
    if (row.toggle) {
        // When the change came from this switch it already has the new state, so it is not set a
        // second time.
        if (row.toggle->IsOn() != (value != 0))
            row.toggle->SetToggle(value != 0, animate);
        return;
    }
    for (size_t k = 0; k < row.pills.size(); ++k) {
        const bool chosen = int(k) == value;
        if (row.pills[k].fill)
            row.pills[k].fill->SetColor(chosen ? Theme::Colors::Accent() : Theme::Colors::SurfaceDim());
        if (row.pills[k].label)
            row.pills[k].label->SetColor(chosen ? Theme::Colors::OnAccent() : Theme::Colors::Ink());
    }
}

void GameSettingsPopup::OnDestroy() {
    // The stored pointer is compared before it is used: after the settings have been destroyed or
    // replaced it may dangle, and the token belongs to the instance that issued it.
    if (boundSettings && GameSettings::Exists() && GameSettings::Instance() == boundSettings)
        boundSettings->OnChanged().Remove(changedHandler);
    boundSettings = nullptr;
    Popup::OnDestroy();
}

} // namespace Cobaltine::Tintwork
