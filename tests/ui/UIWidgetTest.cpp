/*
 * Checks the shake, pulse and twist effects of UIWidget by stepping a scene at a fixed 0.025 s a
 * frame and comparing the rectangle's position, scale or rotation with expected values. The
 * fixture gives each test a fresh object with a RectTransform and a widget. A typical test starts
 * an effect, records one value a frame and picks out the step ends, so results do not depend on
 * real time. Other tests cover component lookup, interrupted or concurrent effects, and objects
 * that are deactivated or have no rectangle.
 */
#include "ui/UIWidget.h"

#include "common/Log.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIAnimation.h"
#include "ui/UIAnimationBehaviour.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Cobaltine;
using Engine::CanvasGroup;
using Engine::GameObject;
using Engine::RectTransform;

namespace {

// 40 frames a second: an effect step of 0.1 s is four frames.
struct WidgetFixture : ::testing::Test {
    // Members initialise in declaration order: the object needs the scene, and the rect and widget
    // need the object, so keep this order.
    Engine::Scene scene;
    Engine::FixedClock clock{0.025};
    GameObject& object = scene.CreateObject("button");
    RectTransform& rect = object.AddComponent<RectTransform>();
    UIWidget& widget = object.AddComponent<UIWidget>();

    // Steps frames and records one value after each.
    template <class F> std::vector<float> Record(int frames, F read) {
        // Index i holds the value after i + 1 frames, at (i + 1) * 0.025 s; the starting value is
        // not recorded.
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            scene.Step(clock);
            out.push_back(read());
        }
        return out;
    }
    size_t TweenCount() const { return object.GetComponents<UIAnimation>().size(); }
};

// Every fourth value (the end of each 0.1 s step).
std::vector<float> StepEnds(const std::vector<float>& values) {
    // From 16 values this keeps indexes 3, 7, 11 and 15; an unfinished step at the end is dropped.
    // Callers compare the result with EXPECT_EQ, so steps must land on their targets exactly,
    // without tolerance.
    std::vector<float> out;
    for (size_t i = 3; i < values.size(); i += 4)
        out.push_back(values[i]);
    return out;
}

} // namespace

TEST_F(WidgetFixture, RectTIsTheObjectsRect) {
    EXPECT_EQ(widget.RectT(), &rect);
    GameObject& bare = scene.CreateObject("bare");
    EXPECT_EQ(bare.AddComponent<UIWidget>().RectT(), nullptr);
}

TEST_F(WidgetFixture, CGFindsOrAddsTheGroupFaderOnce) {
    CanvasGroup* group = widget.CG();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(object.GetComponents<CanvasGroup>().size(), 1u);
    EXPECT_EQ(widget.CG(), group);
    EXPECT_EQ(object.GetComponents<CanvasGroup>().size(), 1u);

    GameObject& other = scene.CreateObject("other");
    CanvasGroup& existing = other.AddComponent<CanvasGroup>();
    EXPECT_EQ(other.AddComponent<UIWidget>().CG(), &existing);
    EXPECT_EQ(other.GetComponents<CanvasGroup>().size(), 1u);
}

TEST_F(WidgetFixture, ShakeMovesLeftRightLeftThenBackToTheOrigin) {
    widget.Shake(0, 3, 10, 0.1f);
    EXPECT_TRUE(widget.IsShaking());
    const auto x = Record(16, [&] { return rect.AnchoredPosition().x; });
    EXPECT_EQ(StepEnds(x), (std::vector<float>{-10, 10, -10, 0}));
    // The first step runs from 0 to -10, so two frames in it is at -5; the second runs from -10 to
    // 10 and is halfway, at 0, at index 5.
    EXPECT_FLOAT_EQ(x[1], -5) << "each step starts from the current x";
    EXPECT_FLOAT_EQ(x[5], 0);
    EXPECT_FALSE(widget.IsShaking());
    // The tweens are counted one frame after the shake has ended, so their removal need not be
    // complete in its last frame.
    scene.Step(clock);
    EXPECT_EQ(TweenCount(), 0u) << "effect tweens are removed when they finish";
}

TEST_F(WidgetFixture, PulseScalesUpAndBackEachTime) {
    rect.SetLocalScale({2, 1, 1});
    // The factor applies to the base scale passed in: 2 * 1.5 = 3 on x. Two pulses of two halves
    // fill the 16 frames.
    widget.Pulse({2, 1}, 2, 1.5f, 0.2f); // each half lasts 0.1 s
    const auto sx = Record(16, [&] { return rect.LocalScale().x; });
    EXPECT_EQ(StepEnds(sx), (std::vector<float>{3, 2, 3, 2}));
    EXPECT_FLOAT_EQ(rect.LocalScale().y, 1);
    EXPECT_FLOAT_EQ(rect.LocalScale().z, 1);
    EXPECT_FALSE(widget.IsPulsing());
}

TEST_F(WidgetFixture, PulseDrivesBothAxes) {
    widget.Pulse({1, 1}, 1, 2, 0.2f);
    const auto sy = Record(4, [&] { return rect.LocalScale().y; });
    EXPECT_FLOAT_EQ(sy.back(), 2);
    EXPECT_FLOAT_EQ(rect.LocalScale().x, 2);
}

TEST_F(WidgetFixture, TwistSwingsBetweenTheForcesAndReturnsToZero) {
    widget.Twist(2, 30, 0.1f);
    const auto angle = Record(16, [&] { return rect.LocalRotation(); });
    // A count of 2 makes four steps: out to -30, swings to 30 and -30, then back to 0.
    EXPECT_EQ(StepEnds(angle), (std::vector<float>{-30, 30, -30, 0}));
    EXPECT_FLOAT_EQ(angle[5], 0) << "the first swing starts at -30";
    EXPECT_FALSE(widget.IsTwisting());
}

TEST_F(WidgetFixture, TwistWithoutSwingsGoesOutAndBack) {
    widget.Twist(0, 15, 0.1f);
    const auto angle = Record(8, [&] { return rect.LocalRotation(); });
    EXPECT_EQ(StepEnds(angle), (std::vector<float>{-15, 0}));
}

TEST_F(WidgetFixture, ANewShakeEndsThePreviousOneAndReusesItsTween) {
    widget.Shake(0, 3, 10, 0.1f);
    Record(2, [] { return 0.0f; }); // x = -5
    widget.Shake(100, 1, 10, 0.1f);
    EXPECT_EQ(TweenCount(), 1u);
    const auto x = Record(8, [&] { return rect.AnchoredPosition().x; });
    // The old routine would have turned right at its next step; it ended instead.
    EXPECT_FLOAT_EQ(x[3], 90);
    // The second shake has origin 100 and force 10, so its first step ends at 100 - 10 = 90 and
    // its second at 100.
    EXPECT_FLOAT_EQ(x[7], 100);
    EXPECT_FALSE(widget.IsShaking());
}

TEST_F(WidgetFixture, EffectsAreIndependent) {
    widget.Shake(0, 2, 5, 0.1f);
    widget.Twist(1, 20, 0.1f);
    EXPECT_TRUE(widget.IsShaking());
    EXPECT_TRUE(widget.IsTwisting());
    const auto x = Record(4, [&] { return rect.AnchoredPosition().x; });
    EXPECT_FLOAT_EQ(x.back(), -5);
    EXPECT_FLOAT_EQ(rect.LocalRotation(), -20);
}

TEST_F(WidgetFixture, HandleClearsWhenTheRoutineIsDroppedWithItsObject) {
    widget.Shake(0, 3, 10, 0.1f);
    // No frame is stepped after this, so the shaking state must clear on deactivation itself, not
    // at a later update.
    object.SetActive(false);
    EXPECT_FALSE(widget.IsShaking());
}

TEST_F(WidgetFixture, EffectsOnAnObjectWithoutRectLogAndDoNothing) {
    GameObject& bare = scene.CreateObject("bare");
    auto& w = bare.AddComponent<UIWidget>();
    LogCapture cap;
    w.Shake(0, 1, 1, 0.1f);
    w.Pulse({1, 1}, 1, 1, 0.1f);
    w.Twist(1, 1, 0.1f);
    // The whole list is compared, so each effect must log exactly one error, in call order.
    EXPECT_EQ(cap.Texts(LogLevel::Error),
              (std::vector<std::string>{"[UIWidget] Cannot shake bare. The object has no RectTransform.",
                                        "[UIWidget] Cannot pulse bare. The object has no RectTransform.",
                                        "[UIWidget] Cannot twist bare. The object has no RectTransform."}));
    EXPECT_FALSE(w.IsShaking());
    EXPECT_EQ(w.RunningRoutines(), 0u);
    EXPECT_TRUE(bare.GetComponents<UIAnimation>().empty());
}

TEST_F(WidgetFixture, AnimationBehaviourShakeHookDoesNothing) {
    auto& behaviour = object.AddComponent<UIAnimationBehaviour>();
    behaviour.Shake();
    EXPECT_EQ(behaviour.RunningRoutines(), 0u);
    EXPECT_TRUE(object.GetComponents<UIAnimation>().empty());
    behaviour.Shake(0, 1, 4, 0.1f); // the widget's effect is still there
    EXPECT_TRUE(behaviour.IsShaking());
}
