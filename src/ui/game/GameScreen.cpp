/*
 * Builds the play screen's object tree and runs a level on it, from loading to the finished
 * picture. Taps and sweeps over the picture meet in one colouring method, which asks the game
 * manager to colour, repaints the region, ticks off the colour and, on the last region, starts the
 * completion. Two canvas groups hold the visible state: play and completion are swapped by alpha
 * and input flags while both objects stay active. Build must run before Initialize, which uses the
 * pointers it sets, and the loading events then clear and refill picture and palette.
 */
#include "ui/game/GameScreen.h"

#include "ads/MobileAdsManager.h"
#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/UIImage.h"
#include "engine/sdl/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIObject.h"
#include "game/CurrencyManager.h"
#include "game/GameEventManager.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "picture/HighlightOverlay.h"
#include "picture/NumberShake.h"
#include "picture/OutlineFade.h"
#include "picture/PictureArea.h"
#include "picture/PictureScrollArea.h"
#include "picture/SelectionPattern.h"
#include "share/GameScreenSharing.h"
#include "sound/SoundManager.h"
#include "ui/UIAnimation.h"
#include "ui/game/ColorList.h"
#include "ui/game/ColorListItem.h"
#include "ui/game/CompletionReveal.h"
#include "ui/game/Confetti.h"
#include "ui/game/FindTheRest.h"
#include "ui/game/GameKeyboard.h"
#include "ui/game/HintButton.h"
#include "ui/game/TouchColouring.h"
#include "ui/popups/PopupManager.h"
#include "ui/screens/ScreenManager.h"
#include "ui/theme/Theme.h"
#include "ui/theme/UiFactory.h"
#include "ui/timelapse/TimeLapsePopup.h"

namespace Cobaltine::Tintwork {
using namespace UiFactory;

namespace {
// The content build makes every picture at most this many pixels a side; the pattern grows for a
// larger one when it is loaded.
constexpr int PatternSize = 1024;

// Alpha alone would leave an invisible layer catching touches, so the input flags are set together
// with it.
void SetFader(Engine::CanvasGroup* g, bool on, float alpha) {
    g->SetInteractable(on);
    g->SetBlocksRaycasts(on);
    g->SetAlpha(alpha);
}
} // namespace

// Creation order matters here: the picture area and the palette must exist before the touch
// colouring and the find button, whose configuration copies those pointers. Callbacks stored here
// outlive this call, so they refer to the screen itself.
GameScreen& GameScreen::Build(Engine::GameObject& parent) {
    Engine::GameObject& root = Layer(parent, "game_screen");
    auto& screen = root.AddConfigured<GameScreen>([](GameScreen& s) {
        s.id = ScreenId;
        s.showTransition.animate = true;
        s.showTransition.animationType = TransitionInfo::Type::Fade;
        s.showTransition.animationDuration = Theme::ScreenFade;
        // Copies the finished show transition, so it has to stay after the three settings above
        // for hiding to fade in the same way.
        s.hideTransition = s.showTransition;
    });
    // The selection pattern is made when the first picture opens (OnLevelLoadFinished): the home screen,
    // which the game starts on, needs none, and making it is much of a start's work.

    // --- the picture: under both layers, so the finished picture stays in view ---
    Engine::GameObject& viewport = Layer(root, "picture_viewport");
    // The bottom inset keeps the picture's viewport above the palette bar, so the two do not
    // overlap.
    Stretch(viewport, {0, Theme::PaletteHeight}, {0, 0});
    viewport.AddComponent<Engine::Graphic>().SetColor(RgbaColor::Clear());
    viewport.AddComponent<Engine::ClipMask>();
    Engine::GameObject& content = Layer(viewport, "picture_content");
    auto& surface = viewport.AddComponent<PictureScrollArea>();
    surface.SetContent(&Engine::UIObject::RectOf(content));
    surface.SetDelayTillDrag(0);
    screen.pictureArea = &viewport.AddConfigured<PictureArea>([&](PictureArea& a) {
        a.pictureScrollArea = &surface;
        a.edgePadding = Theme::SpaceL;
        a.maxScale = 7; // a picture that fits at its own size zooms to 6x; small regions stay tappable
        a.borderSize = 3;
        a.borderColor = Theme::Colors::Ink();
        a.numberTextColor = RgbaColor::FromBytes(92, 86, 108);
        a.maxNumberSize = 60;
        a.minNumberSize = 8;
        a.numberStartAppearing = 1;
        a.numberEndAppearing = 0.5f;
    });
    // Confetti of the completion reveal: over the picture, clipped to its viewport.
    Engine::GameObject& confetti = Layer(viewport, "confetti");
    screen.confetti = &confetti.AddComponent<Confetti>();
    // The confetti layer covers the picture and comes after it in the viewport; as a raycast
    // target it could catch the taps meant for the picture.
    screen.confetti->SetRaycastTarget(false);
    screen.completionReveal =
        &root.AddConfigured<CompletionReveal>([&](CompletionReveal& r) { r.confetti = screen.confetti; });

    // --- gameplay layer: palette, hint ---
    Engine::GameObject& gameplay = Layer(root, "gameplay");
    screen.gameplayUI = &gameplay.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& bar = Engine::UIObject::Create("palette_bar", gameplay);
    Engine::RectTransform& barRect = Engine::UIObject::RectOf(bar);
    barRect.SetAnchors({0, 0}, {1, 0});
    barRect.SetPivot({0.5f, 0});
    barRect.SetSizeDelta({0, Theme::PaletteHeight});
    auto& barImage = bar.AddComponent<Engine::UIImage>();
    barImage.SetColor(Theme::Colors::Surface());
    auto& scroll = bar.AddComponent<Engine::ScrollRect>();
    scroll.SetVertical(false);
    scroll.SetHorizontal(true);
    Engine::GameObject& paletteViewport = Layer(bar, "palette_viewport");
    Stretch(paletteViewport, {Theme::SpaceS, 0}, {-Theme::SpaceS, 0});
    paletteViewport.AddComponent<Engine::ClipMask>();
    Engine::GameObject& items = Engine::UIObject::Create("palette_items", paletteViewport);
    Engine::RectTransform& itemsRect = Engine::UIObject::RectOf(items);
    // Anchored to the viewport's left edge at full height with a width of 0; the layout group's
    // fitted width then makes it grow to the right from the left-hand pivot, which gives the
    // scroll view its range.
    itemsRect.SetAnchors({0, 0}, {0, 1});
    itemsRect.SetPivot({0, 0.5f});
    itemsRect.SetSizeDelta({0, 0});
    auto& row = items.AddComponent<Engine::HorizontalLayoutGroup>();
    row.SetSpacing(Theme::SpaceXS);
    row.SetChildAlignment({0, 0.5f});
    row.SetFitWidth(true);
    // The layout group spaces the swatches but leaves their size alone: neither control nor forced
    // expansion is on, so a palette of few colours is not stretched across the bar.
    row.SetChildControlWidth(false);
    row.SetChildControlHeight(false);
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);
    row.SetPadding({Theme::SpaceS, Theme::SpaceS, 0, 0});
    scroll.SetViewport(&Engine::UIObject::RectOf(paletteViewport));
    scroll.SetContent(&itemsRect);
    screen.colorList = &bar.AddConfigured<ColorList>([&](ColorList& list) {
        // The template is a function that builds a fresh swatch under the given parent, not an
        // object that gets cloned.
        list.colorListItemTemplate = [](Engine::GameObject& parent) -> Engine::GameObject& {
            return ColorListItem::Build(parent);
        };
        list.colorListContainer = &items;
        list.coloringpallete = &bar;
        list.scrollRect = &scroll;
    });
    screen.touchColouring = &root.AddConfigured<TouchColouring>([&](TouchColouring& t) {
        t.pictureArea = screen.pictureArea;
        t.surface = &surface;
        t.colorList = screen.colorList;
        GameScreen* self = &screen;
        // A swept pixel takes the same path as a tap. The true marks it as part of a sweep, which
        // matters just for the sound.
        t.colourPixel = [self](int x, int y) { self->ColourPixel(x, y, true); };
    });

    Engine::Button& hint =
        IconButton(gameplay, "hint_button", "hint", Theme::Colors::Accent(), Theme::Colors::OnAccent(),
                   {1, 0}, 150, {-Theme::SpaceM, Theme::PaletteHeight + Theme::SpaceM});
    screen.hintButton = &hint;
    Engine::UIImage& badge = Panel(hint.Object(), "count_badge", Theme::Colors::Ink(), 0);
    badge.SetShape(Engine::UIImage::Shape::Circle);
    // The 64-unit badge hangs on the button's top right corner, pushed 8 units outwards in both
    // directions. As a child of the button it moves and fades with it.
    Place(badge.Object(), {1, 1}, {64, 64}, {8, 8});
    auto& counter = hint.Object().AddComponent<HintButton>();
    counter.hintAmountText = &Label(badge.Object(), "hint_amount", "0", Theme::TextSmall, RgbaColor::White());
    hint.OnClick().Add([&screen] { screen.OnHintButtonClicked(); });
    // "Find the rest", left of the hint button and level with it: zooms to each remaining region of
    // the colour in turn. Beside the hint rather than above it, both stay in the band a square picture
    // leaves free under itself on a portrait screen, clear of the picture's edge.
    screen.findTheRestButton = &IconButton(
        gameplay, "find_rest_button", "magnifier", Theme::Colors::Surface(), Theme::Colors::Ink(), {1, 0},
        110, {-Theme::SpaceM - 150 - Theme::SpaceM, Theme::PaletteHeight + Theme::SpaceM + 20});
    // The find button must be made first, because its object is stored here. It is 110 units high
    // against the hint's 150, and the extra 20 in its height offset puts both centres level: 20 +
    // 55 = 75.
    screen.findTheRest = &gameplay.AddConfigured<FindTheRest>([&](FindTheRest& f) {
        f.pictureArea = screen.pictureArea;
        f.colorList = screen.colorList;
        f.button = &screen.findTheRestButton->Object();
    });
    screen.findTheRestButton->OnClick().Add([&screen] { screen.findTheRest->Next(); });

    // --- loading indicator ---
    Engine::Text& loading =
        Label(root, "loading_indicator", "Loading", Theme::TextHeading, Theme::Colors::InkSoft());
    screen.levelLoadingIndicator = &loading.Object();
    // Starts hidden; the loading event switches it on and the finished event switches it off,
    // whether the load succeeded or not.
    loading.Object().SetActive(false);

    // --- completion layer ---
    Engine::GameObject& complete = Layer(root, "level_complete");
    screen.levelCompleteUI = &complete.AddComponent<Engine::CanvasGroup>();
    // The card takes the palette's place, so the finished picture above stays in full view.
    Engine::GameObject& card = Engine::UIObject::Create("card", complete);
    Engine::RectTransform& cardRect = Engine::UIObject::RectOf(card);
    cardRect.SetAnchors({0.5f, 0}, {0.5f, 0});
    cardRect.SetPivot({0.5f, 0});
    // The height leaves out SpaceS twice and the position lifts the card by SpaceS once, so the
    // gap is equal below the card and above it, within the palette's height.
    cardRect.SetSizeDelta({1020, Theme::PaletteHeight - 2 * Theme::SpaceS});
    cardRect.SetAnchoredPosition({0, Theme::SpaceS});
    auto& cardImage = card.AddComponent<Engine::UIImage>();
    cardImage.SetColor(Theme::Colors::Surface());
    cardImage.SetCornerRadius(Theme::RadiusL);
    Engine::Text& title = Label(card, "title", "Finished!", Theme::TextTitle, Theme::Colors::Ink(),
                                Engine::TextAnchor::MiddleLeft);
    Place(title.Object(), {0, 1}, {296, 90}, {Theme::SpaceL, -Theme::SpaceS});
    Engine::GameObject& awards = Engine::UIObject::Create("awards", card);
    Place(awards, {0, 0}, {600, 90}, {Theme::SpaceL, Theme::SpaceS});
    Engine::GameObject& coins = Engine::UIObject::Create("awarded_coins", awards);
    Place(coins, {0, 0.5f}, {280, 90});
    Icon(coins, "coin", "coin", Theme::Colors::Coin(), {0, 0.5f}, 68);
    Engine::Text& coinsText = Label(coins, "amount", "+0", Theme::TextHeading, Theme::Colors::Ink(),
                                    Engine::TextAnchor::MiddleLeft);
    // The text starts 84 units in, which clears the 68-unit coin icon and leaves a gap of 16.
    Stretch(coinsText.Object(), {84, 0}, {0, 0});
    screen.awardedCoinsTextContainer = &coins;
    screen.awardedCoinsAmountText = &coinsText;
    Engine::GameObject& hints = Engine::UIObject::Create("awarded_hint", awards);
    Place(hints, {1, 0.5f}, {300, 90});
    Icon(hints, "hint", "hint", Theme::Colors::Accent(), {0, 0.5f}, 68);
    Engine::Text& hintText = Label(hints, "amount", "+1 hint", Theme::TextHeading, Theme::Colors::Ink(),
                                   Engine::TextAnchor::MiddleLeft);
    Stretch(hintText.Object(), {84, 0}, {0, 0});
    screen.awardedHintTextContainer = &hints;
    constexpr float DoneWidth = 240;
    screen.doneButton =
        &TextButton(card, "done_button", "Done", Theme::Colors::Accent(), Theme::Colors::OnAccent(),
                    {1, 0.5f}, {DoneWidth, Theme::ButtonHeight}, {-Theme::SpaceL, 0});
    screen.doneButton->OnClick().Add([] {
        if (ScreenManager::Exists())
            ScreenManager::Instance()->Back();
    });
    // The time-lapse of the finished picture, where the hint button was during play.
    screen.timeLapseButton = &IconButton(complete, "timelapse_button", "timelapse", Theme::Colors::Accent(),
                                         Theme::Colors::OnAccent(), {1, 0}, 150,
                                         {-Theme::SpaceM, Theme::PaletteHeight + Theme::SpaceM});
    screen.timeLapseButton->OnClick().Add([&screen] { screen.OnTimeLapseButtonClicked(); });
    // The share and save buttons: a row in the card's top band, its right end a gap before the Done
    // button, clear of the award texts below and of the finished picture above. The title
    // ("Finished!", about 270 units wide at TextTitle) ends well before the row's left end (368
    // units from the card's left edge), so the two never touch.
    constexpr float ShareButton = 76, ShareGap = 12;
    Engine::GameObject& share = Engine::UIObject::Create("share_buttons", card);
    Engine::RectTransform& shareRect = Engine::UIObject::RectOf(share);
    shareRect.SetAnchors({1, 1}, {1, 1});
    shareRect.SetPivot({1, 0.5f});
    // Four buttons and three gaps: 4 * 76 + 3 * 12 = 340 units. The last slot starts at 3 * 88 =
    // 264 and ends at 340, exactly the container's right edge. A further button needs both this
    // width and a new slot number.
    shareRect.SetSizeDelta({4 * ShareButton + 3 * ShareGap, ShareButton});
    // The pivot is at half height, and 45 is half the title's 90 units, so the row is centred on
    // the title's line.
    shareRect.SetAnchoredPosition({-(Theme::SpaceL + DoneWidth + Theme::SpaceM), -Theme::SpaceS - 45});
    screen.shareButtonsContainer = &share;
    auto shareButton = [&](const char* name, const char* icon, float slot) {
        return &IconButton(share, name, icon, Theme::Colors::Ink(), RgbaColor::White(), {0, 0.5f},
                           ShareButton, {slot * (ShareButton + ShareGap), 0});
    };
    screen.twitterButton = shareButton("twitter_button", "bird", 0);
    screen.instagramButton = shareButton("instagram_button", "camera", 1);
    screen.shareOtherButton = shareButton("share_other_button", "share", 2);
    screen.saveButton = shareButton("save_button", "save", 3);
    screen.sharing = &root.AddConfigured<GameScreenSharing>([&](GameScreenSharing& s) {
        s.shareButtonsContainer = &share;
        s.twitterButton = screen.twitterButton;
        s.instagramButton = screen.instagramButton;
        s.shareOtherButton = screen.shareOtherButton;
        s.saveButton = screen.saveButton;
        GameScreen* self = &screen;
        // Sharing has no banner of its own; its messages are shown through this screen's
        // notification.
        s.showNotification = [self](const std::string& message) { self->ShowNotification(message); };
    });

    root.AddConfigured<GameKeyboard>([&](GameKeyboard& k) { k.screen = &screen; });

    // --- notification banner ---
    Engine::GameObject& note = Engine::UIObject::Create("notification", root);
    Place(note, {0.5f, 1}, {900, 120}, {0, -Theme::SpaceM});
    screen.notificationContainer = &note.AddComponent<Engine::CanvasGroup>();
    screen.notificationContainer->SetAlpha(0);
    // Showing and hiding the banner changes its alpha and not this flag, so taps pass through it
    // to what lies below, even while it is visible.
    screen.notificationContainer->SetBlocksRaycasts(false);
    Panel(note, "background", Theme::Colors::Ink(), 60);
    screen.notificationText = &Label(note, "text", "", Theme::TextBody, RgbaColor::White());
    return screen;
}

// Connects the built tree to the game: events in, picture and palette callbacks, overlays and the
// starting state. The handler ids are kept because OnDestroy needs them to unregister. Overlays
// already configured are left as they are, and the others are attached after the picture area has
// been initialised.
void GameScreen::Initialize() {
    Screen::Initialize();
    if (GameEventManager* bus = GameEventManager::Instance()) {
        loadingHandler =
            bus->RegisterEventHandler(GameEventManager::LevelLoadingEvent,
                                      [this](const std::string&, const EventData&) { OnLevelLoading(); });
        loadFinishedHandler = bus->RegisterEventHandler(
            GameEventManager::LevelLoadFinishedEvent,
            [this](const std::string&, const EventData& data) { OnLevelLoadFinished(data); });
    }
    pictureArea->Initialize();
    colorList->Initialize();
    // Over the picture, in this order: the outline fade, the highlight, (the numbers), the shaking
    // number.
    if (!outlineFade)
        outlineFade = OutlineFade::Attach(*pictureArea);
    if (!highlightOverlay)
        highlightOverlay = HighlightOverlay::Attach(*pictureArea);
    if (!numberShake)
        numberShake = NumberShake::Attach(*pictureArea);
    wrongTap.SetShake(numberShake);
    if (completionReveal) {
        // The reveal was made in Build, before an outline fade existed, so it receives it here.
        completionReveal->outlineFade = outlineFade;
        completionReveal->Finished.Add([this] { OnRevealFinished(); });
    }
    // Every vibration of the game (a finished colour, a wrong tap) follows the player's switch.
    Engine::Device::SetVibrationFilter([] { return GameSettings::IsOn(Setting::Vibration); });
    pictureArea->OnPixelClicked.Add([this](int x, int y) { OnPixelClicked(x, y); });
    colorList->OnColorSelected().Add([this](int i) { OnColorSelected(i); });
    // Both layers are activated, whatever state they were in; from here on their canvas groups
    // decide what shows. ResetUI below must follow, or both could be visible at once.
    gameplayUI->Object().SetActive(true);
    levelCompleteUI->Object().SetActive(true);
    sharing->ShowButtons();
    ResetUI();
}

// Undoes what would outlive the screen: the two event handlers capture this object, so leaving
// them registered would call into a destroyed screen. The vibration filter is set on the device
// and not on this screen, so it is removed here too.
void GameScreen::OnDestroy() {
    if (GameEventManager::Exists()) {
        GameEventManager::Instance()->UnRegisterEventHandler(GameEventManager::LevelLoadingEvent,
                                                             loadingHandler);
        GameEventManager::Instance()->UnRegisterEventHandler(GameEventManager::LevelLoadFinishedEvent,
                                                             loadFinishedHandler);
    }
    if (pictureArea)
        pictureArea->Clear(); // the picture images reference the level's parsed file
    Engine::Device::SetVibrationFilter(nullptr);
    Screen::OnDestroy();
}

void GameScreen::OnLevelLoading() {
    levelLoadingIndicator->SetActive(true);
    // A reveal still playing belongs to the picture left: it ends without its completion layer
    // (that level's completion is recorded already).
    revealedLevel = nullptr;
    // The remembered level is dropped before the reveal is cleared. Should the finished handler
    // still run, it finds no level and leaves the completion layer hidden.
    if (completionReveal)
        completionReveal->Clear();
    if (numberShake)
        numberShake->Stop();
    pictureArea->Clear();
    colorList->Clear();
    // Brings the play layer back after a finished level, whose completion layer may still be
    // showing.
    ResetUI();
}

void GameScreen::OnLevelLoadFinished(const EventData& data) {
    levelLoadingIndicator->SetActive(false);
    // The pointer form of any_cast gives null for a value of another type instead of throwing. An
    // empty list, a first item that is not a bool and a plain false are therefore all treated as a
    // failed load.
    const bool* success = data.empty() ? nullptr : std::any_cast<bool>(&data[0]);
    if (!success || !*success) {
        pictureArea->Clear();
        colorList->Clear();
        ShowNotification(CannotOpenMessage);
        return;
    }
    if (GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr)
        if (LevelData* level = game->ActiveLevelData(); level && level->LevelFileData()) {
            const LevelFileData& file = *level->LevelFileData();
            // The old address is kept to notice a replacement: both the first creation and growing
            // for a larger picture can change the pointer. The picture area holds just a plain
            // pointer, so it must get the new one, and before Setup below uses it.
            Engine::Texture* before = selectionPattern.get(); // none before the first picture
            if (!selectionPattern)
                selectionPattern = SelectionPattern::Create(PatternSize, PatternSize);
            SelectionPattern::EnsureCovers(selectionPattern, file.imageWidth, file.imageHeight);
            if (selectionPattern.get() != before)
                pictureArea->regionBackground = selectionPattern.get();
        }
    pictureArea->Setup(0);
    // Picture and palette are both set up with colour 0, so they start in agreement about the
    // selection.
    colorList->Setup(0);
    ResetUI();
}

// Switches at once, without a fade: play visible and usable, completion invisible and deaf to
// input.
void GameScreen::ResetUI() {
    SetFader(gameplayUI, true, 1);
    SetFader(levelCompleteUI, false, 0);
}

// The layer's input flag doubles as the state. It turns true when the fade-in starts, not when it
// ends, and it is still false while a reveal plays.
bool GameScreen::IsCompletedShown() const {
    return levelCompleteUI->Interactable();
}

// The palette owns the selection and the picture follows it; colouring and hints read the colour
// from the palette as well.
void GameScreen::OnColorSelected(int colorIndex) {
    pictureArea->SetSelectedRegion(colorIndex);
}

// One path for taps and sweeps. A refused attempt goes to the wrong-tap feedback and ends there; a
// successful one updates palette, picture and sound, and may finish the level.
void GameScreen::ColourPixel(int x, int y, bool fromSweep) {
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    if (!game || !game->ActiveLevelData())
        return;
    bool completed = false, hintAwarded = false, coinsAwarded = false;
    if (!game->TryColorRegion(x, y, colorList->SelectedColorIndex(), completed, hintAwarded, coinsAwarded)) {
        // The region can be null here, when the pixel belongs to none, and is handed on as it is.
        wrongTap.OnTapColouredNothing(*game->ActiveLevelData(), game->GetRegionAt(x, y),
                                      colorList->SelectedColorIndex());
        return;
    }
    // Runs after the colouring has succeeded, so the palette judges the colour with this region
    // already counted.
    colorList->CheckCompleted(colorList->SelectedColorIndex());
    // Only the region under the pixel changed: it is painted in place, no picture image is rebuilt.
    if (const Region* region = game->GetRegionAt(x, y))
        pictureArea->NotifyRegionColored(region->id);
    else
        pictureArea->NotifyRegionColored();
    // The finishing region plays the level's sound instead of its own. In that case the sweep
    // limiter is not asked at all; otherwise it may silence a region that follows too closely.
    if (completed) {
        LevelCompleted(hintAwarded, coinsAwarded);
        PlaySound("level-completed");
    } else if (sweepSound.Allow(fromSweep, GetScene().FrameCount(), GetScene().Time())) {
        PlaySound("region-colored");
    }
}

void GameScreen::LevelCompleted(bool hintAwarded, bool coinsAwarded) {
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    LevelData* level = game ? game->ActiveLevelData() : nullptr;
    if (!level)
        return;
    LogInfo("[GameScreen] Finished " + level->Id());
    pictureArea->NotifyLevelCompleted();
    // Both containers are set on each completion, to shown or hidden, because they still carry the
    // state of the level finished before.
    awardedHintTextContainer->SetActive(hintAwarded);
    awardedCoinsTextContainer->SetActive(coinsAwarded);
    if (coinsAwarded)
        awardedCoinsAmountText->SetText("+" + std::to_string(level->CoinsToAward()));
    if (UIAnimation* fade = UIAnimation::Alpha(gameplayUI, 0, CompletionFade)) {
        fade->style = UIAnimation::Style::EaseOut;
        fade->Play();
    }
    // Input is cut at once although the fade takes half a second, so the hint button and the
    // palette cannot be used while they disappear.
    gameplayUI->SetInteractable(false);
    gameplayUI->SetBlocksRaycasts(false);
    if (completionReveal && GameSettings::IsOn(Setting::CompletionReveal)) {
        // Remembered before Play, so that the finished handler recognises the level even if the
        // reveal were to end immediately.
        revealedLevel = level;
        completionReveal->Play(*level);
    } else {
        ShowCompletionLayer();
    }
    // Started on both branches, so the wait counts from the finishing tap and not from the moment
    // the completion layer appears.
    StartRoutine(showinter());
}

void GameScreen::ShowCompletionLayer() {
    if (UIAnimation* fade = UIAnimation::Alpha(levelCompleteUI, 1, CompletionFade)) {
        fade->style = UIAnimation::Style::EaseOut;
        fade->Play();
    }
    // The buttons respond from the first frame of the fade-in; a player need not wait for full
    // alpha.
    levelCompleteUI->SetInteractable(true);
    levelCompleteUI->SetBlocksRaycasts(true);
}

void GameScreen::OnRevealFinished() {
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    // The layer appears only if the level that was revealed is still the active one. The
    // remembered pointer is just compared, never followed, so it does no harm if that level has
    // since gone.
    const bool same = revealedLevel && game && game->ActiveLevelData() == revealedLevel;
    revealedLevel = nullptr;
    if (same)
        ShowCompletionLayer();
}

bool GameScreen::IsRevealPlaying() const {
    return completionReveal && completionReveal->Playing();
}

Engine::Routine GameScreen::showinter() {
    co_await Engine::WaitForSeconds(1.0);
    // Asked after the wait, not before it, so the answer holds at the moment of the call.
    if (MobileAdsManager::HasInstance())
        MobileAdsManager::Instance()->ShowInterstitialAd();
}

void GameScreen::OnHintButtonClicked() {
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    LevelData* level = game ? game->ActiveLevelData() : nullptr;
    if (!level || !level->LevelFileData())
        return;
    // The region is looked up before anything is paid: a negative index means the colour has
    // nothing left, and the press then costs no hint.
    const int i = level->GetSmallestUncoloredRegion(colorList->SelectedColorIndex());
    if (i < 0)
        return;
    // Without a currency manager, or when the spend is refused, the method ends with no zoom and
    // no sound.
    if (!CurrencyManager::Exists() || !CurrencyManager::Instance()->TrySpend("hints", 1))
        return;
    pictureArea->ZoomInOnRegion(level->LevelFileData()->regions[size_t(i)]);
    PlaySound("hint-used");
}

// This handler and the three after it pass the call straight on to the sharing component, which
// Build has to have set.
void GameScreen::OnTwitterButtonClicked() {
    sharing->OnTwitterButtonClicked();
}

void GameScreen::OnInstagramButtonClicked() {
    sharing->OnInstagramButtonClicked();
}

void GameScreen::OnShareOtherButtonClicked() {
    sharing->OnShareOtherButtonClicked();
}

void GameScreen::OnSaveToDevice() {
    sharing->OnSaveToDevice();
}

void GameScreen::OnTimeLapseButtonClicked() {
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    LevelData* level = game ? game->ActiveLevelData() : nullptr;
    // The popup receives the level as a LevelData pointer inside std::any. The cast on the other
    // side must name exactly that type; a pointer to const would not match.
    if (level && PopupManager::Exists())
        PopupManager::Instance()->Show(TimeLapsePopup::PopupId, PopupData{std::any(level)});
}

void GameScreen::ShowNotification(const std::string& message) {
    // There is one banner and no queue: a new message replaces the text at once, even while an
    // earlier one is showing.
    notificationText->SetText(message);
    if (UIAnimation* fade = UIAnimation::Alpha(notificationContainer, 1, NotificationFade))
        fade->Play();
    // The wait starts together with the fade-in, so of the 3 seconds about 0.35 go to fading and
    // 2.65 remain at full alpha.
    StartRoutine(WaitThenHideNotification());
}

void GameScreen::HideNotification() {
    // Fades from whatever alpha the banner has. The text stays in place, so it remains readable
    // while it disappears.
    if (UIAnimation* fade = UIAnimation::Alpha(notificationContainer, 0, NotificationFade))
        fade->Play();
}

Engine::Routine GameScreen::WaitThenHideNotification() {
    co_await Engine::WaitForSeconds(NotificationSeconds);
    HideNotification();
}

void GameScreen::PlaySound(const char* id) {
    // Without a sound manager the call does nothing, so play goes on silently.
    if (SoundManager::Exists())
        SoundManager::Instance()->Play(id);
}

} // namespace Cobaltine::Tintwork
