#pragma once
// Small levels for capture and share tests: a picture of rectangle regions with a palette, its
// file data attached directly (no load manager), and a headless app with the capture objects.
#include "engine/gfx/Texture.h"
#include "engine/sdl/HeadlessApp.h"
#include "levels/LevelData.h"
#include "levels/LevelFileData.h"
#include "levels/LevelSaveData.h"
#include "levels/RectRegion.h"
#include "share/ScreenshotManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace ShareTest {

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

inline const Engine::Rgba8 Red8{220, 40, 30, 255};
inline const Engine::Rgba8 Blue8{30, 60, 200, 255};
inline const Engine::Rgba8 White8{255, 255, 255, 255};
inline const Engine::Rgba8 Black8{0, 0, 0, 255};

// A w x h picture (picture pixels, y-up) of two regions side by side with a black band between
// them a tenth of the picture wide: the left one (colour 0, red) over x 0..0.45 w, the right one
// (colour 1, blue) over x 0.55 w..w; the left one is coloured, the right one is not (white).
inline std::unique_ptr<LevelData> TwoRegionLevel(const std::string& id, int w, int h) {
    auto level = std::make_unique<LevelData>("levels/" + id + ".txt");
    level->SetDescriptorText(id + "\nlevels/" + id);
    auto file = std::make_unique<LevelFileData>();
    file->imageWidth = w;
    file->imageHeight = h;
    file->colors = {RgbaColor::FromBytes(Red8.r, Red8.g, Red8.b),
                    RgbaColor::FromBytes(Blue8.r, Blue8.g, Blue8.b)};
    file->regions = {RectRegion(0, 0, 0, 0, w * 45 / 100, h), RectRegion(1, 1, w * 55 / 100, 0, w, h)};
    level->SetLevelFileData(std::move(file));
    level->LevelSaveData()->coloredRegions.Add(0);
    return level;
}

// Captures levels in a headless app of W x H pixels.
struct CaptureScene : ::testing::Test {
    static constexpr int W = 200, H = 300;
    Engine::HeadlessApp app{W, H};
    ScreenshotManager* manager = nullptr;

    void SetUp() override {
        ASSERT_TRUE(app.Ok());
        manager = &ScreenshotManager::Build(app.GetScene(), RgbaColor::FromBytes(10, 200, 10, 0), Factor());
        ASSERT_TRUE(app.Step());
    }
    virtual float Factor() const { return 1.0f; }

    // One capture through the manager; none when it fails.
    std::unique_ptr<Engine::Texture> Capture(LevelData& level) {
        std::unique_ptr<Engine::Texture> got;
        bool called = false;
        if (!manager->GetShareableTexture(&level, [&](std::unique_ptr<Engine::Texture> t) {
                got = std::move(t);
                called = true;
            }))
            return nullptr;
        EXPECT_FALSE(called) << "the capture is delivered after the end of the frame, not at once";
        app.Step();
        EXPECT_TRUE(called);
        return got;
    }
};

// The bytes of a file.
inline std::string DesktopBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Pixel at picture-relative y-up coordinates of a capture.
inline Engine::Rgba8 At(const Engine::Texture& t, int x, int yUp) {
    return t.GetPixel(x, t.Height() - 1 - yUp);
}

} // namespace ShareTest
