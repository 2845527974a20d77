#pragma once
// A headless app with a pixel-exact canvas (one canvas unit = one pixel) and helpers to place UI
// objects by their bottom-left corner in y-up pixels, and to inspect frames in image coordinates.
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/sdl/HeadlessApp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace TestSupport {

inline const Engine::Rgba8 Background{250, 246, 240, 255}; // AppOptions' default clear colour

struct PixelScene : ::testing::Test {
    static constexpr int W = 160, H = 120;
    Engine::HeadlessApp app{W, H};
    Engine::Canvas* canvas = nullptr;

    void SetUp() override {
        ASSERT_TRUE(app.Ok());
        Engine::Resources::SetRoot(TW_SDL_TEST_RESOURCES);
        canvas = &Engine::UIObject::CreateCanvas(app.GetScene(), "canvas");
        canvas->SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
    }

    // An object whose rect has its bottom-left corner at (x, y) (y-up pixels) and size w x h.
    Engine::GameObject& Place(const char* name, float x, float y, float w, float h,
                              Engine::GameObject* parent = nullptr) {
        Engine::GameObject& o = Engine::UIObject::Create(name, parent ? *parent : canvas->Object());
        auto& rt = Engine::UIObject::RectOf(o);
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition({x, y});
        rt.SetSizeDelta({w, h});
        return o;
    }

    // Pixel at y-up coordinates of the last frame.
    Engine::Rgba8 At(const Engine::Image& frame, int x, int yUp) const {
        return frame.GetPixel(x, H - 1 - yUp);
    }

    // Pixels that differ from the background, inside and outside a y-up rect.
    static void CountInk(const Engine::Image& frame, int x0, int y0, int x1, int y1, int& inside,
                         int& outside) {
        inside = outside = 0;
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x) {
                const int yUp = frame.Height() - 1 - y;
                const bool in = x >= x0 && x < x1 && yUp >= y0 && yUp < y1;
                if (!(frame.GetPixel(x, y) == Background))
                    (in ? inside : outside)++;
            }
    }
};

inline bool Near(Engine::Rgba8 a, Engine::Rgba8 b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

} // namespace TestSupport
