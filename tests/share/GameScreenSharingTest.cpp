/*
 * Presses the share and save buttons of a game screen, steps the frames a capture takes, and
 * checks the plugin calls, the written image and the notification or popup that follows. The base
 * fixture answers through a recording plugin whose flags the tests switch; the derived one puts
 * the desktop plugin in its place, over a temporary home. The plugin and the data directory are
 * global settings, so each test sets them before its screen is used, and the plugin is cleared
 * again at the end.
 */
#include "DesktopTestSupport.h"
#include "RecordingPlugin.h"
#include "ShareTestSupport.h"

#include "../save/TempDataDir.h"
#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/gfx/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIObject.h"
#include "game/GameManager.h"
#include "share/DesktopSharePlugin.h"
#include "share/GameScreenSharing.h"
#include "share/NativePlugin.h"
#include "share/PermissionsPopup.h"
#include "share/ShareManager.h"
#include "ui/popups/PopupManager.h"

using namespace ShareTest;

// The completion layer's buttons with everything they use: the capture, the share manager, the
// popups with the "permissions" popup, a game manager playing a finished two-colour picture, and
// the notifications the screen would show, recorded.
struct SharingButtons : CaptureScene {
    RecordingPlugin recording;
    // SetUp installs whatever this points to, so a derived fixture can choose another plugin in
    // its constructor.
    ISharePlugin* plugin = &recording;
    // Its constructor sets the storage directory that the shared image is written under, so this
    // is done before SetUp runs.
    TestSupport::TempDataDir data;
    std::unique_ptr<LevelData> level = TwoRegionLevel("fox", 80, 40);
    std::vector<std::string> notifications;
    PopupManager* popups = nullptr;
    PermissionsPopup* permissions = nullptr;
    GameScreenSharing* sharing = nullptr;
    Engine::GameObject* container = nullptr;
    Engine::Button *twitter = nullptr, *instagram = nullptr, *other = nullptr, *save = nullptr;

    void SetUp() override {
        CaptureScene::SetUp();
        // Marks the second region as coloured, which makes the right half blue in the captures
        // instead of white.
        level->LevelSaveData()->coloredRegions.Add(1);
        Engine::Resources::SetRoot(TW_SHARE_TEST_RESOURCES);
        NativePlugin::SetPlugin(plugin);
        Engine::Scene& scene = app.GetScene();
        scene.CreateObject("game").AddComponent<GameManager>().SetActiveLevelData(level.get());
        scene.CreateObject("share").AddComponent<ShareManager>();
        Engine::Canvas& canvas = Engine::UIObject::CreateCanvas(scene, "canvas");
        popups = &scene.CreateObject("popups").AddComponent<PopupManager>();
        permissions = &PermissionsPopup::Build(canvas.Object(), popups);
        container = &Engine::UIObject::Create("share_buttons", canvas.Object());
        auto button = [](Engine::GameObject& parent, const char* name) {
            return &Engine::UIObject::Create(name, parent).AddComponent<Engine::Button>();
        };
        twitter = button(*container, "twitter");
        instagram = button(*container, "instagram");
        other = button(*container, "other");
        save = button(canvas.Object(), "save");
        sharing = &canvas.Object().AddConfigured<GameScreenSharing>([&](GameScreenSharing& s) {
            s.shareButtonsContainer = container;
            s.twitterButton = twitter;
            s.instagramButton = instagram;
            s.shareOtherButton = other;
            s.saveButton = save;
            s.showNotification = [this](const std::string& m) { notifications.push_back(m); };
        });
        // Comes after SetPlugin, because whether the buttons show depends on the plugin being
        // there.
        sharing->ShowButtons();
        ASSERT_TRUE(app.Step());
    }
    // The installed plugin is a member of this fixture, so the global pointer must not outlive it.
    void TearDown() override { NativePlugin::SetPlugin(nullptr); }
    // A click on a button, and the frame the capture arrives in.
    void Click(Engine::Button* b) {
        // The press only starts the capture; the two frames after it let the result arrive, so
        // tests can check right after Click returns.
        b->Press();
        app.Step(2);
    }
};

TEST_F(SharingButtons, TheButtonsShowWhenThePluginExistsAndEachCapturesThePicture) {
    EXPECT_TRUE(container->ActiveInHierarchy());
    EXPECT_TRUE(save->Object().ActiveInHierarchy());
    Click(twitter);
    Click(instagram);
    Click(other);
    const std::string image = data.Path() + "/images/share_image.png";
    // The three shares use one file name, so each capture replaces the one before it.
    EXPECT_EQ(recording.calls,
              (std::vector<std::string>{"twitter " + image, "instagram " + image, "other " + image}));
    // A share that went well says nothing to the player; only saves confirm.
    EXPECT_TRUE(notifications.empty());
    // The shared file is the finished picture.
    auto png = Engine::Image::LoadPng(image);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width(), 80);
    EXPECT_EQ(png->GetPixel(20, 20), Red8);
    EXPECT_EQ(png->GetPixel(60, 20), Blue8);
}

TEST_F(SharingButtons, AppsThatAreNotInstalledAreNamedInTheNotification) {
    recording.installed = false;
    Click(twitter);
    Click(instagram);
    EXPECT_EQ(notifications,
              (std::vector<std::string>{"Twitter is not installed", "Instagram is not installed"}));
}

TEST_F(SharingButtons, ASaveShowsPictureSavedOrThePermissionsPopupNamingStorage) {
    Click(save);
    EXPECT_EQ(notifications, std::vector<std::string>{"Picture saved to device!"});
    recording.granted = false;
    Click(save);
    // Still the one message from the first save: a refused permission opens the popup in place of
    // a notification.
    EXPECT_EQ(notifications.size(), 1u);
    EXPECT_EQ(popups->TopPopupId(), "permissions");
    EXPECT_NE(permissions->messageText->GetText().find("the required Storage permission"), std::string::npos);
}

TEST_F(SharingButtons, WithoutAPluginTheButtonsAreHidden) {
    NativePlugin::SetPlugin(nullptr);
    LogCapture cap;
    // A second screen over the same buttons, which the first one made visible in SetUp.
    // ShowButtons therefore has to switch them off, not merely leave them alone.
    auto& hidden = app.GetScene()
                       .CreateObject("other screen")
                       .AddConfigured<GameScreenSharing>([&](GameScreenSharing& s) {
                           s.shareButtonsContainer = container;
                           s.saveButton = save;
                       });
    hidden.ShowButtons();
    EXPECT_FALSE(container->ActiveInHierarchy());
    EXPECT_FALSE(save->Object().ActiveInHierarchy());
}

TEST_F(SharingButtons, ASharedImageThatCannotBeWrittenIsReported) {
    const std::string notADir = data.Path() + "/file";
    // A plain file stands where the data directory should be, so the images folder cannot be made.
    // Unlike a read-only folder, this also stops a test run as root.
    std::ofstream(notADir) << "x";
    Engine::Storage::SetDataDir(notADir);
    LogCapture cap;
    Click(other);
    Click(twitter);
    Click(save);
    const std::string message = "The picture could not be saved: cannot write to " + notADir + "/images";
    // Sharing and saving both need the image file first, so the three buttons end in the same
    // message, and the failed save does not open the permissions popup.
    EXPECT_EQ(notifications, (std::vector<std::string>{message, message, message}));
    EXPECT_EQ(popups->TopPopupId(), "");
}

struct SharingButtonsOnTheDesktop : SharingButtons {
    TempDesktop home;
    DesktopSharePlugin desktop;
    // The base constructor has already chosen the recording plugin; this replaces it before SetUp
    // installs one.
    SharingButtonsOnTheDesktop() { plugin = &desktop; }
    void SetUp() override {
        // HOME has to point at the temporary folder before anything is saved, or the picture would
        // land in the real home folder.
        home.Make();
        SharingButtons::SetUp();
    }
    void TearDown() override {
        // The plugin is uninstalled before the folders it writes to are removed.
        SharingButtons::TearDown();
        home.Remove();
    }
};

TEST_F(SharingButtonsOnTheDesktop, SavingLeavesAPngOfThePictureInPicturesAndNamedAppsAreNotInstalled) {
    Click(save);
    EXPECT_EQ(notifications, std::vector<std::string>{"Picture saved to device!"});
    const auto files = TempDesktop::FilesIn(home.home + "/Pictures/Tintwork");
    // An assertion, because the lines below read files[0].
    ASSERT_EQ(files.size(), 1u);
    // This plugin runs on its default clock, so only the start of the name can be known.
    EXPECT_EQ(files[0].rfind("fox-", 0), 0u) << files[0];
    auto png = Engine::Image::LoadPng(home.home + "/Pictures/Tintwork/" + files[0]);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width(), 80);
    EXPECT_EQ(png->Height(), 40);
    EXPECT_EQ(png->GetPixel(20, 20), Red8);
    EXPECT_EQ(png->GetPixel(60, 20), Blue8);
    Click(twitter);
    EXPECT_EQ(notifications.back(), "Twitter is not installed");
}

TEST_F(SharingButtonsOnTheDesktop, AMissingOpenerSaysWhereTheImageWas) {
    ::setenv("PATH", home.root.c_str(), 1);
    LogCapture cap;
    // PATH now names a folder that holds only the home and config folders, so no opener is found.
    // The image was written before the opener was looked for, which is why the message can name
    // its path in the data directory.
    Click(other);
    EXPECT_EQ(notifications, std::vector<std::string>{"The picture could not be opened; it was saved to " +
                                                      data.Path() + "/images/share_image.png"});
}
