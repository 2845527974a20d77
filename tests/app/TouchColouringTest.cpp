// Colouring by touch and the palette's progress rings, finished colours and auto-advance, in the
// game scene headless on a grid picture of our own, driven by the script steps a player's input
// takes (the mouse is pointer 0, a touch finger another pointer).
#include "ui/game/TouchColouring.h"
#include "app/GameScene.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/sdl/HeadlessApp.h"
#include "engine/sdl/ScriptRunner.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "levels/LevelFileWriter.h"
#include "levels/RectRegion.h"
#include "picture/PictureArea.h"
#include "picture/PictureScrollArea.h"
#include "save/TempDataDir.h"
#include "sound/SoundManager.h"
#include "ui/game/ColorList.h"
#include "ui/game/ColorListItem.h"
#include "ui/game/GameScreen.h"
#include "ui/game/SweepSoundLimit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;
using Outcome = Engine::ScriptRunner::Outcome;

#ifdef TW_PACKAGED_RESOURCES
namespace {
constexpr int Columns = 12, Rows = 4, Cell = 40;

// Row 0 is all colour 0; the other rows cycle the three colours along the row.
int ColourOf(int col, int row) {
    return row == 0 ? 0 : (col + row) % 3;
}
int RegionOf(int col, int row) {
    return row * Columns + col;
}
// A point well inside a cell's region, in picture pixels (off the diagonal between its two
// triangles, which holds no pixel a tap colours).
int CentreX(int col) {
    return col * Cell + Cell / 2 + 5;
}
int CentreY(int row) {
    return row * Cell + Cell / 2 - 5;
}

struct TouchColouring_ : ::testing::Test {
    TestSupport::TempDataDir data;
    std::unique_ptr<Engine::HeadlessApp> app;
    std::string previousRoot = Engine::Resources::Root();

    void SetUp() override {
        Engine::Resources::SetRoot(TW_PACKAGED_RESOURCES);
        LevelFileData file;
        file.imageWidth = Columns * Cell;
        file.imageHeight = Rows * Cell;
        file.colors = {RgbaColor::FromBytes(220, 60, 60), RgbaColor::FromBytes(60, 170, 90),
                       RgbaColor::FromBytes(60, 90, 210)};
        for (int row = 0; row < Rows; ++row)
            for (int col = 0; col < Columns; ++col) // 3-pixel outlines between the cells
                file.regions.push_back(RectRegion(RegionOf(col, row), ColourOf(col, row), col * Cell + 3,
                                                  row * Cell + 3, col * Cell + Cell - 3,
                                                  row * Cell + Cell - 3));
        const std::string path = data.Path() + "/grid_bytes";
        const std::vector<uint8_t> bytes = LevelFileWriter::Write(file);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(GameScene::PrepareLevel(path));
        app = std::make_unique<Engine::HeadlessApp>(540, 960);
        ASSERT_TRUE(app->Ok());
        GameScene::BuildPreview(app->GetScene());
        ASSERT_EQ(Run("frames 10"), Outcome::Finished);
    }
    void TearDown() override {
        app.reset();
        Engine::Resources::SetRoot(previousRoot);
    }
    Outcome Run(const std::string& script) {
        Engine::ScriptRunner runner;
        GameScene::AddScriptSteps(runner);
        EXPECT_TRUE(runner.Load(script)) << script;
        return runner.Run(app->GetApp(), app->Clock());
    }
    GameScreen& Screen() { return *app->GetScene().FindComponent<GameScreen>(true); }
    LevelData& Level() { return *GameManager::Instance()->ActiveLevelData(); }
    bool Coloured(int col, int row) {
        return Level().LevelSaveData()->coloredRegions.Contains(RegionOf(col, row));
    }
    // Press over one cell, hold for the long press, sweep in a straight line to another, release.
    std::string Sweep(int col1, int row1, int col2, int row2, double seconds) {
        return "press-picture " + std::to_string(CentreX(col1)) + " " + std::to_string(CentreY(row1)) +
               "\nwait 0.5\nmove-picture " + std::to_string(CentreX(col2)) + " " +
               std::to_string(CentreY(row2)) + " " + std::to_string(seconds) + "\nrelease-picture\n";
    }
    std::string Tap(int col, int row) {
        return "tap-picture " + std::to_string(CentreX(col)) + " " + std::to_string(CentreY(row)) + "\n";
    }
    // Taps every region of a colour (selecting it first), but leaves `leave` of them.
    std::string ColourAllOf(int colour, int leave = 0) {
        std::string s = "tap-colour " + std::to_string(colour + 1) + "\n";
        std::vector<std::pair<int, int>> cells;
        for (int row = 0; row < Rows; ++row)
            for (int col = 0; col < Columns; ++col)
                if (ColourOf(col, row) == colour)
                    cells.push_back({col, row});
        for (size_t i = 0; i + size_t(leave) < cells.size(); ++i)
            s += Tap(cells[i].first, cells[i].second);
        return s;
    }
    int CountOf(int colour) {
        int n = 0;
        for (int row = 0; row < Rows; ++row)
            for (int col = 0; col < Columns; ++col)
                n += ColourOf(col, row) == colour;
        return n;
    }
};
} // namespace

TEST_F(TouchColouring_, ASweepColoursTheSelectedColourAlongItsPathAndNoOther) {
    ASSERT_EQ(Run("tap-colour 1\n" + Sweep(0, 3, 11, 3, 0.5)), Outcome::Finished);
    for (int col = 0; col < Columns; ++col)
        EXPECT_EQ(Coloured(col, 3), ColourOf(col, 3) == 0) << "column " << col;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < Columns; ++col)
            EXPECT_FALSE(Coloured(col, row)) << col << "," << row << ": off the path";
    EXPECT_EQ(Screen().touchColouring->SweepRegionCount(), 4);
    EXPECT_EQ(Run("expect-colour-progress 1 4 " + std::to_string(CountOf(0))), Outcome::Finished);
}

TEST_F(TouchColouring_, OneFarJumpColoursEveryRegionOnTheWayInOneFrame) {
    ASSERT_EQ(Run("tap-colour 1\npress-picture " + std::to_string(CentreX(0)) + " " +
                  std::to_string(CentreY(0)) + "\nwait 0.5"),
              Outcome::Finished);
    EXPECT_TRUE(Coloured(0, 0)) << "the held press colours the region under it";
    const uint64_t rebuilds = Engine::Graphic::TotalRebuilds();
    // One frame: the mouse jumps from the first cell of row 0 to the last.
    ASSERT_EQ(Run("move-picture " + std::to_string(CentreX(11)) + " " + std::to_string(CentreY(0)) + " 0"),
              Outcome::Finished);
    for (int col = 0; col < Columns; ++col)
        EXPECT_TRUE(Coloured(col, 0)) << "column " << col;
    // Eleven regions coloured in the frame; its drawing rebuilt fewer meshes than that (the numbers
    // and the ring; the picture's regions are painted in place).
    EXPECT_LE(Engine::Graphic::TotalRebuilds() - rebuilds, 11u);
    ASSERT_EQ(Run("release-picture"), Outcome::Finished);
}

TEST_F(TouchColouring_, ASweepPlaysAtMostOneColouringSoundAFrameAndATapStillPlaysItsOwn) {
    std::vector<long long> frames; // the frame of each "region-colored" play
    Engine::Scene& scene = app->GetScene();
    SoundManager::Instance()->OnPlayStarted().Add([&](const std::string& id) {
        if (id == "region-colored")
            frames.push_back(scene.FrameCount());
    });
    ASSERT_EQ(Run("tap-colour 1\npress-picture " + std::to_string(CentreX(0)) + " " +
                  std::to_string(CentreY(0)) + "\nwait 0.5"),
              Outcome::Finished);
    ASSERT_EQ(frames.size(), 1u) << "the held press coloured the region under it, with its sound";
    // One frame: the mouse jumps over the other eleven regions of the row.
    ASSERT_EQ(Run("move-picture " + std::to_string(CentreX(11)) + " " + std::to_string(CentreY(0)) + " 0"),
              Outcome::Finished);
    for (int col = 0; col < Columns; ++col)
        ASSERT_TRUE(Coloured(col, 0)) << "column " << col;
    EXPECT_EQ(frames.size(), 2u) << "eleven regions in one frame: one sound";
    // Back along row 3 slowly: its four regions of colour 1 are coloured over half a second, and
    // no two of their sounds come in one frame or closer than the limit.
    ASSERT_EQ(Run("release-picture\n" + Sweep(0, 3, 11, 3, 0.5)), Outcome::Finished);
    const double step = 1.0 / 60;
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_GE(double(frames[i] - frames[i - 1]) * step, SweepSoundLimit::MinSeconds - 1e-9)
            << "plays " << i - 1 << " and " << i;
    EXPECT_GE(frames.size(), 3u) << "a slow sweep still sounds";
    // A tap right after plays its sound.
    const size_t before = frames.size();
    ASSERT_EQ(Run(Tap(2, 1)), Outcome::Finished);
    ASSERT_TRUE(Coloured(2, 1));
    EXPECT_EQ(frames.size(), before + 1);
}

TEST_F(TouchColouring_, WithTheSettingOffAHeldPressIsATapAndAMovePans) {
    ASSERT_EQ(Run("setting colour_by_touch off\ntap-colour 1\n" + Sweep(0, 0, 11, 0, 0.5)),
              Outcome::Finished);
    for (int col = 0; col < Columns; ++col)
        EXPECT_FALSE(Coloured(col, 0)) << "column " << col;
    PictureScrollArea& surface = *Screen().pictureArea->pictureScrollArea;
    EXPECT_FALSE(surface.SweepOnLongPress());
    EXPECT_EQ(surface.DelayTillDrag(), 0.0f);
    // A press held still and released is still a tap.
    ASSERT_EQ(Run("press-picture " + std::to_string(CentreX(3)) + " " + std::to_string(CentreY(0)) +
                  "\nwait 0.8\nrelease-picture"),
              Outcome::Finished);
    EXPECT_TRUE(Coloured(3, 0));
    // Back on: the same press sweeps again at once.
    ASSERT_EQ(Run("setting colour_by_touch on\n" + Sweep(4, 0, 8, 0, 0.3)), Outcome::Finished);
    for (int col = 4; col <= 8; ++col)
        EXPECT_TRUE(Coloured(col, 0)) << "column " << col;
    EXPECT_EQ(surface.DelayTillDrag(), TouchColouring::LongPressSeconds);
}

TEST_F(TouchColouring_, ASecondFingerDuringASweepZoomsAndEndsTheSweep) {
    PictureScrollArea& surface = *Screen().pictureArea->pictureScrollArea;
    const float zoom = surface.CurrentZoom();
    const Vec2 p = Screen().pictureArea->PixelToScreen(CentreX(1), CentreY(0));
    const float H = float(app->Height());
    ASSERT_EQ(Run("tap-colour 1\npress-picture " + std::to_string(CentreX(0)) + " " +
                  std::to_string(CentreY(0)) + "\nwait 0.5\nmove-picture " + std::to_string(CentreX(1)) +
                  " " + std::to_string(CentreY(0)) + " 0.1\n"),
              Outcome::Finished);
    EXPECT_TRUE(Coloured(1, 0));
    // A finger 60 pixels above the mouse, then 160: the two spread by 100 pixels.
    ASSERT_EQ(Run("finger 7 down " + std::to_string(p.x) + " " + std::to_string(H - p.y - 60) +
                  "\nfinger 7 move " + std::to_string(p.x) + " " + std::to_string(H - p.y - 100) +
                  "\nfinger 7 move " + std::to_string(p.x) + " " + std::to_string(H - p.y - 160) + "\n"),
              Outcome::Finished);
    EXPECT_GT(surface.CurrentZoom(), zoom + 0.5f);
    EXPECT_FALSE(Screen().pictureArea->IsSweeping());
    ASSERT_EQ(Run("finger 7 up " + std::to_string(p.x) + " " + std::to_string(H - p.y - 160) +
                  "\nrelease-picture\n"),
              Outcome::Finished);
    for (int col = 2; col < Columns; ++col)
        EXPECT_FALSE(Coloured(col, 0)) << "column " << col << ": the sweep had ended";
}

TEST_F(TouchColouring_, ASweepThatColoursTheLastRegionsFinishesThePicture) {
    ASSERT_EQ(Run(ColourAllOf(1) + ColourAllOf(2) + "tap-colour 1\n"), Outcome::Finished);
    for (int row = 1; row < Rows; ++row)
        for (int col = 0; col < Columns; ++col) {
            if (ColourOf(col, row) == 0) {
                ASSERT_EQ(Run(Tap(col, row)), Outcome::Finished);
            }
        }
    // The completion layer follows the finished picture's reveal.
    ASSERT_EQ(Run(Sweep(0, 0, 11, 0, 0.4) + "wait 1\nexpect-finished\nwait 2"), Outcome::Finished);
    EXPECT_TRUE(Screen().IsCompletedShown());
    PictureScrollArea& surface = *Screen().pictureArea->pictureScrollArea;
    EXPECT_TRUE(surface.Pointers().empty());
    EXPECT_EQ(surface.CurrentState(), PictureScrollArea::State::None);
}

TEST_F(TouchColouring_, TheRingShowsHalfAColourDoneInItsPixels) {
    const int total = CountOf(2);
    ASSERT_EQ(Run(ColourAllOf(2, total / 2) + "tap-colour 1\nframes 3"), Outcome::Finished);
    ColorListItem* item = Screen().colorList->Items()[2];
    EXPECT_EQ(item->ProgressColoured(), total - total / 2);
    EXPECT_EQ(item->ProgressTotal(), total);
    ASSERT_EQ(Run("screenshot " + data.Path() + "/ring.png"), Outcome::Finished);
    const Engine::Image frame = app->Capture();
    // The ring's middle circle: radius 59.5 of the 150-unit cell, on screen.
    const Engine::RectTransform& rect = Engine::UIObject::RectOf(item->Object());
    const RectF bounds = rect.ScreenBounds();
    const Vec2 c = bounds.Center();
    const float r = 59.5f / 150.0f * bounds.width;
    auto pixel = [&](Vec2 p) { return frame.GetPixel(int(p.x), app->Height() - 1 - int(p.y)); };
    auto near = [](Engine::Rgba8 got, RgbaColor want) {
        return std::abs(got.r - int(std::lround(want.r * 255))) <= 3 &&
               std::abs(got.g - int(std::lround(want.g * 255))) <= 3 &&
               std::abs(got.b - int(std::lround(want.b * 255))) <= 3;
    };
    const RgbaColor arc = ColorListItem::RingColor(Level().LevelFileData()->colors[2]);
    const RgbaColor track = ColorListItem::RingTrackColor();
    // Half (or a little less) done: the arc from the top clockwise covers 3 o'clock, not 9 o'clock.
    const Engine::Rgba8 right = pixel({c.x + r, c.y}), left = pixel({c.x - r, c.y});
    EXPECT_TRUE(near(right, arc)) << int(right.r) << "," << int(right.g) << "," << int(right.b);
    EXPECT_TRUE(near(left, track)) << int(left.r) << "," << int(left.g) << "," << int(left.b);
    EXPECT_TRUE(near(pixel({c.x, c.y + r}), arc)) << "it starts at the top";
}

TEST_F(TouchColouring_, FinishedColoursStayMoveToTheEndOrLeaveTheRow) {
    struct Case {
        const char* mode;
        const char* row; // after colour 1 is finished
        bool tapFinishedWorks;
    } cases[] = {{"stay", "1,2,3", true}, {"end", "2,3,1", true}, {"hide", "2,3", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(Run(std::string("setting finished_colours ") + c.mode + "\nexpect-palette-row 1,2,3\n" +
                      ColourAllOf(0) + "expect-palette-row " + c.row + "\nexpect-selected-colour 2\n"),
                  Outcome::Finished);
        EXPECT_TRUE(Screen().colorList->Items()[0]->IsCompleted());
        // tap-colour addresses the colour by its number wherever the row puts it.
        EXPECT_EQ(Run("tap-colour 1\nexpect-selected-colour 1"),
                  c.tapFinishedWorks ? Outcome::Finished : Outcome::Failed);
        // A change of the setting rearranges the row at once.
        ASSERT_EQ(
            Run("setting finished_colours end\nexpect-palette-row 2,3,1\nsetting finished_colours stay\n"
                "expect-palette-row 1,2,3\n"),
            Outcome::Finished);
        TearDown();
        SetUp();
    }
}

TEST_F(TouchColouring_, FinishingAColourSelectsTheNextUnfinishedOneWrappingRound) {
    // Colour 3 finished first: the next in palette order after it, wrapping, is colour 1.
    ASSERT_EQ(Run(ColourAllOf(2) + "expect-selected-colour 1\n"), Outcome::Finished);
    // Colour 2 next: colour 3 is done, so colour 1 again.
    ASSERT_EQ(Run(ColourAllOf(1) + "expect-selected-colour 1\n"), Outcome::Finished);
    // The last colour: nothing is left, the selection stays.
    ASSERT_EQ(Run(ColourAllOf(0) + "wait 1\nexpect-finished\nexpect-selected-colour 1\n"), Outcome::Finished);
}

TEST_F(TouchColouring_, WithoutAutoAdvanceAFinishedColourStaysSelected) {
    ASSERT_EQ(Run("setting auto_advance off\n" + ColourAllOf(1) + "expect-selected-colour 2\n"),
              Outcome::Finished);
    EXPECT_TRUE(Screen().colorList->Items()[1]->IsCompleted());
}
#endif
