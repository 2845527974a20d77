/*
 * Tests the settings popup together with the sound manager and the save file. Build creates the
 * saves and sounds first, then a canvas with two toggles and the popup, and registers the popup
 * with a PopupManager. Taps enter as pointer events, reach a toggle and from there the sound
 * manager; when the popup opens, values flow the other way, from the sound manager to the toggles.
 * Restart ends the scene and so writes the save file, after which Build must be called again to
 * get a new scene and new pointers.
 */
#include "ui/settings/SettingsPopup.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Display.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "sound/SoundTestSupport.h"
#include "ui/popups/PopupManager.h"
#include "ui/settings/ToggleSlider.h"

#include <gtest/gtest.h>

using namespace Cobaltine;
using Engine::GameObject;

namespace {

// The settings popup over a 1000 x 2000 screen at scale 1: a panel with the music toggle's track
// centred at screen (500, 1100) and the effects toggle's at (500, 900), each 200 x 60.
struct SettingsScene : TestSupport::SoundScene {
    // Both pointers are set by Build and refer to objects of the current scene, so they must not
    // be used between Restart and the next Build.
    SettingsPopup* popup = nullptr;
    PopupManager* popups = nullptr;

    void SetUp() override {
        SoundScene::SetUp();
        // Display and Input are static and outlive a test. They are reset before and after each
        // one so that a size or a held pointer doesn't reach the next.
        Engine::Display::Reset();
        Engine::Display::SetSize(1000, 2000);
        Engine::Input::Reset();
    }
    void TearDown() override {
        SoundScene::TearDown();
        Engine::Input::Reset();
        Engine::Display::Reset();
    }

    // Builds a track with a handle as its child. Both get a Graphic so that pointer presses can
    // hit them, and y is the offset from the screen centre: 100 puts the track at 1000 + 100 =
    // 1100.
    ToggleSlider& Toggle(GameObject& parent, const char* name, float y) {
        GameObject& track = Engine::UIObject::Create(name, parent);
        auto& rt = Engine::UIObject::RectOf(track);
        rt.SetSizeDelta({200, 60});
        rt.SetAnchoredPosition({0, y});
        track.AddComponent<Engine::Graphic>();
        GameObject& handle = Engine::UIObject::Create("handle", track);
        Engine::UIObject::RectOf(handle).SetSizeDelta({60, 60});
        handle.AddComponent<Engine::Graphic>();
        // The handle and the slide area are assigned while the component is added, so it never
        // runs without them.
        return track.AddConfigured<ToggleSlider>([&](ToggleSlider& t) {
            t.handle = &Engine::UIObject::RectOf(handle);
            t.handleSlideArea = &rt;
            t.handleFollowsMouse = false;
        });
    }
    // The whole scene of one run: saves, sounds, and the popup.
    void Build() {
        AddSaves();
        AddSounds();
        scene->CreateObject("events").AddComponent<Engine::EventSystem>();
        auto& canvas = scene->CreateObject("canvas").AddConfigured<Engine::Canvas>(
            [](Engine::Canvas& c) { c.SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize); });
        GameObject& o = Engine::UIObject::Create("settings", canvas.Object());
        auto& rt = Engine::UIObject::RectOf(o);
        rt.SetAnchors({0, 0}, {1, 1});
        rt.SetSizeDelta({0, 0});
        Popup::AddDimmedBackdrop(o);
        ToggleSlider& music = Toggle(o, "music", 100);
        ToggleSlider& effects = Toggle(o, "effects", -100);
        popup = &o.AddConfigured<SettingsPopup>([&](SettingsPopup& p) {
            p.musicToggle = &music;
            p.soundToggle = &effects;
        });
        popups = &scene->CreateObject("popups").AddComponent<PopupManager>();
        popups->AddPopup("settings", *popup);
        Step();
    }
    // Input is pushed between BeginFrame and Step, so the step sees it as input of this frame.
    void Frame(std::function<void()> push = [] {}) {
        Engine::Input::BeginFrame();
        push();
        Step();
    }
    void Tap(Vec2 p) {
        // Press and release go into separate frames, as a real tap would, and the 30 steps that
        // follow give the toggle time to settle before a test reads it.
        Frame([p] { Engine::Input::PushPointerDown(0, p); });
        Frame([p] { Engine::Input::PushPointerUp(0, p); });
        Step(30);
    }
    SoundManager& Sounds() { return *SoundManager::Instance(); }
};

} // namespace

TEST_F(SettingsScene, OpeningTheSettingsNeverSwitchesASound) {
    Build();
    // Music is switched off before the listener is added, so this change isn't counted. It also
    // makes the popup's opening bring the toggle to a value other than on.
    Sounds().SetSoundTypeOnOff(SoundType::Music, false);
    int switches = 0;
    Sounds().OnSoundTypeChanged().Add([&](SoundType, bool) { ++switches; });
    popups->Show("settings");
    Step(30);
    EXPECT_FALSE(popup->musicToggle->IsOn()); // set from the sound manager, silently
    EXPECT_TRUE(popup->soundToggle->IsOn());
    EXPECT_EQ(switches, 0);
    EXPECT_FALSE(Sounds().IsMusicOn());
    EXPECT_TRUE(Sounds().IsSoundEffectsOn());
}

TEST_F(SettingsScene, TogglesSwitchTheSoundsAndMusicStaysOffAfterARestart) {
    Build();
    ASSERT_TRUE(Sounds().IsMusicOn());
    ASSERT_EQ(Sounds().LoopingAudioSources().size(), 1u); // the start-up music
    popups->Show("settings");
    Step(30);
    // The track is 200 wide and centred at 500, so it spans 400 to 600: 420 lies in its left, off
    // half and 580 in its right, on half.
    Tap({420, 1100}); // the music track's left half
    EXPECT_FALSE(popup->musicToggle->IsOn());
    EXPECT_FALSE(Sounds().IsMusicOn());
    EXPECT_TRUE(Sounds().LoopingAudioSources().empty());
    // Effects are switched twice, so the restart below must bring back one sound type off and the
    // other on. A single shared flag couldn't pass both checks.
    Tap({420, 900}); // effects off, then on again
    Tap({580, 900});
    EXPECT_TRUE(Sounds().IsSoundEffectsOn());

    Restart(); // the save manager writes the file as the scene ends
    Build();
    EXPECT_FALSE(Sounds().IsMusicOn());
    EXPECT_TRUE(Sounds().IsSoundEffectsOn());
    // A few steps give start-up music the chance to begin, so an empty list means it was held back
    // and not merely late.
    Step(10);
    EXPECT_TRUE(Sounds().LoopingAudioSources().empty()); // no music after the restart either
    popups->Show("settings");
    Step(30);
    EXPECT_FALSE(popup->musicToggle->IsOn());
    // The handle rests at the left end of the slide area, half the track's width of 200 from its
    // centre.
    EXPECT_FLOAT_EQ(popup->musicToggle->handle->AnchoredPosition().x, -100);
    EXPECT_TRUE(popup->soundToggle->IsOn());
    // And on again: the music starts from its beginning.
    Tap({580, 1100});
    EXPECT_TRUE(Sounds().IsMusicOn());
    EXPECT_EQ(Sounds().LoopingAudioSources().size(), 1u);
}
