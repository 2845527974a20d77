/*
 * Keeps the list of started and finished levels and shows it in a grid, or a line of text when it
 * is empty. Initialize copies the progress and subscribes to three level events; EnsureListed
 * later turns that copy into the list, once. Each event handler makes the list first, changes it,
 * and calls Show to hand it to the grid. OnDestroy removes the subscriptions, whose callbacks hold
 * this object's address.
 */
#include "ui/library/MyWorksScreen.h"

#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "game/GameEventManager.h"
#include "game/GameManager.h"
#include "ui/library/LevelGrid.h"
#include "ui/theme/Theme.h"
#include "ui/theme/UiFactory.h"

#include <algorithm>

namespace Cobaltine::Tintwork {
using namespace UiFactory;

namespace {
// Reads the level from the first value of an event. The pointer form of any_cast gives null for
// another type instead of throwing, so an empty or unexpected event changes no list.
LevelData* LevelOf(const EventData& data) {
    if (data.empty())
        return nullptr;
    LevelData* const* level = std::any_cast<LevelData*>(&data[0]);
    return level ? *level : nullptr;
}
} // namespace

MyWorksScreen& MyWorksScreen::Build(Engine::GameObject& parent) {
    Engine::GameObject& root = Layer(parent, "my_works_screen");
    auto& screen = root.AddConfigured<MyWorksScreen>([](MyWorksScreen& s) {
        s.id = ScreenId;
        s.showTransition.animate = true;
        s.showTransition.animationType = TransitionInfo::Type::Swipe;
        s.showTransition.animationDuration = Theme::ScreenSwipe;
        s.hideTransition = s.showTransition;
    });
    Engine::Text& title = Label(root, "title", "My Works", Theme::TextTitle, Theme::Colors::Ink(),
                                Engine::TextAnchor::MiddleLeft);
    Engine::RectTransform& titleRect = Stretch(title.Object(), {Theme::SpaceL, 0}, {0, 0});
    titleRect.SetAnchors({0, 1}, {1, 1});
    titleRect.SetPivot({0.5f, 1});
    // The width is the parent's less SpaceL on each side; with the pivot in the middle, both
    // margins are equal.
    titleRect.SetSizeDelta({-2 * Theme::SpaceL, Theme::TabBarHeight});
    titleRect.SetAnchoredPosition({0, 0});
    screen.grid = std::make_unique<LevelGrid>(root, Vec2{0, 0}, Vec2{0, -Theme::TabBarHeight});
    screen.emptyText = &Label(root, "empty", EmptyText, Theme::TextBody, Theme::Colors::InkSoft()).Object();
    return screen;
}

void MyWorksScreen::Initialize() {
    Screen::Initialize();
    listed = false;
    gridFilled = false;
    myWorksLevelDatas.clear();
    // A copy, not a later look at the manager: if the list were made from live progress after a
    // level was started, that level would be in it already and the event would append it a second
    // time.
    startProgress = GameManager::Exists() ? GameManager::Instance()->PlayedLevelsCompleted()
                                          : std::unordered_map<std::string, bool>();
    if (GameEventManager* bus = GameEventManager::Instance()) {
        played = bus->RegisterEventHandler(
            GameEventManager::LevelPlayedEvent,
            [this](const std::string&, const EventData& d) { OnLevelPlayedEvent(d); });
        completed = bus->RegisterEventHandler(
            GameEventManager::LevelCompletedEvent,
            [this](const std::string&, const EventData& d) { OnLevelCompletedEvent(d); });
        deleted = bus->RegisterEventHandler(
            GameEventManager::LevelProgressDeletedEvent,
            [this](const std::string&, const EventData& d) { OnLevelDeletedEvent(d); });
    }
}

void MyWorksScreen::OnDestroy() {
    // The bus may be gone before this screen at shutdown, so its existence is checked first.
    if (GameEventManager* bus = GameEventManager::Exists() ? GameEventManager::Instance() : nullptr) {
        bus->UnRegisterEventHandler(GameEventManager::LevelPlayedEvent, played);
        bus->UnRegisterEventHandler(GameEventManager::LevelCompletedEvent, completed);
        bus->UnRegisterEventHandler(GameEventManager::LevelProgressDeletedEvent, deleted);
    }
}

void MyWorksScreen::EnsureListed() const {
    if (listed)
        return;
    // Set even when there is no game manager; the list then starts empty and is not tried again.
    listed = true;
    if (GameManager::Exists())
        GameManager::Instance()->GetMyWorksLevelDatas(myWorksLevelDatas, startProgress);
    startProgress.clear();
}

const std::vector<LevelData*>& MyWorksScreen::Levels() const {
    EnsureListed();
    return myWorksLevelDatas;
}

// Hands the whole list to the grid. Calls through a Screen pointer, as the main screen makes them,
// reach the base class's Show with its two arguments, not this one.
void MyWorksScreen::Show() {
    EnsureListed();
    gridFilled = true;
    grid->SetLevels(myWorksLevelDatas);
    emptyText->SetActive(myWorksLevelDatas.empty());
}

void MyWorksScreen::OnLevelPlayedEvent(const EventData& data) {
    EnsureListed();
    if (LevelData* level = LevelOf(data))
        myWorksLevelDatas.push_back(level);
    Show();
}

void MyWorksScreen::OnLevelCompletedEvent(const EventData& data) {
    EnsureListed();
    if (LevelData* level = LevelOf(data)) {
        // Taken out before it is put in front, so it is listed once: completing c in [a, b, c]
        // gives [c, a, b]. A level not yet listed is simply added in front.
        auto it = std::find(myWorksLevelDatas.begin(), myWorksLevelDatas.end(), level);
        if (it != myWorksLevelDatas.end())
            myWorksLevelDatas.erase(it);
        myWorksLevelDatas.insert(myWorksLevelDatas.begin(), level);
    }
    Show();
}

void MyWorksScreen::OnLevelDeletedEvent(const EventData& data) {
    EnsureListed();
    if (LevelData* level = LevelOf(data)) {
        auto it = std::find(myWorksLevelDatas.begin(), myWorksLevelDatas.end(), level);
        if (it != myWorksLevelDatas.end())
            myWorksLevelDatas.erase(it);
    }
    Show();
}

void MyWorksScreen::OnShowing() {
    // Needed only for the first showing without an earlier event; later changes reach the grid
    // through the handlers, and Refresh brings its tiles up to date.
    if (!gridFilled)
        Show();
    grid->Refresh();
}

void MyWorksScreen::OnUpdate() {
    Screen::OnUpdate();
    grid->FollowWidth();
}

} // namespace Cobaltine::Tintwork
