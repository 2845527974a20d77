// The player's own pictures in the real game scene, headless, driven by scripts of the game's own
// steps and by dropped files: a picture made by the test becomes a tile of My Pictures, opens, keeps
// its progress over a restart and is deleted again; a cancelled import and a refused file leave
// nothing behind; a photo is previewed in the colours picked before it is kept.
#include "CompilerTestPictures.h"
#include "GameSceneFixture.h"
#include "ImportFiles.h"
#include "TestPhoto.h"

#include "ads/MobileAdsManager.h"
#include "ads/simulated/SimulatedAdOverlay.h"
#include "ads/ui/ConsentPopup.h"
#include "app/AdsSetup.h"
#include "app/AppMain.h"
#include "app/GameScene.h"
#include "app/MyPicturesScriptSteps.h"
#include "app/NavigationScriptSteps.h"
#include "common/Log.h"
#include "common/Worker.h"
#include "engine/GameObject.h"
#include "engine/ResourceRequest.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/gfx/Text.h"
#include "engine/sdl/HeadlessApp.h"
#include "engine/sdl/ScriptRunner.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/GameManager.h"
#include "import/ImportedLevels.h"
#include "picture/PreviewScript.h"
#include "ui/import/ImportPopup.h"
#include "ui/import/MyPictures.h"
#include "ui/library/LevelGrid.h"
#include "ui/library/LibraryScreen.h"
#include "ui/library/SelectLevelPopup.h"
#include "ui/popups/PopupManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

// Packaged resources with a catalogue of two pictures made of one packaged level.
const std::string& Resources() {
    // The lambda runs on the first call only; later calls return the same path. The packaged
    // folder is therefore shared by the tests of one process, and a test that changed it would
    // change what the next one loads.
    static const std::string dir = [] {
        const fs::path out = GameSceneTesting::PackagedResources("mypictures");
        // Each file holds its id on the first line and the shared pattern on the second, so a.txt
        // gives the id that "open-level a" uses. The temporary stream closes at the end of the
        // statement, which puts the text on disk before the catalogue is used.
        for (const char* id : {"a", "b"})
            std::ofstream(out / "levels" / (std::string(id) + ".txt")) << id << "\nlevels/pattern_1";
        std::ofstream(out / "catalogue.json")
            << R"({"categories":[{"displayName":"Tests","levels":[{"levelFile":"levels/a.txt"},)"
            << R"({"levelFile":"levels/b.txt"}]}]})";
        return out.string();
    }();
    return dir;
}

// Fixture that gives each test an empty data folder and a running game past its opening popups.
// Tests act through Run, which plays a script on the live app, then look at the game's objects
// directly; Start can be called again in the middle of a test to act as a restart on the same
// data.
class MyPicturesTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folder.
    // Members are initialised in order of declaration, so root must stay above data.
    fs::path root = fs::temp_directory_path() / ("tintwork-mypictures-run-" + std::to_string(::getpid()));
    fs::path data = root / "data";
    // Lies in the build tree and not under root, so the screenshots are still there after
    // TearDown.
    fs::path shots = fs::path(TW_BINARY_DIR) / "tests/app/my_pictures";
    std::unique_ptr<Engine::HeadlessApp> app;
    LogCapture log;
    // Stays false after the first Start of a test. A restart that still ran the consent step would
    // be answering a question whose answer is already saved.
    bool firstRun = true;

    void SetUp() override {
        // A process id can come round again, so a folder left by an earlier run is cleared first.
        // The data folder itself is not created here.
        fs::remove_all(root);
        fs::create_directories(root / "inbox");
        fs::create_directories(shots);
        // The resource root, the data folder and the scene registration must be in place before
        // Start, which loads the scene by its name.
        Engine::Resources::SetRoot(Resources());
        Engine::Storage::SetDataDir(data.string());
        RegisterScenes();
        Start(540, 960);
    }
    void TearDown() override {
        // The app goes first, then the background work is waited for, and only then is the folder
        // removed; a worker still running could otherwise use files while they are being deleted.
        app.reset();
        Worker::WaitForAllStopped(30);
        Engine::ResourceRequest::WaitForPending(10);
        fs::remove_all(root);
    }
    // A run of the game on the data folder, past the consent question and the first advertisement.
    void Start(int w, int h) {
        // Assigning the new app alone would build it while the old one was still alive. Resetting
        // first ends the old run, and the wait lets its workers stop before the new run reads the
        // same data folder.
        app.reset();
        Worker::WaitForAllStopped(30);
        app = std::make_unique<Engine::HeadlessApp>(w, h);
        ASSERT_TRUE(app->Ok());
        app->GetScene().LoadScene(GameScene::Name);
        // Only a first run asks (the answer is saved).
        Run(std::string("frames 10\n") + (firstRun ? "ads-consent 0\n" : "") +
            "wait 0.6\nads-dismiss\nframes 10\n");
        firstRun = false;
    }
    // Runs script lines with every step the game binary knows; fails the test when a step fails.
    void Run(const std::string& script) {
        // The runner is new for each script, but the app, its scene and its clock carry on, so a
        // script starts from the state the last one left.
        Engine::ScriptRunner runner;
        AdsSetup::AddScriptSteps(runner);
        GameScene::AddScriptSteps(runner);
        AddMyPicturesScriptSteps(runner);
        AddNavigationScriptSteps(runner);
        // An ASSERT leaves only this function: after a failed script the calling test body goes on
        // with its next line.
        ASSERT_TRUE(runner.Load(script)) << script;
        const auto outcome = runner.Run(app->GetApp(), app->Clock());
        // The game's logged errors are added to the failure message, since the outcome alone does
        // not tell what went wrong inside the game.
        std::string errors;
        for (const std::string& line : log.Texts(LogLevel::Error))
            errors += line + "\n";
        ASSERT_EQ(outcome, Engine::ScriptRunner::Outcome::Finished) << script << errors;
    }
    // Writes the bytes unchanged and returns the path for a "drop" step. The stream is closed
    // before the return, so the game sees a complete file; an empty vector gives an empty file.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path path = root / "inbox" / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }
    std::string Shot(const std::string& name) const { return (shots / (name + ".png")).string(); }
    // Files under <data>/imported.
    size_t ImportedFiles() const {
        size_t n = 0;
        std::error_code ec;
        // A data folder without an import folder counts as 0. The check is needed because the
        // directory iterator throws on a path that does not exist.
        if (fs::exists(data / ImportedLevels::FolderName, ec))
            for (const auto& e : fs::recursive_directory_iterator(data / ImportedLevels::FolderName))
                n += e.is_regular_file();
        return n;
    }
    GameManager& Game() { return *GameManager::Instance(); }
    // Looked up on each call, so it finds the component of the current run after Start has
    // replaced the app.
    MyPictures& Pictures() { return *app->GetScene().FindComponent<MyPictures>(true); }
    // Returns null when no level has the id, which the tests also use to prove that a picture is
    // gone. Fetch the pointer again after a restart.
    LevelData* Level(const std::string& id) {
        for (LevelData* l : Game().AllLevels())
            if (l->Id() == id)
                return l;
        return nullptr;
    }
};

TEST_F(MyPicturesTest, ADroppedPictureBecomesATileOfMyPicturesThatOpensSurvivesARestartAndIsDeleted) {
    const std::string png = Write("Shapes.png", CompilerTest::ShapesPicture().Draw(true).EncodePng());
    EXPECT_EQ(Game().CategoryIndex(MyPictures::CategoryName), -1); // no category while it is empty
    // The import is looked at twice: two frames after the drop it must still be working with its
    // popup open, and after the settle it must be done. Shapes.png gets the id my-shapes.
    Run("expect-my-pictures none\ndrop " + png + "\nframes 2\nexpect-import working\nexpect-popup " +
        ImportPopup::PopupId + "\nscreenshot " + Shot("working") +
        "\nsettle 120\nframes 20\nexpect-import done\n" + "screenshot " + Shot("done") +
        "\nexpect-my-pictures my-shapes\n");
    EXPECT_FLOAT_EQ(Pictures().Dialog().ShownProgress(), 1);
    // The tile is in My Pictures, which the library shows now.
    LevelData* level = Level("my-shapes");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->IsPlayersOwn());
    auto& library = *app->GetScene().FindComponent<LibraryScreen>(true);
    // The library's index runs one ahead of the game manager's: a category at 1 there is expected
    // as 2 here.
    EXPECT_EQ(library.ActiveCategoryIndex(), Game().CategoryIndex(MyPictures::CategoryName) + 1);
    EXPECT_EQ(level->CoinsToAward(), 0);

    // Opened from the popup; one region coloured through the screen.
    Run("tap-object open_button\nsettle 30\nwait 1\nads-dismiss\nexpect-screen game\n");
    ASSERT_EQ(Game().ActiveLevelData(), level);
    ASSERT_NE(level->LevelFileData(), nullptr);
    const TapTarget first = PreviewScript::Targets(*level->LevelFileData()).front();
    // Colour indices count from 0 and the tap-colour step from 1, so index 0 is tapped as colour
    // 1.
    const int colour = level->LevelFileData()->regions[size_t(first.region)].colorIndex;
    Run("tap-colour " + std::to_string(colour + 1) + "\ntap-picture " + std::to_string(first.x) + " " +
        std::to_string(first.y) + "\nframes 5\nexpect-level my-shapes started\nback\nsettle 30\nwait 1\n");

    // A new run on the same data folder finds it again, with its progress.
    Start(540, 960);
    // The old pointer belongs to the run that has just ended, so the level is looked up anew
    // before it is used.
    level = Level("my-shapes");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(Game().IsLevelPlaying("my-shapes"));
    Run("expect-my-pictures my-shapes\nexpect-level my-shapes started\n");

    // Deleted from its select-level popup, after the question.
    Game().LevelSelected(*level);
    Run("settle 30\nframes 20\nexpect-popup level_selected\nscreenshot " + Shot("select") + "\n");
    auto& select = *app->GetScene().FindComponent<SelectLevelPopup>(true);
    EXPECT_TRUE(select.deletePictureButton->ActiveSelf());
    EXPECT_FALSE(select.deleteButton->ActiveSelf()); // the picture goes whole, not only its progress
    EXPECT_TRUE(select.continueButton->ActiveSelf());
    EXPECT_FALSE(select.startButton->ActiveSelf());
    // First the question is answered with cancel, and the picture must still be there; the second
    // pass below selects it again and confirms.
    Run(std::string("tap-object delete_picture_button\nframes 30\nexpect-popup ") +
        MyPictures::ConfirmPopupId + "\nscreenshot " + Shot("confirm") +
        "\ntap-object cancel_button\nframes 30\nexpect-my-pictures my-shapes\n");
    Game().LevelSelected(*level);
    Run("settle 30\nframes 20\ntap-object delete_picture_button\nframes 30\ntap-object "
        "confirm_button\nframes "
        "30\nexpect-popup none\nexpect-my-pictures none\n");
    EXPECT_EQ(ImportedFiles(), 1u); // the list, now empty
    EXPECT_FALSE(Game().IsLevelPlaying("my-shapes"));
    EXPECT_EQ(Level("my-shapes"), nullptr);
    EXPECT_EQ(Game().CategoryIndex(MyPictures::CategoryName), -1);
    // A restart shows that the deletion reached the data folder and not only the lists in memory.
    Start(540, 960);
    EXPECT_EQ(Level("my-shapes"), nullptr);
    EXPECT_FALSE(Game().IsLevelPlaying("my-shapes"));
}

// The top bar's title, which names the picture in play.
std::string TopBarTitle(Engine::Scene& scene) {
    // Depth-first search that returns the first match, or null. It is a std::function because the
    // lambda has to call itself by name.
    std::function<Engine::GameObject*(Engine::GameObject&)> find =
        [&](Engine::GameObject& o) -> Engine::GameObject* {
        if (o.Name() == "top_bar")
            return &o;
        for (auto& child : o.Children())
            if (Engine::GameObject* found = find(*child))
                return found;
        return nullptr;
    };
    // Only direct children of the bar are looked at. Without a title the result is a readable text
    // that fails the comparison, instead of a null access.
    for (auto& root : scene.Roots())
        if (Engine::GameObject* bar = find(*root))
            for (auto& child : bar->Children())
                if (child->Name() == "title")
                    return child->GetComponent<Engine::Text>()->GetText();
    return "<no title>";
}

TEST_F(MyPicturesTest, APictureDroppedDuringPlayOpensInPlaceOfThePictureInPlay) {
    const std::string png = Write("Shapes.png", CompilerTest::ShapesPicture().Draw(true).EncodePng());
    Run("open-level a\nsettle 30\nwait 1\nads-dismiss\nexpect-screen game\ndrop " + png +
        "\nsettle 120\nframes 20\nexpect-import done\ntap-object open_button\nsettle 30\nwait "
        "1\nads-dismiss\n"
        "expect-screen game\n");
    ASSERT_NE(Game().ActiveLevelData(), nullptr);
    // The id shows that the game switched levels, the title that the screen followed.
    EXPECT_EQ(Game().ActiveLevelData()->Id(), "my-shapes");
    EXPECT_EQ(TopBarTitle(app->GetScene()), "My shapes");
    Run("back\nsettle 30\nwait 1\nexpect-screen library\n");
}

TEST_F(MyPicturesTest, CancellingAnImportStopsTheWorkAndLeavesNothing) {
    // The script needs the import to be still working two frames after the drop; 1600 x 1200 gives
    // it 1,920,000 pixels to get through.
    const std::string photo = Write("holiday.png", PhotoTest::GradientPhoto(1600, 1200).EncodePng(false));
    Run("drop " + photo +
        "\nframes 2\nexpect-import working\ntap-object cancel_button\nsettle 60\nframes 20\n" +
        "expect-import none\nexpect-popup none\nexpect-my-pictures none\n");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[MyPictures] Import of " + photo + " cancelled"));
    EXPECT_EQ(Worker::RunningCount(), 0);
    // Not even the list file may exist here, unlike after a deletion, where the emptied list
    // remains.
    EXPECT_EQ(ImportedFiles(), 0u);
    // The back key cancels too.
    Run("drop " + photo +
        "\nframes 2\nback\nsettle 60\nframes 20\nexpect-import none\nexpect-my-pictures none\n");
    EXPECT_EQ(ImportedFiles(), 0u);
}

TEST_F(MyPicturesTest, ARefusedFileShowsTheImportersMessageAndChangesNothing) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"notes.png",
         {'n', 'o', 't', 'e', 's'},
         "This file is not a picture: PNG, JPEG and SVG files can be imported."},
        {"empty.jpg", {}, "The file is empty."},
        {"cut.png", ImportTest::TruncatedPng(), "Cannot read the PNG picture"},
        {"huge.png", ImportTest::HugeHeaderPng(), "The picture is 100000 x 100000 pixels; at most"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file name stays whole in the screenshot's name: notes.png gives
        // refused-notes.png.png.
        Run("drop " + Write(c.name, c.bytes) + "\nsettle 60\nframes 20\nexpect-import refused\nscreenshot " +
            Shot(std::string("refused-") + c.name) + "\n");
        // Searching backwards from position 0 can match only at the start, so this checks a
        // prefix. The expected text for huge.png can thus stop at "at most" and leave out the
        // limit that follows.
        EXPECT_EQ(Pictures().Dialog().messageText->GetText().rfind(c.message, 0), 0u)
            << Pictures().Dialog().messageText->GetText();
        // The popup has to be closed before the next case drops its file.
        Run("tap-object ok_button\nframes 30\nexpect-import none\nexpect-my-pictures none\n");
        EXPECT_EQ(ImportedFiles(), 0u);
    }
}

TEST_F(MyPicturesTest, APhotoIsPreviewedInTheColoursPickedAndKeptOnlyWhenAccepted) {
    const std::string photo = Write("beach.png", PhotoTest::GradientPhoto(640, 480).EncodePng(false));
    Run("drop " + photo + "\nsettle 120\nframes 20\nexpect-import preview\nscreenshot " + Shot("preview-24") +
        "\n");
    // No colour button has been tapped yet, so 24 is the preview's starting choice.
    EXPECT_EQ(Pictures().Dialog().PreviewColors(), 24);
    EXPECT_EQ(ImportedFiles(), 0u); // nothing is kept before the player accepts
    // Picking another number starts the work again, so the popup must go back to working before it
    // shows the new preview. The landscape size stays for the rest of the test.
    Run("tap-object colors_12\nframes 2\nexpect-import working\nsettle 120\nframes 20\nexpect-import "
        "preview\n"
        "resize 1280 720\nframes 20\nscreenshot " +
        Shot("preview-12-landscape") + "\n");
    EXPECT_EQ(Pictures().Dialog().PreviewColors(), 12);
    EXPECT_EQ(ImportedFiles(), 0u);
    Run("tap-object accept_button\nframes 20\nexpect-import done\nexpect-my-pictures my-beach\nscreenshot " +
        Shot("done-landscape") + "\ntap-object close_button\nframes 30\nexpect-import none\n");
    const ImportedLevel* entry = Pictures().Store().Find("my-beach");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->mode, "photo");
    EXPECT_EQ(entry->photoColors, 12);
    // Twelve is the number asked for; the finished picture may use fewer.
    EXPECT_LE(entry->colors, 12);
    EXPECT_EQ(ImportedFiles(), 3u); // the list, the descriptor and the level file

    // A new picture of the player's own asks first: it can be started or deleted there.
    LevelData* level = Level("my-beach");
    ASSERT_NE(level, nullptr);
    Game().LevelSelected(*level);
    Run("settle 30\nframes 20\nexpect-popup level_selected\nscreenshot " + Shot("select-new-landscape") +
        "\n");
    auto& select = *app->GetScene().FindComponent<SelectLevelPopup>(true);
    // Nothing has been coloured yet, so start is offered and not continue, the reverse of the
    // started picture in the first test.
    EXPECT_TRUE(select.startButton->ActiveSelf());
    EXPECT_TRUE(select.deletePictureButton->ActiveSelf());
    EXPECT_FALSE(select.continueButton->ActiveSelf());
    Run("tap-object start_button\nsettle 30\nwait 1\nads-dismiss\nexpect-screen game\n");
    EXPECT_EQ(Game().ActiveLevelData(), level);
}

TEST_F(MyPicturesTest, TheImportPopupKeepsItsPanelClearOfTheBannerOnAShortScreen) {
    auto* overlay = app->GetScene().FindComponent<SimulatedAdOverlay>(true);
    ASSERT_NE(overlay, nullptr);
    // The home screen shows the banner once the simulated network has served one (real time).
    for (int i = 0; i < 1000 && !overlay->BannerVisible(); ++i) {
        // Each turn sleeps 10 ms and then steps the app, so 1000 turns allow about ten seconds
        // before the assert below gives up.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        app->Step();
    }
    ASSERT_TRUE(overlay->BannerVisible());
    const float banner = MobileAdsManager::Instance()->GetBannerHeightInPixels();
    // With a height of 0 the checks against the banner below would prove nothing.
    ASSERT_GT(banner, 0);
    const std::string photo = Write("dunes.png", PhotoTest::GradientPhoto(640, 480).EncodePng(false));
    Run("resize 1280 720\nframes 5\ndrop " + photo + "\nsettle 120\nframes 30\nexpect-import preview\n");
    // The same preview stays open through all three sizes, so the panel has to be laid out again
    // on each resize. 1280 x 600 is the short one.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1280, 720}, {1280, 600}, {540, 960}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        Run("resize " + std::to_string(w) + " " + std::to_string(h) + "\nframes 5\nscreenshot " +
            Shot("preview-banner-" + std::to_string(w) + "x" + std::to_string(h)) + "\n");
        ASSERT_TRUE(overlay->BannerVisible());
        ImportPopup& dialog = Pictures().Dialog();
        ASSERT_NE(dialog.animContainer, nullptr);
        const RectF panel = dialog.animContainer->ScreenBounds();
        // Screen y grows upwards and the banner fills the bottom. With a banner of 100 on a height
        // of 600, the panel must lie between 100 and 600.
        EXPECT_GE(panel.y, banner) << "the panel's bottom edge lies above the banner's top";
        EXPECT_LE(panel.y + panel.height, float(h)) << "the panel's top edge is on screen";
        for (Engine::GameObject* button : {dialog.acceptButton, dialog.cancelButton}) {
            ASSERT_TRUE(button->ActiveSelf()) << button->Name();
            // Each button is measured by itself, because a panel within its limits does not prove
            // that its buttons are.
            EXPECT_GE(Engine::UIObject::RectOf(*button).ScreenBounds().y, banner) << button->Name();
        }
    }
    Run("tap-object cancel_button\nframes 30\nexpect-import none\n");
}

} // namespace
