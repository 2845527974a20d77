/*
 * Checks the text change that fades a label out, swaps its string and fades it back in, along with
 * a plain colour tween on a label and the call without one. The fixture steps a scene by a quarter
 * second, so a swap of 1 s takes four frames, two for each fade. Text and alpha are recorded after
 * each frame and compared with values worked out from the easing.
 */
#include "ui/UIAnimation.h"

#include "common/Log.h"
#include "engine/Scene.h"
#include "engine/gfx/Text.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Cobaltine;
using Engine::GameObject;

namespace {

struct SwapTextFixture : ::testing::Test {
    Engine::Scene scene;
    Engine::FixedClock clock{0.25};
    // Must follow the scene: members initialise in declaration order and this one calls into it,
    // as the components below call into the object.
    GameObject& object = scene.CreateObject("score");
    Engine::RectTransform& rect = object.AddComponent<Engine::RectTransform>();
    Engine::Text& label = object.AddComponent<Engine::Text>();
};

} // namespace

TEST_F(SwapTextFixture, FadesOutSwapsTheTextAndFadesBackInOverTheDuration) {
    label.SetText("10 coins");
    label.SetColor(RgbaColor(0.2f, 0.4f, 0.6f, 0.5f));
    UIAnimation* fadeOut = UIAnimation::SwapText(&label, "12 coins", 1);
    ASSERT_NE(fadeOut, nullptr);
    EXPECT_TRUE(fadeOut->IsPlaying()) << "plays at once";
    EXPECT_EQ(fadeOut->style, UIAnimation::Style::EaseOut);
    struct Frame {
        std::string text;
        float alpha;
    };
    std::vector<Frame> frames;
    for (int i = 0; i < 5; ++i) {
        scene.Step(clock);
        frames.push_back({label.GetText(), label.Color().a});
    }
    // Each half lasts 0.5 s with EaseOut: at its midpoint e = 0.875.
    EXPECT_EQ(frames[0].text, "10 coins");
    // The fade runs from 1 to 0, so 1 - 0.875 = 0.125. Starting from the label's own alpha of 0.5
    // would give 0.0625.
    EXPECT_FLOAT_EQ(frames[0].alpha, 0.125f);
    EXPECT_EQ(frames[1].text, "12 coins") << "the text changes when the label is invisible";
    EXPECT_FLOAT_EQ(frames[1].alpha, 0);
    EXPECT_FLOAT_EQ(frames[2].alpha, 0.875f);
    // The fade in ends at full alpha, not at the 0.5 set before the swap; red, green and blue are
    // what survive.
    EXPECT_FLOAT_EQ(frames[3].alpha, 1);
    EXPECT_FLOAT_EQ(frames[4].alpha, 1);
    const RgbaColor c = label.Color();
    EXPECT_EQ(RgbaColor(c.r, c.g, c.b, 1), RgbaColor(0.2f, 0.4f, 0.6f, 1)) << "the colour is kept";
    EXPECT_TRUE(object.GetComponents<UIAnimation>().empty()) << "both fades are removed";
}

TEST_F(SwapTextFixture, ColourTweenOfALabelUsesTheLabel) {
    UIAnimation::Color(&label, RgbaColor(0, 0, 0, 1), RgbaColor(1, 1, 1, 1), 0.5f)->Play();
    scene.Step(clock);
    EXPECT_EQ(label.Color(), RgbaColor(0.5f, 0.5f, 0.5f, 1));
}

TEST(SwapText, WithoutALabelLogsAndReturnsNone) {
    LogCapture cap;
    EXPECT_EQ(UIAnimation::SwapText(nullptr, "x", 1), nullptr);
    EXPECT_TRUE(
        cap.Contains(LogLevel::Error, "[UIAnimation] Cannot create Color animation without a target."));
}
