// The feedback of play in the game scene, headless on a shipped picture: the wrong-tap shake, sound
// and vibration; the highlight of the selected colour read back from the frame; "find the rest"; and
// the reveal of a finished picture before its completion layer. Taps go through the real input path
// (the script steps of the game); the screenshots land in <build>/feedback-shots.
#include "app/GameScene.h"
#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/sdl/HeadlessApp.h"
#include "engine/sdl/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/CurrencyManager.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "levels/LevelData.h"
#include "picture/ColorNumbersText.h"
#include "picture/HighlightOverlay.h"
#include "picture/NumberShake.h"
#include "picture/PictureArea.h"
#include "picture/PictureScrollArea.h"
#include "picture/PreviewScript.h"
#include "sound/SoundManager.h"
#include "ui/game/ColorList.h"
#include "ui/game/CompletionReveal.h"
#include "ui/game/Confetti.h"
#include "ui/game/FindTheRest.h"
#include "ui/game/GameScreen.h"
#include "ui/screens/ScreenManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;
using Outcome = Engine::ScriptRunner::Outcome;

// Plays the game by script text and checks what comes of it. A test joins script lines into one
// string, and Run plays them on the HeadlessApp that Open built. The assertions then read the
// GameScreen, the manager singletons, a captured frame or the captured log. Game state lives in
// the scene and the managers, not in the script runner, so it carries over from one Run to the
// next within a test. The timeline test alone needs no scene, as it calls a static function of
// time.
TEST(CompletionRevealTimeline, TheOutlinesFadeOutThenComeBackAsASoftLine) {
    EXPECT_EQ(CompletionReveal::StrengthAt(0), 0);
    EXPECT_EQ(CompletionReveal::StrengthAt(CompletionReveal::FadeOutStart), 0);
    // Halfway between the end of the fade and the start of the soft line the strength holds at 1,
    // its peak: the outlines are fully out.
    EXPECT_FLOAT_EQ(
        CompletionReveal::StrengthAt((CompletionReveal::FadeOutEnd + CompletionReveal::SoftLineStart) / 2),
        1);
    EXPECT_FLOAT_EQ(CompletionReveal::StrengthAt(CompletionReveal::SoftLineEnd),
                    CompletionReveal::SoftLineStrength);
    EXPECT_FLOAT_EQ(CompletionReveal::StrengthAt(CompletionReveal::Duration),
                    CompletionReveal::SoftLineStrength);
    // Sampled every hundredth of a second, the curve may only rise or hold up to SoftLineStart and
    // only fall or hold after it, so a flicker between the fixed points checked above would show.
    // Starting from 0 also rules out a negative first value.
    float previous = 0;
    for (float t = 0; t <= CompletionReveal::Duration; t += 0.01f) {
        const float s = CompletionReveal::StrengthAt(t);
        if (t <= CompletionReveal::SoftLineStart)
            EXPECT_GE(s, previous) << t;
        else
            EXPECT_LE(s, previous) << t;
        previous = s;
    }
    // The soft line has to settle before the reveal ends, or the picture would be left partway
    // through the change.
    EXPECT_LE(CompletionReveal::SoftLineEnd, CompletionReveal::Duration);
}

#ifdef TW_PACKAGED_RESOURCES
namespace {
const std::string Shots = std::string(TW_BINARY_DIR) + "/feedback-shots";
// Compared with whole log lines, so the wording and the 30 ms must match exactly what the device
// code logs.
constexpr const char* VibrationLine = "[Device] Vibrate 30 ms (no vibration motor on this device)";

// Holds one running game per test. The log capture is a member, so it listens from before SetUp
// until the fixture is destroyed and also covers the opening of the scene.
struct PlayFeedback : ::testing::Test {
    std::unique_ptr<Engine::HeadlessApp> app;
    // Read while the fixture is constructed, before Open changes the root, so that TearDown can
    // put the old one back.
    std::string previousRoot = Engine::Resources::Root();
    LogCapture log;

    // The order matters: the resource root comes first because PrepareLevel reads the level from
    // it, and the level is prepared before BuildPreview puts it on screen. When SetUp is the
    // caller, a fatal failure here keeps the test body from running.
    void Open(int width, int height) {
        Engine::Resources::SetRoot(TW_PACKAGED_RESOURCES);
        std::filesystem::create_directories(Shots);
        ASSERT_TRUE(GameScene::PrepareLevel("fox"));
        app = std::make_unique<Engine::HeadlessApp>(width, height);
        ASSERT_TRUE(app->Ok());
        GameScene::BuildPreview(app->GetScene());
        // Ten frames pass before a test looks at the scene or taps it.
        ASSERT_EQ(Run("frames 10"), Outcome::Finished);
    }
    void SetUp() override { Open(540, 960); }
    void TearDown() override {
        // The captured errors are printed only for a failed test, where they may tell why the
        // scene misbehaved.
        if (HasFailure())
            for (const std::string& line : log.Texts(LogLevel::Error))
                std::cerr << "logged: " << line << "\n";
        // The app goes before the root is restored, so the scene never runs with another test's
        // resources.
        app.reset();
        Engine::Resources::SetRoot(previousRoot);
    }
    // Each call gets a fresh runner with the game's own steps added. A script that does not load
    // is recorded as a failure here, while a step that fails shows in the returned outcome, which
    // the caller must compare.
    Outcome Run(const std::string& script) {
        Engine::ScriptRunner runner;
        GameScene::AddScriptSteps(runner);
        EXPECT_TRUE(runner.Load(script));
        return runner.Run(app->GetApp(), app->Clock());
    }
    GameScreen& Screen() { return *app->GetScene().FindComponent<GameScreen>(true); }
    // Needs a level in play: the pointer is null once the player has left the picture, so a test
    // that goes Back must take its reference beforehand.
    LevelData& Level() { return *GameManager::Instance()->ActiveLevelData(); }
    const LevelFileData& File() { return *Level().LevelFileData(); }
    bool Coloured(int region) { return Level().LevelSaveData()->coloredRegions.Contains(region); }
    // Counts the entries with this id in the sound manager's list at the moment of the call. It is
    // not a total of all playbacks since the start.
    int Playbacks(const std::string& id) {
        int n = 0;
        for (const PlayingSound& p : SoundManager::Instance()->PlayingAudioSources())
            n += p.soundInfo.id == id;
        return n;
    }
    // Counts over the whole test, since nothing here clears the log. That is why the count is
    // still 1 after a second wrong tap: the line was not logged again.
    size_t VibrationLines() {
        size_t n = 0;
        for (const std::string& line : log.Texts(LogLevel::Info))
            n += line == VibrationLine;
        return n;
    }
    // The region of another colour than colour 0 whose number is largest (so it shows at every zoom)
    // and that a tap reaches safely.
    int WrongRegion(int avoid = -1) {
        // Stays -1 when no region qualifies. Passing an earlier result as avoid gives a second,
        // different region.
        int best = -1;
        for (const TapTarget& t : PreviewScript::Targets(File())) {
            const Region& r = File().regions[size_t(t.region)];
            if (r.colorIndex == 0 || t.region == avoid || t.margin < PreviewScript::WantedMargin)
                continue;
            // Strictly larger, so the first of equals wins: with number sizes 12, 30 and 30 the
            // second region is returned.
            if (best < 0 || r.numberSize > File().regions[size_t(best)].numberSize)
                best = t.region;
        }
        return best;
    }
    const TapTarget& TargetOf(int region) {
        // Static so that the returned reference outlives the call. The next call refills the
        // vector, so use a target before asking for another one.
        static std::vector<TapTarget> targets;
        targets = PreviewScript::Targets(File());
        for (const TapTarget& t : targets)
            if (t.region == region)
                return t;
        ADD_FAILURE() << "no tap target for region " << region;
        return targets.front();
    }
    // A pixel of the region well inside it and as far from its number as the region allows (a probe
    // of the region's own colour, not of its number's ink).
    std::pair<int, int> ProbePixel(int region) {
        const Region& r = File().regions[size_t(region)];
        GameManager* game = GameManager::Instance();
        // True only if the whole 7 x 7 block around the pixel belongs to the region. This margin
        // keeps outlines and blended edges out of the colour that is read, even when the picture
        // is drawn smaller than its own size.
        auto inside = [&](int x, int y) {
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const Region* at = game->GetRegionAt(x + dx, y + dy);
                    if (!at || at->id != region)
                        return false;
                }
            return true;
        };
        // Stays at -1, -1 if no pixel passes, which the expectation at the end reports.
        std::pair<int, int> best{-1, -1};
        long bestDistance = -1;
        // Every second pixel in both directions is enough for a probe and takes a quarter of the
        // lookups.
        for (int y = r.bounds.minY; y <= r.bounds.maxY; y += 2)
            for (int x = r.bounds.minX; x <= r.bounds.maxX; x += 2) {
                // The squared distance serves for comparing: with the number at 100, 100, the
                // pixel 130, 140 gives 900 + 1600 = 2500.
                const long d = long(x - r.numberX) * (x - r.numberX) + long(y - r.numberY) * (y - r.numberY);
                // The cheap distance test comes first, so the 49 lookups of inside run only for a
                // pixel that would beat the best so far.
                if (d > bestDistance && inside(x, y)) {
                    bestDistance = d;
                    best = {x, y};
                }
            }
        EXPECT_GE(best.first, 0) << "region " << region << " has no pixel well inside it";
        return best;
    }
    // The zoom is animated, so the app is stepped past its duration, with 0.2 seconds to spare,
    // before positions on screen are used.
    void ZoomOut() {
        PictureScrollArea* surface = Screen().pictureArea->pictureScrollArea;
        surface->ZoomTo(0, 0, surface->MinZoom());
        app->StepSeconds(PictureScrollArea::ZoomDuration + 0.2);
    }
    // Only builds the script line; nothing is tapped until Run plays it. The line break at its end
    // lets further steps be appended.
    std::string Tap(int region) {
        const TapTarget& t = TargetOf(region);
        return "tap-picture " + std::to_string(t.x) + " " + std::to_string(t.y) + "\n";
    }
    // Colours every region but one by the rules (as many taps would), then shows it.
    int ColourAllButOne() {
        int last = -1;
        for (const TapTarget& t : PreviewScript::Targets(File())) {
            const Region& r = File().regions[size_t(t.region)];
            // Only the first target of colour 0 is held back. Later ones of that colour are
            // coloured like the rest, so one tap finishes the picture.
            if (last < 0 && r.colorIndex == 0) {
                last = t.region; // left for a tap of colour 0, the colour selected
                continue;
            }
            // Filled in by TryColorRegion and not needed here.
            bool done = false, hint = false, coins = false;
            EXPECT_TRUE(GameManager::Instance()->TryColorRegion(t.x, t.y, r.colorIndex, done, hint, coins));
        }
        // The regions were coloured through the manager, past the tap handling, so the picture
        // area has to be told before it shows them.
        Screen().pictureArea->NotifyRegionColored();
        app->Step(2);
        ZoomOut(); // the last region in view
        return last;
    }
    // The frame size is part of the name, as in shake-midway-540x960.png, so runs at different
    // sizes do not overwrite each other.
    std::string Shot(const std::string& name) {
        return "screenshot " + Shots + "/" + name + "-" + std::to_string(app->Width()) + "x" +
               std::to_string(app->Height()) + ".png\n";
    }
};
} // namespace

TEST_F(PlayFeedback, AWrongTapShakesOnlyThatNumberPlaysTheSoftSoundAndSaysOnceThereIsNoVibration) {
    const int wrong = WrongRegion();
    ASSERT_GE(wrong, 0);
    const int other = WrongRegion(wrong);
    // The checks follow the tap in the same script, while the shake and its sound are still going
    // on.
    ASSERT_EQ(Run(Tap(wrong) + "expect-shaking " + std::to_string(wrong) + "\nexpect-sound wrong-tap 1\n"),
              Outcome::Finished);
    EXPECT_FALSE(Coloured(wrong));
    // The standing number is hidden while its shaking copy is shown, so the hidden region tells
    // which number shakes.
    EXPECT_EQ(Screen().pictureArea->GetColorNumbersText()->HiddenRegion(), wrong) << "only that number";
    EXPECT_EQ(VibrationLines(), 1u);
    // A second wrong tap moves the shake over; the log says it once per run.
    ASSERT_EQ(Run(Tap(other) + "expect-shaking " + std::to_string(other) + "\nwait 1\nexpect-shaking none\n"),
              Outcome::Finished);
    EXPECT_EQ(VibrationLines(), 1u);
}

TEST_F(PlayFeedback, TapsOnAColouredRegionOrOfTheSelectedColourGiveNoWrongTapFeedback) {
    // Colour 0 is the one selected at the start, so a tap on this region is a right one.
    int own = -1;
    for (const TapTarget& t : PreviewScript::Targets(File()))
        if (File().regions[size_t(t.region)].colorIndex == 0 && t.margin >= PreviewScript::WantedMargin) {
            own = t.region;
            break;
        }
    ASSERT_GE(own, 0);
    // Coloured by the tap: a region-colored sound, no shake.
    ASSERT_EQ(
        Run(Tap(own) + "expect-shaking none\nexpect-sound wrong-tap 0\nexpect-sound region-colored 1\n"),
        Outcome::Finished);
    ASSERT_TRUE(Coloured(own));
    // Now coloured, tapped again with another colour selected: nothing at all.
    const int second = File().colors.size() > 1 ? 2 : 1;
    // The wait gives the sound of the first tap time to end; otherwise it would still be counted
    // and the expected 0 would fail.
    ASSERT_EQ(Run("wait 1\ntap-colour " + std::to_string(second) + "\nframes 2\n" + Tap(own) +
                  "expect-shaking none\nexpect-sound wrong-tap 0\nexpect-sound region-colored 0\n"),
              Outcome::Finished);
    EXPECT_EQ(VibrationLines(), 0u);
}

TEST_F(PlayFeedback, EachSettingOffTurnsItsFeatureOff) {
    // One region serves for all the wrong taps, because a wrong tap leaves it uncoloured.
    const int wrong = WrongRegion();
    ASSERT_EQ(Run("setting wrong_tap_feedback off\n" + Tap(wrong) +
                  "expect-shaking none\nexpect-sound wrong-tap 0\n"),
              Outcome::Finished);
    EXPECT_EQ(VibrationLines(), 0u);
    ASSERT_EQ(Run("setting wrong_tap_feedback on\nsetting vibration off\n" + Tap(wrong) + "expect-shaking " +
                  std::to_string(wrong) + "\nexpect-sound wrong-tap 1\n"),
              Outcome::Finished);
    EXPECT_EQ(VibrationLines(), 0u) << "the vibration alone is off";
    ASSERT_EQ(Run("expect-darkened " + std::to_string(wrong) +
                  " yes\nsetting highlight off\nframes 2\nexpect-darkened " + std::to_string(wrong) +
                  " no\n"),
              Outcome::Finished);
    // Switched off before the last region is tapped, since that tap is what would start the
    // reveal.
    ASSERT_EQ(Run("setting completion_reveal off\n"), Outcome::Finished);
    const int last = ColourAllButOne();
    ASSERT_EQ(Run(Tap(last) + "expect-reveal done\nexpect-finished\n"), Outcome::Finished);
    EXPECT_TRUE(Screen().IsCompletedShown()) << "the completion layer at once, as without a reveal";
}

TEST_F(PlayFeedback, TheHighlightDarkensAnotherColoursPixelsButNotTheSelectedColours) {
    const int wrong = WrongRegion();
    int own = -1;
    for (const TapTarget& t : PreviewScript::Targets(File()))
        if (File().regions[size_t(t.region)].colorIndex == 0 && t.margin >= PreviewScript::WantedMargin)
            own = t.region;
    ASSERT_GE(own, 0);
    // Goes from picture pixel to screen point to captured pixel. Screen y runs upwards and image
    // rows run downwards, hence the flip: in a frame 960 high, y 0 is row 959.
    auto probe = [&](int region) {
        const auto [x, y] = ProbePixel(region);
        const Vec2 p = Screen().pictureArea->PixelToScreen(x, y);
        return app->Capture().GetPixel(int(p.x), app->Height() - 1 - int(p.y));
    };
    // The highlight has to be drawn into a frame before it can be read back.
    ASSERT_EQ(Run("frames 2\n"), Outcome::Finished);
    const Engine::Rgba8 darkened = probe(wrong), selected = probe(own);
    // Only the red channel is compared. Between 100 and 200 the white is clearly darkened but not
    // black.
    EXPECT_LT(darkened.r, 200) << "white darkened";
    EXPECT_GT(darkened.r, 100);
    EXPECT_GT(selected.r, 190) << "the selected colour's pattern is as light as ever";
    ASSERT_EQ(Run("setting highlight off\nframes 2\n"), Outcome::Finished);
    EXPECT_GT(probe(wrong).r, 245) << "white again";
}

TEST_F(PlayFeedback, FindTheRestVisitsEveryRemainingRegionOfTheColourInTurnAndHidesWhenItIsDone) {
    const std::vector<int> turn = FindTheRest::RemainingInTurn(Level(), 0);
    // With a single region left, a button that never moves on would pass as well.
    ASSERT_GE(turn.size(), 2u);
    std::vector<int> visited;
    // One press more than there are regions, to see the turn start over: three regions a, b, c are
    // visited as a, b, c, a.
    for (size_t i = 0; i < turn.size() + 1; ++i) {
        ASSERT_EQ(Run("find-rest\n"), Outcome::Finished) << i;
        visited.push_back(Screen().findTheRest->LastVisited());
        // Checked after each press, before the next one moves the view on.
        ASSERT_EQ(Run("expect-zoomed-on " + std::to_string(visited.back()) + "\n"), Outcome::Finished) << i;
    }
    std::vector<int> want = turn;
    want.push_back(turn.front()); // and round again
    EXPECT_EQ(visited, want);
    // Colour every region of colour 0: the button goes.
    for (int region : turn) {
        const TapTarget& t = TargetOf(region);
        bool done = false, hint = false, coins = false;
        ASSERT_TRUE(GameManager::Instance()->TryColorRegion(t.x, t.y, 0, done, hint, coins));
    }
    ASSERT_EQ(Run("frames 2\n"), Outcome::Finished);
    EXPECT_FALSE(Screen().findTheRestButton->Object().ActiveSelf());
    // The step itself fails when there is no button to press, and that is the outcome wanted here.
    EXPECT_EQ(Run("find-rest\n"), Outcome::Failed) << "hidden";
}

TEST_F(PlayFeedback, TheRevealPlaysThenTheCompletionLayerShowsAndTheAwardsAreGivenOnce) {
    // The amounts are noted before any colouring, and the later checks compare differences, so
    // what the player already owns does not matter.
    const int coins = CurrencyManager::Instance()->GetAmount("coins");
    const int hints = CurrencyManager::Instance()->GetAmount("hints");
    const int last = ColourAllButOne();
    ASSERT_EQ(Run(Tap(last) + "expect-reveal playing\nexpect-finished\n"), Outcome::Finished);
    EXPECT_TRUE(Level().LevelSaveData()->isCompleted) << "recorded before the reveal";
    EXPECT_FALSE(Screen().IsCompletedShown());
    // Measured while the reveal has just begun. The same differences are taken again at the end,
    // where a second award would make them larger.
    const int awardedCoins = CurrencyManager::Instance()->GetAmount("coins") - coins;
    const int awardedHints = CurrencyManager::Instance()->GetAmount("hints") - hints;
    EXPECT_EQ(awardedCoins, Level().CoinsToAward());
    EXPECT_EQ(Playbacks("level-completed"), 1);
    ASSERT_EQ(Run("wait 0.9\n"), Outcome::Finished);
    EXPECT_TRUE(Screen().IsRevealPlaying());
    ASSERT_TRUE(Screen().confetti->Falling());
    // Confetti of the palette's colours, every piece gone below the picture by the reveal's end.
    const RectF area = Screen().confetti->GetRectTransform()->Rect();
    for (const Confetti::Piece& p : Screen().confetti->PiecesNow()) {
        EXPECT_NE(std::find(File().colors.begin(), File().colors.end(), p.color), File().colors.end());
        // With y upwards, area.y is the bottom edge. Adding the longer side covers the piece
        // however it is turned: a 12 x 8 piece must end more than 12 below the edge.
        EXPECT_LT(Confetti::PositionAt(p, Confetti::Duration).y + std::max(p.size.x, p.size.y), area.y);
    }
    EXPECT_FALSE(Screen().IsCompletedShown());
    // A full Duration on top of the 0.9 seconds already waited is surely past the end; the extra
    // second lets the completion layer fade in fully.
    ASSERT_EQ(Run("wait " + std::to_string(CompletionReveal::Duration) + "\nexpect-reveal done\nwait 1\n"),
              Outcome::Finished);
    EXPECT_TRUE(Screen().IsCompletedShown());
    EXPECT_GT(Screen().levelCompleteUI->Alpha(), 0.99f);
    EXPECT_FALSE(Screen().confetti->Falling());
    EXPECT_EQ(CurrencyManager::Instance()->GetAmount("coins") - coins, awardedCoins) << "given once";
    EXPECT_EQ(CurrencyManager::Instance()->GetAmount("hints") - hints, awardedHints);
}

TEST_F(PlayFeedback, LeavingDuringTheRevealKeepsTheCompletionAndShowsNoLayerLater) {
    const int coins = CurrencyManager::Instance()->GetAmount("coins");
    // Taken now because there is no active level after Back, so Level() cannot be used there.
    LevelData& level = Level();
    const int last = ColourAllButOne();
    ASSERT_EQ(Run(Tap(last) + "wait 0.5\nexpect-reveal playing\n"), Outcome::Finished);
    ScreenManager::Instance()->Back(); // the player leaves during the reveal
    // Long enough for a layer still pending to appear: the screenshots below find it shown 2.3
    // seconds after the tap.
    ASSERT_EQ(Run("wait 3\n"), Outcome::Finished);
    EXPECT_FALSE(Screen().IsRevealPlaying());
    EXPECT_EQ(GameManager::Instance()->ActiveLevelData(), nullptr) << "play ended";
    EXPECT_TRUE(level.LevelSaveData()->isCompleted);
    EXPECT_EQ(CurrencyManager::Instance()->GetAmount("coins") - coins, level.CoinsToAward());
    // Back on the picture: it opens as a finished picture opens, without a reveal or a late layer.
    GameManager::Instance()->StartLevel(level);
    ASSERT_EQ(Run("frames 30\nexpect-reveal done\nwait 3\n"), Outcome::Finished);
    EXPECT_FALSE(Screen().IsCompletedShown());
    EXPECT_EQ(CurrencyManager::Instance()->GetAmount("coins") - coins, level.CoinsToAward());
}

// Screenshots looked at by hand (and checked here for what they must show), at both sizes.
TEST_F(PlayFeedback, ScreenshotsOfTheShakeTheHighlightAFindTheRestZoomAndTheReveal) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1280, 720}}) {
        // The app from SetUp, or from the size before, is destroyed before the next one is built,
        // so two scenes do not exist at once.
        app.reset();
        Open(w, h);
        const int wrong = WrongRegion();
        // The checks sit among the screenshots on purpose: expect-shaking right after the midway
        // picture proves that it was taken during the shake.
        ASSERT_EQ(Run(Shot("highlight") + Tap(wrong) + "frames 4\n" + Shot("shake-midway") +
                      "expect-shaking " + std::to_string(wrong) + "\nwait 1\nfind-rest\n" +
                      Shot("find-rest") + "find-rest\n" + Shot("find-rest-2")),
                  Outcome::Finished);
        // This also zooms out again, which is needed because find-rest left the view close to some
        // region.
        const int last = ColourAllButOne();
        ASSERT_EQ(Run("wait 1\n" + Tap(last) + "wait 0.8\n" + Shot("reveal") + "expect-reveal playing\n" +
                      "wait 1.5\n" + Shot("completion")),
                  Outcome::Finished);
        EXPECT_TRUE(Screen().IsCompletedShown());
    }
}
#endif

TEST_F(PlayFeedback, ATapAnywhereAlongThePicturesEdgesReachesItAtTheStartOfPlay) {
    // The hint and "find the rest" buttons float over the picture's view; at the first zoom they
    // keep clear of a square picture, so no region at its edge hides under a button.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{540, 960}, {1280, 720}, {1080, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        app.reset();
        Open(w, h);
        ASSERT_EQ(File().imageWidth, File().imageHeight) << "a square picture";
        Engine::GameObject& viewport = Screen().pictureArea->pictureScrollArea->Object();
        // For a picture of 1024 pixels, in is 25 and step is 16. Then k takes 61 values from 25 to
        // 985, which makes 244 probes on the four sides.
        const int size = File().imageWidth, in = size / 40, step = size / 64;
        int probes = 0;
        for (int k = in; k <= size - in; k += step)
            for (const auto& [x, y] :
                 std::vector<std::pair<int, int>>{{k, in}, {k, size - in}, {in, k}, {size - in, k}}) {
                const Vec2 p = Screen().pictureArea->PixelToScreen(x, y);
                // Asks the event system what a tap at this point would hit, so an object lying
                // over the picture is found just as a finger would find it.
                auto hit = Engine::EventSystem::Current()->Raycast(p);
                ASSERT_TRUE(hit && hit->object) << x << "," << y;
                // The viewport or anything inside it counts as the picture; a floating button is
                // neither.
                EXPECT_TRUE(hit->object == &viewport || viewport.IsAncestorOf(*hit->object))
                    << "pixel " << x << "," << y << " lies under " << hit->object->Name();
                ++probes;
            }
        // Guards against a loop that ran too few times to prove anything.
        EXPECT_GT(probes, 200);
    }
}
