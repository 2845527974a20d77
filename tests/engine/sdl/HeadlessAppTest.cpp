/*
 * Builds a 200 by 100 scene by hand, steps the app once and reads the frame back to check that a
 * plain graphic lands at its place.
 */
#include "engine/sdl/HeadlessApp.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"

#include <gtest/gtest.h>

using namespace Engine;
using Cobaltine::RgbaColor;
using Cobaltine::Vec2;

TEST(HeadlessApp, DrawsAPlainGraphicAtItsPlace) {
    HeadlessApp app(200, 100);
    ASSERT_TRUE(app.Ok());
    Canvas& canvas = UIObject::CreateCanvas(app.GetScene(), "canvas");
    canvas.SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    GameObject& box = UIObject::Create("box", canvas.Object());
    auto& rt = UIObject::RectOf(box);
    // With anchors and pivot at the bottom-left corner, the position is that corner's offset and
    // the size delta is the full size.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({10, 10});
    rt.SetSizeDelta({40, 20});
    box.AddComponent<Graphic>().SetColor(RgbaColor::FromBytes(200, 40, 60));
    ASSERT_TRUE(app.Step());
    Image frame = app.Capture();
    ASSERT_EQ(frame.Width(), 200);
    ASSERT_EQ(frame.Height(), 100);
    // y-up (10..30) is image rows 70..89.
    EXPECT_EQ(frame.GetPixel(30, 80), (Rgba8{200, 40, 60, 255}));
    // Row 60 is y 39, above the box; column 5 is left of it.
    EXPECT_NE(frame.GetPixel(30, 60), (Rgba8{200, 40, 60, 255}));
    EXPECT_NE(frame.GetPixel(5, 80), (Rgba8{200, 40, 60, 255}));
}
