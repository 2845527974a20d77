/*
 * Checks how a stretched rect is inset from a notch and a bottom margin given in screen pixels.
 * SafeAreaScene sets a canvas scale of 2, Stretched adds a full-screen rect with the component,
 * and one frame applies the insets before the offsets are read. The display settings are static,
 * so a test sets its notch after the scene has set the screen size.
 */
#include "ui/screens/AdjustRectForSafeArea.h"

#include "engine/ui/UITestSupport.h"

#include <gtest/gtest.h>

using namespace Cobaltine;
using Engine::Display;
using UITest::UIScene;

namespace {
// A canvas scaling the 540 x 960 reference to a 1080 x 1920 screen: 2 pixels per canvas unit.
struct SafeAreaScene : UIScene {
    SafeAreaScene() {
        Display::SetSize(1080, 1920);
        canvas->SetScaleMode(Engine::Canvas::ScaleMode::ScaleWithScreenSize);
        canvas->SetReferenceResolution({540, 960});
    }
    // The x offsets of 5 and -5 aren't zero, so a test can tell that the component leaves them
    // alone. Both flags are set while the component is being added, before its first frame.
    AdjustRectForSafeArea& Stretched(bool safeArea, bool banner) {
        auto& o = Engine::UIObject::Create("screen", Root());
        auto& rt = Rt(o);
        rt.SetAnchors({0, 0}, {1, 1});
        rt.SetOffsetMin({5, 0});
        rt.SetOffsetMax({-5, 0});
        return o.AddConfigured<AdjustRectForSafeArea>([&](AdjustRectForSafeArea& a) {
            a.adjustForSafeArea = safeArea;
            a.adjustForBannerAd = banner;
        });
    }
};
} // namespace

TEST(AdjustRectForSafeArea, KeepsClearOfAFakeNotchInCanvasUnits) {
    SafeAreaScene s;
    Display::FakeNotch(88, 40); // screen pixels
    auto& a = s.Stretched(true, false);
    s.Frame();
    auto& rt = *a.RectT();
    // Pixels are divided by the canvas scale: 88 / 2 = 44 at the top, negative because the top
    // offset points inwards, and 40 / 2 = 20 at the bottom.
    EXPECT_FLOAT_EQ(rt.OffsetMax().y, -44);
    EXPECT_FLOAT_EQ(rt.OffsetMin().y, 20);
    EXPECT_FLOAT_EQ(rt.OffsetMax().x, -5); // x kept
    EXPECT_FLOAT_EQ(rt.OffsetMin().x, 5);
    // The rect's top edge sits exactly at the bottom of the notch on screen.
    EXPECT_NEAR(rt.ScreenBounds().y + rt.ScreenBounds().height, 1920 - 88, 0.01f);
    EXPECT_NEAR(rt.ScreenBounds().y, 40, 0.01f);
}

TEST(AdjustRectForSafeArea, FollowsAResizeAndANewNotch) {
    SafeAreaScene s;
    Display::FakeNotch(88, 0);
    auto& a = s.Stretched(true, false);
    s.Frame();
    // The width equals the reference width, so 88 pixels are now 88 units. The component has to
    // notice the new size itself, as nothing but a frame runs in between.
    Display::SetSize(540, 960); // scale 1 now
    s.Frame();
    EXPECT_FLOAT_EQ(a.RectT()->OffsetMax().y, -88);
    Display::FakeNotch(30, 10);
    s.Frame();
    EXPECT_FLOAT_EQ(a.RectT()->OffsetMax().y, -30);
    EXPECT_FLOAT_EQ(a.RectT()->OffsetMin().y, 10);
}

TEST(AdjustRectForSafeArea, BannerOnlyGetsZeroInsetsAndBothOffIsNeverChanged) {
    SafeAreaScene s;
    Display::FakeNotch(88, 40);
    auto& bannerOnly = s.Stretched(false, true);
    auto& neither = s.Stretched(false, false);
    // An odd value of -7 marks this rect: a component that wrote even zero insets with both flags
    // off would erase it.
    UIScene::Rt(neither.Object()).SetOffsetMax({-5, -7});
    s.Frame();
    // With the safe area off, the notch of 88 and 40 pixels must not leak into the banner case.
    EXPECT_FLOAT_EQ(bannerOnly.RectT()->OffsetMax().y, 0);
    EXPECT_FLOAT_EQ(bannerOnly.RectT()->OffsetMin().y, 0);
    EXPECT_FLOAT_EQ(neither.RectT()->OffsetMax().y, -7);
    EXPECT_FLOAT_EQ(neither.RectT()->OffsetMin().y, 0);
}
