#include "ui/lists/RecyclableListHandler.h"

#include "common/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numeric>

// Counts heap allocations while counting is on (this test binary only).
namespace {
std::atomic<bool> countAllocations{false};
std::atomic<long> allocations{0};
} // namespace
// Every plain form is replaced, so news and deletes always pair (the sanitizers check that).
// Optimising GCC inlines these into their callers and then takes the malloc inside a replaced new
// and the free inside the matching delete for a mismatch; they are one pair by construction.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
void* Allocate(std::size_t size) noexcept {
    if (countAllocations)
        ++allocations;
    return std::malloc(size ? size : 1);
}
} // namespace
void* operator new(std::size_t size) {
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

using namespace Cobaltine;
using Engine::GameObject;
using Engine::RectTransform;
using UITest::UIScene;

namespace {

// Records every binding, so a test sees which indexes were shown in which order.
struct TileItem : RecyclableListItem<int> {
    std::vector<int>* shown = nullptr;
    int* initialized = nullptr;
    int* removed = nullptr;
    void Initialize(const int&) override { ++*initialized; }
    void Setup(const int& d) override { shown->push_back(d); }
    void Removed() override { ++*removed; }
};

// A 900 x 1200 scroll view centred on the 1000 x 2000 test screen, over a ten-column grid of
// 80 x 100 cells 10 apart (columns 90 apart, rows 110 apart).
struct GridScene : UIScene {
    static constexpr int Columns = 10;
    static constexpr float ViewHeight = 1200, RowPitch = 110;
    std::vector<int> data;
    std::vector<int> shown;
    int initialized = 0, removed = 0;
    Engine::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::unique_ptr<RecyclableListHandler<int>> list;

    explicit GridScene(int count, bool inertia = true) {
        data.resize(size_t(count));
        std::iota(data.begin(), data.end(), 0);
        auto& view = Panel(Root(), "scroll", {900, ViewHeight});
        auto& viewport = Engine::UIObject::Create("viewport", view);
        auto& vrt = Rt(viewport);
        vrt.SetAnchors({0, 0}, {1, 1});
        vrt.SetSizeDelta({0, 0});
        viewport.AddComponent<Engine::ClipMask>();
        auto& c = Engine::UIObject::Create("content", viewport);
        content = &Rt(c);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        auto& grid = c.AddComponent<Engine::GridLayoutGroup>();
        grid.SetColumnCount(Columns);
        grid.SetCellSize({80, 100});
        grid.SetSpacing({10, 10});
        grid.SetFitHeight(true);
        scroll = &view.AddComponent<Engine::ScrollRect>();
        scroll->SetContent(content);
        scroll->SetViewport(&vrt);
        scroll->SetInertia(inertia);
        list = std::make_unique<RecyclableListHandler<int>>(
            data,
            [this](GameObject& parent) -> GameObject& {
                auto& o = Engine::UIObject::Create("tile", parent);
                o.AddComponent<Engine::Graphic>();
                o.AddComponent<Engine::Button>();
                auto& item = o.AddComponent<TileItem>();
                item.shown = &shown;
                item.initialized = &initialized;
                item.removed = &removed;
                return o;
            },
            Vec2{80, 100}, *content, *scroll);
        list->Setup();
        Frame();
    }
    size_t Views() const { return list->ListItemPool().PoolObjects().size(); }
    size_t ShownNow() const {
        size_t n = 0;
        for (auto* ph : list->ListItemPlaceholders())
            n += ph->Object().ChildCount();
        return n;
    }
    // The exact set of placeholders that are inside the viewport, by geometry.
    std::vector<int> ExpectedShown() const {
        std::vector<int> out;
        const float cy = content->AnchoredPosition().y;
        for (int i = 0; i < int(data.size()); ++i) {
            const float top = float(i / Columns) * RowPitch, bottom = top + 100;
            if (bottom > cy && top < cy + ViewHeight)
                out.push_back(i);
        }
        return out;
    }
    std::vector<int> ShownIndexes() const {
        std::vector<int> out;
        for (int i = 0; i < int(data.size()); ++i)
            if (list->ItemAt(i))
                out.push_back(i);
        return out;
    }
    float Offset() const { return content->AnchoredPosition().y; }
    float MaxOffset() const { return content->Rect().height - ViewHeight; }
};

// Rows that fit in the viewport (whole ones), plus a partly shown row above and below.
constexpr size_t MaxViews = (size_t(GridScene::ViewHeight / GridScene::RowPitch) + 2) * GridScene::Columns;

} // namespace

TEST(RecyclableList, ScrollsTenThousandItemsTopToBottomAndBackShowingEachOnceInOrder) {
    GridScene g(10000);
    EXPECT_EQ(g.list->ListItemPlaceholders().size(), 10000u);
    EXPECT_EQ(g.ShownIndexes(), g.ExpectedShown());
    const size_t firstScreenViews = g.Views();
    const size_t placeholders = g.list->ListItemPlaceholders().size();
    EXPECT_GT(firstScreenViews, 0u);

    // Down: the content moves up under drags of 1100 px (550 px a frame, less than the viewport), with
    // flings between.
    g.shown.clear();
    size_t mostViews = g.Views();
    for (int guard = 0; g.Offset() < g.MaxOffset() - 0.5f && guard < 1000; ++guard) {
        g.Drag({500, 450}, {500, 1550}, 2);
        mostViews = std::max(mostViews, g.Views());
        ASSERT_LE(g.ShownNow(), MaxViews);
    }
    for (int i = 0; i < 120; ++i)
        g.Frame(); // the last fling settles
    ASSERT_NEAR(g.Offset(), g.MaxOffset(), 0.5f);
    EXPECT_EQ(g.ShownIndexes(), g.ExpectedShown());
    // Every index not on the first screen was bound exactly once, in increasing order.
    std::vector<int> expectedDown;
    for (int i = int(firstScreenViews); i < 10000; ++i)
        expectedDown.push_back(i);
    EXPECT_EQ(g.shown, expectedDown);

    // And back up: each index not on the last screen once, in decreasing order.
    const std::vector<int> lastScreen = g.ShownIndexes();
    g.shown.clear();
    for (int guard = 0; g.Offset() > 0.5f && guard < 1000; ++guard) {
        g.Drag({500, 1550}, {500, 450}, 2);
        mostViews = std::max(mostViews, g.Views());
        ASSERT_LE(g.ShownNow(), MaxViews);
    }
    for (int i = 0; i < 120; ++i)
        g.Frame();
    ASSERT_NEAR(g.Offset(), 0, 0.5f);
    std::vector<int> expectedUp;
    for (int i = lastScreen.front() - 1; i >= 0; --i)
        expectedUp.push_back(i);
    EXPECT_EQ(g.shown, expectedUp);
    EXPECT_EQ(g.ShownIndexes(), g.ExpectedShown());

    // Views stayed within the viewport's rows; none was made after the first full screen.
    EXPECT_LE(mostViews, MaxViews);
    EXPECT_LE(g.Views(), firstScreenViews + GridScene::Columns); // one partly shown row more at most
    EXPECT_EQ(g.initialized, int(g.Views()));
    EXPECT_EQ(g.list->ListItemPlaceholders().size(), placeholders);
}

TEST(RecyclableList, ScrollingAllocatesNothingOnceThePoolHasGrown) {
    GridScene g(10000, false);
    // Grow the pool over one screen's worth of scrolling, then measure a long scroll.
    auto scrollTo = [&](float y) {
        g.content->SetAnchoredPosition({0, y});
        g.list->OnListScrolled({});
    };
    for (float y = 0; y < 400; y += 37)
        scrollTo(y);
    const size_t views = g.Views();
    g.shown.reserve(200000); // the test's own record of bindings
    allocations = 0;
    countAllocations = true;
    for (float y = 400; y < 100000; y += 37)
        scrollTo(y);
    for (float y = 100000; y > 0; y -= 53)
        scrollTo(y);
    countAllocations = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(g.Views(), views);
}

TEST(RecyclableList, OneRowDownReusesTheTopRowsViews) {
    GridScene g(1000, false);
    const size_t views = g.Views();
    const int removedBefore = g.removed;
    g.shown.clear();
    g.content->SetAnchoredPosition({0, 110});
    g.list->OnListScrolled({});
    EXPECT_EQ(g.removed - removedBefore, GridScene::Columns); // the top row left
    EXPECT_EQ(g.Views(), views);                              // and its views came back below
    EXPECT_EQ(g.ShownIndexes(), g.ExpectedShown());
    EXPECT_EQ(g.shown.front(), g.ExpectedShown().back() - GridScene::Columns + 1);
}

TEST(RecyclableList, AJumpPastEveryShownRowReAnchorsAtTheFirstVisiblePlaceholder) {
    for (float to : {50000.0f, 220.0f * 110, 3000.0f, 107000.0f}) {
        SCOPED_TRACE(to);
        GridScene g(10000, false);
        g.content->SetAnchoredPosition({0, to});
        g.list->OnListScrolled({});
        EXPECT_EQ(g.ShownIndexes(), g.ExpectedShown());
        EXPECT_EQ(g.list->TopItemIndex(), g.ExpectedShown().front());
        EXPECT_EQ(g.list->BottomItemIndex(), g.ExpectedShown().back());
        // and back to the top in one jump
        g.content->SetAnchoredPosition({0, 0});
        g.list->OnListScrolled({});
        EXPECT_EQ(g.ShownIndexes(), g.ExpectedShown());
        EXPECT_LE(g.Views(), MaxViews);
    }
}

TEST(RecyclableList, APlaceholderTouchingTheViewportEdgeIsNotVisible) {
    GridScene g(1000, false);
    // Offset 100: row 0's bottom edge is exactly the viewport's top edge.
    g.content->SetAnchoredPosition({0, 100});
    g.list->OnListScrolled({});
    EXPECT_EQ(g.list->ItemAt(0), nullptr);
    EXPECT_NE(g.list->ItemAt(GridScene::Columns), nullptr);
    // Rows start every 110: at offset 120 the row at 1320 touches the bottom edge (1320 = 120 + 1200).
    g.content->SetAnchoredPosition({0, 120});
    g.list->OnListScrolled({});
    EXPECT_EQ(g.list->ItemAt(12 * GridScene::Columns), nullptr);
    EXPECT_NE(g.list->ItemAt(11 * GridScene::Columns), nullptr);
}

TEST(RecyclableList, ShrinkingTheDataDeactivatesPlaceholdersAndShowsTheTop) {
    GridScene g(100, false);
    g.content->SetAnchoredPosition({0, 500});
    g.list->OnListScrolled({});
    std::vector<int> ten(10);
    std::iota(ten.begin(), ten.end(), 0);
    const size_t views = g.Views();
    g.list->UpdateDataObjects(ten);
    EXPECT_FLOAT_EQ(g.Offset(), 0);
    auto& phs = g.list->ListItemPlaceholders();
    ASSERT_EQ(phs.size(), 100u);
    for (size_t i = 0; i < phs.size(); ++i)
        EXPECT_EQ(phs[i]->Object().ActiveSelf(), i < 10) << i;
    EXPECT_EQ(g.ShownNow(), 10u);
    EXPECT_EQ(g.Views(), views);
    // And an empty list shows nothing.
    std::vector<int> none;
    g.list->UpdateDataObjects(none);
    EXPECT_EQ(g.ShownNow(), 0u);
    EXPECT_EQ(g.list->TopItemIndex(), 0);
    EXPECT_EQ(g.list->BottomItemIndex(), 0);
}

TEST(RecyclableList, RefreshRebindsExactlyTheShownItemsWithoutScrolling) {
    GridScene g(1000, false);
    g.content->SetAnchoredPosition({0, 1100});
    g.list->OnListScrolled({});
    const std::vector<int> before = g.ShownIndexes();
    g.shown.clear();
    g.list->Refresh();
    EXPECT_EQ(g.shown, before);
    EXPECT_FLOAT_EQ(g.Offset(), 1100);
}

TEST(RecyclableList, ClicksReportTheDataObjectOrWarnWithoutAHandler) {
    {
        GridScene g(100, false);
        std::vector<int> clicked;
        g.list->OnListItemClicked() = [&](const int& d) { clicked.push_back(d); };
        g.list->Reset(); // binds the click handler to the views
        g.Frame();
        // Index 12: row 1, column 2; the grid's top-left is the view's (50, 1600) on screen (y up).
        g.Tap({50 + 2 * 90 + 40, 1600 - 110 - 50});
        EXPECT_EQ(clicked, std::vector<int>{12});
    }
    {
        GridScene g(100, false);
        g.Frame();
        LogCapture log;
        g.Tap({50 + 40, 1600 - 50});
        EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                 "[ClickableListItem] OnListItemClicked has not been set on object tile"));
    }
}

TEST(RecyclableList, AWiderContainerIsLaidOutAgainAndShownFromItsNewPlaces) {
    GridScene g(1000, false);
    g.content->SetAnchoredPosition({0, 2000});
    g.list->OnListScrolled({});
    auto& grid = *g.content->Object().GetComponent<Engine::GridLayoutGroup>();
    grid.SetChildAlignment({0.5f, 1}); // centred: a wider container moves every placeholder
    auto& view = *g.scroll->Object().GetComponent<RectTransform>();
    view.SetSizeDelta({980, GridScene::ViewHeight});
    g.list->OnListScrolled({});
    EXPECT_EQ(g.ShownIndexes(), g.ExpectedShown());
    // Every shown view sits in its placeholder, which the layout moved to the centred block.
    const float blockLeft = (980 - (GridScene::Columns * 90 - 10)) / 2.0f;
    const auto& ph = *g.list->ListItemPlaceholders()[size_t(g.ExpectedShown().front())];
    EXPECT_NEAR(ph.LocalPosition().x - ph.Rect().width / 2 + 490, blockLeft, 0.5f);
}
