// The game's screens in the real game scene, headless: the select-level popup's buttons per level
// state, thumbnails reused while the library scrolls, grids kept current while hidden, and a
// damaged picture that says it cannot be opened.
#include "GameSceneFixture.h"
#include "ads/MobileAdsManager.h"
#include "ads/simulated/SimulatedAdOverlay.h"
#include "ads/ui/CoinsRewardButton.h"
#include "app/AdsSetup.h"
#include "app/GameScene.h"
#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "engine/sdl/ScriptRunner.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/CurrencyManager.h"
#include "game/GameManager.h"
#include "levels/LoadManager.h"
#include "picture/PictureCreator.h"
#include "picture/PictureImage.h"
#include "picture/PreviewScript.h"
#include "ui/game/GameScreen.h"
#include "ui/library/CategoryListItem.h"
#include "ui/library/LevelGrid.h"
#include "ui/library/LevelListItem.h"
#include "ui/library/LibraryScreen.h"
#include "ui/library/MainScreen.h"
#include "ui/library/MyWorksScreen.h"
#include "ui/library/SelectLevelPopup.h"
#include "ui/library/ThumbnailCache.h"
#include "ui/library/ThumbnailImage.h"
#include "ui/library/ThumbnailRenderer.h"
#include "ui/popups/PopupManager.h"
#include "ui/screens/ScreenManager.h"
#include "ui/theme/Theme.h"
#include "ui/timelapse/TimeLapsePopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {
namespace fs = std::filesystem;
using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

constexpr int TileLevels = 30;

// Packaged resources with a catalogue of 30 pictures made from one packaged level (ids t0..t29),
// a locked one ("locked", 40 coins) and a damaged one ("broken", whose level file is garbage).
const std::string& Resources() {
    static const std::string dir = [] {
        const fs::path out = GameSceneTesting::PackagedResources("screens");
        std::string levels;
        auto add = [&](const std::string& id, const std::string& bytes, const std::string& extra) {
            std::ofstream(out / "levels" / (id + ".txt")) << id << "\nlevels/" << bytes;
            levels += std::string(levels.empty() ? "" : ",") + R"({"levelFile":"levels/)" + id + R"(.txt")" +
                      extra + "}";
        };
        for (int i = 0; i < TileLevels; ++i)
            add("t" + std::to_string(i), "pattern_1", R"(,"coinsToAward":5)");
        add("locked", "pattern_1", R"(,"locked":true,"coinsToUnlock":40)");
        std::ofstream(out / "levels/broken_bytes") << "this is not a level file";
        add("broken", "broken", "");
        std::ofstream(out / "catalogue.json")
            << R"({"awardHints":true,"categories":[{"displayName":"Tests","levels":[)" << levels << "]}]}";
        return out.string();
    }();
    return dir;
}

class GameScreensTest : public GameSceneTesting::GameSceneFixture {
protected:
    LogCapture log;

    GameScreensTest() : GameSceneFixture("screens") {}
    void SetUp() override {
        UseResources(Resources());
        StartGameScene();
    }
    GameManager& Game() { return *GameManager::Instance(); }
    LevelData& Level(const std::string& id) {
        for (LevelData* l : Game().AllLevels())
            if (l->Id() == id)
                return *l;
        ADD_FAILURE() << id;
        return *Game().AllLevels().front();
    }
    template <class T> T& Find() { return *app->GetScene().FindComponent<T>(true); }
    // Colours the first region of the level (every region when all is set) by the rules, from the
    // game screen (as the player would, a locked level included), then goes back.
    void Colour(LevelData& level, bool all) {
        Game().StartLevel(level);
        Settle(4);
        Game().SetActiveLevelData(&level);
        for (const TapTarget& t : PreviewScript::Targets(*level.LevelFileData())) {
            bool done, hint, coins;
            const Region& r = level.LevelFileData()->regions[size_t(t.region)];
            EXPECT_TRUE(Game().TryColorRegion(t.x, t.y, r.colorIndex, done, hint, coins));
            if (!all)
                break;
        }
        ScreenManager::Instance()->Back();
        Settle(30);
    }
    // A pixel inside the level's first region.
    static TapTarget FirstTarget(LevelData& level) {
        return PreviewScript::Targets(*level.LevelFileData()).front();
    }
};

TEST_F(GameScreensTest, SelectLevelPopupShowsTheButtonsOfTheLevelsState) {
    struct Case {
        const char* name;
        const char* level;
        bool started, completed;
        bool continueShown, deleteShown, restartShown, unlockShown;
    };
    const Case cases[] = {
        {"locked", "locked", false, false, false, false, false, true},
        {"started", "t1", true, false, true, true, true, false},
        {"finished", "t2", true, true, false, true, true, false},
        {"locked and started", "locked", true, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelData& level = Level(c.level);
        if (c.started && !Game().IsLevelPlaying(level.Id()))
            Colour(level, c.completed);
        Game().LevelSelected(level);
        Settle(30);
        ASSERT_EQ(PopupManager::Instance()->TopPopupId(), SelectLevelPopup::PopupId);
        auto& popup = Find<SelectLevelPopup>();
        EXPECT_EQ(popup.continueButton->ActiveSelf(), c.continueShown);
        EXPECT_EQ(popup.deleteButton->ActiveSelf(), c.deleteShown);
        EXPECT_EQ(popup.restartButton->ActiveSelf(), c.restartShown);
        EXPECT_EQ(popup.unlockButton->ActiveSelf(), c.unlockShown);
        // Shown with the unlock button when the advertising layer offers the unlock by an ad.
        EXPECT_EQ(popup.unlockButtonAds->ActiveSelf(), c.unlockShown && popup.offerUnlockByAd);
        if (c.unlockShown) {
            EXPECT_EQ(popup.unlockAmountText->GetText(), "40");
        }
        EXPECT_FALSE(popup.IsLoading());
        EXPECT_TRUE(popup.pictureCreator->IsInitialized());
        popup.Hide(true);
        Settle(30);
    }
}

TEST_F(GameScreensTest, AStartedPictureOffersItsTimeLapseOverTheSelectLevelPopup) {
    // A new or locked picture has nothing to replay.
    Game().LevelSelected(Level("locked"));
    Settle(30);
    auto& select = Find<SelectLevelPopup>();
    EXPECT_FALSE(select.timeLapseButton->ActiveSelf());
    select.Hide(true);
    Settle(30);

    LevelData& level = Level("t1");
    Colour(level, false);
    Game().LevelSelected(level);
    Settle(30);
    ASSERT_EQ(PopupManager::Instance()->TopPopupId(), SelectLevelPopup::PopupId);
    ASSERT_TRUE(select.timeLapseButton->ActiveSelf());
    select.OnTimeLapseButtonClicked();
    Settle(5);
    ASSERT_EQ(PopupManager::Instance()->TopPopupId(), TimeLapsePopup::PopupId);
    auto& replay = Find<TimeLapsePopup>();
    EXPECT_EQ(replay.Level(), &level);
    EXPECT_EQ(replay.Plan().Order(), level.LevelSaveData()->coloredRegions.Values());
    EXPECT_EQ(replay.Plan().RegionCount(), 1u);
    // The back key closes the replay; the select-level popup is still there beneath it.
    EXPECT_TRUE(PopupManager::Instance()->CloseActivePopup());
    Settle(30);
    EXPECT_EQ(PopupManager::Instance()->TopPopupId(), SelectLevelPopup::PopupId);
    select.Hide(true);
    Settle(30);
}

TEST_F(GameScreensTest, PopupFrameFitsTheLongerSideAndNeverEnlarges) {
    Vec2 frame;
    float scale = 0;
    SelectLevelPopup::FitFrame(600, 1000, 500, frame, scale);
    EXPECT_EQ(frame, Vec2(600, 300));
    EXPECT_FLOAT_EQ(scale, 0.6f);
    SelectLevelPopup::FitFrame(600, 200, 400, frame, scale);
    EXPECT_EQ(frame, Vec2(300, 600));
    EXPECT_FLOAT_EQ(scale, 1);
}

TEST_F(GameScreensTest, ScrollingTheLibraryReusesEveryThumbnailBuiltBefore) {
    LibraryScreen& library = Find<LibraryScreen>();
    LevelGrid& grid = library.Grid();
    Engine::ScrollRect& scroll = grid.Scroll();
    auto pass = [&] {
        for (float y = 1; y >= 0; y -= 0.05f) {
            scroll.SetVerticalNormalizedPosition(y);
            Settle(3);
        }
        for (float y = 0; y <= 1; y += 0.05f) {
            scroll.SetVerticalNormalizedPosition(y);
            Settle(3);
        }
    };
    pass(); // every tile seen once: each level built once
    const int built = grid.Thumbnails().BuildCount();
    EXPECT_EQ(built, TileLevels + 2 - 1); // the broken level has no picture to build
    // The textures of the pictures, as rendered: which texture each shown level has, and its pixels'
    // version.
    auto versions = [&] {
        std::vector<uint64_t> v;
        for (LevelData* level : Game().AllLevels())
            if (LevelListItem* tile = grid.TileOf(*level); tile && tile->Thumbnail()) {
                const Engine::Texture* texture = tile->Thumbnail()->OwnedTexture();
                v.push_back(uint64_t(reinterpret_cast<uintptr_t>(texture)));
                v.push_back(texture ? texture->ContentVersion() : 0);
            }
        return v;
    };
    const auto before = versions();
    ASSERT_FALSE(before.empty());
    pass();
    pass();
    EXPECT_EQ(grid.Thumbnails().BuildCount(), built);
    EXPECT_EQ(versions(), before);
}

// Opening the home screen parses each shown tile's level once: the grid binds its tiles more than
// once while the screen opens (built, then refreshed as it shows), and a tile bound again to the
// level it is loading keeps that load instead of starting another parse of the same file.
TEST_F(GameScreensTest, TheHomeScreenParsesEachShownLevelOnce) {
    LevelGrid& grid = Find<LibraryScreen>().Grid();
    size_t shown = 0;
    for (LevelData* level : Game().AllLevels())
        if (grid.TileOf(*level)) {
            ++shown;
            EXPECT_NE(level->LevelFileData(), nullptr) << level->Id();
        }
    ASSERT_GE(shown, 9u);
    EXPECT_EQ(LoadManager::Instance()->StartedOperationCount(), shown);
}

// A returning player's My Works is made when it first shows, as it was at start: the start parses
// only the library's shown tiles (not My Works' picture far down the library), and the list and
// its tile are there once My Works shows.
TEST_F(GameScreensTest, MyWorksOfAReturningPlayerIsListedWhenItFirstShows) {
    Colour(Level("t25"), false); // started, not finished; far below the library's first rows
    StartGameScene();            // the next start, on the same data
    Settle(40);                  // every shown tile's level parsed (four parses at a time)
    LevelGrid& library = Find<LibraryScreen>().Grid();
    ASSERT_EQ(library.TileOf(Level("t25")), nullptr) << "the library does not show it at start";
    size_t shown = 0;
    for (LevelData* level : Game().AllLevels())
        shown += library.TileOf(*level) ? 1 : 0;
    EXPECT_EQ(LoadManager::Instance()->StartedOperationCount(), shown) << "My Works' picture is not parsed";
    EXPECT_EQ(Level("t25").LevelFileData(), nullptr);

    MyWorksScreen& works = Find<MyWorksScreen>();
    Find<MainScreen>().ShowSubScreen(MyWorksScreen::ScreenId);
    Settle(30);
    EXPECT_EQ(works.Levels(), std::vector<LevelData*>{&Level("t25")});
    LevelListItem* tile = works.Grid().TileOf(Level("t25"));
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->playedIndicator->ActiveSelf());
    EXPECT_NE(Level("t25").LevelFileData(), nullptr) << "parsed for its tile once My Works shows";
}

TEST_F(GameScreensTest, GridsStayCurrentWhileHidden) {
    MyWorksScreen& works = Find<MyWorksScreen>();
    LibraryScreen& library = Find<LibraryScreen>();
    LevelData& t0 = Level("t0");
    // Started and finished while the library and My Works are hidden behind the game screen.
    Game().StartLevel(t0);
    Settle(10);
    ASSERT_EQ(ScreenManager::Instance()->CurrentScreenId(), GameScreen::ScreenId);
    bool done, hint, coins;
    const TapTarget first = FirstTarget(t0);
    ASSERT_TRUE(Game().TryColorRegion(
        first.x, first.y, t0.LevelFileData()->regions[size_t(first.region)].colorIndex, done, hint, coins));
    ASSERT_EQ(works.Levels().size(), 1u);
    EXPECT_EQ(works.Levels()[0], &t0);
    ScreenManager::Instance()->Back();
    Settle(30);
    LevelListItem* tile = library.Grid().TileOf(t0);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->playedIndicator->ActiveSelf());
    EXPECT_FALSE(tile->completedIndicator->ActiveSelf());

    // Deleted and unlocked while the game screen is in front again.
    Game().StartLevel(Level("t3"));
    Settle(5);
    Game().DeleteLevelSaveData(t0);
    Game().UnlockLevel(Level("locked"));
    EXPECT_TRUE(works.Levels().empty());
    ScreenManager::Instance()->Back();
    Settle(30);
    tile = library.Grid().TileOf(t0);
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->playedIndicator->ActiveSelf());
    library.Grid().Scroll().SetVerticalNormalizedPosition(0);
    Settle(20);
    LevelListItem* locked = library.Grid().TileOf(Level("locked"));
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->lockedIndicator->ActiveSelf());
    EXPECT_FALSE(locked->coinCostContainer->ActiveSelf());
}

TEST_F(GameScreensTest, ADamagedPictureSaysItCannotBeOpened) {
    LibraryScreen& library = Find<LibraryScreen>();
    library.Grid().Scroll().SetVerticalNormalizedPosition(0);
    Settle(30);
    LevelListItem* tile = library.Grid().TileOf(Level("broken"));
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->errorIndicator->ActiveSelf());
    EXPECT_FALSE(tile->loadingIndicator->ActiveSelf());
    EXPECT_GE(log.Count(LogLevel::Error), 1u);
    // The other tiles still work.
    EXPECT_NE(library.Grid().TileOf(Level("t29"))->Thumbnail(), nullptr);

    Game().LevelSelected(Level("broken"));
    Settle(40);
    GameScreen& screen = Find<GameScreen>();
    EXPECT_EQ(ScreenManager::Instance()->CurrentScreenId(), GameScreen::ScreenId);
    EXPECT_EQ(screen.notificationText->GetText(), GameScreen::CannotOpenMessage);
    EXPECT_GT(screen.notificationContainer->Alpha(), 0.9f);
    EXPECT_FALSE(screen.levelLoadingIndicator->ActiveSelf());
    app->StepSeconds(4);
    EXPECT_LT(screen.notificationContainer->Alpha(), 0.1f);
}

} // namespace

namespace {

// The thumbnail pixel (rows from the top) where picture pixel (x, y) of the level is shown.
Engine::Rgba8 ThumbnailPixel(const ThumbnailImage& image, const LevelFileData& file, int x, int y) {
    const Engine::Texture& t = *image.OwnedTexture();
    const int tx =
        std::clamp(int((float(x) + 0.5f) * float(t.Width()) / float(file.imageWidth)), 0, t.Width() - 1);
    const int ty =
        std::clamp(int((float(file.imageHeight - y) - 0.5f) * float(t.Height()) / float(file.imageHeight)), 0,
                   t.Height() - 1);
    return t.GetPixel(tx, ty);
}

TEST_F(GameScreensTest, AColouredRegionShowsInItsThumbnailAfterReturningToTheLibrary) {
    LevelGrid& grid = Find<LibraryScreen>().Grid();
    LevelData& t0 = Level("t0");
    LevelListItem* tile = grid.TileOf(t0);
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(tile->Thumbnail(), nullptr);
    ASSERT_NE(t0.LevelFileData(), nullptr);
    // The region with the widest margin around its target: its colour covers whole thumbnail pixels.
    const auto targets = PreviewScript::Targets(*t0.LevelFileData());
    const TapTarget target = *std::max_element(targets.begin(), targets.end(),
                                               [](auto& a, auto& b) { return a.margin < b.margin; });
    const LevelFileData& file = *t0.LevelFileData();
    const int colour = file.regions[size_t(target.region)].colorIndex;
    const RgbaColor c = file.colors[size_t(colour)];
    const Engine::Rgba8 expected{uint8_t(std::lround(c.r * 255)), uint8_t(std::lround(c.g * 255)),
                                 uint8_t(std::lround(c.b * 255)), 255};
    auto near = [](Engine::Rgba8 a, Engine::Rgba8 b) {
        return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
    };
    EXPECT_TRUE(near(ThumbnailPixel(*tile->Thumbnail(), file, target.x, target.y), {255, 255, 255, 255}));
    const int built = grid.Thumbnails().BuildCount();

    Game().StartLevel(t0);
    Settle(40); // the library has faded out behind the game screen
    Game().SetActiveLevelData(&t0);
    bool done, hint, coins;
    ASSERT_TRUE(Game().TryColorRegion(target.x, target.y, colour, done, hint, coins));
    Settle(4);
    EXPECT_EQ(grid.Thumbnails().BuildCount(), built) << "a tile nobody sees waits to be seen";
    ScreenManager::Instance()->Back();
    Settle(30);

    tile = grid.TileOf(t0);
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(tile->Thumbnail(), nullptr);
    ASSERT_NE(t0.LevelFileData(), nullptr);
    const Engine::Rgba8 shown = ThumbnailPixel(*tile->Thumbnail(), *t0.LevelFileData(), target.x, target.y);
    EXPECT_TRUE(near(shown, expected)) << int(shown.r) << "," << int(shown.g) << "," << int(shown.b);
    EXPECT_EQ(grid.Thumbnails().BuildCount(), built + 1); // the one changed level, once
    Settle(30);
    EXPECT_EQ(grid.Thumbnails().BuildCount(), built + 1);
}

TEST_F(GameScreensTest, AResizeRendersEachShownThumbnailOnceAtItsNewPixelSize) {
    LevelGrid& grid = Find<LibraryScreen>().Grid();
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1080, 1920}, Case{1280, 720}, Case{540, 960}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const int built = grid.Thumbnails().BuildCount();
        ASSERT_TRUE(app->GetApp().Resize(c.w, c.h));
        Settle(20);
        int shown = 0;
        for (LevelData* level : Game().AllLevels()) {
            LevelListItem* tile = grid.TileOf(*level);
            if (!tile || !tile->Thumbnail())
                continue;
            ++shown;
            // The texture has the pixels of the rect it covers on the screen, to the pixel.
            const RectF bounds = tile->Thumbnail()->GetRectTransform()->ScreenBounds();
            EXPECT_EQ(tile->Thumbnail()->PixelWidth(), int(std::lround(bounds.width))) << level->Id();
            EXPECT_EQ(tile->Thumbnail()->PixelHeight(), int(std::lround(bounds.height))) << level->Id();
        }
        ASSERT_GT(shown, 0);
        EXPECT_EQ(grid.Thumbnails().BuildCount(), built + shown);
        Settle(20);
        EXPECT_EQ(grid.Thumbnails().BuildCount(), built + shown);
    }
}

// The frame's pixel at a screen point (y-up pixels, as ScreenBounds gives them).
Engine::Rgba8 FramePixel(const Engine::Image& frame, Vec2 p) {
    return frame.GetPixel(int(p.x), frame.Height() - 1 - int(p.y));
}

bool NearColour(Engine::Rgba8 got, RgbaColor want, int tolerance) {
    return std::abs(got.r - int(std::lround(want.r * 255))) <= tolerance &&
           std::abs(got.g - int(std::lround(want.g * 255))) <= tolerance &&
           std::abs(got.b - int(std::lround(want.b * 255))) <= tolerance;
}

TEST_F(GameScreensTest, FreeCoinsShowInTheCoinsPillOnTheHomeScreenWhileARewardAdIsReady) {
    MobileAdsManager* ads = MobileAdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    CoinsRewardButton& reward = Find<CoinsRewardButton>();
    Engine::ScriptRunner runner;
    GameScene::AddScriptSteps(runner);
    AdsSetup::AddScriptSteps(runner);
    auto run = [&](const std::string& script) {
        EXPECT_TRUE(runner.Load(script));
        return runner.Run(app->GetApp(), app->Clock());
    };
    // The interstitial that follows the consent answer is closed first.
    ASSERT_EQ(run("ads-dismiss\n"), Engine::ScriptRunner::Outcome::Finished);
    // The simulated network answers a load within a second of real time.
    auto waitForRewardAd = [&] {
        for (int i = 0; i < 1000 && ads->RewardAdState() != MobileAdsManager::AdState::Loaded; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Settle(1);
        }
        Settle(2);
        return ads->RewardAdState() == MobileAdsManager::AdState::Loaded;
    };
    ASSERT_TRUE(waitForRewardAd());
    ASSERT_EQ(ScreenManager::Instance()->CurrentScreenId(), MainScreen::ScreenId);
    ASSERT_TRUE(reward.Showing());

    // On screen: the button inside the pill at its right end, the amount before it, the title
    // before the pill; the pill grew to the left by the button's room.
    const Engine::Image frame = app->Capture();
    const RectF pill = reward.pill->ScreenBounds();
    const RectF button = Engine::UIObject::RectOf(*reward.container).ScreenBounds();
    const RectF amount = reward.amount->ScreenBounds();
    EXPECT_FLOAT_EQ(reward.pill->SizeDelta().x, reward.pillWidth + CoinsRewardButton::Grow);
    EXPECT_GE(button.x, pill.x);
    EXPECT_LE(button.x + button.width, pill.x + pill.width);
    EXPECT_LE(amount.x + amount.width, button.x) << "the amount keeps its room";
    EXPECT_TRUE(NearColour(FramePixel(frame, {button.x + 4, button.Center().y}), Theme::Colors::Accent(), 6))
        << "the button's fill shows";
    Engine::GameObject* bar = reward.pill->Object().Parent();
    ASSERT_NE(bar, nullptr);
    for (const auto& child : bar->Children())
        if (child->Name() == "title") {
            const RectF title = Engine::UIObject::RectOf(*child).ScreenBounds();
            // The title's letters end before the pill: nothing dark between them.
            int lastInk = -1;
            for (int x = int(title.x); x < int(pill.x); ++x)
                for (int y = int(title.y); y < int(title.y + title.height); ++y)
                    if (const Engine::Rgba8 c = FramePixel(frame, {float(x), float(y)});
                        int(c.r) + int(c.g) + int(c.b) < 3 * 110)
                        lastInk = x;
            EXPECT_GT(lastInk, int(title.x)) << "the title shows";
            EXPECT_GE(int(pill.x) - lastInk, 8) << "a gap between the title and the pill";
        }

    // Not offered during play; back home it shows again, and the pill follows.
    Game().StartLevel(Level("t0"));
    Settle(10);
    EXPECT_FALSE(reward.Showing());
    EXPECT_FLOAT_EQ(reward.pill->SizeDelta().x, reward.pillWidth);
    ScreenManager::Instance()->Back();
    Settle(30);
    // Leaving the level may show an interstitial, when the simulated network has loaded one by then
    // (its loads take real time): it is closed first.
    ASSERT_EQ(run("ads-dismiss\n"), Engine::ScriptRunner::Outcome::Finished);
    Settle(2);
    EXPECT_TRUE(reward.Showing());

    // A tap plays the ad and hides the button until the next reward ad has loaded.
    ASSERT_EQ(run("tap-object reward_ad_button\nframes 2\n"), Engine::ScriptRunner::Outcome::Finished)
        << ::testing::PrintToString(log.Texts(LogLevel::Error));
    EXPECT_FALSE(reward.Showing());
    EXPECT_FLOAT_EQ(reward.pill->SizeDelta().x, reward.pillWidth);
    auto* overlay = app->GetScene().FindComponent<SimulatedAdOverlay>(true);
    ASSERT_NE(overlay, nullptr);
    for (int i = 0; i < 500 && !overlay->FullScreenVisible(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Settle(1);
    }
    ASSERT_TRUE(overlay->FullScreenVisible()) << "the reward ad plays";
    overlay->Close(); // closed early: no reward
    Settle(5);
    EXPECT_EQ(CurrencyManager::Instance()->GetAmount("coins"), 0);
    ASSERT_TRUE(waitForRewardAd());
    EXPECT_TRUE(reward.Showing()) << "the next reward ad brings the button back";
}

TEST_F(GameScreensTest, AResizeSpreadsTheThumbnailRendersOverFramesAndNoTileGoesBlank) {
    LevelGrid& grid = Find<LibraryScreen>().Grid();
    // Every grid of the scene draws through one renderer (one canvas, one render target).
    const ThumbnailRenderer& renderer = grid.Thumbnails().Renderer();
    EXPECT_EQ(&Find<MyWorksScreen>().Grid().Thumbnails().Renderer(), &renderer);
    auto* overlay = app->GetScene().FindComponent<SimulatedAdOverlay>(true);
    ASSERT_TRUE(app->GetApp().Resize(1080, 1920));
    const Engine::RectTransform* viewport = grid.Scroll().Viewport();
    ASSERT_NE(viewport, nullptr);
    int frames = 0, waited = 0;
    bool current = false;
    for (; frames < 120 && !current; ++frames) {
        const int before = renderer.RenderCount();
        Settle(1);
        EXPECT_LE(renderer.RenderCount() - before, ThumbnailRenderer::MaxRendersPerFrame)
            << "frame " << frames;
        const Engine::Image frame = app->Capture();
        const bool covered = overlay && overlay->FullScreenVisible(); // an interstitial over the screen
        const RectF view = viewport->ScreenBounds();
        current = true;
        for (LevelData* level : Game().AllLevels()) {
            LevelListItem* tile = grid.TileOf(*level);
            if (!tile || level->Id() == "broken")
                continue;
            waited += tile->IsWaitingForRender();
            const bool picture = tile->Thumbnail() && tile->Thumbnail()->HasPixels();
            EXPECT_TRUE(picture || tile->IsShowingLoadingMark()) << level->Id() << " in frame " << frames;
            if (picture) {
                const RectF bounds = tile->Thumbnail()->GetRectTransform()->ScreenBounds();
                current = current && tile->Thumbnail()->PixelWidth() == int(std::lround(bounds.width)) &&
                          tile->Thumbnail()->PixelHeight() == int(std::lround(bounds.height));
            } else {
                current = false;
            }
            // On screen the tile's picture area is never the bare card: a picture, or the mark.
            const RectF area = tile->thumbnailArea->ScreenBounds();
            if (covered || area.y < view.y || area.y + area.height > view.y + view.height)
                continue;
            int marked = 0;
            for (int y = int(area.y) + 2; y < int(area.y + area.height) - 2; y += 2)
                for (int x = int(area.x) + 2; x < int(area.x + area.width) - 2; x += 2)
                    marked +=
                        !NearColour(FramePixel(frame, {float(x), float(y)}), Theme::Colors::Surface(), 30);
            EXPECT_GT(marked, 0) << level->Id() << " is blank in frame " << frames;
        }
    }
    EXPECT_TRUE(current) << "every shown tile is rendered at its new size in the end";
    EXPECT_GT(waited, 0) << "some tiles waited for a later frame";
}

TEST_F(GameScreensTest, ACategoryTabShowsItsTitleOnOneLineAtEverySize) {
    LibraryScreen& library = Find<LibraryScreen>();
    // A tab of the library's canvas, as the library makes them.
    auto* tab = CategoryListItem::Build(library.Object()).GetComponent<CategoryListItem>();
    ASSERT_NE(tab, nullptr);
    tab->Setup("Stained Glass");
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1280, 720}, {540, 960}, {1080, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        ASSERT_TRUE(app->GetApp().Resize(w, h));
        Settle(3);
        // Every glyph that draws ink has its top edge on the first line's.
        const std::vector<Engine::UIVertex>& stream = tab->categoryText->GlyphStream();
        ASSERT_EQ(stream.size(), 6u * 13);
        float top = 0;
        bool first = true;
        for (size_t i = 0; i < stream.size(); i += 6) {
            const float width = stream[i + 1].position.x - stream[i].position.x;
            if (width <= 0)
                continue; // the space
            if (first)
                top = stream[i].position.y;
            first = false;
            EXPECT_NEAR(stream[i].position.y, top, tab->categoryText->FontSize() * 0.5f) << "glyph " << i / 6;
        }
        EXPECT_FALSE(first);
    }
}

TEST_F(GameScreensTest, TheButtonsOfALockedPictureKeepClearOfItsPictureOnOneLineEach) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{540, 960}, {1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        ASSERT_TRUE(app->GetApp().Resize(w, h));
        Settle(5);
        Game().LevelSelected(Level("locked"));
        Settle(30);
        auto& popup = Find<SelectLevelPopup>();
        ASSERT_TRUE(popup.unlockButtonAds->ActiveSelf());
        Engine::GameObject* frameBackground = nullptr;
        for (const auto& child : popup.pictureContainer->Object().Children())
            if (child->Name() == "background")
                frameBackground = child.get();
        ASSERT_NE(frameBackground, nullptr);
        const RectF frame = Engine::UIObject::RectOf(*frameBackground).ScreenBounds();
        for (Engine::GameObject* button : {popup.unlockButtonAds, popup.unlockButton}) {
            const RectF b = Engine::UIObject::RectOf(*button).ScreenBounds();
            EXPECT_LT(b.y + b.height, frame.y) << button->Name() << " lies under the picture's frame";
        }
        // The ad button's label on one line: its glyphs' tops are level.
        Engine::Text* label = nullptr;
        for (const auto& child : popup.unlockButtonAds->Children())
            if (auto* t = child->GetComponent<Engine::Text>())
                label = t;
        ASSERT_NE(label, nullptr);
        const std::vector<Engine::UIVertex>& stream = label->GlyphStream();
        ASSERT_FALSE(stream.empty());
        for (size_t i = 6; i < stream.size(); i += 6) {
            if (stream[i + 1].position.x > stream[i].position.x) {
                EXPECT_NEAR(stream[i].position.y, stream[0].position.y, label->FontSize() * 0.5f) << i / 6;
            }
        }
        popup.Hide(true);
        Settle(20);
    }
}

} // namespace

namespace {
using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

// Whether the pixel is dark, as a picture's outline is.
bool Dark(Engine::Rgba8 c) {
    return int(c.r) + int(c.g) + int(c.b) < 3 * 140;
}

TEST_F(GameScreensTest, TheMarksOfATileCoverThePicturesCornersSoItsOutlineEndsUnderThem) {
    // t0 started (the started mark, top right) and easy (the detail badge, top left).
    Level("t0").SetDetail("easy");
    Colour(Level("t0"), false);
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{540, 960}, {1280, 720}, {1080, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        ASSERT_TRUE(app->GetApp().Resize(w, h));
        Settle(40);
        LevelListItem* tile = Find<LibraryScreen>().Grid().TileOf(Level("t0"));
        ASSERT_NE(tile, nullptr);
        ASSERT_NE(tile->Thumbnail(), nullptr);
        ASSERT_TRUE(tile->detailMark->ActiveSelf());
        ASSERT_TRUE(tile->playedIndicator->ActiveSelf());
        // The interstitial shown when the picture was left, if the network had one ready then.
        auto* overlay = app->GetScene().FindComponent<SimulatedAdOverlay>(true);
        for (int i = 0; overlay && overlay->FullScreenVisible() && i < 600; ++i) {
            overlay->Close();
            Settle(1);
        }
        Settle(2);
        const Engine::Image frame = app->Capture();
        // The picture's outer outline runs along its edges (y-up screen pixels of the frame).
        const RectF picture = tile->Thumbnail()->GetRectTransform()->ScreenBounds();
        const float left = picture.x + 0.5f, right = picture.x + picture.width - 0.5f;
        const float top = picture.y + picture.height - 0.5f, middleY = picture.y + picture.height / 2;
        ASSERT_TRUE(Dark(FramePixel(frame, {left, middleY})) || Dark(FramePixel(frame, {left + 1, middleY})))
            << "the picture's outline shows on its left edge";
        // Its corners lie under the marks: no end of the outline pokes out beside a mark's curve.
        for (int d = 0; d <= 2; ++d) {
            EXPECT_TRUE(NearColour(FramePixel(frame, {left + float(d), top - float(d)}),
                                   Theme::Colors::Surface(), 12))
                << "the detail badge covers the top left corner, " << d << " px in";
            EXPECT_TRUE(NearColour(FramePixel(frame, {right - float(d), top - float(d)}),
                                   Theme::Colors::Accent(), 12))
                << "the started mark covers the top right corner, " << d << " px in";
        }
    }
}

} // namespace

namespace {
using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

TEST_F(GameScreensTest, TheSelectLevelPopupKeepsItsPanelClearOfTheBannerAndOnScreenAtEverySize) {
    MobileAdsManager* ads = MobileAdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    auto* overlay = app->GetScene().FindComponent<SimulatedAdOverlay>(true);
    ASSERT_NE(overlay, nullptr);
    // The home screen shows the banner once the simulated network has served one (real time).
    for (int i = 0; i < 1000 && !overlay->BannerVisible(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Settle(1);
    }
    ASSERT_TRUE(overlay->BannerVisible());
    const float banner = ads->GetBannerHeightInPixels();
    ASSERT_GT(banner, 0);
    Colour(Level("t0"), false); // a started picture: the popup's full row of buttons
    for (int i = 0; overlay->FullScreenVisible() && i < 600; ++i) {
        overlay->Close();
        Settle(1);
    }
    auto& popup = Find<SelectLevelPopup>();
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{1280, 720}, {540, 960}, {1280, 600}, {1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        ASSERT_TRUE(app->GetApp().Resize(w, h));
        Settle(5);
        if (!popup.IsOpen()) {
            Game().LevelSelected(Level("t0"));
            Settle(30); // past the zoom-in
        }
        ASSERT_TRUE(popup.IsOpen());
        ASSERT_TRUE(overlay->BannerVisible());
        Engine::GameObject* panel = popup.Object().Find("fit/panel");
        ASSERT_NE(panel, nullptr);
        const RectF p = Engine::UIObject::RectOf(*panel).ScreenBounds();
        EXPECT_GE(p.y, banner) << "the panel's bottom edge lies above the banner's top";
        EXPECT_LE(p.y + p.height, float(h)) << "the panel's top edge is on screen";
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x + p.width, float(w));
        for (Engine::GameObject* button : {popup.continueButton, popup.restartButton, popup.deleteButton}) {
            ASSERT_TRUE(button->ActiveSelf()) << button->Name();
            EXPECT_GE(Engine::UIObject::RectOf(*button).ScreenBounds().y, banner) << button->Name();
        }
    }
}

} // namespace
