/*
 * Registers script steps that act on the level in play and check the feedback it gives. The steps
 * keep no state: each looks up the live objects it needs when it runs, since screen and level may
 * change between steps. A check returns Continue when what it finds matches its arguments, and
 * otherwise fails with a message telling what was found. Steps that need an existing region go
 * through RegionOf, which supplies the reason when there is none.
 */
#include "app/FeedbackScriptSteps.h"
#include "app/ScriptStepSupport.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/sdl/App.h"
#include "engine/sdl/InputDriver.h"
#include "engine/sdl/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/GameManager.h"
#include "picture/HighlightOverlay.h"
#include "picture/NumberShake.h"
#include "picture/PictureArea.h"
#include "picture/PictureScrollArea.h"
#include "sound/SoundManager.h"
#include "ui/game/FindTheRest.h"
#include "ui/game/GameScreen.h"

#include <cmath>

namespace Cobaltine::Tintwork {
namespace {
using namespace ScriptSteps;

// The region of the level in play, or none (with the reason).
const Region* RegionOf(int index, std::string& why) {
    LevelData* level = GameManager::Exists() ? GameManager::Instance()->ActiveLevelData() : nullptr;
    if (!level || !level->LevelFileData()) {
        why = "no level is being played";
        return nullptr;
    }
    const auto& regions = level->LevelFileData()->regions;
    if (index < 0 || size_t(index) >= regions.size()) {
        why = "there is no region " + std::to_string(index);
        return nullptr;
    }
    // Points into the level's own list, so it is for use within the step and not for keeping.
    return &regions[size_t(index)];
}
} // namespace

void AddFeedbackScriptSteps(Engine::ScriptRunner& runner) {
    runner.AddStep("tap-region", "i", "tap-region N", [](Context& c, const Args& a) {
        std::string why;
        const Region* region = RegionOf(a.Integer(0), why);
        GameScreen* screen = Screen(c);
        // why is filled only when region is null. With both region and screen missing, the
        // region's reason is the one reported.
        if (!region || !screen)
            return Fail("tap-region: " + (region ? std::string("there is no game screen") : why) + ".");
        return TapScreen(c, screen->pictureArea->PixelToScreen(region->numberX, region->numberY));
    });
    runner.AddStep("expect-shaking", "w", "expect-shaking N|none", [](Context& c, const Args& a) {
        GameScreen* screen = Screen(c);
        const NumberShake* shake = screen ? screen->numberShake : nullptr;
        // A missing screen or shake component reads as none, so "none" passes without a game
        // screen. The comparison is on text, so a region is written 5 and not 05.
        const std::string now = shake && shake->Shaking() ? std::to_string(shake->ShakingRegion()) : "none";
        if (now == a.Word(0))
            return Step::Continue;
        return Fail("expect-shaking: the shaking number is " + now + ", not " + a.Word(0) + ".");
    });
    runner.AddStep("expect-sound", "wi", "expect-sound ID N", [](Context&, const Args& a) {
        int live = 0;
        // Without a sound manager the count stays 0 and an expected 0 passes. Each match adds
        // true, that is 1, so two overlapping playbacks of one sound count as 2.
        if (SoundManager::Exists())
            for (const PlayingSound& p : SoundManager::Instance()->PlayingAudioSources())
                live += p.soundInfo.id == a.Word(0);
        if (live == a.Integer(1))
            return Step::Continue;
        return Fail("expect-sound: " + std::to_string(live) + " playbacks of " + a.Word(0) +
                    " are live, not " + std::to_string(a.Integer(1)) + ".");
    });
    runner.AddStep("expect-reveal", "w", "expect-reveal playing|done", [](Context& c, const Args& a) {
        GameScreen* screen = Screen(c);
        const bool playing = screen && screen->IsRevealPlaying();
        // Checked first, since the comparison below would take any other word for "done". "done"
        // only means that no reveal plays now, which also holds before one has started.
        if (a.Word(0) != "playing" && a.Word(0) != "done")
            return Fail("expect-reveal: " + a.Word(0) + " is neither playing nor done.");
        if (playing == (a.Word(0) == "playing"))
            return Step::Continue;
        return Fail(std::string("expect-reveal: the reveal is ") + (playing ? "playing" : "not playing") +
                    ".");
    });
    runner.AddStep("expect-darkened", "iw", "expect-darkened N yes|no", [](Context& c, const Args& a) {
        GameScreen* screen = Screen(c);
        std::string why;
        // Looked up just to check the index; otherwise a region that does not exist would pass as
        // not darkened.
        if (!RegionOf(a.Integer(0), why))
            return Fail("expect-darkened: " + why + ".");
        const bool dark =
            screen && screen->highlightOverlay && screen->highlightOverlay->Darkens(a.Integer(0));
        if (dark == (a.Word(1) == "yes"))
            return Step::Continue;
        return Fail("expect-darkened: region " + std::to_string(a.Integer(0)) + " is " +
                    (dark ? "darkened" : "not darkened") + ".");
    });
    runner.AddStep("find-rest", "", "find-rest", [](Context& c, const Args&) {
        GameScreen* screen = Screen(c);
        if (!screen || !screen->findTheRestButton)
            return Fail("find-rest: there is no game screen.");
        Engine::GameObject& button = screen->findTheRestButton->Object();
        if (!button.ActiveInHierarchy())
            return Fail("find-rest: the button is hidden.");
        // ScreenBounds counts y from the bottom and Tap from the top, hence the flip below: at a
        // height of 960, a centre at y 100 is tapped at 860.
        const Vec2 p = Engine::UIObject::RectOf(button).ScreenBounds().Center();
        if (!c.input.Tap(p.x, float(c.app.Height()) - p.y))
            return Step::Stopped;
        // Waits a little past the zoom's duration, so that a following expect-zoomed-on sees the
        // final zoom.
        return c.input.Seconds(PictureScrollArea::ZoomDuration + 0.2) ? Step::Continue : Step::Stopped;
    });
    runner.AddStep("expect-zoomed-on", "i", "expect-zoomed-on N", [](Context& c, const Args& a) {
        GameScreen* screen = Screen(c);
        std::string why;
        const Region* region = RegionOf(a.Integer(0), why);
        if (!region || !screen)
            return Fail("expect-zoomed-on: " + (region ? std::string("there is no game screen") : why) + ".");
        PictureScrollArea* surface = screen->pictureArea->pictureScrollArea;
        // The point and the viewport's bounds are in the same screen space, so no flip is needed
        // here. A point exactly on the edge counts as inside.
        const Vec2 p = screen->pictureArea->PixelToScreen(region->numberX, region->numberY);
        const RectF view = surface->RectT()->ScreenBounds();
        const bool inside =
            p.x >= view.x && p.x <= view.x + view.width && p.y >= view.y && p.y <= view.y + view.height;
        // The zoom is a computed float, so it is compared with a tolerance: with a maximum of 4,
        // 3.9995 passes and 3.99 does not.
        const bool atMax = std::fabs(surface->CurrentZoom() - surface->MaxZoom()) < 1e-3f;
        if (inside && atMax)
            return Step::Continue;
        return Fail("expect-zoomed-on: region " + std::to_string(a.Integer(0)) +
                    (inside ? "" : " is out of view") + (atMax ? "" : " and the zoom is not the maximum") +
                    ".");
    });
}

} // namespace Cobaltine::Tintwork
