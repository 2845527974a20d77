#pragma once
// A tiny UI scene for tests: a 1000 x 2000 pixel display and a root canvas at scale 1, so canvas
// world space equals screen pixels unless a test changes the scale.
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Display.h"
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
