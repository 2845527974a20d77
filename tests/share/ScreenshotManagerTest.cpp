#include "ShareTestSupport.h"

#include "common/Log.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Display.h"
#include "picture/PictureCreator.h"
#include "picture/PictureImage.h"

using namespace ShareTest;

namespace {
struct Case {
    const char* name;
    int pictureW, pictureH;
    int capturedW, capturedH; // at one pixel per canvas unit in the 200 x 300 container
};
} // namespace

TEST_F(CaptureScene, ThePictureIsCapturedAtTheLargestSizeThatFitsAndNeverEnlarged) {
    const Case cases[] = {
        {"smaller than the container", 40, 30, 40, 30},
        {"exactly the container", 200, 300, 200, 300},
        {"wide: limited by the width", 400, 100, 200, 50},
        {"tall: limited by the height", 100, 600, 50, 300},
        {"both larger, height wins", 1000, 2000, 150, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = TwoRegionLevel("case", c.pictureW, c.pictureH);
        auto t = Capture(*level);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Width(), c.capturedW);
        EXPECT_EQ(t->Height(), c.capturedH);
        EXPECT_EQ(t->Format(), Engine::TextureFormat::Rgb24);
        EXPECT_EQ(t->Name(), "case");
        // Known points: the middle of the left (coloured) half, of the right (white) half, and the
        // black line between them.
        EXPECT_EQ(At(*t, c.capturedW / 4, c.capturedH / 2), Red8);
        EXPECT_EQ(At(*t, c.capturedW * 3 / 4, c.capturedH / 2), White8);
        EXPECT_EQ(At(*t, c.capturedW / 2, c.capturedH / 2), Black8);
        // The corners belong to the picture, not to the canvas around it.
        EXPECT_EQ(At(*t, 0, 0), Red8);
        EXPECT_EQ(At(*t, c.capturedW - 1, c.capturedH - 1), White8);
        // The aspect ratio within rounding.
        EXPECT_NEAR(float(t->Width()) / float(t->Height()), float(c.pictureW) / float(c.pictureH),
                    1.0f / float(std::min(t->Width(), t->Height())));
    }
}

TEST_F(CaptureScene, TheReadRectIsCentredOnTheRenderTargetOfTheScreensSize) {
    // No target is held before the first capture asks for one.
    EXPECT_EQ(manager->RenderTexture(), nullptr);
    auto level = TwoRegionLevel("centred", 41, 31);
    auto t = Capture(*level);
    ASSERT_TRUE(t);
    ASSERT_EQ(manager->RenderTexture()->Width(), W);
    ASSERT_EQ(manager->RenderTexture()->Height(), H);
    // (200 - 41) / 2 = 79.5 and (300 - 31) / 2 = 134.5 go to the even neighbours 80 and 134.
    EXPECT_EQ(manager->ReadRect(), RectF(80, 134, 41, 31));
    EXPECT_EQ(t->Width(), 41);
}

TEST_F(CaptureScene, TheCaptureHasNoAlphaAndTheFrameIsUntouched) {
    auto level = TwoRegionLevel("opaque", 60, 40);
    const Engine::Image before = app.Capture();
    auto t = Capture(*level);
    ASSERT_TRUE(t);
    for (const Engine::Rgba8& p : t->Pixels().Pixels())
        ASSERT_EQ(p.a, 255);
    // The capture canvas is offscreen: the frame drawn meanwhile shows none of it.
    EXPECT_TRUE(app.Capture().Pixels() == before.Pixels());
    // And the picture meshes are gone again.
    for (PictureImage* image : manager->pictureCreator->PictureImages())
        EXPECT_FALSE(image->Enabled());
}

TEST_F(CaptureScene, TheLatestProgressIsCaptured) {
    auto level = TwoRegionLevel("progress", 40, 30);
    level->LevelSaveData()->coloredRegions.Add(1);
    auto t = Capture(*level);
    ASSERT_TRUE(t);
    EXPECT_EQ(At(*t, 30, 15), Blue8);
}

TEST_F(CaptureScene, AfterTheScreenIsResizedTheCaptureStaysInsideTheNewRenderTarget) {
    // A smaller screen than the one at start-up (what a window resize reports).
    Engine::Display::SetSize(120, 200);
    auto level = TwoRegionLevel("resized", 400, 100);
    auto t = Capture(*level);
    Engine::Display::SetSize(W, H);
    ASSERT_TRUE(t);
    EXPECT_EQ(manager->RenderTexture()->Width(), 120);
    EXPECT_EQ(manager->RenderTexture()->Height(), 200);
    EXPECT_EQ(t->Width(), 120);
    EXPECT_EQ(t->Height(), 30);
    EXPECT_EQ(At(*t, 30, 15), Red8);
    EXPECT_EQ(At(*t, 90, 15), White8);
}

TEST_F(CaptureScene, ARequestWithoutAParsedLevelIsRefusedAtOnce) {
    auto level = TwoRegionLevel("unparsed", 40, 30);
    level->SetLevelFileData(nullptr);
    LogCapture cap;
    bool called = false;
    EXPECT_FALSE(manager->GetShareableTexture(level.get(), [&](auto) { called = true; }));
    app.Step();
    EXPECT_FALSE(called);
    EXPECT_TRUE(cap.Contains(LogLevel::Error,
                             "[ScreenshotManager] The level's file is not loaded; nothing to capture."));
}

TEST_F(CaptureScene, AReplacedRequestIsAnsweredWithNoneAndTheLatestWins) {
    auto first = TwoRegionLevel("first", 40, 30);
    auto second = TwoRegionLevel("second", 60, 20);
    std::vector<std::string> answers;
    auto record = [&](std::unique_ptr<Engine::Texture> t) { answers.push_back(t ? t->Name() : "none"); };
    ASSERT_TRUE(manager->GetShareableTexture(first.get(), record));
    ASSERT_TRUE(manager->GetShareableTexture(second.get(), record));
    EXPECT_EQ(answers, std::vector<std::string>{"none"});
    app.Step(2);
    EXPECT_EQ(answers, (std::vector<std::string>{"none", "second"}));
}

TEST_F(CaptureScene, ALevelUnloadedBeforeTheEndOfTheFrameGivesNone) {
    auto level = TwoRegionLevel("unloaded", 40, 30);
    LogCapture cap;
    bool called = false;
    std::unique_ptr<Engine::Texture> got;
    ASSERT_TRUE(manager->GetShareableTexture(level.get(), [&](std::unique_ptr<Engine::Texture> t) {
        called = true;
        got = std::move(t);
    }));
    level->SetLevelFileData(nullptr);
    app.Step();
    EXPECT_TRUE(called);
    EXPECT_FALSE(got);
}

struct CaptureAtScaleTwo : CaptureScene {
    float Factor() const override { return 2.0f; }
};

TEST_F(CaptureAtScaleTwo, ThePictureIsCapturedAtItsSizeTimesTheCanvasScaleFactor) {
    // The container is 100 x 150 canvas units: 40 x 30 fits at scale 1 and becomes 80 x 60 pixels;
    // 400 x 100 is limited to 100 units across, 200 pixels.
    const Case cases[] = {{"small", 40, 30, 80, 60}, {"wide", 400, 100, 200, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = TwoRegionLevel("scaled", c.pictureW, c.pictureH);
        auto t = Capture(*level);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Width(), c.capturedW);
        EXPECT_EQ(t->Height(), c.capturedH);
        EXPECT_EQ(At(*t, c.capturedW / 4, c.capturedH / 2), Red8);
        EXPECT_EQ(At(*t, c.capturedW * 3 / 4, c.capturedH / 2), White8);
    }
}
