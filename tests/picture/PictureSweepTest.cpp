// The long-press sweep over the picture: the pixels a sweep passes over, the grid walk behind them,
// and a second finger that turns a sweep into a pinch.
#include "PictureAreaFixture.h"
#include "engine/Scene.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Display.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/GameManager.h"
#include "levels/RectRegion.h"
#include "picture/PictureArea.h"
#include "picture/PictureScrollArea.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

using namespace PictureTest;
using State = PictureScrollArea::State;

namespace {
using Pixels = std::vector<std::pair<int, int>>;

Pixels Walk(Vec2 from, Vec2 to, int width, int height) {
    Pixels out;
    PictureArea::ForEachPixelAlong(from, to, width, height, [&](int x, int y) { out.push_back({x, y}); });
    return out;
}
} // namespace

TEST(PixelWalk, VisitsEveryPixelTheSegmentCrossesOnceAndInOrder) {
    struct Case {
        Vec2 from, to;
        std::pair<int, int> first, last;
        size_t count; // |dx| + |dy| + 1 in cells, for segments inside the picture
    } cases[] = {
        {{0.5f, 0.5f}, {9.5f, 0.5f}, {0, 0}, {9, 0}, 10}, // along a row
        {{9.5f, 3.5f}, {0.5f, 3.5f}, {9, 3}, {0, 3}, 10}, // backwards
        {{0.5f, 0.5f}, {0.5f, 7.5f}, {0, 0}, {0, 7}, 8},  // along a column
        {{0.2f, 0.7f}, {6.8f, 4.1f}, {0, 0}, {6, 4}, 11}, // a shallow diagonal
        {{5.5f, 5.5f}, {5.5f, 5.5f}, {5, 5}, {5, 5}, 1},  // a still pointer
        {{3.9f, 2.1f}, {1.1f, 8.9f}, {3, 2}, {1, 8}, 9},  // steep, leftwards
        {{-5.0f, 2.5f}, {4.5f, 2.5f}, {0, 2}, {4, 2}, 5}, // starts left of the picture
        {{7.5f, 8.5f}, {7.5f, 30.0f}, {7, 8}, {7, 9}, 2}, // leaves through the top edge
    };
    for (const Case& c : cases) {
        const Pixels p = Walk(c.from, c.to, 10, 10);
        ASSERT_EQ(p.size(), c.count) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        EXPECT_EQ(p.front(), c.first);
        EXPECT_EQ(p.back(), c.last);
        std::set<std::pair<int, int>> seen;
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_TRUE(p[i].first >= 0 && p[i].first < 10 && p[i].second >= 0 && p[i].second < 10);
            EXPECT_TRUE(seen.insert(p[i]).second) << "pixel visited twice";
            if (i > 0) { // each step moves to a side neighbour: no pixel of the path is skipped
                EXPECT_EQ(std::abs(p[i].first - p[i - 1].first) + std::abs(p[i].second - p[i - 1].second), 1);
            }
        }
    }
}

TEST(PixelWalk, CellsOnTheSegmentAreTheOnesItPassesThrough) {
    // A long shallow segment: every cell it visits holds a point of the segment.
    const Vec2 a{0.3f, 1.2f}, b{97.6f, 13.9f};
    const Pixels p = Walk(a, b, 100, 20);
    for (auto [x, y] : p) {
        // The segment's y over the cell's x range overlaps the cell's rows.
        auto yAt = [&](float x) { return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x); };
        const float lo = std::max(float(x), a.x), hi = std::min(float(x + 1), b.x);
        const float y0 = std::min(yAt(lo), yAt(hi)), y1 = std::max(yAt(lo), yAt(hi));
        EXPECT_TRUE(y1 >= float(y) - 1e-3f && y0 <= float(y + 1) + 1e-3f) << x << "," << y;
    }
}

TEST(PixelWalk, NothingOutsideThePictureOrForBadInput) {
    EXPECT_TRUE(Walk({-5, -5}, {-1, 20}, 10, 10).empty());
    EXPECT_TRUE(Walk({11, 0}, {20, 9}, 10, 10).empty());
    EXPECT_TRUE(Walk({1, 1}, {2, 2}, 0, 10).empty());
    EXPECT_TRUE(Walk({std::nanf(""), 1}, {2, 2}, 10, 10).empty());
}

namespace {
// A 1000 x 1200 screen whose content holds a 200 x 100 picture of ten 18-pixel-wide regions in a
// row, colours 0 and 1 in turn. Picture pixel (0, 0) is screen (400, 550).
struct SweepFixture : PictureAreaFixture {
    Pixels swept;
    int started = 0, ended = 0;

    void SetUp() override {
        Engine::Input::Reset();
        BuildViewport();
        surface->SetSweepOnLongPress(true);
        LevelFileData file;
        file.imageWidth = 200;
        file.imageHeight = 100;
        file.colors = {RgbaColor(1, 0, 0), RgbaColor(0, 1, 0)};
        for (int i = 0; i < 10; ++i)
            file.regions.push_back(RectRegion(i, i % 2, i * 20 + 1, 1, i * 20 + 19, 99));
        BuildArea("sweep", std::move(file), 4);
        area->OnSweepStarted.Add([this] { ++started; });
        area->OnPixelSwept.Add([this](int x, int y) { swept.push_back({x, y}); });
        area->OnSweepEnded.Add([this] { ++ended; });
        scene.Step(clock);
        area->Setup(0);
    }
    // Presses at a screen point and holds it still until the long press begins (1 s).
    void PressAndHold(Vec2 p) {
        surface->HandlePointerDown(0, p);
        Engine::Input::PushPointerDown(0, p);
        scene.StepFrames(clock, 10);
        ASSERT_EQ(surface->CurrentState(), State::Drag);
    }
};
} // namespace

TEST_F(SweepFixture, AHeldPressThenAFastMoveReportsEveryPixelInBetween) {
    PressAndHold({402.5f, 600.5f}); // pixel (2, 50)
    EXPECT_EQ(started, 1);
    ASSERT_FALSE(swept.empty());
    EXPECT_EQ(swept.front(), std::make_pair(2, 50));
    // One drag event far from the last: the whole row between is reported, nothing twice in a row.
    surface->HandleDrag(0, {597.5f, 600.5f});
    const Pixels after(swept.begin() + 1, swept.end());
    ASSERT_EQ(after.size(), 195u); // x 3 .. 197
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], std::make_pair(3 + int(i), 50));
    surface->HandlePointerUp(0, {597.5f, 600.5f});
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(surface->CurrentState(), State::None);
}

TEST_F(SweepFixture, PixelsFollowTheZoomAndPan) {
    surface->SetCurrentZoom(3); // 600 x 300 on screen, centred: picture (0, 0) at screen (200, 450)
    PressAndHold({200 + 3 * 10.5f, 450 + 3 * 20.5f});
    ASSERT_FALSE(swept.empty());
    EXPECT_EQ(swept.front(), std::make_pair(10, 20));
    surface->HandleDrag(0, {200 + 3 * 10.5f, 450 + 3 * 25.5f});
    EXPECT_EQ(swept.back(), std::make_pair(10, 25));
    EXPECT_EQ(swept.size(), 6u);
}

TEST_F(SweepFixture, ASecondFingerEndsTheSweepAndPinches) {
    PressAndHold({450, 600});
    const size_t before = swept.size();
    surface->HandlePointerDown(1, {550, 600});
    EXPECT_EQ(ended, 1) << "the sweep ends where it is";
    EXPECT_EQ(surface->CurrentState(), State::Pinch);
    surface->HandleBeginDrag(1, {560, 600});
    surface->HandleDrag(1, {650, 600}); // 100 pixels further apart: zoom + 1
    EXPECT_NEAR(surface->CurrentZoom(), 2.0f, 1e-4);
    surface->HandleDrag(0, {300, 600});
    EXPECT_EQ(swept.size(), before) << "no pixel is swept by a pinch";
    surface->HandlePointerUp(1, {650, 600});
    EXPECT_EQ(surface->CurrentState(), State::Move) << "the remaining finger pans";
}

TEST_F(SweepFixture, WithoutSweepingASecondFingerDuringALongPressIsIgnored) {
    surface->SetSweepOnLongPress(false);
    PressAndHold({450, 600});
    surface->HandlePointerDown(1, {550, 600});
    EXPECT_EQ(surface->CurrentState(), State::Drag);
    EXPECT_EQ(surface->Pointers().size(), 1u);
    EXPECT_EQ(ended, 0);
    surface->HandlePointerUp(0, {450, 600});
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(surface->CurrentState(), State::None);
}

TEST_F(SweepFixture, CompletingTheLevelDuringASweepLetsThePointerGo) {
    PressAndHold({450, 600});
    area->NotifyLevelCompleted();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(area->IsSweeping());
    EXPECT_EQ(surface->CurrentState(), State::None);
    EXPECT_TRUE(surface->Pointers().empty());
    const size_t before = swept.size();
    surface->HandleDrag(0, {550, 600});
    EXPECT_EQ(swept.size(), before);
}

TEST_F(SweepFixture, NoSweepWhileNoPictureIsShown) {
    area->Clear();
    surface->HandlePointerDown(0, {450, 600});
    scene.StepFrames(clock, 12);
    surface->HandleDrag(0, {550, 600});
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(swept.empty());
}
