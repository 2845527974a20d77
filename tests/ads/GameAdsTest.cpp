// The ads of the game rules: the interstitial pacing of level starts and the unlock of a locked
// picture with a rewarded ad, against the real ads manager and the simulated network.
#include "AdsTestSupport.h"
#include "ads/MobileAdsManager.h"
#include "ads/ui/RewardedUnlock.h"
#include "engine/Resources.h"
#include "game/GameManager.h"
#include "save/TempDataDir.h"

#include <filesystem>
#include <fstream>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;
using namespace AdsTest;

namespace {

// Drives level starts and picture unlocks through a game manager with three small levels and
// checks what the ads do to them. Start replaces the default network, makes it current and only
// then creates the game and the ads manager, so settings and network behaviour must be chosen
// before it. Interstitial requests are counted from the captured log, while unlocks are read from
// the level's lock state and the game's active level. Network answers arrive on another thread, so
// tests pump frames until the expected state and settle the queue before checking that nothing
// more happened.
struct GameAdsFixture : SceneFixture {
    TestSupport::TempDataDir dir;
    MobileAdsSettings settings = AllAdMob();
    MobileAdsManager* ads = nullptr;
    GameManager* game = nullptr;

    // Three levels "a", "b" (locked, 20 coins) and "c", no load manager (a start counts, the file
    // is not read); the ads manager started and its first ads loaded.
    void Start(int32_t levelsBetweenAds, SimulatedAdConfig config = FastConfig()) {
        UseNetwork(config);
        // Must follow UseNetwork, which destroys the network that the base fixture created and
        // puts a new one in its place.
        MobileAdsSdk::SetCurrent(network.get());
        Engine::Resources::SetRoot(dir.Path());
        GameCatalogue catalogue;
        catalogue.numLevelsBetweenAds = levelsBetweenAds;
        CategoryData category;
        category.displayName = "Animals";
        for (const char* id : {"a", "b", "c"}) {
            std::filesystem::create_directories(dir.Path() + "/levels");
            // Each level gets a small file under the temporary resource root with its id on the
            // first line and a path on the second. Level "a" reads "a" and then "levels/a_file".
            std::ofstream(dir.Path() + "/levels/" + id) << id << "\nlevels/" << id << "_file";
            category.levels.push_back(
                std::make_unique<LevelData>("levels/" + std::string(id), 0, std::string(id) == "b", 20));
        }
        catalogue.categories.push_back(std::move(category));
        game = &scene.CreateObject("game").AddComponent<GameManager>(std::move(catalogue));
        ads = &scene.CreateObject("ads").AddConfigured<MobileAdsManager>([&](MobileAdsManager& m) {
            m.settings = &settings;
            // A refused load is not repeated by the manager, so with a fill rate of 0 the network
            // can still run out of jobs and Settle can finish.
            m.retryLoadIfFailed = false;
        });
        scene.Step(clock);
    }
    void TearDown() override {
        // The components go while the network is alive and current. The base TearDown then
        // destroys the network, so the current pointer has to be cleared before it runs.
        scene.Clear();
        MobileAdsSdk::SetCurrent(nullptr);
        SceneFixture::TearDown();
    }
    // Returns a reference into the game's own levels, valid until the scene is cleared. An unknown
    // id throws, which fails the test instead of handing back a wrong level.
    LevelData& Level(const std::string& id) {
        for (LevelData* l : game->AllLevels())
            if (l->Id() == id)
                return *l;
        throw std::runtime_error("no level " + id);
    }
    bool InterstitialReady() {
        return Pump([&] { return ads->InterstitialAdState() == MobileAdsManager::AdState::Loaded; });
    }
    // Counts requests, not ads shown: the handler logs this line before it looks at the ad's
    // state, so a refused request counts as well.
    size_t Asked() {
        size_t n = 0;
        for (const auto& l : log.Texts(LogLevel::Info))
            n += l == "[AdMob] Showing interstitial ad";
        return n;
    }
};

} // namespace

TEST_F(GameAdsFixture, WithTwoLevelsBetweenAdsTheThirdStartAsksAndAShownAdRestartsTheCount) {
    Start(2);
    ASSERT_TRUE(InterstitialReady());
    LevelData& a = Level("a");
    game->StartLevel(a);
    game->StartLevel(a);
    EXPECT_EQ(Asked(), 0u);
    game->StartLevel(a); // third: shown, the count restarts
    EXPECT_EQ(Asked(), 1u);
    // The next ad has to be ready before the sixth start, or that request would be refused instead
    // of shown.
    ASSERT_TRUE(Pump([&] { return ads->InterstitialAdState() == MobileAdsManager::AdState::Loaded; }));
    game->StartLevel(a);
    game->StartLevel(a);
    EXPECT_EQ(Asked(), 1u);
    game->StartLevel(a); // sixth
    EXPECT_EQ(Asked(), 2u);
    Settle();
}

TEST_F(GameAdsFixture, ARefusedInterstitialIsAskedForAgainAtTheNextStart) {
    SimulatedAdConfig config = FastConfig();
    config.fillRate = 0; // nothing ever loads: every request is refused
    Start(2, config);
    // Lets the loads requested at start-up be refused first, so the starts below meet a handler
    // without an ad.
    Settle();
    LevelData& a = Level("a");
    for (int i = 0; i < 3; ++i)
        game->StartLevel(a);
    // Starts one and two stay within the limit of 2 and the third goes over it. The request is
    // refused, so the count is not reset and the fourth start is over the limit too.
    EXPECT_EQ(Asked(), 1u);
    game->StartLevel(a); // fourth: the count kept growing
    EXPECT_EQ(Asked(), 2u);
    Settle();
}

TEST_F(GameAdsFixture, AWatchedRewardAdUnlocksThePictureAndStartsItWhenTheAdCloses) {
    // A gap of 100 levels keeps interstitials out of this test.
    Start(100);
    ASSERT_TRUE(Pump([&] { return ads->RewardAdState() == MobileAdsManager::AdState::Loaded; }));
    LevelData& b = Level("b");
    ASSERT_TRUE(GameManager::IsLocked(b));
    RewardedUnlock::UnlockWithAd(*game, b);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Unlock by Ads"));
    EXPECT_EQ(game->ActiveLevelData(), nullptr); // not before the ad closes
    ASSERT_TRUE(Pump([&] { return game->ActiveLevelData() == &b; }));
    EXPECT_FALSE(GameManager::IsLocked(b));
    Settle();
}

TEST_F(GameAdsFixture, AnAdClosedEarlyUnlocksNothingAndStartsNothing) {
    SimulatedAdConfig config = FastConfig();
    // No rewarded ad is watched to its end, so it closes without granting anything.
    config.watchToEndRate = 0;
    Start(100, config);
    ASSERT_TRUE(Pump([&] { return ads->RewardAdState() == MobileAdsManager::AdState::Loaded; }));
    LevelData& b = Level("b");
    int closed = 0;
    ads->OnRewardAdClosed.Add([&] { ++closed; });
    RewardedUnlock::UnlockWithAd(*game, b);
    ASSERT_TRUE(Pump([&] { return closed == 1; }));
    // A late grant would be run here, so the checks below also cover a reward that arrives after
    // the close.
    Settle();
    EXPECT_TRUE(GameManager::IsLocked(b));
    EXPECT_EQ(game->ActiveLevelData(), nullptr);
}

TEST_F(GameAdsFixture, WithoutARewardAdThePictureStartsAtOnceStillLocked) {
    settings.androidSettings.rewardNetworkId = "None";
    Start(100);
    LevelData& b = Level("b");
    RewardedUnlock::UnlockWithAd(*game, b);
    // No frame is pumped between the call and this check: without an ad to wait for, the start
    // happens inside the call.
    EXPECT_EQ(game->ActiveLevelData(), &b);
    EXPECT_TRUE(GameManager::IsLocked(b));
    Settle();
}
