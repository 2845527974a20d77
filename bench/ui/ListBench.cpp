// One scroll frame of a recycling grid of 10,000 items (the scroll view's step, the handler's
// visibility walk at the edges of the shown rows, rebinding the rows that scrolled in), next to the
// same frame of a grid that holds only the items in view (the scroll view's step and the grid's
// layout of those items), in the same run. The ratio is the figure to watch: virtualisation should
// cost at most twice what the visible items alone cost. No drawing.
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/Display.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIObject.h"
#include "ui/lists/RecyclableListHandler.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>

using namespace Cobaltine;
using Engine::GameObject;
using Engine::RectTransform;

namespace {

constexpr int Columns = 5;
constexpr float CellW = 96, CellH = 72, Gap = 8, ViewH = 800;
constexpr float Pitch = CellH + Gap;
// Rows that touch the viewport at once, at most.
constexpr int VisibleRows = int(ViewH / Pitch) + 2;

struct Tile : RecyclableListItem<int> {
    int shown = -1;
    void Setup(const int& d) override { shown = d; }
};

// A scroll view of 520 x 800 on a 540 x 960 screen with a five-column grid in its content.
struct GridFrame {
    Engine::Scene scene;
    Engine::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Engine::GridLayoutGroup* grid = nullptr;
    std::vector<int> data;
    std::unique_ptr<RecyclableListHandler<int>> list;
    float y = 0, step = 37; // the scroll offset and its change per frame (about half a row)

    GridFrame() {
        Engine::Display::SetSize(540, 960);
        auto& canvas = scene.CreateObject("canvas").AddConfigured<Engine::Canvas>([](Engine::Canvas& c) {
            c.SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
        });
        GameObject& view = Engine::UIObject::Create("view", canvas.Object());
        Engine::UIObject::RectOf(view).SetSizeDelta({520, ViewH});
        GameObject& viewport = Engine::UIObject::Create("viewport", view);
        auto& vrt = Engine::UIObject::RectOf(viewport);
        vrt.SetAnchors({0, 0}, {1, 1});
        vrt.SetSizeDelta({0, 0});
        viewport.AddComponent<Engine::ClipMask>();
        GameObject& c = Engine::UIObject::Create("content", viewport);
        content = &Engine::UIObject::RectOf(c);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        grid = &c.AddComponent<Engine::GridLayoutGroup>();
        grid->SetColumnCount(Columns);
        grid->SetCellSize({CellW, CellH});
        grid->SetSpacing({Gap, Gap});
        grid->SetFitHeight(true);
        scroll = &view.AddComponent<Engine::ScrollRect>();
        scroll->SetContent(content);
        scroll->SetViewport(&vrt);
        scroll->SetInertia(false);
    }
    static GameObject& MakeTile(GameObject& parent) {
        GameObject& o = Engine::UIObject::Create("tile", parent);
        o.AddComponent<Tile>();
        return o;
    }
    // One frame: the content moves, the scroll view steps (its notification drives the handler);
    // back and forth over the scroll range.
    void Frame(bool layoutEveryFrame) {
        const float maxY = content->Rect().height - ViewH;
        y += step;
        if (y > maxY || y < 0) {
            step = -step;
            y += 2 * step;
        }
        content->SetAnchoredPosition({0, y});
        scroll->LateStep(1.0f / 60.0f);
        if (layoutEveryFrame)
            grid->Rebuild();
    }
};

void BM_RecyclingGridScrollFrame10000(benchmark::State& state) {
    GridFrame f;
    f.data.resize(10000);
    std::iota(f.data.begin(), f.data.end(), 0);
    f.list = std::make_unique<RecyclableListHandler<int>>(f.data, &GridFrame::MakeTile, Vec2{CellW, CellH},
                                                          *f.content, *f.scroll);
    f.list->Setup();
    for (int i = 0; i < 400; ++i)
        f.Frame(false); // grow the pool first
    for (auto _ : state) {
        f.Frame(false);
        benchmark::DoNotOptimize(f.list->TopItemIndex());
    }
    state.counters["views"] = double(f.list->ListItemPool().PoolObjects().size());
}
BENCHMARK(BM_RecyclingGridScrollFrame10000);

// The reference: the grid holds only the items in view (as many as the recycling grid shows), laid
// out every frame; its content is as tall as the 10,000-item grid's, so it scrolls the same way.
void BM_VisibleItemsOnlyScrollFrame(benchmark::State& state) {
    GridFrame f;
    for (int i = 0; i < VisibleRows * Columns; ++i)
        GridFrame::MakeTile(f.content->Object()).GetComponent<Tile>()->Setup(i);
    f.grid->SetFitHeight(false);
    f.content->SetSizeDelta({0, (10000 / Columns) * Pitch});
    f.grid->Rebuild();
    for (auto _ : state) {
        f.Frame(true);
        benchmark::DoNotOptimize(f.content->AnchoredPosition());
    }
    state.counters["views"] = double(VisibleRows * Columns);
}
BENCHMARK(BM_VisibleItemsOnlyScrollFrame);

} // namespace
