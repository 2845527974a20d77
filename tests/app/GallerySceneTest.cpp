/*
 * Loads the gallery scene in a headless 540 x 960 app and checks its contents and its reaction to
 * input. The fixture builds a new app for each test, sets the resource root and registers the
 * scenes before loading one by name, then steps two frames. The tests look up components in the
 * scene or read pixels from a captured frame.
 */
#include "app/GalleryScene.h"
#include "app/AppMain.h"
#include "engine/Resources.h"
#include "engine/gfx/Text.h"
#include "engine/sdl/HeadlessApp.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
struct Gallery : ::testing::Test {
    HeadlessApp app{540, 960};
    void SetUp() override {
        ASSERT_TRUE(app.Ok());
        Resources::SetRoot(TW_APP_TEST_RESOURCES);
        Cobaltine::Tintwork::RegisterScenes();
        ASSERT_TRUE(app.GetScene().LoadScene(Cobaltine::Tintwork::GalleryScene::Name));
        ASSERT_TRUE(app.Step(2));
    }
    // Gives null when the object or its Text is missing, so the test asserts it once before
    // reading through it.
    Text* Status() {
        GameObject* o = app.GetScene().Find("gallery_canvas/page/buttons/status");
        return o ? o->GetComponent<Text>() : nullptr;
    }
};
} // namespace

TEST_F(Gallery, ShowsAGridOfTwoHundredItemsInAScrollView) {
    auto* grid = app.GetScene().FindComponent<GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Object().ChildCount(), 200u);
    EXPECT_NE(app.GetScene().FindComponent<ScrollRect>(), nullptr);
}

TEST_F(Gallery, TappingAButtonUpdatesTheStatusAndTheLockedOneDoesNothing) {
    ASSERT_NE(Status(), nullptr);
    EXPECT_EQ(Status()->GetText(), "Tap a button");
    ASSERT_TRUE(app.Tap(88, 402)); // Play
    EXPECT_EQ(Status()->GetText(), "Tapped Play (1)");
    ASSERT_TRUE(app.Tap(442, 402)); // Locked
    EXPECT_EQ(Status()->GetText(), "Tapped Play (1)");
}

TEST_F(Gallery, DraggingTheGridScrollsIt) {
    auto* scroll = app.GetScene().FindComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1); // the top
    // The pointer moves up 200 pixels, which pulls the content up and takes the position down from
    // 1.
    ASSERT_TRUE(app.Drag(270, 900, 270, 700, 0.3));
    ASSERT_TRUE(app.StepSeconds(0.5));
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 1);
}

TEST_F(Gallery, DrawsTextOnTheHeader) {
    // The header's coral, and white title ink inside it.
    Image f = app.Capture();
    EXPECT_EQ(f.GetPixel(300, 100), (Rgba8{242, 132, 114, 255}));
    // The box is 170 x 50 = 8500 pixels, and only pure white counts, so blended glyph edges add
    // nothing.
    int white = 0;
    for (int y = 30; y < 80; ++y)
        for (int x = 40; x < 210; ++x)
            if (f.GetPixel(x, y) == Rgba8{255, 255, 255, 255})
                ++white;
    EXPECT_GT(white, 500);
}
