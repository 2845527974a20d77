// The picture frame of the picture popups: the frame takes the picture's shape with its longer side
// at the given size, and the picture's rect fills it, enlarged only where the popup asks for it.
#include "ui/popups/PictureFrame.h"

#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"

#include <gtest/gtest.h>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

TEST(PictureFrame, TheLongerSideFillsTheSizeAndOnlyAnEnlargingFrameGrowsASmallPicture) {
    struct Case {
        float size, w, h;
        bool enlarge;
        Vec2 frame;
        float scale;
    } cases[] = {
        {600, 1000, 500, false, {600, 300}, 0.6f}, // wide, shrunk
        {600, 1000, 500, true, {600, 300}, 0.6f},  // shrinking is the same either way
        {600, 200, 400, false, {300, 600}, 1.0f},  // tall and small: kept at its own size
        {600, 200, 400, true, {300, 600}, 1.5f},   // ... or grown to fill the frame
        {760, 512, 512, true, {760, 760}, 760.0f / 512}, {760, 1024, 1024, false, {760, 760}, 760.0f / 1024},
    };
    for (const Case& c : cases) {
        Vec2 frame;
        float scale = 0;
        PictureFrame::Fit(c.size, c.w, c.h, c.enlarge, frame, scale);
        EXPECT_EQ(frame, c.frame) << c.w << " x " << c.h << " in " << c.size;
        EXPECT_FLOAT_EQ(scale, c.scale)
            << c.w << " x " << c.h << " in " << c.size << " enlarge " << c.enlarge;
    }
}

TEST(PictureFrame, PlaceSizesTheFrameAndScalesThePicturesRect) {
    Engine::Scene scene;
    Engine::GameObject& canvas = Engine::UIObject::CreateCanvas(scene, "canvas").Object();
    Engine::GameObject& frameObject = Engine::UIObject::Create("frame", canvas);
    Engine::GameObject& pictureObject = Engine::UIObject::Create("picture", frameObject);
    Engine::RectTransform& frame = Engine::UIObject::RectOf(frameObject);
    Engine::RectTransform& picture = Engine::UIObject::RectOf(pictureObject);
    PictureFrame::Place(frame, picture, 760, 300, 600, true);
    EXPECT_EQ(frame.SizeDelta(), Vec2(380, 760));
    EXPECT_EQ(picture.SizeDelta(), Vec2(300, 600)) << "one unit per picture pixel";
    EXPECT_FLOAT_EQ(picture.LocalScale().x, 760.0f / 600);
    EXPECT_FLOAT_EQ(picture.LocalScale().y, 760.0f / 600);
    PictureFrame::Place(frame, picture, 760, 300, 600, false);
    EXPECT_FLOAT_EQ(picture.LocalScale().x, 1.0f);
}

TEST(PictureFrame, BuildPutsTheBackgroundUnderThePictureAndTheLoadingLabelOverIt) {
    Engine::Scene scene;
    Engine::GameObject& canvas = Engine::UIObject::CreateCanvas(scene, "canvas").Object();
    Engine::GameObject& panel = Engine::UIObject::Create("panel", canvas);
    const PictureFrame::Parts parts = PictureFrame::Build(panel, 600, -150);
    ASSERT_TRUE(parts.frame && parts.picture && parts.loading);
    EXPECT_EQ(parts.frame->Object().Name(), "picture_frame");
    EXPECT_EQ(&parts.frame->Object(), panel.Children().back().get());
    EXPECT_EQ(parts.frame->SizeDelta(), Vec2(600, 600));
    EXPECT_EQ(parts.frame->AnchoredPosition(), Vec2(0, -150));
    // Children draw in order: the background first, then the picture, then the label.
    const auto& children = parts.frame->Object().Children();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->Name(), "background");
    EXPECT_EQ(children[1].get(), parts.picture);
    EXPECT_EQ(children[2].get(), parts.loading);
    EXPECT_EQ(parts.loading->Name(), "loading");
}
