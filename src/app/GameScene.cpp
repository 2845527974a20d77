/*
 * Assembles the game scene in code: managers, screens, top bar, popups and the callbacks between
 * them. Build and BuildPreview each fill an Options value, the first from the catalogue and the
 * player's own pictures, the second from a single prepared level, and pass it to BuildScene. Three
 * function-local statics carry state between calls: the autosave delay, the prepared level and the
 * kept catalogue, the last two being used up by the build that takes them. The order in BuildScene
 * matters, since later parts receive or look up earlier ones: the screens exist before the screen
 * manager, that before the top bar, and the popup manager before navigation and ads.
 */
#include "app/GameScene.h"

#include "ads/ui/CoinsRewardButton.h"
#include "ads/ui/NotEnoughCurrencyPopup.h"
#include "ads/ui/RewardAdGrantedPopup.h"
#include "ads/ui/RewardedUnlock.h"
#include "app/AdsSetup.h"
#include "app/AppMain.h"
#include "common/Log.h"
#include "common/components/InvokeOnMainThread.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/UIImage.h"
#include "engine/sdl/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/CurrencyManager.h"
#include "game/CurrencyText.h"
#include "game/GameCatalogue.h"
#include "game/GameEventManager.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "levels/LoadManager.h"
#include "picture/PicturePreview.h"
#include "save/SaveManager.h"
#include "share/PermissionsPopup.h"
#include "share/ScreenshotManager.h"
#include "share/ShareManager.h"
#include "sound/SoundCatalogue.h"
#include "sound/SoundManager.h"
#include "ui/game/GameScreen.h"
#include "ui/game/GameSettingsPopup.h"
#include "ui/import/MyPictures.h"
#include "ui/library/LibraryScreen.h"
#include "ui/library/MainScreen.h"
#include "ui/library/MainScreenSubNavButton.h"
#include "ui/library/MyWorksScreen.h"
#include "ui/library/SelectLevelPopup.h"
#include "ui/popups/PopupManager.h"
#include "ui/screens/ScreenBackButton.h"
#include "ui/screens/ScreenManager.h"
#include "ui/theme/Theme.h"
#include "ui/theme/UiFactory.h"
#include "ui/timelapse/TimeLapsePopup.h"

#include <optional>
#include <utility>

namespace Cobaltine::Tintwork {
using namespace UiFactory;

namespace {
float& AutosaveDelaySetting() {
    // Kept inside a function so that it is set up on first use, whichever static code calls it
    // first.
    static float seconds = GameScene::DefaultAutosaveDelay;
    return seconds;
}

// Holds the level between PrepareLevel, which fills it, and BuildPreview, which moves it out. Null
// means there is nothing to preview.
std::unique_ptr<LevelData>& PreparedLevel() {
    static std::unique_ptr<LevelData> level;
    return level;
}

// KeepCatalogue's catalogue and the resource root it was read from.
struct KeptCatalogue {
    // Compared in Build, so a catalogue read from one root is not used after the root has changed.
    std::string root;
    // Empty until KeepCatalogue is called, and again after the next Build.
    std::optional<GameCatalogue> catalogue;
};
KeptCatalogue& Kept() {
    static KeptCatalogue kept;
    return kept;
}

// Clears the shared icon textures when the scene ends, before the renderer goes.
class SceneResources : public Engine::Component {
protected:
    void OnDestroy() override { UiFactory::ClearIcons(); }
};

// Starts the preview's level once every screen is ready.
class StartLevelOnFirstFrame : public Engine::Component {
protected:
    void OnUpdate() override {
        // Tries again on each update until the game manager exists and has a level.
        if (done || !GameManager::Exists() || GameManager::Instance()->AllLevels().empty())
            return;
        // Set before the start, so an update that runs during StartLevel or after it cannot start
        // the level again.
        done = true;
        GameManager::Instance()->StartLevel(*GameManager::Instance()->AllLevels().front());
    }

private:
    bool done = false;
};

Engine::Text& CounterPill(Engine::GameObject& bar, const char* name, const char* icon, RgbaColor iconColor,
                          const char* currency, float x) {
    // Hangs on the right edge of the bar, at half its height, with x counted from there. The two
    // pills at -354 and -140 are 214 apart, which leaves 14 between their widths of 200.
    Engine::GameObject& pill = Engine::UIObject::Create(name, bar);
    Place(pill, {1, 0.5f}, {200, 88}, {x, 0});
    Panel(pill, "background", Theme::Colors::Page(), 44);
    Icon(pill, "icon", icon, iconColor, {0, 0.5f}, 60, {14, 0});
    Engine::Text& amount = Label(pill, "amount", "0", Theme::TextBody, Theme::Colors::Ink());
    // The left inset of 80 clears the icon, which takes 60 units from x = 14 and so ends at 74.
    Stretch(amount.Object(), {80, 0}, {-14, 0});
    auto& text = pill.AddComponent<CurrencyText>(currency);
    // The handler copies a pointer to the text instead of capturing the local reference. The text
    // is a child of the pill that carries the event, so both belong to the same tree.
    Engine::Text* label = &amount;
    text.OnTextChanged().Add([label](const std::string& t) { label->SetText(t); });
    // The caller gets the text, not the pill; BuildTopBar reaches the pill through its parent.
    return amount;
}

// Free coins beside the coins: a watched reward ad gives 25 of them.
constexpr int32_t RewardAdCoins = 25;

void BuildTopBar(Engine::GameObject& canvas, bool ads) {
    Engine::GameObject& bar = Engine::UIObject::Create("top_bar", canvas);
    Engine::RectTransform& rect = Engine::UIObject::RectOf(bar);
    // Spans the canvas width along its top edge. BuildScene insets the screens by the same
    // TopBarHeight, so the two must stay in step.
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, Theme::TopBarHeight});
    bar.AddComponent<Engine::UIImage>().SetColor(Theme::Colors::Surface());

    Engine::Button& back = IconButton(bar, "back_button", "back", Theme::Colors::Page(), Theme::Colors::Ink(),
                                      {0, 0.5f}, 104, {Theme::SpaceM, 0});
    back.Object().AddConfigured<ScreenBackButton>(
        [](ScreenBackButton& b) { b.fadeDuration = Theme::BackButtonFade; });
    Engine::Text& title = Label(bar, "title", "Tintwork", Theme::TextTitle, Theme::Colors::Ink(),
                                Engine::TextAnchor::MiddleLeft);
    // Leaves 150 units on the left for the back button and 560 on the right for the counters and
    // the settings button.
    Stretch(title.Object(), {150, 0}, {-560, 0});

    // The text's parent is the pill, so the reward button is built inside it, beside the amount.
    // Without ads no button is made and reward stays null, which the screen handler below checks.
    Engine::Text& coins = CounterPill(bar, "coins", "coin", Theme::Colors::Coin(), "coins", -354);
    // Offered on the home screen only: during play an ad offer is in the way.
    CoinsRewardButton* reward =
        ads ? &CoinsRewardButton::Build(*coins.Object().Parent(), Engine::UIObject::RectOf(coins.Object()),
                                        "coins", RewardAdCoins, "Thank you!",
                                        std::to_string(RewardAdCoins) + " coins are yours.")
            : nullptr;
    CounterPill(bar, "hints", "hint", Theme::Colors::Accent(), "hints", -140);
    Engine::Button& settings = IconButton(bar, "settings_button", "settings", Theme::Colors::Page(),
                                          Theme::Colors::Ink(), {1, 0.5f}, 104, {-Theme::SpaceS, 0});
    Engine::UIObject::RectOf(settings.Object()).SetAnchoredPosition({-Theme::SpaceS, 0});
    // The popup manager is looked up at the click, as it is added only after this bar is built. A
    // popup that is not registered is not shown.
    settings.OnClick().Add([] {
        if (PopupManager::Exists() && PopupManager::Instance()->FindPopup(GameSettingsPopup::PopupId))
            PopupManager::Instance()->Show(GameSettingsPopup::PopupId);
    });
    // The title names the picture in play and the game elsewhere.
    Engine::Text* titleText = &title;
    // The screen manager has to exist by now, or the title and the reward button would not follow
    // the screens. BuildScene adds it just before calling this function.
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->OnShowingScreen().Add([titleText, reward](std::string screenId) {
            // Looked up anew for each screen, since the active level changes during the scene's
            // life. The game screen without an active level shows the plain title.
            LevelData* level = GameManager::Exists() ? GameManager::Instance()->ActiveLevelData() : nullptr;
            titleText->SetText(screenId == GameScreen::ScreenId && level ? Theme::DisplayName(level->Id())
                                                                         : std::string("Tintwork"));
            if (reward)
                reward->SetOffered(screenId == MainScreen::ScreenId);
        });
}

// Short of coins, the player may watch a reward ad for 25 of them.
CurrencySettings CoinSettings() {
    // The 25 appears in three of these texts, in rewardAmount and in RewardAdCoins above; change
    // them together so that the offer and the grant agree.
    CurrencySettings s;
    s.showNotEnoughCurrencyPopup = true;
    s.notEnoughCurrencyPopupId = NotEnoughCurrencyPopup::DefaultId;
    s.popupTitleText = "Not enough coins";
    s.popupMessageText = "Colour pictures to earn coins, or watch a short ad for 25 of them now.";
    s.popupHasRewardAdButton = true;
    s.rewardButtonText = "Watch an ad: +25 coins";
    s.rewardCurrencyId = "coins";
    s.rewardAmount = 25;
    s.showRewardAdGrantedPopup = true;
    s.rewardAdGrantedPopupId = RewardAdGrantedPopup::DefaultId;
    s.rewardAdGrantedPopupTitle = "Thank you!";
    s.rewardAdGrantedPopupMessage = "25 coins are yours.";
    return s;
}

// The defaults describe the full game; BuildPreview turns each of the three flags round.
struct Options {
    GameCatalogue catalogue;
    // False leaves out the save manager and also the player's own pictures.
    bool save = true;
    // Starts the first level of the catalogue without a choice in the library.
    bool startFirstLevel = false;
    // The level preview (--level) is a picture on its own: no ads, no consent question.
    bool ads = true;
};

void BuildScene(Engine::Scene& scene, Options options) {
    scene.CreateObject("scene_resources").AddComponent<SceneResources>();
    scene.CreateObject("event_system").AddComponent<Engine::EventSystem>();
    Engine::GameObject& managers = scene.CreateObject("managers");
    if (options.save)
        managers.AddConfigured<SaveManager>([](SaveManager& s) { s.autosaveDelay = AutosaveDelaySetting(); });
    managers.AddComponent<InvokeOnMainThread>();
    managers.AddComponent<GameEventManager>();
    managers.AddComponent<LoadManager>(GameScene::MaxLoadedLevels);
    // The catalogue is moved into the game manager here, so from this line on the levels are read
    // through game. The flags in options stay usable.
    GameManager& game = managers.AddComponent<GameManager>(std::move(options.catalogue));
    // Only coins get the settings that offer an ad when they run short; hints keep the default
    // ones.
    CurrencyManager& currencies = managers.AddComponent<CurrencyManager>(
        std::vector<CurrencyInfo>{{"coins", 0, CoinSettings()}, {"hints", 3, {}}});
    managers.AddComponent<SoundManager>(SoundCatalogue::Instance().SoundInfosWithoutClips(),
                                        SoundCatalogue::Instance().ClipsMadeOnFirstPlay());
    managers.AddComponent<GameSettings>();
    managers.AddComponent<ShareManager>();
    // The capture of a finished picture for sharing: its own offscreen canvas and camera.
    ScreenshotManager::Build(scene);

    Engine::Canvas& canvas = Engine::UIObject::CreateCanvas(scene, "game_canvas");
    canvas.SetReferenceResolution({Theme::ReferenceWidth, Theme::ReferenceHeight});
    canvas.SetMatchWidthOrHeight(Theme::MatchWidthOrHeight);
    Panel(canvas.Object(), "page", Theme::Colors::Page(), 0);

    Engine::GameObject& screensLayer = Layer(canvas.Object(), "screens");
    // The top inset keeps the screens clear of the bar.
    Stretch(screensLayer, {0, 0}, {0, -Theme::TopBarHeight});
    // The main screen comes first, because the library and the player's works are built inside its
    // sub-screen area and their buttons inside its navigation bar.
    MainScreen& main = MainScreen::Build(screensLayer);
    LibraryScreen& library = LibraryScreen::Build(main.SubScreenArea());
    MyWorksScreen& works = MyWorksScreen::Build(main.SubScreenArea());
    Engine::GameObject& navLeft = Engine::UIObject::Create("library_nav", main.NavBar());
    // The anchors split the navigation bar in halves, 0 to 0.5 and 0.5 to 1, and with a size delta
    // of zero each button area fills its half at any width.
    Engine::UIObject::RectOf(navLeft).SetAnchors({0, 0}, {0.5f, 1});
    Engine::UIObject::RectOf(navLeft).SetSizeDelta({0, 0});
    Engine::GameObject& navRight = Engine::UIObject::Create("my_works_nav", main.NavBar());
    Engine::UIObject::RectOf(navRight).SetAnchors({0.5f, 0}, {1, 1});
    Engine::UIObject::RectOf(navRight).SetSizeDelta({0, 0});
    // Pairs each sub-screen with the button for it, library first.
    main.subScreens = {
        {&library, &MainScreenSubNavButton::Build(navLeft, "library_button", "library", "Library")},
        {&works, &MainScreenSubNavButton::Build(navRight, "my_works_button", "my_works", "My Works")}};
    GameScreen& gameScreen = GameScreen::Build(screensLayer);
    // The banner shows on the home screen, which keeps room for it below its tabs; its tabs leave
    // the banner alone; play has the whole screen.
    main.adjustForBannerAd = true;
    library.leavesBannerAlone = true;
    works.leavesBannerAlone = true;

    // The home id, the screen list and the quit action are filled in as part of adding the
    // component, so both screens must be built before this point.
    ScreenManager& screens = managers.AddConfigured<ScreenManager>([&](ScreenManager& s) {
        s.homeScreenId = MainScreen::ScreenId;
        s.screens = {&main, &gameScreen};
        s.quitApp = [] { Engine::Device::Quit(); };
    });
    // Needs the screen manager above, to whose event it subscribes.
    BuildTopBar(canvas.Object(), options.ads);

    Engine::Canvas& popupCanvas = Engine::UIObject::CreateCanvas(scene, "popup_canvas");
    popupCanvas.SetReferenceResolution({Theme::ReferenceWidth, Theme::ReferenceHeight});
    popupCanvas.SetMatchWidthOrHeight(Theme::MatchWidthOrHeight);
    // Popups have a canvas of their own, with an order that puts them above the game canvas and so
    // above the top bar as well.
    popupCanvas.SetSortingOrder(10);
    SelectLevelPopup& select = SelectLevelPopup::Build(popupCanvas.Object());
    select.offerUnlockByAd = true; // the advertising layer unlocks a picture for a watched reward ad
    PopupManager& popups = managers.AddComponent<PopupManager>();
    popups.AddPopup(SelectLevelPopup::PopupId, select);
    PermissionsPopup::Build(popupCanvas.Object(), &popups);
    // Above the select-level popup, from which it opens.
    popups.AddPopup(TimeLapsePopup::PopupId, TimeLapsePopup::Build(popupCanvas.Object()));
    popups.AddPopup(GameSettingsPopup::PopupId, GameSettingsPopup::Build(popupCanvas.Object()));
    // The player's own pictures: imported by dropping a file, deleted from the select-level popup.
    MyPictures* pictures = options.save ? &MyPictures::Build(managers, popupCanvas.Object(), popups, game,
                                                             Engine::Device::DataDir())
                                        : nullptr;

    // The game manager reaches screens, popups, ads and picture deletion through these callbacks.
    // They refer to components, not to this function's locals, so they stay usable after it
    // returns; the managers they call sit on the same object as the game manager.
    GameNavigation navigation;
    navigation.showScreen = [&screens](const std::string& id) { screens.Show(id); };
    navigation.showPopup = [&popups](const std::string& id, const PopupValues& in,
                                     PopupClosedHandler closed) { popups.Show(id, in, std::move(closed)); };
    GameManager* unlocking = &game;
    navigation.unlockWithAd = [unlocking](LevelData& level) {
        RewardedUnlock::UnlockWithAd(*unlocking, level);
    };
    // Without a picture store a request to delete does nothing.
    navigation.deletePicture = [pictures](LevelData& level) {
        if (pictures)
            pictures->AskToDelete(level);
    };
    game.SetNavigation(std::move(navigation));
    // Comes after the popup manager, the popup canvas and the currencies, which it is given. The
    // preview skips it.
    if (options.ads)
        AdsSetup::Install(scene, &popups, &popupCanvas.Object(), &currencies);
    // A pointer copied by value, since the handler runs long after this function has returned.
    GameManager* gamePtr = &game;
    screens.OnSwitchingScreens().Add(
        [gamePtr](std::string from, std::string to) { gamePtr->OnSwitchingScreens(from, to); });
    // An empty catalogue starts nothing, and front() would not be valid on it.
    if (options.startFirstLevel && !game.AllLevels().empty()) {
        // Active from the start (an export reads it before any frame); the start itself, with its
        // screen switch, runs once the screens are ready.
        game.SetActiveLevelData(game.AllLevels().front());
        managers.AddComponent<StartLevelOnFirstFrame>();
    }
}
} // namespace

void GameScene::SetAutosaveDelay(float seconds) {
    // BuildScene reads the value while adding the save manager, so set it before Build. A later
    // call leaves a running scene alone and counts for the next one.
    AutosaveDelaySetting() = seconds;
}

void GameScene::KeepCatalogue(GameCatalogue catalogue) {
    // The root is noted together with the catalogue, so call this while the root it was read from
    // is still set.
    Kept().root = Engine::Resources::Root();
    Kept().catalogue = std::move(catalogue);
}

void GameScene::Build(Engine::Scene& scene) {
    Options options;
    // Moving out of an optional would leave it holding an emptied catalogue; exchange resets it to
    // nullopt. The kept catalogue thus serves one Build, and is dropped even if its root no longer
    // matches.
    std::optional<GameCatalogue> kept = std::exchange(Kept().catalogue, std::nullopt);
    // A match saves reading the catalogue again. Otherwise it is loaded, and if that fails too,
    // the scene is built with an empty one.
    if (kept && Kept().root == Engine::Resources::Root())
        options.catalogue = std::move(*kept);
    else if (auto catalogue = GameCatalogue::Load(CatalogueResource))
        options.catalogue = std::move(*catalogue);
    // Done for either source, and before the catalogue moves into the scene, so the player's
    // pictures are there when the game manager receives it.
    MyPictures::AddToCatalogue(options.catalogue, Engine::Device::DataDir());
    BuildScene(scene, std::move(options));
}

bool GameScene::PrepareLevel(const std::string& path) {
    std::string error;
    // Replaces any level prepared before, also on failure: the slot is then null and a later
    // BuildPreview builds nothing.
    PreparedLevel() = PicturePreview::OpenLevel(path, error);
    if (!PreparedLevel()) {
        LogError("[LevelPreview] Cannot open " + path + ": " + error);
        return false;
    }
    return true;
}

void GameScene::BuildPreview(Engine::Scene& scene) {
    // Call PrepareLevel first. Without a level the scene gets no objects from here, only a line in
    // the log.
    if (!PreparedLevel()) {
        LogError("[LevelPreview] No level to preview; start with --level PATH.");
        return;
    }
    Options options;
    CategoryData category;
    category.displayName = "Preview";
    // Moving the level out empties the slot, so another preview needs another PrepareLevel. The
    // level becomes the only one in the catalogue and therefore the first, which is the one
    // BuildScene starts.
    category.levels.push_back(std::move(PreparedLevel()));
    options.catalogue.categories.push_back(std::move(category));
    // The preview writes no save data through the save manager, goes straight to its level and
    // installs no ads.
    options.save = false;
    options.startFirstLevel = true;
    options.ads = false;
    BuildScene(scene, std::move(options));
}

} // namespace Cobaltine::Tintwork
