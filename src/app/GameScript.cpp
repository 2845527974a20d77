// The game scene's script steps: what a whole-game test needs without knowing pixel positions.
// Every tap goes through the real input path at the screen point where the target is drawn now.
#include "app/FeedbackScriptSteps.h"
#include "app/GameScene.h"
#include "app/ScriptStepSupport.h"
#include "app/SettingsScriptSteps.h"
#include "app/TouchScriptSteps.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/gfx/Text.h"
#include "engine/sdl/App.h"
#include "engine/sdl/InputDriver.h"
#include "engine/sdl/ScriptRunner.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIObject.h"
#include "game/CurrencyManager.h"
#include "game/GameManager.h"
#include "picture/PictureArea.h"
#include "picture/PictureScrollArea.h"
#include "picture/PreviewScript.h"
#include "ui/game/ColorList.h"
#include "ui/game/ColorListItem.h"
#include "ui/game/GameScreen.h"
#include "ui/library/LevelGrid.h"
#include "ui/library/LevelListItem.h"
#include "ui/library/LibraryScreen.h"
#include "ui/library/MainScreen.h"
#include "ui/library/MyWorksScreen.h"
#include "ui/popups/PopupManager.h"
#include "ui/screens/ScreenManager.h"

#include <algorithm>
#include <functional>
#include <sstream>

namespace Cobaltine::Tintwork {
namespace {
using namespace ScriptSteps;

// Both tests are needed: an object can be active in the hierarchy and still be faded out by a
// CanvasGroup. With the threshold at 0.01, an alpha of 0.004 left by a fade counts as hidden.
bool Visible(const Engine::GameObject& o) {
    return o.ActiveInHierarchy() && Engine::CanvasGroup::InheritedAlpha(o) > 0.01f;
}

// The object's centre, when a tap there reaches it (or a child): hidden and covered objects fail.
bool TapPoint(Engine::GameObject& o, Vec2& point, std::string& why) {
    auto* rect = o.GetComponent<Engine::RectTransform>();
    if (!rect || !Visible(o)) {
        why = "is hidden";
        return false;
    }
    point = rect->ScreenBounds().Center();
    Engine::EventSystem* events = Engine::EventSystem::Current();
    auto hit = events ? events->Raycast(point) : std::nullopt;
    // A child may take the hit, as a label does inside its button, but a hit on a parent or
    // sibling means that something else would get the tap. Without a hit the reason names no
    // object.
    if (!hit || !hit->object || (hit->object != &o && !o.IsAncestorOf(*hit->object))) {
        why = "is covered" + (hit && hit->object ? " by " + hit->object->Name() : std::string());
        return false;
    }
    return true;
}

// Walks depth first, a parent before its children, and appends to out without clearing it, so one
// list can gather several roots. Hidden objects are collected too and are left for TapPoint to
// refuse.
void FindAll(Engine::GameObject& o, const std::string& name, std::vector<Engine::GameObject*>& out) {
    if (o.Name() == name)
        out.push_back(&o);
    for (auto& child : o.Children())
        FindAll(*child, name, out);
}

// Matches the id exactly and gives null for an unknown id or when there is no game manager. A
// non-null result therefore proves that the manager exists, which OpenLevel and expect-level rely
// on when they use its Instance unchecked.
LevelData* FindLevel(const std::string& id) {
    if (!GameManager::Exists())
        return nullptr;
    for (LevelData* level : GameManager::Instance()->AllLevels())
        if (level->Id() == id)
            return level;
    return nullptr;
}

// Scrolls a vertical grid so that the placeholder of index is in the middle of its viewport.
void ScrollGridTo(LevelGrid& grid, int index) {
    auto* handler = grid.GetHandler();
    if (!handler || index < 0 || size_t(index) >= handler->ListItemPlaceholders().size())
        return;
    Engine::RectTransform* ph = handler->ListItemPlaceholders()[size_t(index)];
    Engine::RectTransform* content = grid.Scroll().Content();
    Engine::RectTransform* viewport = grid.Scroll().Viewport();
    // Positions are y-up while the scroll offset grows downwards, so the centre is measured from
    // the content's top. With a content rect from y -2000 to 0, a placeholder at local y -500 with
    // rect y -100 and height 200 is centred at 0 - (-500 - 100 + 100) = 500. In a viewport 600
    // high the offset becomes 500 - 300 = 200.
    const float top = content->Rect().y + content->Rect().height;
    const float centre = top - (ph->LocalPosition().y + ph->Rect().y + ph->Rect().height / 2);
    // The offset ends where the content's bottom meets the viewport's, at 2000 - 600 = 1400 in
    // that example. Content shorter than the viewport gives 0, which keeps the clamp's bounds in
    // order.
    const float maxY = std::max(0.0f, content->Rect().height - viewport->Rect().height);
    const float y = std::clamp(centre - viewport->Rect().height / 2, 0.0f, maxY);
    // Stopped first, or speed left from an earlier swipe could carry the content away from the
    // position set next.
    grid.Scroll().StopMovement();
    content->SetAnchoredPosition({content->AnchoredPosition().x, y});
}

// Brings palette item index into view and taps it.
Step TapColour(Context& c, int index) {
    // The index counts from 0 and the messages from 1, as scripts do: tap-colour 3 arrives here as
    // 2. A missing game screen gives the same message as an index outside the palette.
    GameScreen* screen = Screen(c);
    if (!screen || index < 0 || size_t(index) >= screen->colorList->Items().size())
        return Fail("There is no palette colour " + std::to_string(index + 1) + ".");
    // Items are indexed by palette colour; the row may show them in another order.
    ColorListItem* item = screen->colorList->Items()[size_t(index)];
    // Scrolling comes first, since an item outside the row's view could not be hit. The two frames
    // let the new position take effect before TapPoint reads the bounds.
    screen->colorList->ScrollIntoView(index);
    if (!c.input.Frames(2))
        return Step::Stopped;
    Vec2 p;
    std::string why;
    if (!TapPoint(item->Object(), p, why))
        return Fail("Palette colour " + std::to_string(index + 1) + " " + why + ".");
    return TapScreen(c, p);
}

bool IsColoured(LevelData& level, int region) {
    return level.LevelSaveData()->coloredRegions.Contains(region);
}

// Whether a tap at the screen point (y-up) reaches the picture: inside its view and not on a
// control drawn over it.
bool ReachesPicture(GameScreen& screen, Vec2 point) {
    // A pixel panned out of the view still has a screen point, so the view's bounds are checked
    // before the raycast looks for a control on top.
    Engine::GameObject& surface = screen.pictureArea->pictureScrollArea->Object();
    if (!Engine::UIObject::RectOf(surface).ScreenBounds().Contains(point))
        return false;
    Engine::EventSystem* events = Engine::EventSystem::Current();
    auto hit = events ? events->Raycast(point) : std::nullopt;
    return hit && hit->object && (hit->object == &surface || surface.IsAncestorOf(*hit->object));
}

// Centres the target at the maximum zoom, as a hint does for a number, and waits for the zoom.
bool ZoomOnto(Context& c, GameScreen& screen, const TapTarget& t) {
    screen.pictureArea->ZoomInOnPixel(t.x, t.y);
    // The extra 0.2 s lets the zoom end before the caller asks for the target's screen point,
    // which moves as long as the view does.
    return c.input.Seconds(PictureScrollArea::ZoomDuration + 0.2);
}

// Plays the active level to its end with real taps: it orders the targets by colour, picks a
// palette colour when it changes, taps the target, and reads the save data to see whether the
// region took the colour. Regions already coloured are skipped, so it can also finish a picture
// begun earlier.
Step ColourAll(Context& c) {
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    LevelData* level = game ? game->ActiveLevelData() : nullptr;
    GameScreen* screen = Screen(c);
    if (!level || !level->LevelFileData() || !screen)
        return Fail("colour-all: no level is being played.");
    const LevelFileData& file = *level->LevelFileData();
    std::vector<TapTarget> targets = PreviewScript::Targets(file);
    // Sorting keeps the palette taps few: regions of colours 2, 0, 2, 1 are played as 0, 1, 2, 2,
    // with three selections instead of four. The stable sort leaves targets of one colour in the
    // order Targets gave them.
    std::stable_sort(targets.begin(), targets.end(), [&](const TapTarget& a, const TapTarget& b) {
        return file.regions[size_t(a.region)].colorIndex < file.regions[size_t(b.region)].colorIndex;
    });
    int colour = -1;
    for (const TapTarget& t : targets) {
        if (IsColoured(*level, t.region))
            continue;
        const Region& region = file.regions[size_t(t.region)];
        if (region.colorIndex != colour) {
            colour = region.colorIndex;
            if (screen->colorList->SelectedColorIndex() != colour) {
                if (Step s = TapColour(c, colour); s != Step::Continue)
                    return s;
                if (!c.input.Frames(1))
                    return Step::Stopped;
            }
        }
        // A target panned out of the view (or under the palette, the hint button) is not tapped
        // where it is: the tap would land on that control, a palette colour say, and change the
        // play. It is brought into view first.
        bool zoomed = false;
        if (!ReachesPicture(*screen, screen->pictureArea->PixelToScreen(t.x, t.y))) {
            if (!ZoomOnto(c, *screen, t))
                return Step::Stopped;
            zoomed = true;
        }
        // The point is worked out again here, because a zoom just made has moved the picture.
        if (Step s = TapScreen(c, screen->pictureArea->PixelToScreen(t.x, t.y)); s != Step::Continue)
            return s;
        // A target gets at most two taps. When it was zoomed in before the first one, a second at
        // the same zoom would gain nothing, so it goes straight to the failure below.
        if (!IsColoured(*level, t.region) && !zoomed) {
            // Too small on screen at this zoom: zoom in on it as a hint would, and tap again.
            if (!ZoomOnto(c, *screen, t))
                return Step::Stopped;
            if (Step s = TapScreen(c, screen->pictureArea->PixelToScreen(t.x, t.y)); s != Step::Continue)
                return s;
        }
        if (!IsColoured(*level, t.region))
            return Fail("colour-all: region " + std::to_string(t.region) + " of " + level->Id() +
                        " could not be coloured by a tap.");
    }
    if (!level->AllRegionsColored())
        return Fail("colour-all: " + level->Id() + " is not finished.");
    // The finishing tap plays the picture's reveal before the completion layer: wait for it as a
    // player would (a reveal never runs longer than a few seconds).
    for (int frame = 0; frame < 600 && screen->IsRevealPlaying(); ++frame)
        if (!c.input.Frames(1))
            return Step::Stopped;
    // The wait above is bounded so that a script cannot hang on it; after 600 frames the step goes
    // on. Two more frames give the completion layer time to appear for an expect-completion that
    // follows.
    return c.input.Frames(2) ? Step::Continue : Step::Stopped;
}

// Opens a level as a player does: it shows the library, makes sure the category holds the level,
// scrolls to its tile and taps it. It has to start from the main screen and ends with the tap, so
// whether the game screen came up is left to expect-screen.
Step OpenLevel(Context& c, const std::string& id) {
    LevelData* level = FindLevel(id);
    if (!level)
        return Fail("open-level: there is no level " + id + " in the catalogue.");
    Engine::Scene& scene = c.app.GetScene();
    auto* library = scene.FindComponent<LibraryScreen>(true);
    auto* main = scene.FindComponent<MainScreen>(true);
    ScreenManager* screens = ScreenManager::Instance();
    if (!library || !main || !screens)
        return Fail("open-level: this scene has no library.");
    if (screens->CurrentScreenId() != MainScreen::ScreenId)
        return Fail("open-level: the library is not on screen (the current screen is \"" +
                    screens->CurrentScreenId() + "\").");
    main->ShowSubScreen(LibraryScreen::ScreenId);
    GameManager* game = GameManager::Instance();
    // Index 0 is the list of all levels, so the game's own categories are shifted by one: active
    // index 3 reads CategoryLevels(2).
    const auto& shown = library->ActiveCategoryIndex() == 0
                            ? game->AllLevels()
                            : game->CategoryLevels(size_t(library->ActiveCategoryIndex() - 1));
    // The category on show is kept when it holds the level. Otherwise the list of all levels is
    // chosen, which must hold it because FindLevel searched that same list.
    if (std::find(shown.begin(), shown.end(), level) == shown.end())
        library->SelectCategory(0);
    // The active category is read again since it may just have changed, and index has to be the
    // position in the list the grid now shows.
    const auto& levels = library->ActiveCategoryIndex() == 0 ? game->AllLevels() : shown;
    const int index = int(std::find(levels.begin(), levels.end(), level) - levels.begin());
    ScrollGridTo(library->Grid(), index);
    if (!c.input.Seconds(0.5)) // the swipe of the sub-screen, the grid's re-binding
        return Step::Stopped;
    // Asked for after the scroll and the wait, because the grid re-binds its tiles as it moves and
    // the level may have had none before.
    LevelListItem* tile = library->Grid().TileOf(*level);
    if (!tile)
        return Fail("open-level: the tile of " + id + " is not shown.");
    Vec2 p;
    std::string why;
    if (!TapPoint(tile->Object(), p, why))
        return Fail("open-level: the tile of " + id + " " + why + ".");
    return TapScreen(c, p);
}

// Joins the ids with commas and no spaces in the order of the My Works list. expect-my-works
// compares the text as it is, so a,b does not match b,a. A scene without My Works gets a text
// other than none, so it does not pass for an empty list.
std::string MyWorksList(Context& c) {
    auto* works = c.app.GetScene().FindComponent<MyWorksScreen>(true);
    if (!works)
        return "<no My Works>";
    std::string ids;
    for (LevelData* level : works->Levels())
        ids += (ids.empty() ? "" : ",") + level->Id();
    return ids.empty() ? "none" : ids;
}
} // namespace

// The letters passed to AddStep describe the arguments in order: w is read with Word, i with
// Integer and n with Number.
void GameScene::AddScriptSteps(Engine::ScriptRunner& runner) {
    AddSettingsScriptSteps(runner);
    AddFeedbackScriptSteps(runner);
    AddTouchScriptSteps(runner);
    runner.AddStep("tap-object", "w", "tap-object NAME", [](Context& c, const Args& a) {
        std::vector<Engine::GameObject*> found;
        for (auto& root : c.app.GetScene().Roots())
            FindAll(*root, a.Word(0), found);
        if (found.empty())
            return Fail("tap-object: there is no object named " + a.Word(0) + ".");
        // Every object of the name is tried; when none can be tapped, each one's reason is told.
        std::string whys;
        for (Engine::GameObject* o : found) {
            Vec2 p;
            std::string why;
            if (TapPoint(*o, p, why))
                return TapScreen(c, p);
            whys += (whys.empty() ? "" : "; ") + why;
        }
        return Fail("tap-object: " + a.Word(0) + " " + whys + ".");
    });
    runner.AddStep("open-level", "w", "open-level ID",
                   [](Context& c, const Args& a) { return OpenLevel(c, a.Word(0)); });
    runner.AddStep("colour-all", "", "colour-all", [](Context& c, const Args&) { return ColourAll(c); });
    runner.AddStep("tap-colour", "i", "tap-colour N",
                   [](Context& c, const Args& a) { return TapColour(c, a.Integer(0) - 1); });
    runner.AddStep("tap-picture", "ii", "tap-picture X Y", [](Context& c, const Args& a) {
        GameScreen* screen = Screen(c);
        if (!screen)
            return Fail("tap-picture: there is no game screen.");
        // Nothing is scrolled or zoomed first, so for a pixel out of view or under a control the
        // tap still goes to that screen point.
        return TapScreen(c, screen->pictureArea->PixelToScreen(a.Integer(0), a.Integer(1)));
    });
    runner.AddStep("expect-finished", "", "expect-finished", [](Context&, const Args&) {
        LevelData* level = GameManager::Exists() ? GameManager::Instance()->ActiveLevelData() : nullptr;
        if (!level || !level->LevelFileData())
            return Fail("expect-finished: no level is being played.");
        if (level->AllRegionsColored())
            return Step::Continue;
        return Fail("The picture is not finished: " +
                    std::to_string(level->LevelSaveData()->coloredRegions.Size()) + " regions are coloured.");
    });
    runner.AddStep("expect-currency", "wn", "expect-currency ID N", [](Context&, const Args& a) {
        // Without a currency manager the amount counts as 0.
        const int32_t held =
            CurrencyManager::Exists() ? CurrencyManager::Instance()->GetAmount(a.Word(0)) : 0;
        if (held == int32_t(a.Number(1)))
            return Step::Continue;
        return Fail("expect-currency: " + a.Word(0) + " is " + std::to_string(held) + ", not " + a.Word(1) +
                    ".");
    });
    if (!runner.HasStep("expect-screen"))
        runner.AddStep("expect-screen", "w", "expect-screen ID", [](Context& c, const Args& a) {
            ScreenManager* screens = ScreenManager::Instance();
            const std::string current = screens ? screens->CurrentScreenId() : "";
            auto* main = c.app.GetScene().FindComponent<MainScreen>(true);
            // On the main screen two ids are right, its own and that of the sub-screen it shows.
            // On another screen the sub-screen is left out, or a library kept behind the game
            // screen would pass as shown.
            const std::string sub = main && main->CurrentSubScreen() && current == MainScreen::ScreenId
                                        ? main->CurrentSubScreen()->screen->Id()
                                        : "";
            if (a.Word(0) == current || (!sub.empty() && a.Word(0) == sub))
                return Step::Continue;
            return Fail("expect-screen: the current screen is \"" + current + "\"" +
                        (sub.empty() ? "" : " showing \"" + sub + "\"") + ", not \"" + a.Word(0) + "\".");
        });
    if (!runner.HasStep("expect-popup"))
        runner.AddStep("expect-popup", "w", "expect-popup ID|none", [](Context&, const Args& a) {
            const std::string top = PopupManager::Exists() ? PopupManager::Instance()->TopPopupId() : "";
            if ((top.empty() && a.Word(0) == "none") || top == a.Word(0))
                return Step::Continue;
            return Fail("expect-popup: the top popup is \"" + top + "\", not \"" + a.Word(0) + "\".");
        });
    runner.AddStep("expect-my-works", "w", "expect-my-works ID,ID,...|none", [](Context& c, const Args& a) {
        const std::string ids = MyWorksList(c);
        if (ids == a.Word(0))
            return Step::Continue;
        return Fail("expect-my-works: My Works holds " + ids + ", not " + a.Word(0) + ".");
    });
    runner.AddStep("expect-completion", "ii", "expect-completion COINS HINTS", [](Context& c, const Args& a) {
        GameScreen* screen = Screen(c);
        if (!screen || !screen->IsCompletedShown())
            return Fail("expect-completion: the completion layer is not shown.");
        // COINS is compared with the text on screen: 25 wants +25, and 0 wants the container
        // inactive. The amount is read just when its container is active, so text left in a hidden
        // one does not count. HINTS is a yes or no: 3 asks for the same as 1.
        const bool coins = screen->awardedCoinsTextContainer->ActiveSelf();
        const bool hint = screen->awardedHintTextContainer->ActiveSelf();
        const std::string coinsText = coins ? screen->awardedCoinsAmountText->GetText() : "none";
        const std::string want = a.Integer(0) > 0 ? "+" + std::to_string(a.Integer(0)) : "none";
        if (coinsText == want && hint == (a.Integer(1) > 0))
            return Step::Continue;
        return Fail("expect-completion: coins " + coinsText + " and " + (hint ? "a hint" : "no hint") +
                    " shown, not coins " + want + " and " + (a.Integer(1) > 0 ? "a hint" : "no hint") + ".");
    });
    runner.AddStep("expect-level", "ww", "expect-level ID new|started|completed|locked|unlocked",
                   [](Context&, const Args& a) {
                       LevelData* level = FindLevel(a.Word(0));
                       if (!level)
                           return Fail("expect-level: there is no level " + a.Word(0) + ".");
                       GameManager* game = GameManager::Instance();
                       const std::string& want = a.Word(1);
                       const bool completed = level->LevelSaveData()->isCompleted;
                       const bool playing = game->IsLevelPlaying(level->Id());
                       // The states are not exclusive: a completed level can also be unlocked, and
                       // the step tests the one asked for. A word outside the list leaves ok
                       // false, so the step fails.
                       bool ok = false;
                       if (want == "new")
                           ok = !playing;
                       else if (want == "started")
                           ok = playing && !completed;
                       else if (want == "completed")
                           ok = completed;
                       else if (want == "locked")
                           ok = GameManager::IsLocked(*level);
                       else if (want == "unlocked")
                           ok = !GameManager::IsLocked(*level);
                       if (ok)
                           return Step::Continue;
                       return Fail("expect-level: " + a.Word(0) + " is not " + want + " (" +
                                   std::to_string(level->LevelSaveData()->coloredRegions.Size()) +
                                   " regions coloured, " + (completed ? "completed" : "not completed") +
                                   ").");
                   });
}

} // namespace Cobaltine::Tintwork
