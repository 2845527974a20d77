#pragma once
// A picture area in a bare scene, driven by calls rather than a renderer: a 1000 x 1200 screen with
// a constant-pixel-size canvas, a viewport filling it with a picture scroll area over a 1000 x 1200
// content, and a game manager playing the level the test gives. With edgePadding 100 the picture
// container is 800 x 1000, centred on the screen at (500, 600).
#include "PictureFixture.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Display.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/GameManager.h"
#include "picture/PictureArea.h"
#include "picture/PictureScrollArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace PictureTest {

struct PictureAreaFixture : ::testing::Test {
    ResourceRoot resources;
    Engine::Scene scene;
    Engine::FixedClock clock{0.1};
    PictureScrollArea* surface = nullptr;
    PictureArea* area = nullptr;
    GameManager* game = nullptr;
    std::unique_ptr<LevelData> level;
    Engine::Texture pattern{256, 256};
    Engine::GameObject* viewport = nullptr;

    // The screen, the viewport with its scroll area and content, and the game manager.
    void BuildViewport() {
        Engine::Display::SetSize(1000, 1200);
        auto& canvas = Engine::UIObject::CreateCanvas(scene, "canvas");
        canvas.SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
        viewport = &Engine::UIObject::Create("viewport", canvas.Object());
        Engine::UIObject::RectOf(*viewport).SetAnchors({0, 0}, {1, 1});
        Engine::UIObject::RectOf(*viewport).SetSizeDelta({0, 0});
        auto& content = Engine::UIObject::Create("content", *viewport);
        Engine::UIObject::RectOf(content).SetSizeDelta({1000, 1200});
        surface = &viewport->AddComponent<PictureScrollArea>();
        surface->SetContent(&Engine::UIObject::RectOf(content));
        game = &scene.CreateObject("game").AddComponent<GameManager>();
    }
    // The level made of file (descriptor id) in play, and the picture area over the viewport,
    // initialised but not yet set up.
    void BuildArea(const std::string& id, LevelFileData file, float maxScale) {
        level = resources.Level(id, std::move(file));
        game->SetActiveLevelData(level.get());
        area = &viewport->AddConfigured<PictureArea>([&](PictureArea& a) {
            a.pictureScrollArea = surface;
            a.edgePadding = 100;
            a.maxScale = maxScale;
            a.regionBackground = &pattern;
        });
        area->Initialize();
    }
    void TearDown() override { Engine::Display::Reset(); }
};

} // namespace PictureTest
