// The advertising popups and the reward ad button in a headless scene with the real ads manager,
// the simulated network and its on-screen ads: consent, not enough currency (through the currency
// manager's hook), reward granted, and the button's visibility rules. Screenshots go to the build
// folder (test-shots/ads) at 540x960 and 1280x720.
#include "AdsTestSupport.h"
#include "ads/MobileAdsManager.h"
#include "ads/simulated/SimulatedAdOverlay.h"
#include "ads/ui/ConsentPopup.h"
#include "ads/ui/NotEnoughCurrencyPopup.h"
#include "ads/ui/RewardAdButton.h"
#include "ads/ui/RewardAdGrantedPopup.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/UIImage.h"
#include "engine/sdl/HeadlessApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/CurrencyManager.h"
#include "save/SaveManager.h"
#include "save/TempDataDir.h"
#include "ui/popups/PopupManager.h"
#include "ui/theme/Theme.h"

#include <cmath>

#include <filesystem>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;
using namespace AdsTest;

namespace {

// Runs each popup scenario at two screen sizes against a fixture that wires the whole chain
// together. SetUp prepares the headless app, the network and the settings. A test may then alter
// the settings before Build creates the scene and the ads manager, which holds a pointer to them.
// A failed spend travels from the currency manager through a hook to the popup manager, and a
// consent request reaches it through the ads manager's popup opener. The network answers from its
// own thread, so tests wait with Pump until a state is reached and only then check the result.
struct Size {
    int width, height;
};

class AdsPopups : public ::testing::TestWithParam<Size> {
protected:
    TestSupport::TempDataDir dir;
    std::unique_ptr<Engine::HeadlessApp> app;
    std::unique_ptr<SimulatedAdNetwork> network;
    // The ads manager gets a pointer to this object in Build, so it must outlive the scene, and a
    // test that needs other networks or another consent rule changes it before calling Build.
    MobileAdsSettings settings = AllAdMob();
    // The raw pointers from here on refer to components and objects that the scene owns. Build
    // fills them in, and they are not valid after TearDown clears the scene.
    MobileAdsManager* ads = nullptr;
    PopupManager* popups = nullptr;
    CurrencyManager* currencies = nullptr;
    NotEnoughCurrencyPopup* notEnough = nullptr;
    RewardAdGrantedPopup* granted = nullptr;
    ConsentPopup* consent = nullptr;
    Engine::GameObject* popupCanvas = nullptr;
    LogCapture log;
    std::string shots = std::string(TW_BINARY_DIR) + "/test-shots/ads/";
    // Serves two uses: Build hands it to the "coins" currency, and some tests pass it straight to
    // the popup manager as the popup's data. That is why changing it after Build still matters in
    // those tests.
    CurrencySettings coinSettings;

    void SetUp() override {
        app = std::make_unique<Engine::HeadlessApp>(GetParam().width, GetParam().height);
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown.
        ASSERT_TRUE(app->Ok());
        Engine::Resources::SetRoot(TW_ADS_TEST_RESOURCES);
        // Creates missing parent folders too and does nothing when the folder is already there, so
        // repeated runs and both sizes can share it.
        std::filesystem::create_directories(shots);
        SimulatedAdConfig config = FastConfig(11);
        config.minLatencySeconds = config.maxLatencySeconds = 1.0; // a reward ad is not there at once
        // The tests step 1.2 seconds of scene time after the ad is shown, which is chosen to
        // outlast this one second of play.
        config.rewardedPlaySeconds = 1;
        network = std::make_unique<SimulatedAdNetwork>(config);
        MobileAdsSdk::SetCurrent(network.get());
        // No interstitials here: the currency manager's start-up request would otherwise show one
        // whenever the network answers before half a second of scene time (a race with real time).
        settings.androidSettings.interstitialNetworkId = "None";

        coinSettings.showNotEnoughCurrencyPopup = true;
        // Must be the id under which the popup is opened later: the hook in Build passes it on,
        // and the tests also show the popup directly by the same DefaultId.
        coinSettings.notEnoughCurrencyPopupId = NotEnoughCurrencyPopup::DefaultId;
        coinSettings.popupTitleText = "Not enough coins";
        coinSettings.popupMessageText = "Watch a short ad and get 25 coins to unlock this picture.";
        coinSettings.popupHasRewardAdButton = true;
        coinSettings.rewardButtonText = "Watch an ad: +25";
        coinSettings.rewardCurrencyId = "coins";
        coinSettings.rewardAmount = 25;
        coinSettings.showRewardAdGrantedPopup = true;
        coinSettings.rewardAdGrantedPopupId = RewardAdGrantedPopup::DefaultId;
        coinSettings.rewardAdGrantedPopupTitle = "Thank you!";
        coinSettings.rewardAdGrantedPopupMessage = "25 coins are yours.";
    }
    // The scene: managers, a popup canvas with the three popups, the ads overlay.
    void Build(std::function<void(MobileAdsManager&)> configureAds = {}) {
        Engine::Scene& scene = app->GetScene();
        scene.CreateObject("event_system").AddComponent<Engine::EventSystem>();
        // The network reports from another thread and those reports are run from this queue, so it
        // has to exist before the ads manager starts asking for ads.
        InvokeOnMainThread::CreateInstance();
        scene.CreateObject("remoteAds").AddComponent<remoteAds>();
        SimulatedAdOverlay::Create(scene, *network);
        auto& managers = scene.CreateObject("managers");
        managers.AddComponent<SaveManager>();
        // Coins start at 5, so spending 20 fails; hints start at 3, so spending 2 leaves 1. Only
        // the coins entry carries the popup settings prepared in SetUp.
        currencies = &managers.AddComponent<CurrencyManager>(std::vector<CurrencyInfo>{
            CurrencyInfo{"coins", 5, coinSettings}, CurrencyInfo{"hints", 3, CurrencySettings{}}});
        Engine::Canvas& canvas = Engine::UIObject::CreateCanvas(scene, "popup_canvas");
        canvas.SetReferenceResolution({1080, 1920});
        canvas.SetMatchWidthOrHeight(1);
        canvas.SetSortingOrder(10);
        popupCanvas = &canvas.Object();
        popups = &managers.AddComponent<PopupManager>();
        notEnough = &NotEnoughCurrencyPopup::Build(*popupCanvas, popups);
        granted = &RewardAdGrantedPopup::Build(*popupCanvas, popups);
        consent = &ConsentPopup::Build(*popupCanvas, popups);
        // The settings of the currency that ran short become the popup's single data argument,
        // which is how its title, message and buttons reach it.
        currencies->SetNotEnoughCurrencyPopupHook(
            [this](const std::string& id, const CurrencySettings& s) { popups->Show(id, {s}); });
        // Installed before the ads manager is created, because with consent required the manager
        // opens the consent popup through it during start-up. The lambda captures the fixture, so
        // TearDown has to remove it.
        MobileAdsManager::SetPopupOpener([this](const std::string& id) {
            popups->Show(id);
            return true;
        });
        ads = &scene.CreateObject("ads").AddConfigured<MobileAdsManager>([&](MobileAdsManager& m) {
            m.settings = &settings;
            m.showConsentPopup = true;
            m.consentPopupId = ConsentPopup::DefaultId;
            // The extra set-up runs last, so it can override the fields assigned above; an empty
            // function is skipped because calling it would throw.
            if (configureAds)
                configureAds(m);
        });
        app->Step();
    }
    // The order matters. The opener goes first because it captures this fixture. The scene is
    // cleared while the network still exists, since the overlay was created with a reference to
    // it. The current SDK pointer is dropped before the network it points to is destroyed, and the
    // app, which owns the scene, goes last.
    void TearDown() override {
        MobileAdsManager::SetPopupOpener(nullptr);
        app->GetScene().Clear();
        MobileAdsSdk::SetCurrent(nullptr);
        network.reset();
        app.reset();
    }
    // Steps one frame and then tests the condition, for at most 3000 frames. The short sleep gives
    // the network's thread real time to answer, because stepping frames alone does not wait for
    // it. A false result means the condition never held.
    bool Pump(const std::function<bool()>& done) {
        for (int i = 0; i < 3000; ++i) {
            app->Step();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return false;
    }
    // The size is part of the file name, so the two runs of a test do not overwrite each other's
    // pictures.
    void Shot(const std::string& name) {
        EXPECT_TRUE(app->SaveScreenshot(shots + name + "-" + std::to_string(GetParam().width) + "x" +
                                        std::to_string(GetParam().height) + ".png"));
    }
    // The centre of an object's rect in screenshot pixels (top-left origin).
    Vec2 ScreenCentre(Engine::GameObject& o) {
        // Screen bounds count y upwards from the bottom while taps count it downwards from the
        // top, hence the subtraction. On a 960 pixel high screen, a rect with y 100 and height 60
        // has its centre 130 above the bottom, which gives 830.
        const RectF r = o.GetComponent<Engine::RectTransform>()->ScreenBounds();
        return {r.x + r.width / 2, float(GetParam().height) - (r.y + r.height / 2)};
    }
    bool Tap(Engine::GameObject& o) {
        const Vec2 c = ScreenCentre(o);
        return app->Tap(c.x, c.y);
    }
    bool Open(Popup& p) const { return p.IsOpen(); }
};

} // namespace

TEST_P(AdsPopups, AFailedSpendOffersTheRewardAdWhichPaysTheConfiguredAmountOnce) {
    Build();
    // The spend fails before the reward ad has loaded: the row shows, the reward button not yet.
    EXPECT_FALSE(currencies->TrySpend("coins", 20));
    // The popup is already open without a frame in between, because the failed spend calls the
    // hook directly.
    ASSERT_TRUE(Open(*notEnough));
    EXPECT_TRUE(notEnough->buttonsContainer->ActiveSelf());
    EXPECT_FALSE(notEnough->rewardAdButton->ActiveSelf());
    EXPECT_EQ(notEnough->titleText->GetText(), "Not enough coins");
    ASSERT_TRUE(Pump([&] { return ads->RewardAdState() == MobileAdsManager::AdState::Loaded; }));
    // Gives the open popup some frames to react to the loaded ad before its button is checked and
    // tapped.
    app->Step(20);
    EXPECT_TRUE(notEnough->rewardAdButton->ActiveSelf()); // appeared when the ad loaded
    Shot("not-enough-currency");

    // Tap the reward button, watch the ad to its end, close it: 25 coins (not the ad's 10), once.
    ASSERT_TRUE(Tap(*notEnough->rewardAdButton));
    ASSERT_TRUE(Pump([&] { return ads->RewardAdState() == MobileAdsManager::AdState::Shown; }));
    app->StepSeconds(1.2);
    Shot("rewarded-in-game");
    // The ad is drawn around the screen centre at this scale, so its close control is found by an
    // offset rather than by an object: 190 units to the right and 310 up. At a scale of 1 on
    // 540x960 that would be the point (460, 170).
    const float s = SimulatedAdOverlay::FullScreenScale();
    app->Tap(GetParam().width / 2.0f + 190 * s, GetParam().height / 2.0f - 310 * s);
    ASSERT_TRUE(Pump([&] { return Open(*granted); }));
    // The failed spend took nothing, so the balance is the initial 5 plus the configured 25.
    EXPECT_EQ(currencies->GetAmount("coins"), 30);
    EXPECT_EQ(granted->titleText->GetText(), "Thank you!");
    EXPECT_EQ(granted->messageText->GetText(), "25 coins are yours.");
    app->Step(30);
    Shot("reward-granted");
    // Waits until the network has no jobs left and the main-thread queue is empty. A second grant
    // still on its way would have run by then and changed the balance checked next.
    EXPECT_TRUE(Pump([&] { return network->PendingJobs() == 0 && InvokeOnMainThread::PendingCount() == 0; }));
    EXPECT_EQ(currencies->GetAmount("coins"), 30);
}

TEST_P(AdsPopups, TheButtonRowFollowsTheSettingsAndDisabledRewardAdsNeverShowTheButton) {
    // Has to come before Build, where the ads manager starts with these settings.
    settings.androidSettings.rewardNetworkId = "None";
    Build();
    coinSettings.popupHasStoreButton = false;
    popups->Show(NotEnoughCurrencyPopup::DefaultId, {coinSettings}); // reward configured, reward ads off
    app->Step(5);
    // With the store button switched off and no reward ads to offer, the row has nothing to show,
    // so the whole container is hidden and not just the button.
    EXPECT_FALSE(notEnough->buttonsContainer->ActiveSelf());
    EXPECT_FALSE(notEnough->rewardAdButton->ActiveSelf());
    notEnough->Hide(true);
    // Lets the first showing end before the same popup is opened again with other data.
    app->Step(30);
    coinSettings.popupHasRewardAdButton = false;
    coinSettings.popupHasStoreButton = true;
    popups->Show(NotEnoughCurrencyPopup::DefaultId, {coinSettings});
    app->Step(5);
    // The store button alone is enough to bring the row back, while the reward button stays
    // hidden.
    EXPECT_TRUE(notEnough->buttonsContainer->ActiveSelf());
    EXPECT_FALSE(notEnough->rewardAdButton->ActiveSelf());
}

TEST_P(AdsPopups, TheConsentPopupAsksOnceAndItsAnswerStartsTheAds) {
    settings.consentSetting = MobileAdsSettings::ConsentSetting::RequireAll;
    Build();
    app->Step(30);
    ASSERT_TRUE(Open(*consent));
    // The ads stay uninitialized while the question is open; the answer is what starts them.
    EXPECT_FALSE(ads->IsInitialized());
    Shot("consent");
    // The expectation fails only when the call reports a close and the popup is really gone.
    // Either a refused close or a popup that is still open satisfies it.
    EXPECT_FALSE(popups->CloseActivePopup() && !Open(*consent)); // the back key cannot close it
    Engine::GameObject* yes = consent->Object().Find("panel/personalized_row/personalized_button");
    ASSERT_NE(yes, nullptr);
    ASSERT_TRUE(Tap(*yes));
    app->Step(30);
    EXPECT_FALSE(Open(*consent));
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_EQ(ads->ConsentStatus(), ConsentType::Personalized);
    // The answer is also part of the manager's save data, where Personalized is written as 1.
    EXPECT_EQ(ads->Save()["consent_status"], 1);
}

TEST_P(AdsPopups, TheRewardButtonShowsWhileAnAdIsReadyAndTheCurrencyIsLow) {
    Build();
    auto& holder = Engine::UIObject::Create("reward_button", *popupCanvas);
    // The container is a child of the holder that carries the components, so what is shown or
    // hidden is separate from the object that decides it.
    auto& container = Engine::UIObject::Create("container", holder);
    holder.AddComponent<Engine::Button>();
    auto& button = holder.AddConfigured<RewardAdButton>([&](RewardAdButton& b) {
        b.currencyId = "hints";
        b.amountToReward = 2;
        b.uiContainer = &container;
        b.showOnlyWhenCurrencyIsLow = true;
        b.currencyShowTheshold = 1;
    });
    app->Step();
    EXPECT_FALSE(button.Visible());
    ASSERT_TRUE(Pump([&] { return ads->RewardAdState() == MobileAdsManager::AdState::Loaded; }));
    app->Step();
    EXPECT_FALSE(button.Visible()); // 3 hints: more than the threshold
    // Leaves 3 - 2 = 1 hint. No frame is stepped before the next check, so the button has to
    // follow the currency change itself.
    EXPECT_TRUE(currencies->TrySpend("hints", 2));
    EXPECT_TRUE(button.Visible()); // 1 hint: at the threshold (inclusive)
    button.OnClicked();
    // The balance is still 1 here, so it is the click and not the currency that hides the button.
    EXPECT_FALSE(button.Visible());
    ASSERT_TRUE(Pump([&] { return ads->RewardAdState() == MobileAdsManager::AdState::Shown; }));
    app->StepSeconds(1.2);
    const float s = SimulatedAdOverlay::FullScreenScale();
    app->Tap(GetParam().width / 2.0f + 190 * s, GetParam().height / 2.0f - 310 * s);
    // The reward of 2 is added to the 1 hint left.
    ASSERT_TRUE(Pump([&] { return currencies->GetAmount("hints") == 3; }));
    // The test never asks for another ad; the manager loads the next one itself. With an ad ready
    // again, the amount is the only reason left for the button to stay hidden.
    ASSERT_TRUE(Pump([&] { return ads->RewardAdState() == MobileAdsManager::AdState::Loaded; }));
    EXPECT_FALSE(button.Visible()); // 3 hints again
    ads->RemoveAds();
    // Brings the hints to 0, well under the threshold, so the button would show if removing the
    // ads had not ruled it out.
    EXPECT_TRUE(currencies->TrySpend("hints", 3));
    EXPECT_FALSE(button.Visible()); // gone for good
}

namespace {
// Compares an 8-bit pixel with a colour whose channels run from 0 to 1, and leaves alpha out. A
// channel of 0.5 becomes 127.5 and rounds to 128, so a tolerance of 3 accepts 125 to 131. The
// channels are widened to int, which lets the difference go negative before abs.
bool Near(Engine::Rgba8 got, RgbaColor want, int tolerance) {
    return std::abs(got.r - int(std::lround(want.r * 255))) <= tolerance &&
           std::abs(got.g - int(std::lround(want.g * 255))) <= tolerance &&
           std::abs(got.b - int(std::lround(want.b * 255))) <= tolerance;
}
} // namespace

TEST_P(AdsPopups, TheAdsPopupsWearTheGamesPopupLook) {
    settings.consentSetting = MobileAdsSettings::ConsentSetting::RequireAll;
    Build();
    struct ButtonLook {
        const char* path;
        RgbaColor fill, caption;
    };
    struct Case {
        const char* name;
        // Brings the popup on screen if needed and returns it. The consent case only returns its
        // popup, because the ads manager has already opened it at start-up, so that case has to
        // come first in the list.
        std::function<Popup*()> open;
        std::vector<ButtonLook> buttons;
    };
    const std::vector<Case> cases = {
        {"consent",
         [&]() -> Popup* { return consent; },
         {{"panel/personalized_row/personalized_button", Theme::Colors::Accent(), Theme::Colors::OnAccent()},
          {"panel/non_personalized_row/non_personalized_button", Theme::Colors::SurfaceDim(),
           Theme::Colors::Ink()}}},
        {"not-enough-currency",
         [&]() -> Popup* {
             popups->Show(NotEnoughCurrencyPopup::DefaultId, {coinSettings});
             return notEnough;
         },
         {{"panel/close_row/close_button", Theme::Colors::SurfaceDim(), Theme::Colors::Ink()}}},
        {"reward-granted",
         [&]() -> Popup* {
             popups->Show(RewardAdGrantedPopup::DefaultId,
                          {std::string("Thank you!"), std::string("Yours.")});
             return granted;
         },
         {{"panel/buttons/ok_button", Theme::Colors::Positive(), Theme::Colors::OnAccent()}}},
    };
    app->Step(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Popup* popup = c.open();
        app->Step(30); // past the zoom-in
        ASSERT_TRUE(Open(*popup));
        const Engine::Image frame = app->Capture();
        // Takes a point in screen bounds, with y upwards, and flips it to the image's rows, which
        // start at the top. In an image 960 high, y 100 is read from row 859.
        auto pixel = [&](Vec2 p) { return frame.GetPixel(int(p.x), frame.Height() - 1 - int(p.y)); };
        Engine::GameObject* panel = popup->Object().Find("panel");
        ASSERT_NE(panel, nullptr);
        const RectF p = Engine::UIObject::RectOf(*panel).ScreenBounds();
        // Samples 12 pixels inside the left edge at half height, away from the rounded corners and
        // the panel's contents.
        EXPECT_TRUE(Near(pixel({p.x + 12, p.Center().y}), Theme::Colors::Surface(), 3)) << "the panel";
        EXPECT_FLOAT_EQ(panel->GetComponent<Engine::UIImage>()->CornerRadius(), Theme::RadiusL);
        for (const char* name : {"title", "message"}) {
            Engine::GameObject* o = panel->Find(name);
            ASSERT_NE(o, nullptr) << name;
            const Engine::Text& text = *o->GetComponent<Engine::Text>();
            EXPECT_EQ(text.FontPath(), Theme::FontBold) << name;
            EXPECT_EQ(text.Color(),
                      std::string(name) == "title" ? Theme::Colors::Ink() : Theme::Colors::InkSoft())
                << name;
            EXPECT_FLOAT_EQ(text.FontSize(),
                            std::string(name) == "title" ? Theme::TextHeading : Theme::TextBody)
                << name;
        }
        for (const ButtonLook& b : c.buttons) {
            Engine::GameObject* button = popup->Object().Find(b.path);
            ASSERT_NE(button, nullptr) << b.path;
            const RectF r = Engine::UIObject::RectOf(*button).ScreenBounds();
            // Inside the pill's round left end, clear of its caption.
            EXPECT_TRUE(Near(pixel({r.x + r.height / 2, r.Center().y}), b.fill, 3)) << b.path;
            Engine::GameObject* label = button->Find("label");
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->GetComponent<Engine::Text>()->Color(), b.caption) << b.path;
        }
        // The prefix keeps these pictures apart from those of the other tests, which use the same
        // popup names.
        Shot(std::string("look-") + c.name);
        // Closes the popup and steps on, so that the next one is captured without this one on
        // screen.
        popup->Hide(true);
        app->Step(30);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, AdsPopups, ::testing::Values(Size{540, 960}, Size{1280, 720}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in a
                             // parameter name, and the names must be unique. The first size gives
                             // "540x960".
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });
