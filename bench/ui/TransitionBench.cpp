// One frame of a screen transition: two screens of 60 rounded panels each, one swiping out while
// the other swipes in (the tweens, the scene step, and the draw list built for the frame, every
// panel of both screens moved), next to an idle frame of the same scene (nothing moves: the
// renderer reuses every converted vertex), and a fade frame (only alpha changes), in the same run.
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/UIImage.h"
#include "engine/gfx/UIRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Display.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "ui/screens/Screen.h"
#include "ui/screens/ScreenManager.h"

#include <benchmark/benchmark.h>

using namespace Cobaltine;
using Engine::GameObject;

namespace {

struct TransitionFrame {
    Engine::Scene scene;
    Engine::UIRenderer renderer;
    Engine::DrawList list;
    ScreenManager* manager = nullptr;

    explicit TransitionFrame(TransitionInfo::Type type) {
        Engine::Display::SetSize(540, 960);
        auto& canvas = scene.CreateObject("canvas").AddConfigured<Engine::Canvas>([](Engine::Canvas& c) {
            c.SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
        });
        std::vector<Screen*> screens;
        for (const char* id : {"main", "other"}) {
            GameObject& o = Engine::UIObject::Create(id, canvas.Object());
            auto& rt = Engine::UIObject::RectOf(o);
            rt.SetAnchors({0, 0}, {1, 1});
            rt.SetSizeDelta({0, 0});
            for (int i = 0; i < 60; ++i) {
                GameObject& panel = Engine::UIObject::Create("panel", o);
                auto& prt = Engine::UIObject::RectOf(panel);
                prt.SetAnchoredPosition({float(i % 5) * 100 - 200, float(i / 5) * 76 - 420});
                prt.SetSizeDelta({92, 68});
                auto& image = panel.AddComponent<Engine::UIImage>();
                image.SetColor(RgbaColor(0.9f, 0.6f, 0.5f, 1));
                image.SetCornerRadius(12);
            }
            screens.push_back(&o.AddConfigured<Screen>([&](Screen& s) {
                s.id = id;
                for (auto* t : {&s.showTransition, &s.hideTransition}) {
                    t->animate = true;
                    t->animationType = type;
                    t->animationDuration = 0.35f;
                }
            }));
        }
        manager = &scene.CreateObject("screens").AddConfigured<ScreenManager>(
            [&](ScreenManager& m) { m.screens = screens; });
        Frame();
        Frame();
    }
    void Frame() {
        scene.Step(1.0 / 60.0);
        Engine::UIRenderer::RebuildDirtyMeshes(scene);
        list.Clear();
        renderer.AppendScene(scene, list);
    }
    // Starts the next transition when the last one is over (21 frames of 0.35 s).
    void KeepSwitching(int& frame) {
        if (frame++ % 22 == 0)
            manager->Show(manager->CurrentScreenId() == "main" ? "other" : "main");
    }
};

void BM_ScreenSwipeFrame(benchmark::State& state) {
    TransitionFrame f(TransitionInfo::Type::Swipe);
    int frame = 0;
    for (auto _ : state) {
        f.KeepSwitching(frame);
        f.Frame();
        benchmark::DoNotOptimize(f.list);
    }
}
BENCHMARK(BM_ScreenSwipeFrame);

void BM_ScreenFadeFrame(benchmark::State& state) {
    TransitionFrame f(TransitionInfo::Type::Fade);
    int frame = 0;
    for (auto _ : state) {
        f.KeepSwitching(frame);
        f.Frame();
        benchmark::DoNotOptimize(f.list);
    }
}
BENCHMARK(BM_ScreenFadeFrame);

// The reference: the same scene, nothing moving.
void BM_IdleScreenFrame(benchmark::State& state) {
    TransitionFrame f(TransitionInfo::Type::Swipe);
    for (int i = 0; i < 30; ++i)
        f.Frame();
    for (auto _ : state) {
        f.Frame();
        benchmark::DoNotOptimize(f.list);
    }
}
BENCHMARK(BM_IdleScreenFrame);

} // namespace
