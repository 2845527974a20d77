/*
 * Checks where the grid, horizontal and vertical layout groups put their children and how large
 * they make themselves. The table tests build a fresh scene per row, configure the group, add
 * children, call Rebuild and compare one probed child with a rect measured from the parent's
 * top-left corner. The settings and the children must be in place before Rebuild, because the
 * positions are read straight after it. The grid's fit test also relies on the scene's frame step
 * to lay out again after children are deactivated.
 */
#include "UITestSupport.h"

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using Cobaltine::RectF;
using Cobaltine::Vec2;
using UITest::ExpectRectNear;
using UITest::UIScene;

namespace {
// Rect of a child relative to the top-left corner of its parent, y measured downwards: the way a
// layout is usually described.
RectF FromTopLeft(RectTransform& child) {
    // Child.Rect() is relative to the child's pivot, so adding LocalPosition() brings its edges
    // into the parent's space, where y points up. For a 500 x 400 parent with a central pivot, x
    // starts at -250 and the top is 200; a child whose left edge is at -230 and top edge at 170
    // gives (20, 30).
    const RectF parent = child.ParentRect();
    const Vec2 p = child.LocalPosition();
    const RectF r = child.Rect();
    return {p.x + r.x - parent.x, parent.YMax() - (p.y + r.YMax()), r.width, r.height};
}

// The x pivot cycles through 0, 0.5 and 1, so a group that placed pivots instead of edges would
// miss the expected rects. The returned pointers are in child order, which is what the probe
// indices refer to.
std::vector<RectTransform*> AddChildren(UIScene& ui, GameObject& parent, int n, Vec2 size = {10, 10}) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < n; ++i) {
        auto& c = ui.Box(parent, "child", size);
        UIScene::Rt(c).SetPivot({float(i % 3) * 0.5f, 0.5f}); // any pivot: placement must not care
        out.push_back(&UIScene::Rt(c));
    }
    return out;
}
} // namespace

// Padding is given as left, right, top, bottom. Alignment uses 0 to 1 per axis with y = 1 at the
// top, so {0, 1} means top left and {1, 0} lower right.
struct GridCase {
    const char* name;
    int columns, count;
    Vec2 cell, spacing;
    LayoutGroup::Padding padding;
    Vec2 alignment;
    int probe;      // index of the child checked
    RectF expected; // its rect from the top-left of the 500 x 400 grid
    float preferredHeight;
};

TEST(GridLayoutGroup, PlacesCellsRowByRow) {
    // With padding 20 left and 30 on top, child 3 wraps to x = 20, y = 30 + 50 + 5 = 85. Seven
    // children in three columns need three rows: 30 + 3 * 50 + 2 * 5 = 190 high. The lower-right
    // block is 210 wide, so it starts at 500 - 5 - 210 = 285. Two children in four columns centre
    // as a block of 100, not 200, hence x = 200.
    const GridCase cases[] = {
        {"first cell at the padding",
         3,
         7,
         {100, 50},
         {10, 5},
         {20, 0, 30, 0},
         {0, 1},
         0,
         {20, 30, 100, 50},
         190},
        {"third column", 3, 7, {100, 50}, {10, 5}, {20, 0, 30, 0}, {0, 1}, 2, {240, 30, 100, 50}, 190},
        {"second row wraps", 3, 7, {100, 50}, {10, 5}, {20, 0, 30, 0}, {0, 1}, 3, {20, 85, 100, 50}, 190},
        {"last, alone in row three",
         3,
         7,
         {100, 50},
         {10, 5},
         {20, 0, 30, 0},
         {0, 1},
         6,
         {20, 140, 100, 50},
         190},
        {"one column", 1, 3, {80, 80}, {0, 12}, {}, {0, 1}, 2, {0, 184, 80, 80}, 264},
        {"centred block", 2, 4, {100, 100}, {0, 0}, {}, {0.5f, 0.5f}, 1, {250, 100, 100, 100}, 200},
        {"block at the lower right",
         2,
         2,
         {100, 100},
         {10, 0},
         {0, 5, 0, 0},
         {1, 0},
         0,
         {285, 300, 100, 100},
         100},
        {"fewer children than columns centre as used",
         4,
         2,
         {50, 50},
         {0, 0},
         {},
         {0.5f, 1},
         0,
         {200, 0, 50, 50},
         50},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        UIScene ui;
        auto& gridObject = ui.Box(ui.Root(), "grid", {500, 400});
        auto& grid = gridObject.AddComponent<GridLayoutGroup>();
        grid.SetColumnCount(tc.columns);
        grid.SetCellSize(tc.cell);
        grid.SetSpacing(tc.spacing);
        grid.SetPadding(tc.padding);
        grid.SetChildAlignment(tc.alignment);
        auto children = AddChildren(ui, gridObject, tc.count);
        grid.Rebuild();
        ExpectRectNear(FromTopLeft(*children[tc.probe]), tc.expected);
        EXPECT_NEAR(grid.PreferredSize().y, tc.preferredHeight, 1e-3f);
    }
}

// Rows are rounded up: 200 children in 3 columns fill 66 rows and leave 2 over, which makes 67
// rows of 100.
TEST(GridLayoutGroup, FitHeightGrowsTheContentAndSkipsInactiveChildren) {
    UIScene ui;
    auto& content = ui.Box(ui.Root(), "content", {300, 10});
    UIScene::Rt(content).SetPivot({0.5f, 1});
    auto& grid = content.AddComponent<GridLayoutGroup>();
    grid.SetColumnCount(3);
    grid.SetCellSize({100, 100});
    grid.SetFitHeight(true);
    auto children = AddChildren(ui, content, 200);
    grid.Rebuild();
    EXPECT_NEAR(UIScene::Rt(content).Height(), 67 * 100, 1e-3f);
    // 199 active children still need 67 rows, so the height alone would not show that the child
    // was skipped. Child 1 moving into the first cell does.
    children[0]->Object().SetActive(false);
    ui.Frame(); // the per-frame rebuild sees it
    EXPECT_NEAR(UIScene::Rt(content).Height(), 67 * 100, 1e-3f);
    ExpectRectNear(FromTopLeft(*children[1]), {0, 0, 100, 100});
    // Now 198 children fill exactly 66 rows, and the height drops by one row.
    children[1]->Object().SetActive(false);
    ui.Frame();
    EXPECT_NEAR(UIScene::Rt(content).Height(), 66 * 100, 1e-3f);
}

// "Along" is the direction in which the children line up and "across" the other one, so one set of
// flags serves both rows and columns.
struct LineCase {
    const char* name;
    bool vertical;
    bool controlAlong, expandAlong, controlAcross;
    Vec2 alignment;
    int probe;
    RectF expected; // from the top-left of the 300 x 200 group (padding 10 all round)
};

// Inside the padding 280 x 180 remain. The row takes 3 * 40 + 2 * 5 = 130, so centred it starts at
// 10 + (280 - 130) / 2 = 85. Expanded widths are (280 - 10) / 3 = 90, which puts the second child
// at 10 + 90 + 5 = 105. The bottom-aligned column is 100 high and starts at 90, so its third child
// is at 90 + 2 * 35 = 160.
TEST(HorizontalOrVerticalLayoutGroup, PlacesChildrenInALine) {
    // Three children of 40 x 30, spacing 5.
    const LineCase cases[] = {
        {"row, first", false, false, false, false, {0, 1}, 0, {10, 10, 40, 30}},
        {"row, third", false, false, false, false, {0, 1}, 2, {100, 10, 40, 30}},
        {"row centred", false, false, false, false, {0.5f, 0.5f}, 0, {85, 85, 40, 30}},
        {"row, expanded widths", false, true, true, false, {0, 1}, 1, {105, 10, 90, 30}},
        {"row, heights stretched", false, false, false, true, {0, 1}, 1, {55, 10, 40, 180}},
        {"column, second", true, false, false, false, {0, 1}, 1, {10, 45, 40, 30}},
        {"column from the bottom", true, false, false, false, {1, 0}, 2, {250, 160, 40, 30}},
        {"column, widths stretched", true, false, false, true, {0, 1}, 0, {10, 10, 280, 30}},
        {"column, expanded heights", true, true, true, false, {0, 1}, 2, {10, 133.3333f, 40, 56.6667f}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        UIScene ui;
        auto& o = ui.Box(ui.Root(), "line", {300, 200});
        HorizontalOrVerticalLayoutGroup* g = nullptr;
        if (tc.vertical)
            g = &o.AddComponent<VerticalLayoutGroup>();
        else
            g = &o.AddComponent<HorizontalLayoutGroup>();
        g->SetPadding({10, 10, 10, 10});
        g->SetSpacing(5);
        g->SetChildAlignment(tc.alignment);
        // For a column, along means height and across means width; for a row it is the reverse.
        // Swapping them would stretch the children in the wrong direction.
        if (tc.vertical) {
            g->SetChildControlHeight(tc.controlAlong);
            g->SetChildForceExpandHeight(tc.expandAlong);
            g->SetChildControlWidth(tc.controlAcross);
        } else {
            g->SetChildControlWidth(tc.controlAlong);
            g->SetChildForceExpandWidth(tc.expandAlong);
            g->SetChildControlHeight(tc.controlAcross);
        }
        auto children = AddChildren(ui, o, 3, {40, 30});
        g->Rebuild();
        ExpectRectNear(FromTopLeft(*children[tc.probe]), tc.expected);
    }
}

TEST(HorizontalOrVerticalLayoutGroup, FitsItsOwnSize) {
    UIScene ui;
    auto& o = ui.Box(ui.Root(), "column", {100, 10});
    auto& g = o.AddComponent<VerticalLayoutGroup>();
    // Four different paddings show which side counts towards which axis: the height takes top 3
    // and bottom 4, the width left 1 and right 2. Stacked children add their heights and gaps, 80
    // + 30, but count only once towards the width, 50.
    g.SetPadding({1, 2, 3, 4});
    g.SetSpacing(10);
    g.SetFitHeight(true);
    g.SetFitWidth(true);
    AddChildren(ui, o, 4, {50, 20});
    g.Rebuild();
    EXPECT_NEAR(UIScene::Rt(o).Height(), 3 + 4 + 4 * 20 + 3 * 10, 1e-3f);
    EXPECT_NEAR(UIScene::Rt(o).Width(), 1 + 2 + 50, 1e-3f);
}
