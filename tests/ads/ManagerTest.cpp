/*
 * Drives the ads manager through its start-up decision, its loads and shows, and its saved state,
 * and reads the results from the log, the network's request count and the opened popups. Fixture
 * state such as settings, the save file and the network is prepared first; Start then adds the
 * manager and steps one frame, in which it decides unless it must ask the consent endpoint.
 * Answers and loads that arrive later are awaited with Pump. Tests that start the manager more
 * than once clear the scene first and add a new save manager.
 */
#include "ManagerFixture.h"
#include "boot/DataLoader.h"

using namespace Cobaltine;
using namespace AdsTest;
using Setting = MobileAdsSettings::ConsentSetting;

namespace {
// The key covers "in EEA or unknown", so only an explicit false lets the ads start without a
// stored answer.
const char* InEEA = R"({"is_request_in_eea_or_unknown": true})";
const char* NotInEEA = R"({"is_request_in_eea_or_unknown": false})";
const std::string Tag = "[MobileAdsManager] ";
} // namespace

// Consent setting × stored answer × what the location service says, and what the manager does.
TEST_F(ManagerFixture, ConsentTable) {
    // Nothing is served as HTTP 503 below. It ends as location Unknown, which the manager treats
    // like InEEA: no ads until the user answers.
    enum class Answer { InEEA, NotInEEA, Nothing };
    struct Row {
        Setting setting;
        ConsentType stored;
        Answer location;
        bool checksLocation; // a request reaches the consent endpoint
        bool adsStart;       // handlers exist and OnInitialized fired
        bool asksConsent;    // the consent popup is opened
    };
    const auto U = ConsentType::Unknown, P = ConsentType::Personalized, N = ConsentType::NonPersonalized;
    const auto E = Answer::InEEA, O = Answer::NotInEEA, X = Answer::Nothing;
    // Exactly one of adsStart and asksConsent is true in each row. A request is expected only for
    // RequireOnlyInEEA with nothing stored; there NotInEEA starts the ads, while InEEA and Nothing
    // open the popup. With an answer stored the location no longer matters, and a NonPersonalized
    // answer starts the ads just as a Personalized one does.
    const Row rows[] = {
        {Setting::NotRequired, U, E, false, true, false},
        {Setting::NotRequired, U, O, false, true, false},
        {Setting::NotRequired, U, X, false, true, false},
        {Setting::NotRequired, P, E, false, true, false},
        {Setting::NotRequired, N, X, false, true, false},
        {Setting::RequireOnlyInEEA, U, E, true, false, true},
        {Setting::RequireOnlyInEEA, U, O, true, true, false},
        {Setting::RequireOnlyInEEA, U, X, true, false, true},
        {Setting::RequireOnlyInEEA, P, E, false, true, false},
        {Setting::RequireOnlyInEEA, P, X, false, true, false},
        {Setting::RequireOnlyInEEA, N, E, false, true, false},
        {Setting::RequireOnlyInEEA, N, O, false, true, false},
        {Setting::RequireAll, U, E, false, false, true},
        {Setting::RequireAll, U, O, false, false, true},
        {Setting::RequireAll, U, X, false, false, true},
        {Setting::RequireAll, P, O, false, true, false},
        {Setting::RequireAll, N, X, false, true, false},
        {Setting::RequireAll, N, E, false, true, false},
    };
    int row = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(row++));
        // Clearing the scene ends the previous row's save manager, which writes its section as it
        // goes. That has to happen before this row removes or replaces the file, and before the
        // popups and log are emptied, or the last row's state would leak into this one.
        scene.Clear();
        popupsOpened.clear();
        log.Clear();
        Engine::Scene::Current(); // the fixture's scene stays current
        scene.CreateObject("saves").AddComponent<SaveManager>();
        settings.consentSetting = r.setting;
        // The file is changed after the save manager is added but before Start adds the ads
        // manager, so the row relies on the section being read no earlier than that. Removing a
        // file that does not exist is no error, which the first row needs. Stored answers are
        // written as the enum's number, for example 1 for Personalized.
        if (r.stored == U)
            std::filesystem::remove(dir.SaveFile()); // no answer stored at all
        else
            WriteSection(R"({"ads_removed": false, "consent_status": )" + std::to_string(int(r.stored)) +
                         "}");
        // Atomic because httplib runs the route on a server thread while the test thread reads the
        // count.
        std::atomic<int> requests{0};
        server.Route("/getconfig/pubvendors", [&](const httplib::Request&, httplib::Response& res) {
            ++requests;
            if (r.location == Answer::Nothing)
                res.status = 503;
            else
                res.set_content(r.location == Answer::InEEA ? InEEA : NotInEEA, "application/json");
        });
        int initialized = 0;
        // OnInitialized is subscribed inside the configure step because the ads can start within
        // Start's own frame; a handler added after Start returned would miss the event.
        Start([&](MobileAdsManager& m) {
            m.showConsentPopup = true;
            m.consentPopupId = "consent";
            m.OnInitialized.Add([&] { ++initialized; });
        });
        // Rows without a request are settled when Start returns, so they are checked without
        // waiting. For the others the log line marks the decision, and the checks below expect its
        // consequences to be in place by then.
        if (r.checksLocation) {
            ASSERT_TRUE(Pump([&] {
                return log.Contains(LogLevel::Info, "[MobileAdsManager] User location: " +
                                                        std::string(r.location == E   ? "InEEA"
                                                                    : r.location == O ? "NotInEEA"
                                                                                      : "Unknown"));
            }));
        }
        EXPECT_EQ(requests, r.checksLocation ? 1 : 0);
        EXPECT_EQ(manager->IsInitialized(), r.adsStart);
        EXPECT_EQ(initialized, r.adsStart ? 1 : 0);
        EXPECT_EQ(manager->NetworkHandlers().size(), r.adsStart ? 1u : 0u);
        EXPECT_EQ(popupsOpened,
                  r.asksConsent ? std::vector<std::string>{"consent"} : std::vector<std::string>{});
        // Comparing with the flag also checks that the line is absent in rows where the ads start.
        EXPECT_EQ(
            log.Contains(LogLevel::Info, Tag + "Consent is required and has not been given, ads will not be "
                                               "initialized or requested"),
            r.asksConsent);
        // Rows that start without relying on a stored answer are left out: NotRequired, and
        // RequireOnlyInEEA with NotInEEA and nothing stored. For those, nothing is asserted about
        // this line.
        if (r.adsStart && r.stored != U && r.setting != Setting::NotRequired) {
            EXPECT_TRUE(log.Contains(LogLevel::Info, Tag + "Consent type is set to: " + NameOf(r.stored)));
        }
        if (r.adsStart) { // the stored answer reaches the handler
            EXPECT_EQ(manager->NetworkHandlers()[0].second->GetConsentStatus(), r.stored);
        }
    }
}

TEST_F(ManagerFixture, LocationAnswersThatCannotBeReadCountAsUnknown) {
    settings.consentSetting = Setting::RequireOnlyInEEA;
    // The readable-looking failures differ in where they stop: a string instead of a boolean, an
    // array instead of an object, and a missing key all reach the parser. Status 500 is reported
    // as an HTTP error before the body matters, whereas 299 still counts as success, so its empty
    // object fails as a format error.
    struct Case {
        std::string body;
        int status;
        std::string line;
    } cases[] = {
        {"<html>not json</html>", 200, "Could not parse response, invalid or unexpected format"},
        {R"({"is_request_in_eea_or_unknown": "no"})", 200,
         "Could not parse response, invalid or unexpected format"},
        {R"([true])", 200, "Could not parse response, invalid or unexpected format"},
        {R"({"other": false})", 200, "Could not parse response, invalid or unexpected format"},
        {"{}", 500, "Error when checking users location, error: HTTP status 500"},
        {"{}", 299, "Could not parse response, invalid or unexpected format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        scene.Clear();
        log.Clear();
        scene.CreateObject("saves").AddComponent<SaveManager>();
        ConsentAnswer(c.body, c.status);
        Start();
        EXPECT_TRUE(
            log.Contains(LogLevel::Info, Tag + "User consent is unknown and the consent setting is \"require "
                                               "only in EEA\", checking is user is in EEA now..."));
        // The reason must be in the log by the time the location is, since it is checked right
        // after this wait with no further frames.
        ASSERT_TRUE(Pump([&] { return log.Contains(LogLevel::Info, Tag + "User location: Unknown"); }));
        EXPECT_TRUE(log.Contains(LogLevel::Info, Tag + c.line));
        EXPECT_FALSE(manager->IsInitialized());
    }
    // No server at all, and a server too slow for the timeout.
    for (const std::string& address : {TestNet::ClosedPortUrl("/"), server.Url("/slow?")}) {
        // The manager appends its own path to the address. After "/slow?" that path becomes query
        // text, so the request still goes to /slow.
        SCOPED_TRACE(address);
        scene.Clear();
        log.Clear();
        scene.CreateObject("saves").AddComponent<SaveManager>();
        // Start applies this function after its own defaults, so the address and the tighter
        // limits set here win.
        Start([&](MobileAdsManager& m) {
            m.consentServiceAddress = address;
            m.consentRequestOptions = {0.5, 0.5, 1024};
        });
        ASSERT_TRUE(Pump([&] { return log.Contains(LogLevel::Info, Tag + "User location: Unknown"); }));
        // The text after the prefix depends on how the connection failed, so only the start of the
        // line is compared: rfind with position 0 matches nowhere else.
        bool errorLine = false;
        for (const auto& l : log.Texts(LogLevel::Info))
            errorLine |= l.rfind(Tag + "Error when checking users location, error: ", 0) == 0;
        EXPECT_TRUE(errorLine);
    }
}

TEST_F(ManagerFixture, OneHandlerServesEveryKindThatNamesItsNetwork) {
    Start();
    ASSERT_EQ(manager->NetworkHandlers().size(), 1u);
    // Borrowed from the manager's list, which keeps ownership. Comparing addresses proves that the
    // three kinds share one object rather than three equal ones.
    AdNetworkHandler* h = manager->NetworkHandlers()[0].second.get();
    EXPECT_EQ(manager->BannerAdHandler(), h);
    EXPECT_EQ(manager->InterstitialAdHandler(), h);
    EXPECT_EQ(manager->RewardAdHandler(), h);
    EXPECT_TRUE(h->BannerAdsEnabled() && h->InterstitialAdsEnabled() && h->RewardAdsEnabled());
    EXPECT_TRUE(h->IsInitialized());
    Settle();
}

TEST_F(ManagerFixture, UnknownNetworkNamesAreLoggedAndLeaveThatKindWithoutAds) {
    // The order is banner, interstitial, reward. The two bad names therefore give a banner error
    // and a reward error, while the valid name in the middle is enough for the manager to count as
    // initialized.
    settings.androidSettings = {"AdMop", "AdMob", "Nonsense"};
    Start();
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  Tag + "Could not create banner AdNetworkHandler: Unknown ad network id: AdMop",
                  Tag + "Could not create reward AdNetworkHandler: Unknown ad network id: Nonsense"}));
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_EQ(manager->BannerAdHandler(), nullptr);
    EXPECT_EQ(manager->RewardAdState(), MobileAdsManager::AdState::None);
    // A kind without a handler warns once per call and does nothing else; the expected warnings
    // follow the order of these three calls.
    manager->LoadBannerAd();
    manager->ShowBannerAd();
    EXPECT_FALSE(manager->ShowRewardAd());
    EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{Tag + "Banner ads are not enabled",
                                                                      Tag + "Banner ads are not enabled",
                                                                      Tag + "Reward ads are not enabled"}));
    EXPECT_EQ(manager->GetBannerHeightInPixels(), 0.0f);
    EXPECT_EQ(manager->GetBannerPosition(), BannerPosition::Bottom);
    // The interstitial still plays.
    ASSERT_TRUE(Pump([&] { return manager->InterstitialAdState() == MobileAdsManager::AdState::Loaded; }));
    EXPECT_TRUE(manager->ShowInterstitialAd());
    Settle();
}

TEST_F(ManagerFixture, ConsentEntryPointRefusesOtherValuesAndAnAnswerStartsTheAds) {
    settings.consentSetting = Setting::RequireAll;
    Start();
    EXPECT_FALSE(manager->IsInitialized());
    // The argument is not the ConsentType number. Here 0 means NonPersonalized, which is stored as
    // 2, and 1 means Personalized, stored as 1. Passing the stored value 2 is therefore refused,
    // and the status stays Unknown.
    manager->SetConsentStatus(2);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, Tag + "Invalid constent status: 2. Must be either 0 (non-personalized) "
                                            "or 1 (personalized)"));
    EXPECT_EQ(manager->ConsentStatus(), ConsentType::Unknown);
    manager->SetConsentStatus(0);
    EXPECT_EQ(manager->ConsentStatus(), ConsentType::NonPersonalized);
    EXPECT_TRUE(log.Contains(LogLevel::Info, Tag + "Setting consent status to: NonPersonalized"));
    // No frame is stepped after the answer: the ads start, and a request carrying it goes out,
    // inside SetConsentStatus itself.
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_EQ(network->LastRequest().extras.at("npa"), "1");
    EXPECT_EQ(manager->Save(), (nlohmann::ordered_json{{"ads_removed", false}, {"consent_status", 2}}));
    // Later answers go to the handlers.
    manager->SetConsentStatus(1);
    EXPECT_EQ(manager->NetworkHandlers()[0].second->GetConsentStatus(), ConsentType::Personalized);
    Settle();
}

// Two separate starts. In the first the switch is on but the opener returns false, and the start
// still has to complete; in the second the opener would accept, but showConsentPopup is left at
// its default.
TEST_F(ManagerFixture, ConsentPopupNeedsThePopupLayerAndTheSwitch) {
    settings.consentSetting = Setting::RequireAll;
    popupLayer = false;
    Start([](MobileAdsManager& m) {
        m.showConsentPopup = true;
        m.consentPopupId = "consent";
    });
    EXPECT_TRUE(popupsOpened.empty());
    scene.Clear();
    scene.CreateObject("saves").AddComponent<SaveManager>();
    popupLayer = true;
    Start([](MobileAdsManager& m) { m.consentPopupId = "consent"; }); // switch off
    EXPECT_TRUE(popupsOpened.empty());
}

TEST_F(ManagerFixture, RemovedAdsStayRemovedAcrossStarts) {
    Start();
    int removedEvents = 0;
    manager->OnAdsRemoved.Add([&] { ++removedEvents; });
    ASSERT_TRUE(manager->IsInitialized());
    // The second call must only log. Firing OnAdsRemoved again would make listeners react twice to
    // one removal.
    manager->RemoveAds();
    manager->RemoveAds();
    EXPECT_EQ(removedEvents, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, Tag + "RemoveAds: Ads already removed"));
    EXPECT_TRUE(manager->NetworkHandlers()[0].second->IsAdsRemoved());
    // Emptied so that the silence check below covers just the calls after the removal. Removed ads
    // are refused without the warnings that a kind with no handler gives.
    log.Clear();
    EXPECT_FALSE(manager->ShowInterstitialAd());
    EXPECT_FALSE(manager->ShowRewardAd());
    manager->ShowBannerAd();
    manager->LoadRewardAd();
    EXPECT_TRUE(log.Lines().empty()); // removed: silent
    EXPECT_FALSE(manager->AreRewardAdsEnabled());

    scene.Clear(); // the app ends: the save manager writes the section
    Settle();
    scene.CreateObject("saves").AddComponent<SaveManager>();
    log.Clear();
    Start();
    EXPECT_TRUE(manager->AdsRemoved());
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             Tag + "Ads have been removed, ads will not be initialized or requested"));
    EXPECT_TRUE(manager->NetworkHandlers().empty());
    // The network outlives both managers, so its count spans the two runs: one load for each of
    // the three kinds in the first, none from LoadRewardAd after the removal, and none in the
    // second.
    EXPECT_EQ(network->LoadRequests(), 3); // only the first run's
}

// The two fields are read independently, so a bad one falls back to its default without spoiling
// the other. For example, 7 is outside the enum and gives Unknown while ads_removed stays true;
// the string "1" is not converted to a number.
TEST_F(ManagerFixture, SaveSectionsOfTheWrongFormGiveTheDefaults) {
    struct Case {
        const char* section;
        bool removed;
        ConsentType consent;
    } cases[] = {
        {R"({"ads_removed": "yes", "consent_status": 1})", false, ConsentType::Personalized},
        {R"({"ads_removed": true, "consent_status": 7})", true, ConsentType::Unknown},
        {R"({"consent_status": "1"})", false, ConsentType::Unknown},
        {R"({})", false, ConsentType::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        scene.Clear();
        // Written after the clear, because the outgoing save manager would otherwise overwrite it
        // with its own section.
        WriteSection(c.section);
        scene.CreateObject("saves").AddComponent<SaveManager>();
        Start();
        EXPECT_EQ(manager->AdsRemoved(), c.removed);
        EXPECT_EQ(manager->ConsentStatus(), c.consent);
    }
}

TEST_F(ManagerFixture, FailedLoadsAreRetriedAfterTheWaitWhileTheyFail) {
    auto config = FastConfig();
    // No load is ever filled, so each one fails. The network is swapped before Start so that the
    // manager's first load already uses it.
    config.fillRate = 0;
    UseNetwork(config);
    // With the other kinds set to None, the request count belongs to the interstitial alone.
    settings.androidSettings = {"None", "AdMob", "None"};
    int failures = 0;
    Start([&](MobileAdsManager& m) { m.OnInterstitialAdFailedToLoad.Add([&] { ++failures; }); });
    ASSERT_TRUE(Pump([&] { return failures == 1; }));
    const double failedAt = scene.Time();
    ASSERT_TRUE(Pump([&] { return failures == 3; }));
    // Two retries, each retryWaitTime (0.5 s of scene time) after the failure before it.
    EXPECT_GE(scene.Time() - failedAt, 1.0);
    // One first load plus two retries. The count is taken at the third failure, before the next
    // wait has run out.
    EXPECT_EQ(network->LoadRequests(), 3);
    Settle();
}

TEST_F(ManagerFixture, ARetryFindingALoadUnderWayDoesNothingAndALoadCancelsIt) {
    auto config = FastConfig();
    config.fillRate = 0;
    UseNetwork(config);
    settings.androidSettings = {"None", "AdMob", "None"};
    int failures = 0;
    Start([&](MobileAdsManager& m) { m.OnInterstitialAdFailedToLoad.Add([&] { ++failures; }); });
    ASSERT_TRUE(Pump([&] { return failures == 1; }));
    manager->LoadInterstitialAd(); // cancels the pending retry and loads now
    EXPECT_EQ(network->LoadRequests(), 2);
    ASSERT_TRUE(Pump([&] { return failures == 2; }));
    // The failure schedules a retry; a load started by hand before it fires leaves it nothing to do.
    UseNetwork([] {
        auto c = FastConfig();
        // Equal bounds fix the latency at 30 s, so the load begun by Start is the one under way
        // for the rest of the test.
        c.minLatencySeconds = c.maxLatencySeconds = 30; // stays Loading
        return c;
    }());
    scene.Clear();
    scene.CreateObject("saves").AddComponent<SaveManager>();
    Start([](MobileAdsManager& m) { m.retryWaitTime = 0.1f; });
    // Taken after Start so that its own load is included. Over the next thirty frames, with a
    // retry wait of just 0.1 s, a second request during Loading would show up as a higher count.
    const int before = network->LoadRequests();
    EXPECT_EQ(manager->InterstitialAdState(), MobileAdsManager::AdState::Loading);
    for (int i = 0; i < 30; ++i)
        scene.Step(clock);
    EXPECT_EQ(network->LoadRequests(), before);
}

TEST_F(ManagerFixture, ShowCallbacksRunBeforeTheManagersOwnEvents) {
    settings.androidSettings = {"None", "AdMob", "AdMob"};
    Start();
    std::vector<std::string> order;
    manager->OnRewardAdGranted.Add([&](const std::string&, double) { order.push_back("event granted"); });
    manager->OnRewardAdClosed.Add([&] { order.push_back("event closed"); });
    manager->OnInterstitialAdClosed.Add([&] { order.push_back("event inter closed"); });
    // Show refuses an ad that is not loaded. Waiting for both kinds here also readies the
    // interstitial for the second half.
    ASSERT_TRUE(Pump([&] {
        return manager->RewardAdState() == MobileAdsManager::AdState::Loaded &&
               manager->InterstitialAdState() == MobileAdsManager::AdState::Loaded;
    }));
    // The closed callback is the first argument and the granted one the second, although the grant
    // runs first.
    ASSERT_TRUE(manager->ShowRewardAd([&] { order.push_back("closed"); },
                                      [&](const std::string& id, double amount) {
                                          // The cast gives "10"; to_string on the double would
                                          // give "10.000000" and break the comparison.
                                          order.push_back("granted " + id + " " +
                                                          std::to_string(int(amount)));
                                      }));
    ASSERT_TRUE(Pump([&] { return order.size() == 4; }));
    EXPECT_EQ(order,
              (std::vector<std::string>{"granted coins 10", "event granted", "closed", "event closed"}));
    // Emptied so that the next wait counts from zero. An interstitial grants nothing, so two
    // entries are expected instead of four.
    order.clear();
    ASSERT_TRUE(manager->ShowInterstitialAd([&] { order.push_back("inter closed"); }));
    ASSERT_TRUE(Pump([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"inter closed", "event inter closed"}));
    Settle();
}

// Start is not used, so the fixture's manager pointer stays null and the test works through the
// static accessors. HasInstance only looks, whereas Instance creates the object when there is
// none.
TEST_F(ManagerFixture, InstanceIsCreatedWhenAskedAndASecondOneDestroysItself) {
    EXPECT_FALSE(MobileAdsManager::HasInstance());
    MobileAdsManager* made = MobileAdsManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Object().Name(), "MobileAdsManager");
    EXPECT_TRUE(made->Object().SurvivesLoad());
    EXPECT_TRUE(log.Contains(LogLevel::Info, Tag + "Initializing instance"));
    auto& second = scene.CreateObject("second").AddComponent<MobileAdsManager>();
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, Tag + "There is already an instance of MobileAdsManager in the scene, "
                                           "destroying second instance now."));
    // The second component is already marked destroyed when AddComponent returns, with no frame
    // stepped, and the first remains the instance.
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(MobileAdsManager::Instance(), made);
}

TEST_F(ManagerFixture, AdsOffInSettingsStartNothing) {
    settings.adsEnabled = false;
    Start();
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, Tag + "Ads are not enabled in settings, ads will not be initialized or "
                                           "requested"));
    EXPECT_FALSE(manager->IsInitialized());
    EXPECT_FALSE(manager->ShowInterstitialAd());
    EXPECT_EQ(network->LoadRequests(), 0);
}

TEST_F(ManagerFixture, PlayingOfflineLeavesTheAdsOffForTheRun) {
    // The flag is static and would carry over into later tests, so it is put back as soon as Start
    // returns. By then the manager has made its decision in its first frame.
    DataLoader::SetPlayingOffline(true);
    Start();
    DataLoader::SetPlayingOffline(false);
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, Tag + "Playing offline, ads will not be initialized or requested"));
    EXPECT_FALSE(manager->IsInitialized());
    EXPECT_EQ(network->LoadRequests(), 0);
}
