#pragma once
// A tiny UI scene for tests: a 1000 x 2000 pixel display and a root canvas at scale 1, so canvas
// world space equals screen pixels unless a test changes the scale.
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Display.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"

#include <gtest/gtest.h>

namespace UITest {

struct UIScene {
    Engine::Scene scene;
    Engine::Canvas* canvas = nullptr;

    UIScene() {
        Engine::Display::Reset();
        Engine::Display::SetSize(1000, 2000);
        Engine::Input::Reset();
        canvas = &scene.CreateObject("canvas").AddConfigured<Engine::Canvas>([](Engine::Canvas& c) {
            c.SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
            c.SetScaleFactorSetting(1);
        });
    }
    ~UIScene() {
        scene.Clear();
        Engine::Input::Reset();
        Engine::Display::Reset();
    }
    Engine::GameObject& Root() { return canvas->Object(); }
    // A child rect with fixed size centred at anchoredPosition under parent (anchors at the centre).
    Engine::GameObject& Box(Engine::GameObject& parent, const char* name, Cobaltine::Vec2 size,
                            Cobaltine::Vec2 pos = {0, 0}) {
        auto& o = Engine::UIObject::Create(name, parent);
        auto& rt = *o.GetComponent<Engine::RectTransform>();
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        return o;
    }
    static Engine::RectTransform& Rt(Engine::GameObject& o) {
        return *o.GetComponent<Engine::RectTransform>();
    }
    // A box with a plain Graphic, so it can be hit.
    Engine::GameObject& Panel(Engine::GameObject& parent, const char* name, Cobaltine::Vec2 size,
                              Cobaltine::Vec2 pos = {0, 0}) {
        auto& o = Box(parent, name, size, pos);
        o.AddComponent<Engine::Graphic>();
        return o;
    }
    Engine::EventSystem& Events() {
        if (!eventSystem)
            eventSystem = &scene.CreateObject("events").AddComponent<Engine::EventSystem>();
        return *eventSystem;
    }
    // One frame: the events pushed by push() are handled during the step.
    template <class F> void Frame(F push) {
        Events();
        Engine::Input::BeginFrame();
        push();
        scene.Step(1.0 / 60.0);
    }
    void Frame() {
        Frame([] {});
    }
    void Tap(Cobaltine::Vec2 p, int id = 0) {
        Frame([&] { Engine::Input::PushPointerDown(id, p); });
        Frame([&] { Engine::Input::PushPointerUp(id, p); });
    }
    // Press at from, move in steps frames to to, release at to.
    void Drag(Cobaltine::Vec2 from, Cobaltine::Vec2 to, int steps = 4, int id = 0) {
        Frame([&] { Engine::Input::PushPointerDown(id, from); });
        for (int i = 1; i <= steps; ++i) {
            const Cobaltine::Vec2 p = from + (to - from) * (float(i) / float(steps));
            Frame([&] { Engine::Input::PushPointerMove(id, p); });
        }
        Frame([&] { Engine::Input::PushPointerUp(id, to); });
    }
    Engine::EventSystem* eventSystem = nullptr;
};

inline void ExpectNear(Cobaltine::Vec2 actual, Cobaltine::Vec2 expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

inline void ExpectRectNear(Cobaltine::RectF actual, Cobaltine::RectF expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.width, expected.width, tol);
    EXPECT_NEAR(actual.height, expected.height, tol);
}

} // namespace UITest
