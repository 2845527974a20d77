// The game's screens in the real game scene, headless: the select-level popup's buttons per level
// state, thumbnails reused while the library scrolls, grids kept current while hidden, and a
// damaged picture that says it cannot be opened.
#include "GameSceneFixture.h"
#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/CurrencyManager.h"
#include "game/GameManager.h"
#include "picture/PictureCreator.h"
#include "picture/PictureImage.h"
#include "picture/PreviewScript.h"
#include "ui/game/GameScreen.h"
#include "ui/library/LevelGrid.h"
#include "ui/library/LevelListItem.h"
#include "ui/library/LibraryScreen.h"
#include "ui/library/MainScreen.h"
#include "ui/library/MyWorksScreen.h"
#include "ui/library/SelectLevelPopup.h"
#include "ui/library/ThumbnailCache.h"
#include "ui/library/ThumbnailImage.h"
#include "ui/popups/PopupManager.h"
#include "ui/screens/ScreenManager.h"
#include "ui/timelapse/TimeLapsePopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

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
    Settle(4);
    Game().SetActiveLevelData(&t0);
    bool done, hint, coins;
    ASSERT_TRUE(Game().TryColorRegion(target.x, target.y, colour, done, hint, coins));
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

} // namespace
