// The boot scene's pieces against a real local server: the probe, the remote document, the
// 5-second wait, the offline window and its controls, bad documents, the review request.
#include "boot/DataLoader.h"
#include "boot/PanelHome.h"
#include "boot/ReviewService.h"
#include "boot/rManager.h"
#include "boot/remoteAds.h"
#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/gfx/Text.h"
#include "engine/net/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using Cobaltine::LogCapture;
using Cobaltine::LogLevel;
using Stage = DataLoader::Stage;

namespace {

// The numeric "extra" key is not checked by any test; it is there so that the boot has to reach
// Waiting with a key it is not asked about.
constexpr const char* Document =
    R"({"version": "v1.2", "admobId": "app-7", "admobbannerId": "b-7", "admobInterId": "i-7", "admobReward": "r-7", "extra": 1})";

// The three pointers are filled by Boot and refer to objects the scene owns. Once the scene is
// cleared or the game scene has loaded they must not be followed until Boot has filled them again.
struct BootFixture : ::testing::Test {
    Engine::Scene scene;
    Engine::FixedClock clock;
    TestNet::LocalHttpServer server;
    LogCapture log;
    DataLoader* loader = nullptr;
    Engine::GameObject* errorWindow = nullptr;
    Engine::Text* versionLabel = nullptr;
    // Stays -1 until the game scene's builder runs, then holds the scene time of the load.
    double gameLoadedAt = -1;

    void SetUp() override {
        // The builder captures this fixture's address while scenes are registered by name through
        // a static call, so each test registers the name again in its own SetUp.
        Engine::Scene::RegisterScene("boot-test-game", [this](Engine::Scene& s) {
            s.CreateObject("game");
            gameLoadedAt = s.Time();
        });
        server.Text("/ads.json", Document);
        server.Text("/probe", "<html>the probe page, shorter than eighty characters</html>", 200,
                    "text/html");
    }
    // Members are destroyed in reverse order, which would take the server and the log away before
    // the scene. Clearing here removes the boot's objects while both still exist.
    void TearDown() override { scene.Clear(); }

    // Builds the boot's objects without stepping a frame, so a test can still change the returned
    // loader before it runs. The holder is created ahead of the loader, and the error window
    // starts inactive, so a window found active later was opened by the loader.
    DataLoader& Boot(const std::string& probe, const std::string& document) {
        scene.CreateObject("remoteAds").AddComponent<remoteAds>();
        auto& ui = scene.CreateObject("ui");
        versionLabel = &ui.CreateChild("version").AddComponent<Engine::Text>();
        errorWindow = &ui.CreateChild("error");
        errorWindow->SetActive(false);
        loader = &scene.CreateObject("loader").AddConfigured<DataLoader>([&](DataLoader& d) {
            d.probeAddress = probe;
            d.OriginalJsonSite = document;
            d.SceneToLoad = "boot-test-game";
            d.version = versionLabel;
            d.Errorwindow = errorWindow;
            d.probeOptions = {1.0, 1.0, DataLoader::ProbeLength};
            // 64 * 1024 is 65536, the byte limit named in the log line that the /huge case
            // expects.
            d.documentOptions = {1.0, 2.0, 64 * 1024};
        });
        return *loader;
    }
    // Steps first and tests afterwards, so at least one frame runs even if done already holds.
    // Scene time moves by fixed steps while the server needs real time, hence the short sleep:
    // 3000 frames sleep for at least 0.6 s in total. Returns false when the frames run out, which
    // makes a hang a test failure.
    bool Pump(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            scene.Step(clock);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }
    bool GameLoaded() const { return scene.SceneName() == "boot-test-game"; }
};

} // namespace

TEST_F(BootFixture, OnlineTheDocumentIsAppliedAndTheGameLoadsFiveSecondsLater) {
    // 298 is the highest status tested that the probe still takes as being online; 299 is used
    // below for the offline case.
    Boot(server.Url("/status/298"), server.Url("/ads.json"));
    ASSERT_TRUE(Pump([&] { return loader->CurrentStage() == Stage::Waiting; }));
    const double appliedAt = scene.Time();
    EXPECT_EQ(versionLabel->GetText(), "v1.2");
    ASSERT_NE(remoteAds::instance, nullptr);
    EXPECT_EQ(remoteAds::instance->admobId, "app-7");
    EXPECT_EQ(remoteAds::instance->admobbannerId, "b-7");
    EXPECT_EQ(remoteAds::instance->admobInterId, "i-7");
    EXPECT_EQ(remoteAds::instance->admobReward, "r-7");
    EXPECT_EQ(loader->JsonDataString, Document);
    EXPECT_FALSE(errorWindow->ActiveSelf());
    // A frame is about 1/60 s, so 400 frames are some 6.7 s of scene time, enough for the
    // five-second wait with a margin.
    ASSERT_TRUE(Pump([&] { return GameLoaded(); }, 400));
    // Five seconds of scene time after the values, then one more frame.
    EXPECT_GE(gameLoadedAt - appliedAt, 5.0);
    EXPECT_LE(gameLoadedAt - appliedAt, 5.0 + 3 * clock.Step());
    // The holder survives the load; the boot's other objects do not.
    EXPECT_NE(scene.Find("remoteAds"), nullptr);
    EXPECT_EQ(scene.Find("loader"), nullptr);
}

TEST_F(BootFixture, OfflineTheErrorWindowOffersRetryPlayOfflineAndQuit) {
    // 299 lies within HTTP's success range, yet the probe counts it as offline. Using a served
    // path and not a closed port lets the same address turn good later in the test.
    server.Text("/flaky", "busy", 299, "text/plain");
    Boot(server.Url("/flaky"), server.Url("/ads.json"));
    ASSERT_TRUE(Pump([&] { return loader->CurrentStage() == Stage::Offline; }));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "no internet "));
    EXPECT_TRUE(errorWindow->ActiveSelf());
    EXPECT_FALSE(loader->checkInternet);
    for (int i = 0; i < 120; ++i)
        scene.Step(clock);
    EXPECT_FALSE(GameLoaded()); // the boot waits for the player
    EXPECT_FALSE(remoteAds::instance->admobId);

    // Retry, now online: the boot goes on.
    server.Text("/flaky", "ok", 200, "text/plain");
    // No frame is stepped between this call and the next check, so Retry itself must hide the
    // window; the probe and the download then follow in later frames.
    loader->Retry();
    EXPECT_FALSE(errorWindow->ActiveSelf());
    ASSERT_TRUE(Pump([&] { return loader->CurrentStage() == Stage::Waiting; }));
    EXPECT_EQ(remoteAds::instance->admobId, "app-7");
}

TEST_F(BootFixture, PlayOfflineReachesTheGameWithAdsOffAndQuitQuits) {
    int quits = 0;
    // The handler is static and refers to the local counter, so it is taken out again at the end
    // of the test, before the counter goes away.
    DataLoader::SetQuitHandler([&] { ++quits; });
    Boot(TestNet::ClosedPortUrl(), server.Url("/ads.json"));
    ASSERT_TRUE(Pump([&] { return loader->CurrentStage() == Stage::Offline; }));
    loader->QuitGame();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Quit Game"));
    EXPECT_FALSE(DataLoader::PlayingOffline());
    // The offline flag is set within the call, but the game scene is only expected after the next
    // step.
    loader->PlayOffline();
    EXPECT_TRUE(DataLoader::PlayingOffline());
    scene.Step(clock);
    EXPECT_TRUE(GameLoaded());
    DataLoader::SetQuitHandler(nullptr);
}

// One step has to carry the boot from its first frame to the game, so the five-second wait must
// not apply on this path.
TEST_F(BootFixture, AnEmptyDocumentAddressLoadsTheGameAtOnce) {
    Boot("", "");
    scene.Step(clock); // first frame: no probe configured, no document
    EXPECT_TRUE(log.Contains(LogLevel::Info, " ads empty"));
    EXPECT_TRUE(GameLoaded());
    EXPECT_FALSE(remoteAds::instance->admobId);
}

TEST_F(BootFixture, BadDocumentsGiveWhatCouldBeReadAndTheBootGoesOn) {
    // A nullopt id means the holder must have no value for it, and a case with an empty line makes
    // no claim about the log. In /types the wrongly typed admobId is dropped alone: the banner id
    // from the same document still arrives.
    struct Case {
        std::string path, body;
        int status;
        std::optional<std::string> appId, bannerId;
        std::string line;
    } cases[] = {
        {"/notjson", "<html>oops</html>", 200, std::nullopt, std::nullopt,
         "[DataLoader] The remote ad configuration is not a JSON object"},
        {"/array", "[1, 2, 3]", 200, std::nullopt, std::nullopt,
         "[DataLoader] The remote ad configuration is not a JSON object"},
        {"/types", R"({"admobId": 5, "admobbannerId": "b-ok", "version": false})", 200, std::nullopt, "b-ok",
         "[DataLoader] The remote value \"admobId\" is not a string and is ignored"},
        {"/nokey", R"({"admobbannerId": "b-only"})", 200, std::nullopt, "b-only", ""},
        {"/gone", "{}", 404, std::nullopt, std::nullopt,
         "[DataLoader] The remote ad configuration could not be downloaded: HTTP status 404"},
        {"/huge", "", 200, std::nullopt, std::nullopt,
         "[DataLoader] The remote ad configuration is larger than 65536 bytes and was not read further"},
    };
    // The scene and the log are cleared for each case, so neither an id nor a message left by an
    // earlier document can satisfy the checks of a later one. Every case must reach Waiting and
    // then the game, including the 404.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        scene.Clear();
        log.Clear();
        // The test does not register /huge because the server provides that path itself and counts
        // the chunks it sends, which the last check reads through HugeChunks.
        if (c.path != "/huge")
            server.Text(c.path, c.body, c.status);
        Boot(server.Url("/probe"), server.Url(c.path));
        ASSERT_TRUE(Pump([&] { return loader->CurrentStage() == Stage::Waiting; }));
        EXPECT_EQ(remoteAds::instance->admobId, c.appId);
        EXPECT_EQ(remoteAds::instance->admobbannerId, c.bannerId);
        if (!c.line.empty()) {
            EXPECT_TRUE(log.Contains(LogLevel::Info, c.line)) << c.line;
        }
        ASSERT_TRUE(Pump([&] { return GameLoaded(); }, 400));
    }
    // 100 MB offered, a bounded number of bytes taken.
    EXPECT_LT(server.HugeChunks(), 100);
}

TEST_F(BootFixture, SlowOrDroppedDocumentsNeverHangTheBoot) {
    for (const char* path : {"/slow", "/drop"}) {
        SCOPED_TRACE(path);
        scene.Clear();
        // The shorter limits replace those set in Boot before the first frame is stepped. With no
        // probe configured the boot goes straight to the document.
        Boot("", server.Url(path)).documentOptions = {0.5, 0.5, 64 * 1024};
        ASSERT_TRUE(Pump([&] { return loader->CurrentStage() == Stage::Waiting; }));
        EXPECT_FALSE(remoteAds::instance->admobId);
    }
}

// An accepted answer is always 80 characters long, filled up with zero bytes: "hi" is followed by
// 78 of them. A refused status or a failed connection gives an empty string, so a caller can tell
// an empty page from no answer by the length alone.
TEST(BootProbe, GetHtmlFromUriAnswersEightyCharactersForStatusesUpTo298) {
    TestNet::LocalHttpServer server;
    server.Text("/short", "hi", 200, "text/plain");
    const std::string shortBody = DataLoader::GetHtmlFromUri(server.Url("/short"));
    // This has to be an ASSERT, since the lines below index into the string.
    ASSERT_EQ(shortBody.size(), 80u);
    EXPECT_EQ(shortBody.substr(0, 2), "hi");
    EXPECT_EQ(shortBody[2], '\0');
    EXPECT_EQ(DataLoader::GetHtmlFromUri(server.Url("/status/298")).substr(0, 6), "status");
    EXPECT_EQ(DataLoader::GetHtmlFromUri(server.Url("/status/299")), "");
    EXPECT_EQ(DataLoader::GetHtmlFromUri(server.Url("/status/404")), "");
    EXPECT_EQ(DataLoader::GetHtmlFromUri(TestNet::ClosedPortUrl()), "");
    EXPECT_EQ(DataLoader::GetHtmlFromUri(""), "");
    server.Text("/empty", "", 200);
    EXPECT_EQ(DataLoader::GetHtmlFromUri(server.Url("/empty")), std::string(80, '\0')); // never empty
}

// The second holder marks its object destroyed while it is being added, before a frame runs; the
// object leaves the scene by the next step. Clearing the scene resets instance, so that a later
// scene can have a holder of its own.
TEST(RemoteAds, ASecondHolderDestroysItsObjectAndTheFirstStays) {
    Engine::Scene scene;
    Engine::FixedClock clock;
    auto& first = scene.CreateObject("ids").AddComponent<remoteAds>();
    first.admobId = "kept";
    auto& secondObject = scene.CreateObject("ids-again");
    secondObject.AddComponent<remoteAds>();
    EXPECT_TRUE(secondObject.IsDestroyed());
    EXPECT_EQ(remoteAds::instance, &first);
    EXPECT_TRUE(first.Object().SurvivesLoad());
    scene.Step(clock);
    EXPECT_EQ(scene.Find("ids-again"), nullptr);
    scene.Clear();
    EXPECT_EQ(remoteAds::instance, nullptr);
}

namespace {
// Returns operations that are already done, so the test does not depend on how long a request
// takes. The launch count is kept behind a pointer because the factory makes new service objects
// and hands over their ownership; the counter must outlive them.
struct ScriptedReviewService : ReviewService {
    ErrorCode requestError;
    int* launched;
    ScriptedReviewService(ErrorCode e, int* l) : requestError(e), launched(l) {}
    std::shared_ptr<Operation> RequestReviewFlow() override {
        auto op = std::make_shared<Operation>();
        op->done = true;
        op->error = requestError;
        // An info object exists only when the request succeeded, and LaunchReviewFlow needs one.
        if (requestError == ErrorCode::NoError)
            op->info = std::make_shared<ReviewInfo>();
        return op;
    }
    std::shared_ptr<Operation> LaunchReviewFlow(const ReviewInfo&) override {
        ++*launched;
        auto op = std::make_shared<Operation>();
        op->done = true;
        return op;
    }
};
} // namespace

TEST(ReviewRequest, LaunchesOnlyAfterARequestWithoutErrorAndTheDesktopHasNone) {
    Engine::Scene scene;
    Engine::FixedClock clock;
    LogCapture log;
    auto& review = scene.CreateObject("review").AddComponent<rManager>();
    // IAR only starts a delay. Nothing is requested after 10 frames, and exactly one request has
    // been made after 40, about 0.67 s.
    review.IAR();
    scene.StepFrames(clock, 10); // 0.17 s: still waiting
    EXPECT_EQ(review.Requests(), 0);
    scene.StepFrames(clock, 30);
    EXPECT_EQ(review.Requests(), 1);
    EXPECT_EQ(review.Launches(), 0);
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "[ReviewService] In-app review is not available on the desktop"));

    int launched = 0;
    // The failing service comes first. A total of one launch after both rounds, counted by the
    // service and by the component alike, shows that the failed request launched nothing.
    for (auto error : {ReviewService::ErrorCode::Failed, ReviewService::ErrorCode::NoError}) {
        ReviewService::SetFactory(
            [&, error] { return std::make_unique<ScriptedReviewService>(error, &launched); });
        review.IAR();
        scene.StepFrames(clock, 40);
    }
    EXPECT_EQ(launched, 1);
    EXPECT_EQ(review.Launches(), 1);
    // The factory is static and refers to the local counter, so it must be removed before this
    // test returns.
    ReviewService::SetFactory(nullptr);
    scene.Clear();
}

TEST(PanelHomeTest, PlayLoadsTheConfiguredSceneAfterAFrame) {
    Engine::Scene::RegisterScene("panel-home-next", [](Engine::Scene& s) { s.CreateObject("next"); });
    Engine::Scene scene;
    Engine::FixedClock clock;
    auto& panel = scene.CreateObject("home").AddConfigured<PanelHome>(
        [](PanelHome& p) { p.SceneToLoad = "panel-home-next"; });
    scene.Step(clock);
    panel.Play();
    // Play must leave the current scene in place during the call; the switch shows only after the
    // following frames.
    EXPECT_NE(scene.SceneName(), "panel-home-next");
    scene.StepFrames(clock, 2);
    EXPECT_EQ(scene.SceneName(), "panel-home-next");
    scene.Clear();
}
