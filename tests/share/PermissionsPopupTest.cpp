/*
 * Runs the permissions popup in a headless app and checks its message, its closing button and the
 * case of a missing permission name. The fixture builds a canvas, an event system and a popup
 * manager, then the popup itself. The tests open the popup by its id through the manager, step the
 * app and read the popup's state.
 */
#include "share/PermissionsPopup.h"
#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/gfx/Text.h"
#include "engine/sdl/HeadlessApp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIObject.h"
#include "ui/popups/PopupManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

struct PermissionsPopupScene : ::testing::Test {
    Engine::HeadlessApp app{540, 960};
    PopupManager* popups = nullptr;
    PermissionsPopup* popup = nullptr;
    void SetUp() override {
        ASSERT_TRUE(app.Ok());
        Engine::Resources::SetRoot(TW_SHARE_TEST_RESOURCES);
        Engine::Canvas& canvas = Engine::UIObject::CreateCanvas(app.GetScene(), "popups");
        // Width and height both give a ratio of 0.5 on the 540 x 960 screen, so the canvas scale
        // is a half whichever axis decides it.
        canvas.SetReferenceResolution({1080, 1920});
        app.GetScene().CreateObject("events").AddComponent<Engine::EventSystem>();
        popups = &app.GetScene().CreateObject("popup manager").AddComponent<PopupManager>();
        popup = &PermissionsPopup::Build(canvas.Object(), popups);
        ASSERT_TRUE(app.Step());
    }
};

TEST_F(PermissionsPopupScene, ShowsTheMessageNamingThePermissionAndItsButtonClosesIt) {
    popups->Show(PermissionsPopup::Id, {std::string("Storage")});
    // The state is read only after a second of stepping, not straight after Show.
    ASSERT_TRUE(app.StepSeconds(1));
    EXPECT_EQ(popup->GetState(), Popup::State::Shown);
    EXPECT_EQ(popup->messageText->GetText(),
              "The required permission has not been granted to this application.\n\nPlease open your device "
              "settings "
              "and give this application the required Storage permission. Thank you!");
    // A picture is written only when TW_SHOTS names a folder; an ordinary run leaves no file.
    if (const char* dir = std::getenv("TW_SHOTS"))
        app.SaveScreenshot(std::string(dir) + "/permissions-popup.png");
    // The OK button sits at the bottom of the panel: centre x, 105 canvas units above the panel's
    // bottom edge (the panel is 720 high, centred), at half scale on this 540 x 960 screen.
    const float buttonY = 480 + (360 - 105) * 0.5f;
    // Screen y grows downwards, so the button lies below the middle: 480 + 255 * 0.5 = 607.5.
    ASSERT_TRUE(app.Tap(270, buttonY));
    ASSERT_TRUE(app.StepSeconds(1));
    EXPECT_EQ(popup->GetState(), Popup::State::Hidden);
}

TEST_F(PermissionsPopupScene, OpenedWithoutANameItStillShowsAndSaysSo) {
    LogCapture cap;
    // Without the argument list the name is missing, which must cost a warning but not the popup.
    popups->Show(PermissionsPopup::Id);
    ASSERT_TRUE(app.StepSeconds(1));
    EXPECT_EQ(popup->GetState(), Popup::State::Shown);
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "[PermissionsPopup] Opened without the permission's name."));
}
