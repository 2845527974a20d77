#pragma once
// A picture preview in a headless 540 x 960 app (software renderer) with the number font in the
// resources: what the tests that probe the drawn picture at screen pixels share. Picture pixels are
// y-up from the picture's bottom-left; screen pixels are screenshot pixels (top-left origin).
#include "PictureFixture.h"
#include "engine/sdl/HeadlessApp.h"
#include "picture/PicturePreview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace PictureTest {

// A 200 x 100 picture: region A (colour 0) on the left, region B (colour 1) on the right, a black
// gap of 7 pixels between them and 4 around. B's number is large enough to show at zoom 1, A's is
// hidden there.
inline LevelFileData TwoRegions() {
    LevelFileData file;
    file.imageWidth = 200;
    file.imageHeight = 100;
    file.colors = {RgbaColor::FromBytes(230, 80, 80), RgbaColor::FromBytes(70, 130, 220)};
    file.regions = {RectRegion(0, 0, 4, 4, 96, 96), RectRegion(1, 1, 104, 4, 196, 96)};
    file.regions[1].numberSize = 80;
    file.regions[0].numberSize = 20;
    return file;
}

struct PreviewFixture : ::testing::Test {
    ResourceRoot resources;
    std::unique_ptr<Engine::HeadlessApp> app;
    PicturePreview* preview = nullptr;

    // The app, with the number font among the resources; wrap it in ASSERT_NO_FATAL_FAILURE. What
    // the picture finds when it is built (the settings, as in the game scene) is added after it.
    void StartApp() {
        std::filesystem::create_directories(resources.dir + "/fonts");
        std::filesystem::copy_file("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                                   resources.dir + "/fonts/Quicksand-Bold.ttf");
        app = std::make_unique<Engine::HeadlessApp>(540, 960);
        ASSERT_TRUE(app->Ok());
    }
    // The preview of a level made of file (descriptor id) in the app's scene.
    void BuildPreview(const std::string& id, LevelFileData file) {
        preview = &PicturePreview::Build(app->GetScene(), resources.Level(id, std::move(file)));
    }
    // Screenshot pixel where picture pixel (x, y) is drawn.
    std::pair<int, int> Screen(int x, int y) {
        const Vec2 p = preview->PictureToScreen(x, y);
        return {int(std::floor(p.x)), app->Height() - 1 - int(std::floor(p.y))};
    }
    Engine::Rgba8 Probe(const Engine::Image& frame, int x, int y) {
        auto [sx, sy] = Screen(x, y);
        return frame.GetPixel(sx, sy);
    }
    // Calls visit with each of the frame's pixels inside the picture rect [x0, x1) x [y0, y1), row
    // by row from the screen's top.
    template <class Visit>
    void ForEachPixel(const Engine::Image& frame, int x0, int y0, int x1, int y1, Visit visit) {
        auto [ax, ay] = Screen(x0, y1 - 1);
        auto [bx, by] = Screen(x1 - 1, y0);
        for (int sy = ay; sy <= by; ++sy)
            for (int sx = ax; sx <= bx; ++sx)
                visit(frame.GetPixel(sx, sy));
    }
};

} // namespace PictureTest
