/*
 * Plays the gallery app headless at 540 x 960 and checks how its screens and popups respond to
 * taps, keys, drags and system events. The fixture loads the scene over a temporary data
 * directory; the tests then tap fixed points, step time until animations end, and read the result
 * from the manager singletons, scene objects, captured frames or the save file. Calling Start()
 * again stands for a restart, because the directory outlives the app.
 */
#include "app/GalleryNavigation.h"
#include "app/AppMain.h"
#include "app/GalleryScene.h"
#include "engine/Resources.h"
#include "engine/gfx/Text.h"
#include "engine/sdl/Device.h"
#include "engine/sdl/HeadlessApp.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Display.h"
#include "engine/ui/RectTransform.h"
#include "save/SaveFileCodec.h"
#include "save/TempDataDir.h"
#include "sound/SoundManager.h"
#include "ui/popups/PopupManager.h"
#include "ui/screens/Screen.h"
#include "ui/screens/ScreenManager.h"
#include "ui/settings/SettingsPopup.h"
#include "ui/settings/ToggleSlider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;
using Engine::HeadlessApp;

namespace {

// Screen points of the 540 x 960 gallery (top-left origin, as in a screenshot).
constexpr float ScreensPill[] = {82, 97}, PopupPill[] = {168, 97}, SettingsPill[] = {254, 97};
constexpr float NiceButton[] = {173, 552}, FirstTile[] = {78, 148};
// The two toggle points are the halves of one switch on row 440: a tap at x 350 turns music off, a
// tap at x 440 turns it on.
constexpr float MusicToggleLeft[] = {350, 440}, MusicToggleRight[] = {440, 440}, DoneButton[] = {270, 578};

// Creates the folder on demand, and an existing one is no error. The path pieces are joined at
// compile time, so TW_BINARY_DIR must be a string literal.
std::string ShotPath(const std::string& name) {
    std::filesystem::create_directories(TW_BINARY_DIR "/screenshots");
    return TW_BINARY_DIR "/screenshots/" + name;
}

struct GalleryNavigation : ::testing::Test {
    // Declared before app so that it is destroyed after it: the app saves as it ends and still
    // needs the directory.
    TestSupport::TempDataDir dir;
    std::unique_ptr<HeadlessApp> app;

    void SetUp() override { Start(); }
    void Start() {
        // Ends the old app before the new one is built. Assigning alone would construct the second
        // app while the first was still alive.
        app.reset();
        app = std::make_unique<HeadlessApp>(540, 960);
        ASSERT_TRUE(app->Ok());
        Engine::Resources::SetRoot(TW_APP_TEST_RESOURCES);
        Engine::Device::SetDataDir(dir.Path());
        RegisterScenes();
        ASSERT_TRUE(app->GetScene().LoadScene(GalleryScene::Name));
        ASSERT_TRUE(app->Step(2));
    }
    bool Tap(const float* p) { return app->Tap(p[0], p[1]); }
    // Looked up on each call, so no reference is kept across a Start() that replaces the app.
    ScreenManager& Screens() { return *ScreenManager::Instance(); }
    PopupManager& Popups() { return *PopupManager::Instance(); }
    Screen& ScreenById(const char* id) { return *Screens().FindScreen(id); }
    // Zero is the resting place of the screen in view; during a swipe, negative is to the left and
    // positive to the right.
    float X(const char* id) { return ScreenById(id).RectT()->AnchoredPosition().x; }
};

} // namespace

TEST_F(GalleryNavigation, StartsOnTheHomePageWithTheOtherScreensHidden) {
    EXPECT_EQ(Screens().CurrentScreenId(), Gallery::HomeScreen);
    EXPECT_FLOAT_EQ(ScreenById(Gallery::GridScreen).CG()->Alpha(), 0);
    EXPECT_FLOAT_EQ(ScreenById(Gallery::AboutScreen).CG()->Alpha(), 0);
    EXPECT_TRUE(Popups().ActivePopups().empty());
}

TEST_F(GalleryNavigation, TheSwitcherSwipesToTheGridAndBackReversesIt) {
    ASSERT_TRUE(Tap(ScreensPill));
    // 0.1 s stops inside the swipe, with both screens off their resting places; the further 0.4 s
    // completes it.
    ASSERT_TRUE(app->StepSeconds(0.1));
    EXPECT_LT(X(Gallery::HomeScreen), 0); // leaving to the left
    EXPECT_GT(X(Gallery::GridScreen), 0); // entering from the right
    ASSERT_TRUE(app->SaveScreenshot(ShotPath("gallery-swipe-half.png")));
    ASSERT_TRUE(app->StepSeconds(0.4));
    EXPECT_EQ(Screens().CurrentScreenId(), Gallery::GridScreen);
    EXPECT_FLOAT_EQ(X(Gallery::GridScreen), 0);

    ASSERT_TRUE(app->Key(Engine::KeyCode::Escape));
    ASSERT_TRUE(app->StepSeconds(0.1));
    EXPECT_LT(X(Gallery::HomeScreen), 0); // entering from the left
    EXPECT_GT(X(Gallery::GridScreen), 0); // leaving to the right
    ASSERT_TRUE(app->StepSeconds(0.4));
    EXPECT_EQ(Screens().CurrentScreenId(), Gallery::HomeScreen);
}

TEST_F(GalleryNavigation, TheGridNumbersItsTilesAndReportsATap) {
    ASSERT_TRUE(Tap(ScreensPill));
    ASSERT_TRUE(app->StepSeconds(0.5));
    ASSERT_TRUE(Tap(FirstTile));
    auto* status = app->GetScene().Find("gallery_canvas/grid_screen/column/header/status");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetComponent<Engine::Text>()->GetText(), "Tapped tile 1");
    // Drag the grid a long way: the tile views stay few.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(app->Drag(270, 900, 270, 200, 0.1));
    // The five drags add up to 3500 pixels of pointer travel; this second lets the scrolling
    // settle before the tiles are counted.
    ASSERT_TRUE(app->StepSeconds(1));
    size_t views = 0;
    // Counts by object name across the whole scene, so the home page's tiles are included and the
    // bound is 200 + 75 = 275.
    for (auto* tile : app->GetScene().FindComponents<Engine::Text>())
        views += tile->Object().Name() == "number";
    EXPECT_LE(views, 200u + 15u * 5u); // the home page's 200 tiles, and 15 rows of the grid at most
    ASSERT_TRUE(app->SaveScreenshot(ShotPath("gallery-grid-scrolled.png")));
}

TEST_F(GalleryNavigation, APopupOverAScreenReportsItsActionAndTheBackKeyClosesItFirst) {
    ASSERT_TRUE(Tap(PopupPill));
    ASSERT_TRUE(app->StepSeconds(0.5));
    EXPECT_EQ(Popups().TopPopupId(), Gallery::DemoPopup);
    ASSERT_TRUE(app->SaveScreenshot(ShotPath("gallery-popup.png")));
    ASSERT_TRUE(Tap(ScreensPill)); // below the backdrop: swallowed
    EXPECT_EQ(Screens().CurrentScreenId(), Gallery::HomeScreen);
    ASSERT_TRUE(Tap(NiceButton));
    auto* status = app->GetScene().Find("gallery_canvas/page/buttons/status");
    EXPECT_EQ(status->GetComponent<Engine::Text>()->GetText(), "Popup: nice");
    ASSERT_TRUE(app->StepSeconds(0.5));

    ASSERT_TRUE(Tap(PopupPill));
    ASSERT_TRUE(app->StepSeconds(0.5));
    // Key() gives false once the app stops, so ASSERT_TRUE here and EXPECT_FALSE on the last press
    // tell closing a popup from quitting.
    ASSERT_TRUE(app->Key(Engine::KeyCode::Escape)); // closes the popup, does not quit
    EXPECT_EQ(status->GetComponent<Engine::Text>()->GetText(), "Popup cancelled");
    EXPECT_FALSE(Engine::Device::QuitRequested());
    // Lets the close finish, so the next Escape finds no popup and reaches the home screen.
    ASSERT_TRUE(app->StepSeconds(0.5));
    EXPECT_FALSE(app->Key(Engine::KeyCode::Escape)); // the home screen: quits
    EXPECT_TRUE(Engine::Device::QuitRequested());
}

TEST_F(GalleryNavigation, MusicSwitchedOffInTheSettingsStaysOffAfterARestart) {
    ASSERT_TRUE(SoundManager::Instance()->IsMusicOn());
    ASSERT_TRUE(Tap(SettingsPill));
    ASSERT_TRUE(app->StepSeconds(0.4));
    EXPECT_EQ(Popups().TopPopupId(), Gallery::SettingsPopupId);
    ASSERT_TRUE(app->SaveScreenshot(ShotPath("gallery-settings-on.png")));
    ASSERT_TRUE(Tap(MusicToggleLeft));
    ASSERT_TRUE(app->StepSeconds(0.4));
    EXPECT_FALSE(SoundManager::Instance()->IsMusicOn());
    EXPECT_TRUE(SoundManager::Instance()->IsSoundEffectsOn());
    ASSERT_TRUE(app->SaveScreenshot(ShotPath("gallery-settings-music-off.png")));
    ASSERT_TRUE(Tap(DoneButton));
    ASSERT_TRUE(app->StepSeconds(0.4));
    EXPECT_TRUE(Popups().ActivePopups().empty());

    Start(); // the app ends (saving) and starts again on the same data directory
    EXPECT_FALSE(SoundManager::Instance()->IsMusicOn());
    ASSERT_TRUE(Tap(SettingsPill));
    ASSERT_TRUE(app->StepSeconds(0.4));
    auto* popup = app->GetScene().FindComponent<SettingsPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->musicToggle->IsOn());
    EXPECT_TRUE(popup->soundToggle->IsOn());
    ASSERT_TRUE(Tap(MusicToggleRight));
    EXPECT_TRUE(SoundManager::Instance()->IsMusicOn());
}

TEST_F(GalleryNavigation, TheWindowsCloseButtonQuitsFromAnyScreenAfterTheSave) {
    ASSERT_TRUE(Tap(ScreensPill));
    ASSERT_TRUE(app->StepSeconds(0.5));
    PopupManager::Instance()->Show(Gallery::SettingsPopupId);
    // Switched off so that the file has to hold a changed value; sound effects start out on.
    SoundManager::Instance()->SetSoundTypeOnOff(SoundType::SoundEffect, false);
    app->GetApp().PushSystemEvent(Engine::App::SystemEvent::Quit);
    EXPECT_FALSE(app->Step()); // no back step, no popup closing: the app stops
    EXPECT_EQ(Screens().CurrentScreenId(), Gallery::GridScreen);
    // Ends the app before the file is read, so that its save is complete.
    app.reset();
    const auto bytes = TestSupport::TempDataDir::Read(dir.SaveFile());
    ASSERT_TRUE(bytes.has_value());
    const auto json = SaveFileCodec::DecodeDocument(*bytes);
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["sound_manager"]["is_sound_effects_on"], false);
}

TEST_F(GalleryNavigation, UnknownIdsAreLoggedAndChangeNothing) {
    // The capture has to exist before the calls whose messages it checks.
    LogCapture log;
    Screens().Show("nowhere");
    Popups().Show("nothing");
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[ScreenController] Could not find screen with the given screenId: nowhere"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[PopupController] Popup with id nothing does not exist"));
    EXPECT_EQ(Screens().CurrentScreenId(), Gallery::HomeScreen);
    EXPECT_TRUE(Popups().ActivePopups().empty());
}

TEST_F(GalleryNavigation, TheGridScreenKeepsClearOfAFakeNotch) {
    Engine::Display::FakeNotch(60, 24); // screen pixels, at scale 1 here
    ASSERT_TRUE(Tap(ScreensPill));
    ASSERT_TRUE(app->StepSeconds(0.5));
    const auto bounds = ScreenById(Gallery::GridScreen).RectT()->ScreenBounds(); // y up
    // With y up, the top edge is y + height: 960 - 60 = 900, while the bottom edge sits at 24.
    EXPECT_NEAR(bounds.y + bounds.height, 960 - 60, 0.5f);
    EXPECT_NEAR(bounds.y, 24, 0.5f);
    ASSERT_TRUE(app->SaveScreenshot(ShotPath("gallery-grid-notch.png")));
    // The header card starts 16 below the notch: the rows above it show the backdrop's wash.
    const Engine::Image frame = app->Capture();
    // Image rows count from the top, so row 40 lies inside the 60-pixel notch band, and row 60 +
    // 16 + 8 = 84 lies 8 pixels inside the white card.
    EXPECT_NE(frame.GetPixel(270, 40), (Engine::Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(frame.GetPixel(270, 60 + 16 + 8), (Engine::Rgba8{255, 255, 255, 255}));
    // The notch is set through a static call, not on this app, so it is cleared for tests that
    // follow in the same process.
    Engine::Display::FakeNotch(0, 0);
}
