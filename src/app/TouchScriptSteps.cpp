/*
 * Plays mouse and finger input onto the picture and checks what the game and the palette hold
 * afterwards. The mouse steps share one stored point: press-picture sets it, move-picture starts
 * from it and stores its own end, and release-picture lets go there, so a script runs them in that
 * order. They reach picture pixels through the game screen's picture area, whereas finger takes
 * its point as given. The checks send no input and read the state as it is when they run.
 */
#include "app/TouchScriptSteps.h"
#include "app/ScriptStepSupport.h"

#include "engine/Scene.h"
#include "engine/sdl/App.h"
#include "engine/sdl/InputDriver.h"
#include "engine/sdl/ScriptRunner.h"
#include "game/GameManager.h"
#include "picture/PictureArea.h"
#include "ui/game/ColorList.h"
#include "ui/game/ColorListItem.h"
#include "ui/game/GameScreen.h"

#include <cmath>
#include <string>

namespace Cobaltine::Tintwork {
namespace {
using namespace ScriptSteps;

// Where the mouse is, in screenshot pixels (top-left origin); the steps of one run share it.
Vec2& Mouse() {
    // Static, so the point lasts from one step to the next; the reference lets a step assign to
    // it.
    static Vec2 mouse;
    return mouse;
}

// The screenshot point of picture pixel (x, y) as drawn now.
bool PixelPoint(Context& c, int x, int y, Vec2& point) {
    GameScreen* screen = Screen(c);
    if (!screen || !screen->pictureArea)
        return false;
    const Vec2 p = screen->pictureArea->PixelToScreen(x, y);
    // PixelToScreen counts y upwards and the input driver downwards: with an app height of 600, y
    // = 150 becomes 450.
    point = {p.x, float(c.app.Height()) - p.y};
    return true;
}

// The numbers 1, 4 and 2 become "1,4,2", without spaces, so the text can be compared with a single
// script word.
std::string Join(const std::vector<int>& numbers) {
    std::string s;
    for (int n : numbers)
        s += (s.empty() ? "" : ",") + std::to_string(n);
    return s.empty() ? "none" : s;
}

// Null without a game screen, so callers test the result before using it.
ColorList* Palette(Context& c) {
    GameScreen* screen = Screen(c);
    return screen ? screen->colorList : nullptr;
}
} // namespace

void AddTouchScriptSteps(Engine::ScriptRunner& runner) {
    runner.AddStep("press-picture", "ii", "press-picture X Y", [](Context& c, const Args& a) {
        Vec2 p;
        if (!PixelPoint(c, a.Integer(0), a.Integer(1), p))
            return Fail("press-picture: there is no game screen.");
        Mouse() = p;
        return Go(c.input.Press(p.x, p.y));
    });
    runner.AddStep("move-picture", "iid", "move-picture X Y SECONDS", [](Context& c, const Args& a) {
        // The end point is worked out once, so a view that shifts during the move does not bend
        // the line.
        Vec2 to;
        if (!PixelPoint(c, a.Integer(0), a.Integer(1), to))
            return Fail("move-picture: there is no game screen.");
        const Vec2 from = Mouse();
        const double seconds = a.Number(2);
        const double start = c.app.GetScene().Time();
        for (;;) {
            // Progress follows scene time, which advances because Move runs a frame. With SECONDS
            // 0.5, a frame 0.125 s after the start gives t = 0.25, a quarter of the way; the first
            // pass has t = 0 and sends the start point. Zero or negative SECONDS gives 1 and skips
            // the loop.
            const double t = seconds > 0 ? (c.app.GetScene().Time() - start) / seconds : 1.0;
            // The small margin ends the loop when rounding leaves t just below 1, which would
            // otherwise cost one more frame.
            if (t >= 1.0 - 1e-9)
                break;
            const Vec2 p = from + (to - from) * float(t);
            if (!c.input.Move(p.x, p.y))
                return Step::Stopped;
        }
        // The loop stops before sending the end point, so the exact end goes out as a last move
        // and is stored for the next mouse step.
        Mouse() = to;
        return Go(c.input.Move(to.x, to.y));
    });
    // Uses the stored point and does not look for the game screen, so it can still release after
    // that screen has gone.
    runner.AddStep("release-picture", "", "release-picture",
                   [](Context& c, const Args&) { return Go(c.input.Release(Mouse().x, Mouse().y)); });
    runner.AddStep("finger", "iwnn", "finger N down|move|up X Y", [](Context& c, const Args& a) {
        const std::string& what = a.Word(1);
        Engine::App::Press press;
        if (what == "down")
            press = Engine::App::Press::Down;
        else if (what == "move")
            press = Engine::App::Press::Move;
        else if (what == "up")
            press = Engine::App::Press::Up;
        else
            return Fail("finger: " + what + " is not down, move or up.");
        c.app.PushFinger(press, a.Integer(0), a.Number(2), a.Number(3));
        // One frame runs after each event, so two fingers put down by two steps land a frame
        // apart.
        return Go(c.input.Frames(1));
    });
    runner.AddStep("expect-coloured", "iiw", "expect-coloured X Y yes|no", [](Context&, const Args& a) {
        GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
        LevelData* level = game ? game->ActiveLevelData() : nullptr;
        // Each lookup gives null when the one before it did, so the single test of region covers a
        // missing game, a missing level and a spot without a region. It also ensures that level
        // can be used below.
        const Region* region = level ? game->GetRegionAt(a.Integer(0), a.Integer(1)) : nullptr;
        if (!region)
            return Fail("expect-coloured: there is no region at " + a.Word(0) + " " + a.Word(1) + ".");
        // Any other word would count as "no" in the comparison below, so it is refused first.
        if (a.Word(2) != "yes" && a.Word(2) != "no")
            return Fail("expect-coloured: " + a.Word(2) + " is not yes or no.");
        const bool coloured = level->LevelSaveData()->coloredRegions.Contains(region->id);
        if (coloured == (a.Word(2) == "yes"))
            return Step::Continue;
        return Fail("expect-coloured: region " + std::to_string(region->id) + " at " + a.Word(0) + " " +
                    a.Word(1) + (coloured ? " is coloured." : " is not coloured."));
    });
    runner.AddStep("expect-palette-row", "w", "expect-palette-row N,N,...", [](Context& c, const Args& a) {
        ColorList* palette = Palette(c);
        if (!palette)
            return Fail("expect-palette-row: there is no palette.");
        std::vector<int> numbers;
        // RowOrder holds indices from 0 and scripts count from 1: a row of 2, 0 is compared as
        // "3,1".
        for (int i : palette->RowOrder())
            numbers.push_back(i + 1);
        // Compared as text, so the script has to list the whole row, in order.
        if (Join(numbers) == a.Word(0))
            return Step::Continue;
        return Fail("expect-palette-row: the row is " + Join(numbers) + ", not " + a.Word(0) + ".");
    });
    runner.AddStep("expect-selected-colour", "i", "expect-selected-colour N", [](Context& c, const Args& a) {
        ColorList* palette = Palette(c);
        if (!palette)
            return Fail("expect-selected-colour: there is no palette.");
        const int selected = palette->SelectedColorIndex() + 1;
        if (selected == a.Integer(0))
            return Step::Continue;
        return Fail("expect-selected-colour: colour " + std::to_string(selected) + " is selected, not " +
                    a.Word(0) + ".");
    });
    runner.AddStep(
        "expect-colour-progress", "iii", "expect-colour-progress N C T", [](Context& c, const Args& a) {
            ColorList* palette = Palette(c);
            // Colour 1 is index 0. Colour 0 gives -1, which must be refused before the cast to
            // size_t turns it into a huge number.
            const int index = a.Integer(0) - 1;
            if (!palette || index < 0 || size_t(index) >= palette->Items().size())
                return Fail("expect-colour-progress: there is no palette colour " + a.Word(0) + ".");
            const ColorListItem* item = palette->Items()[size_t(index)];
            // Both counts come from the palette item, so this tests what the palette displays and
            // not the saved progress behind it.
            if (item->ProgressColoured() == a.Integer(1) && item->ProgressTotal() == a.Integer(2))
                return Step::Continue;
            return Fail("expect-colour-progress: colour " + a.Word(0) + " shows " +
                        std::to_string(item->ProgressColoured()) + " of " +
                        std::to_string(item->ProgressTotal()) + ", not " + a.Word(1) + " of " + a.Word(2) +
                        ".");
        });
}

} // namespace Cobaltine::Tintwork
