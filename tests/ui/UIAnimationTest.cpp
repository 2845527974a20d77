/*
 * Checks the tween component that moves one property of an object from a start to an end value
 * over time. A tween is obtained from a factory, GetOrAdd or AddConfigured, then set up through
 * its public fields, started with Play and advanced by stepping the scene. From there the tests
 * follow its run: optional delay, eased writes, then a finish callback and removal, or another
 * loop. Timing matters throughout, because a delay ends after the frame's updates and a component
 * marked for removal stays on the object until the frame ends.
 */
#include "ui/UIAnimation.h"

#include "common/Log.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Cobaltine;
using Engine::CanvasGroup;
using Engine::GameObject;
using Engine::Graphic;
using Engine::RectTransform;
using Type = UIAnimation::Type;
using Style = UIAnimation::Style;
using LoopType = UIAnimation::LoopType;

namespace {

// A scene stepped by a quarter second: float sums of 0.25 are exact, so frame counts are too.
struct TweenFixture : ::testing::Test {
    // The scene comes first because the object and its rect are created from it, and members
    // initialise in declaration order.
    Engine::Scene scene;
    Engine::FixedClock clock{0.25};
    GameObject& object = scene.CreateObject("panel");
    RectTransform& rect = object.AddComponent<RectTransform>();

    void Step(int frames = 1) { scene.StepFrames(clock, frames); }
    // Counts the tweens of the fixture's object whatever their type, so tests can tell a reused
    // component from an added one and see when one is removed.
    size_t TweenCount() const { return object.GetComponents<UIAnimation>().size(); }
};

} // namespace

// --- easing ---

TEST(UIAnimationEasing, EasedTimeOfEveryStyle) {
    // Runs from 0 to 2 rather than 0 to 1, so a Custom result cannot be mistaken for the plain
    // time: u = 0.5 gives 1 and u = 1 gives 2, which also shows that the curve's value is not cut
    // off at 1.
    const AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 2);
    struct Case {
        Style style;
        float u;
        float expected;
    } cases[] = {
        {Style::Linear, 0.5f, 0.5f}, {Style::EaseIn, 0.5f, 0.125f}, {Style::EaseOut, 0.5f, 0.875f},
        {Style::Linear, 0, 0},       {Style::EaseIn, 1, 1},         {Style::EaseOut, 0, 0},
        {Style::EaseOut, 1, 1},      {Style::Custom, 0.5f, 1.0f},   {Style::Custom, 1, 2},
        {Style(9), 0.3f, 0.3f},
    };
    // EaseIn is the cube of u, 0.5^3 = 0.125, and EaseOut its mirror, 1 - 0.5^3 = 0.875. A style
    // outside the enum returns u unchanged, like Linear.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(UIAnimation::EasedTime(c.style, c.u, curve), c.expected)
            << "style " << int(c.style) << " at " << c.u;
}

TEST_F(TweenFixture, EasedValueAtHalfTimeForEachStyle) {
    struct Case {
        Style style;
        float expected;
    } cases[] = {{Style::Linear, 50}, {Style::EaseIn, 12.5f}, {Style::EaseOut, 87.5f}};
    for (const Case& c : cases) {
        UIAnimation* tween = UIAnimation::PositionX(&rect, 0, 100, 1);
        tween->style = c.style;
        tween->Play();
        Step(2);
        EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, c.expected) << "style " << int(c.style);
        // Stopped at half time, the tween stays on the object, so the factory hands the same
        // component to the next case with its values set afresh.
        tween->Stop();
    }
}

// --- properties ---

TEST_F(TweenFixture, EachTypeWritesItsPropertyAndKeepsTheOtherComponents) {
    // Each case pairs a reader of the driven property with one of its neighbours. The scale cases
    // fold two neighbours into one number, y + 10 * z, so that a stray write to either shows.
    struct Case {
        Type type;
        float (*read)(RectTransform&);
        float (*other)(RectTransform&);
    } cases[] = {
        {Type::PositionX, [](RectTransform& r) { return r.AnchoredPosition().x; },
         [](RectTransform& r) { return r.AnchoredPosition().y; }},
        {Type::PositionY, [](RectTransform& r) { return r.AnchoredPosition().y; },
         [](RectTransform& r) { return r.AnchoredPosition().x; }},
        {Type::ScaleX, [](RectTransform& r) { return r.LocalScale().x; },
         [](RectTransform& r) { return r.LocalScale().y + 10 * r.LocalScale().z; }},
        {Type::ScaleY, [](RectTransform& r) { return r.LocalScale().y; },
         [](RectTransform& r) { return r.LocalScale().x + 10 * r.LocalScale().z; }},
        {Type::RotationZ, [](RectTransform& r) { return r.LocalRotation(); },
         [](RectTransform& r) { return r.LocalScale().x; }},
        {Type::Width, [](RectTransform& r) { return r.SizeDelta().x; },
         [](RectTransform& r) { return r.SizeDelta().y; }},
        {Type::Height, [](RectTransform& r) { return r.SizeDelta().y; },
         [](RectTransform& r) { return r.SizeDelta().x; }},
    };
    for (const Case& c : cases) {
        // Read afresh for each case, because earlier cases leave their end values behind: once
        // PositionX has run, x is 30, and that is what PositionY has to preserve.
        const float otherBefore = c.other(rect);
        // GetOrAdd adds a separate component for each type, and these are not removed on finish.
        // The finished ones stay on the object while later cases run and must no longer write.
        UIAnimation& tween = UIAnimation::GetOrAdd(object, c.type);
        tween.fromValue = 10;
        tween.toValue = 30;
        tween.duration = 1;
        tween.Play();
        Step(2);
        EXPECT_FLOAT_EQ(c.read(rect), 20) << UIAnimation::TypeName(c.type) << " halfway";
        Step(2);
        EXPECT_FLOAT_EQ(c.read(rect), 30) << UIAnimation::TypeName(c.type) << " at the end";
        EXPECT_FLOAT_EQ(c.other(rect), otherBefore) << UIAnimation::TypeName(c.type);
        EXPECT_FALSE(tween.IsPlaying());
    }
}

TEST_F(TweenFixture, AlphaTweenDrivesTheGroupFader) {
    auto& group = object.AddComponent<CanvasGroup>();
    UIAnimation::Alpha(&group, 1, 0, 1)->Play();
    // A quarter of the way from 1 to 0 is 0.75; the three frames after it complete the second.
    Step(1);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.75f);
    Step(3);
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
}

TEST_F(TweenFixture, ColorTweenInterpolatesEveryChannel) {
    auto& graphic = object.AddComponent<Graphic>();
    UIAnimation::Color(&graphic, RgbaColor(0, 0, 0, 0), RgbaColor(1, 0.5f, 0.25f, 1), 1)->Play();
    Step(2);
    // Alpha is blended along with the other channels: halfway from 0 to 1 is 0.5.
    EXPECT_EQ(graphic.Color(), RgbaColor(0.5f, 0.25f, 0.125f, 0.5f));
}

TEST_F(TweenFixture, UseCurrentFromSamplesThePropertyWhenPlayed) {
    rect.SetAnchoredPosition({40, 7});
    // This overload takes no start value, just the end and the duration, and turns useCurrentFrom
    // on instead.
    UIAnimation* tween = UIAnimation::PositionX(&rect, 80, 1);
    EXPECT_TRUE(tween->useCurrentFrom);
    rect.SetAnchoredPosition({60, 7}); // sampled at Play, not at creation
    tween->Play();
    EXPECT_FLOAT_EQ(tween->fromValue, 60);
    // Halfway from the sampled 60 to 80 is 70. The 40 seen at creation would have given 60.
    Step(2);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 70);
}

TEST_F(TweenFixture, ATypeOutsideTheTableChangesNothing) {
    rect.SetAnchoredPosition({3, 4});
    UIAnimation& tween = UIAnimation::GetOrAdd(object, Type(42));
    tween.fromValue = 0;
    tween.toValue = 100;
    tween.duration = 0.5f;
    // With sampling and the early write both switched on, and three frames outlasting the 0.5 s
    // duration, the unknown type has the chance to go wrong at the start, during the run and at
    // the end. Position and scale must come through unchanged.
    tween.useCurrentFrom = true;
    tween.startOnFirstFrame = true;
    tween.Play();
    Step(3);
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(3, 4));
    EXPECT_EQ(rect.LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(UIAnimation::TypeName(Type(42)), "Unknown");
}

// --- the run ---

TEST_F(TweenFixture, ZeroDurationWithStartOnFirstFrameAppliesTheEndInsidePlayAndFinishesNextFrame) {
    int finished = 0;
    UIAnimation* tween = UIAnimation::PositionX(&rect, 0, 25, 0);
    tween->startOnFirstFrame = true;
    tween->OnAnimationFinished().Add([&](GameObject*) { ++finished; });
    tween->Play();
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 25) << "the end value is applied inside Play()";
    // Even with no time to run, the tween counts as playing until the next frame. Finishing is
    // left to that frame, so the callback does not fire from within Play() and the caller can
    // still use the pointer right after it.
    EXPECT_TRUE(tween->IsPlaying());
    EXPECT_EQ(finished, 0);
    Step(1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(TweenCount(), 0u) << "removed on finish";
}

TEST_F(TweenFixture, WithoutStartOnFirstFrameNothingMovesUntilTheFirstFrame) {
    rect.SetAnchoredPosition({5, 0});
    UIAnimation::PositionX(&rect, 0, 25, 1)->Play();
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 5);
    Step(1);
    // One frame is a quarter of the run, so 0 + 25 * 0.25 = 6.25; the rect's earlier x of 5 plays
    // no part, because this overload was given a start value.
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 6.25f);
}

TEST_F(TweenFixture, NonLoopingRunCallsTheFinishCallbackWithItsObjectAndStaysUnlessDestroyOnFinish) {
    // Made with GetOrAdd rather than a factory, because the factories switch destroyOnFinish on
    // and the component would be gone after the second frame.
    UIAnimation& tween = UIAnimation::GetOrAdd(object, Type::PositionY);
    tween.toValue = 8;
    tween.duration = 0.5f;
    std::vector<GameObject*> seen;
    tween.OnAnimationFinished().Add([&](GameObject* o) { seen.push_back(o); });
    tween.Play();
    Step(1);
    EXPECT_TRUE(seen.empty());
    Step(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], &object);
    Step(1);
    EXPECT_EQ(TweenCount(), 1u) << "destroyOnFinish is off for a new component";
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, 8);
}

TEST_F(TweenFixture, SetOnAnimationFinishedReplacesAndAddAppends) {
    std::string calls;
    UIAnimation* tween = UIAnimation::Alpha(&object.AddComponent<CanvasGroup>(), 0, 0.25f);
    tween->destroyOnFinish = false; // kept, so the next factory call reuses it with its handlers
    tween->OnAnimationFinished().Add([&](GameObject*) { calls += "a"; });
    tween->OnAnimationFinished().Add([&](GameObject*) { calls += "b"; });
    // Discards the handlers a and b added so far; d is appended afterwards, so the run calls c and
    // then d.
    tween->SetOnAnimationFinished([&](GameObject*) { calls += "c"; });
    tween->OnAnimationFinished().Add([&](GameObject*) { calls += "d"; });
    tween->Play();
    Step(1);
    EXPECT_EQ(calls, "cd");
    // The finished tween is still on the object, so the factory returns it with c and d attached.
    // Without the clearing call below, the second run would append to calls again.
    UIAnimation* again = UIAnimation::Alpha(object.GetComponent<CanvasGroup>(), 1, 0.25f);
    ASSERT_EQ(again, tween);
    again->SetOnAnimationFinished(nullptr);
    again->Play();
    Step(1);
    EXPECT_EQ(calls, "cd") << "an empty handler clears the callback";
}

TEST_F(TweenFixture, ReverseLoopSwapsStartAndEndEveryRun) {
    UIAnimation& tween = UIAnimation::GetOrAdd(object, Type::ScaleX);
    tween.fromValue = 0;
    tween.toValue = 1;
    tween.duration = 0.5f;
    tween.loopType = LoopType::Reverse;
    tween.destroyOnFinish = true; // loops never end, so never remove
    int finished = 0;
    tween.OnAnimationFinished().Add([&](GameObject*) { ++finished; });
    tween.Play();
    std::vector<float> values;
    for (int i = 0; i < 6; ++i) {
        Step(1);
        values.push_back(rect.LocalScale().x);
    }
    // Run 1: 0 -> 1, run 2: 1 -> 0, run 3: 0 -> 1.
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1, 0.5f, 0, 0.5f, 1}));
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_EQ(finished, 0);
    // destroyOnFinish has no effect here, because a looping run does not reach the finish that
    // fires the callback and removes the component.
    EXPECT_EQ(TweenCount(), 1u);
    EXPECT_FALSE(tween.useCurrentFrom);
}

TEST_F(TweenFixture, ReverseLoopOfColoursSwapsTheColours) {
    auto& graphic = object.AddComponent<Graphic>();
    // The duration equals one frame, so each Step is a complete run and shows the end colour of
    // that run: white first, then black after the swap.
    UIAnimation* tween = UIAnimation::Color(&graphic, RgbaColor(0, 0, 0, 1), RgbaColor(1, 1, 1, 1), 0.25f);
    tween->loopType = LoopType::Reverse;
    tween->Play();
    Step(1);
    EXPECT_EQ(graphic.Color(), RgbaColor(1, 1, 1, 1));
    Step(1);
    EXPECT_EQ(graphic.Color(), RgbaColor(0, 0, 0, 1));
}

TEST_F(TweenFixture, RepeatLoopRestartsFromTheSameStartEvenWhenItWasSampled) {
    rect.SetAnchoredPosition({10, 0});
    UIAnimation* tween = UIAnimation::PositionX(&rect, 20, 0.5f); // start sampled from the rect
    tween->loopType = LoopType::Repeat;
    tween->Play();
    std::vector<float> values;
    for (int i = 0; i < 4; ++i) {
        Step(1);
        values.push_back(rect.AnchoredPosition().x);
    }
    // The start of 10 is sampled once and kept for later runs. Sampling again at the second run
    // would read 20, the value just reached, and the tween would stand still at 20.
    EXPECT_EQ(values, (std::vector<float>{15, 20, 15, 20}));
}

TEST_F(TweenFixture, RepeatLoopWaitsTheStartDelayBeforeEachRun) {
    UIAnimation& tween = UIAnimation::GetOrAdd(object, Type::PositionX);
    tween.fromValue = 0;
    tween.toValue = 4;
    tween.duration = 0.5f;
    tween.startDelay = 0.5f;
    tween.loopType = LoopType::Repeat;
    tween.Play();
    std::vector<float> values;
    for (int i = 0; i < 8; ++i) {
        Step(1);
        values.push_back(rect.AnchoredPosition().x);
    }
    // The delay ends after the frame's updates, so each run begins a frame after its delay.
    EXPECT_EQ(values, (std::vector<float>{0, 0, 2, 4, 4, 4, 2, 4}));
}

TEST_F(TweenFixture, StartOnFirstFrameAppliesTheStartBeforeTheDelay) {
    rect.SetAnchoredPosition({99, 0});
    UIAnimation* tween = UIAnimation::PositionX(&rect, 0, 8, 0.5f);
    tween->startDelay = 0.25f;
    tween->startOnFirstFrame = true;
    tween->Play();
    // Play writes the start value straight away, although the run itself has yet to begin;
    // otherwise the rect would show at 99 until the delay was over.
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 0);
    EXPECT_FALSE(tween->IsPlaying()) << "waiting for its delay";
    Step(1);
    EXPECT_TRUE(tween->IsPlaying());
    // The delay of one frame has just ended, after that frame's updates, so the tween is playing
    // but has not advanced. The next frame brings it to 0.25 / 0.5 of 8, which is 4.
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 0);
    Step(1);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 4);
}

TEST_F(TweenFixture, StopKeepsTheIntermediateValueWithoutCallbackOrRemoval) {
    int finished = 0;
    UIAnimation* tween = UIAnimation::PositionX(&rect, 0, 100, 1);
    tween->OnAnimationFinished().Add([&](GameObject*) { ++finished; });
    tween->Play();
    Step(1);
    tween->Stop();
    EXPECT_FALSE(tween->IsPlaying());
    // Eight frames are 2 s, well past the 0.75 s that were left, so a run that had merely been
    // paused or slowed would have finished by now.
    Step(8);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 25);
    EXPECT_EQ(finished, 0);
    // Removal belongs to finishing. A stopped tween stays on the object even though its factory
    // set destroyOnFinish, and it can be found and played again.
    EXPECT_EQ(TweenCount(), 1u);
    EXPECT_EQ(UIAnimation::GetAnimation(object, Type::PositionX), tween);
}

TEST_F(TweenFixture, StopDuringTheStartDelayCancelsTheStart) {
    UIAnimation* tween = UIAnimation::PositionX(&rect, 0, 100, 0.5f);
    tween->startDelay = 0.5f;
    tween->Play();
    Step(1);
    tween->Stop();
    // Six frames cover the remaining 0.25 s of delay and the whole 0.5 s run, so a start that was
    // still pending would have taken x to 100.
    Step(6);
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 0);
}

TEST_F(TweenFixture, PlayAgainDuringTheDelayRestartsTheWait) {
    UIAnimation* tween = UIAnimation::PositionX(&rect, 0, 100, 0.25f);
    tween->startDelay = 0.5f;
    tween->Play();
    Step(1);
    tween->Play(); // the first wait would have ended after the next frame
    Step(1);
    // The second Play came after frame 1, so its 0.5 s wait ends after frame 3. Had the first wait
    // survived, the tween would be playing here, after frame 2.
    EXPECT_FALSE(tween->IsPlaying());
    Step(1);
    EXPECT_TRUE(tween->IsPlaying());
}

TEST_F(TweenFixture, PlayOnStartPlaysBeforeTheFirstFrame) {
    GameObject& other = scene.CreateObject("badge");
    auto& otherRect = other.AddComponent<RectTransform>();
    // The fields are set in a callback so that playOnStart and the values are in place when the
    // component is added, before its first frame looks at them.
    other.AddConfigured<UIAnimation>([](UIAnimation& a) {
        a.type = Type::PositionY;
        a.fromValue = 0;
        a.toValue = 10;
        a.duration = 0.5f;
        a.playOnStart = true;
    });
    EXPECT_FLOAT_EQ(otherRect.AnchoredPosition().y, 0);
    Step(1);
    // A quarter second of the 0.5 s run is half of 10. A tween played from outside the frame loop
    // also reaches its halfway value after one such frame, so starting this way costs no extra
    // frame.
    EXPECT_FLOAT_EQ(otherRect.AnchoredPosition().y, 5)
        << "played in OnFirstFrame, advanced in the same frame";
}

// --- custom curves ---

TEST_F(TweenFixture, OvershootingCurveOvershootsAScaleButStopsAColourAtItsEnd) {
    // Rises to 1.2 at u = 0.5 and settles at 1.
    const AnimationCurve overshoot({Keyframe(0, 0, 0, 4), Keyframe(0.5f, 1.2f), Keyframe(1, 1)});
    UIAnimation* scale = UIAnimation::ScaleX(&rect, 0, 1, 1);
    scale->style = Style::Custom;
    scale->animationCurve = overshoot;
    auto& graphic = object.AddComponent<Graphic>();
    UIAnimation* colour = UIAnimation::Color(&graphic, RgbaColor(0, 0, 0, 1), RgbaColor(1, 1, 1, 1), 1);
    colour->style = Style::Custom;
    colour->animationCurve = overshoot;
    scale->Play();
    colour->Play();
    Step(2);
    // At u = 0.5 the curve gives 1.2 and the scale takes it as it is. For the colour the same
    // factor would push channels to 1.2, so it is held at the end colour instead.
    EXPECT_FLOAT_EQ(rect.LocalScale().x, 1.2f);
    EXPECT_EQ(graphic.Color(), RgbaColor(1, 1, 1, 1));
    Step(2);
    EXPECT_FLOAT_EQ(rect.LocalScale().x, 1);
}

// --- get-or-add and the by-object operations ---

TEST_F(TweenFixture, TwoFactoryCallsOfOneTypeInOneFrameReturnOneComponentWithTheSecondValues) {
    UIAnimation* first = UIAnimation::PositionX(&rect, 0, 10, 1);
    first->style = Style::EaseOut;
    UIAnimation* second = UIAnimation::PositionX(&rect, 5, 20, 2);
    // The type on the object identifies the component, so a second call reconfigures the first
    // tween instead of adding a rival that writes the same property. Both pointers therefore see
    // the new values.
    EXPECT_EQ(first, second);
    EXPECT_EQ(TweenCount(), 1u);
    EXPECT_FLOAT_EQ(second->fromValue, 5);
    EXPECT_FLOAT_EQ(second->toValue, 20);
    EXPECT_FLOAT_EQ(second->duration, 2);
    EXPECT_EQ(second->style, Style::EaseOut) << "settings the factory does not touch are kept";
    UIAnimation* other = UIAnimation::PositionY(&rect, 0, 1, 1);
    EXPECT_NE(other, first);
    EXPECT_EQ(TweenCount(), 2u);
}

TEST_F(TweenFixture, FactoryReconfiguresAndRestartsARunningTween) {
    UIAnimation* tween = UIAnimation::PositionX(&rect, 0, 100, 1);
    tween->Play();
    Step(2);
    UIAnimation* again = UIAnimation::PositionX(&rect, 0, 1);
    ASSERT_EQ(again, tween);
    again->Play();
    // The first run had reached 50 of 100 after two frames. Playing the reconfigured tween samples
    // that as its start, so the movement turns back from where it is without a jump, and half of
    // the new 1 s run gives 25.
    EXPECT_FLOAT_EQ(again->fromValue, 50);
    Step(2);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 25);
}

TEST_F(TweenFixture, ATweenMarkedForRemovalIsSkippedByGetOrAddInTheSameFrame) {
    UIAnimation* done = UIAnimation::PositionX(&rect, 0, 1, 0);
    done->Play();
    UIAnimation* next = nullptr;
    // The finishing tween must already be marked for removal when its callback runs. If it were
    // not, the factory would return that same component and the new run would vanish with it at
    // the end of the frame. This is what lets a callback chain a tween of the same type.
    done->OnAnimationFinished().Add([&](GameObject*) { next = UIAnimation::PositionX(&rect, 1, 0, 1); });
    Step(1);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, done);
    // The marked one is gone at the end of the frame; the new one stays.
    EXPECT_EQ(TweenCount(), 1u);
    EXPECT_EQ(UIAnimation::GetAnimation(object, Type::PositionX), next);
}

TEST_F(TweenFixture, GetAnimationAlsoFindsATweenMarkedForRemoval) {
    UIAnimation* first = UIAnimation::PositionX(&rect, 0, 1, 1);
    UIAnimation::DestroyAllAnimations(object);
    // Marking does not take the component off the object at once. GetAnimation returns the first
    // match in component order, marked or not, whereas GetOrAdd skips marked ones, so the two can
    // disagree until the frame ends.
    EXPECT_EQ(UIAnimation::GetAnimation(object, Type::PositionX), first);
    UIAnimation* fresh = &UIAnimation::GetOrAdd(object, Type::PositionX);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(UIAnimation::GetAnimation(object, Type::PositionX), first) << "component order";
    EXPECT_EQ(UIAnimation::GetAnimation(object, Type::Alpha), nullptr);
    // Stepping ends the frame and takes the marked tween away, which leaves the fresh one as the
    // first match.
    Step(1);
    EXPECT_EQ(UIAnimation::GetAnimation(object, Type::PositionX), fresh);
}

TEST_F(TweenFixture, DestroyAllAnimationsRemovesEveryTweenWithoutCallbacks) {
    int finished = 0;
    for (UIAnimation* t :
         {UIAnimation::PositionX(&rect, 0, 1, 0.5f), UIAnimation::ScaleY(&rect, 0, 1, 0.5f)}) {
        t->OnAnimationFinished().Add([&](GameObject*) { ++finished; });
        t->Play();
    }
    // One frame of the 0.5 s run brings x to 0.5, and the last check expects that very value:
    // after the call no further write happens, not even a jump to the end.
    Step(1);
    UIAnimation::DestroyAllAnimations(object);
    // Three frames would have been enough for both tweens to finish, so a zero count shows that
    // removal skips the callbacks.
    Step(3);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(TweenCount(), 0u);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 0.5f);
}

TEST_F(TweenFixture, ByIdOperationsActOnTheTweensWithThatId) {
    // AddConfigured adds a new component on each call with no lookup by type, which lets two
    // tweens share an id. The types differ so that the tweens do not write the same property.
    auto add = [&](const char* id, Type type) -> UIAnimation& {
        return object.AddConfigured<UIAnimation>([&](UIAnimation& a) {
            a.id = id;
            a.type = type;
            a.toValue = 2;
            a.duration = 1;
        });
    };
    UIAnimation& a = add("intro", Type::PositionX);
    UIAnimation& b = add("outro", Type::PositionY);
    UIAnimation& c = add("intro", Type::ScaleX);
    // Matches come in component order, the order of adding, and an id that is not there gives an
    // empty list rather than an error.
    EXPECT_EQ(UIAnimation::GetAnimationsById(object, "intro"), (std::vector<UIAnimation*>{&a, &c}));
    EXPECT_TRUE(UIAnimation::GetAnimationsById(object, "none").empty());
    UIAnimation::PlayAllById(object, "intro");
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_TRUE(c.IsPlaying());
    UIAnimation::StopAllById(object, "intro");
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FALSE(c.IsPlaying());
}

TEST_F(TweenFixture, NewComponentHasTheDocumentedDefaults) {
    UIAnimation& a = UIAnimation::GetOrAdd(object, Type::Height);
    EXPECT_EQ(a.type, Type::Height);
    EXPECT_EQ(a.style, Style::Linear);
    EXPECT_EQ(a.loopType, LoopType::None);
    EXPECT_EQ(a.startDelay, 0);
    EXPECT_FALSE(a.startOnFirstFrame);
    EXPECT_FALSE(a.destroyOnFinish);
    EXPECT_EQ(a.fromColor, RgbaColor::White());
    EXPECT_EQ(a.toColor, RgbaColor::White());
    // The factories differ from GetOrAdd in one default: their tweens remove themselves when
    // finished. Code that keeps the pointer past the end of the run has to turn destroyOnFinish
    // off first.
    UIAnimation* made = UIAnimation::Width(&rect, 3, 0.75f);
    EXPECT_TRUE(made->destroyOnFinish);
    EXPECT_FLOAT_EQ(made->duration, 0.75f);
}

// --- failures ---

TEST(UIAnimationCheck, MissingTargetLogsTheErrorAndStaysIdle) {
    Engine::Scene scene;
    GameObject& bare = scene.CreateObject("Bare Object");
    struct Case {
        Type type;
        const char* message;
    } cases[] = {
        {Type::PositionX,
         "[UIAnimation] Cannot play PositionX animation on Bare Object. The object has no RectTransform."},
        {Type::PositionY,
         "[UIAnimation] Cannot play PositionY animation on Bare Object. The object has no RectTransform."},
        {Type::Width,
         "[UIAnimation] Cannot play Width animation on Bare Object. The object has no RectTransform."},
        {Type::Height,
         "[UIAnimation] Cannot play Height animation on Bare Object. The object has no RectTransform."},
        {Type::Color,
         "[UIAnimation] Cannot play Color animation on Bare Object. The object has no Graphic to colour."},
        {Type::Alpha,
         "[UIAnimation] Cannot play Alpha animation on Bare Object. The object has no CanvasGroup."},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so the comparison below sees the messages of this Play
        // alone.
        LogCapture cap;
        UIAnimation& tween = UIAnimation::GetOrAdd(bare, c.type);
        // Play would write a value immediately with this on, so the missing component has to be
        // noticed before that write. The exact comparison also requires a single message, not one
        // from Play and another from the write.
        tween.startOnFirstFrame = true;
        tween.Play();
        EXPECT_EQ(cap.Texts(LogLevel::Error), std::vector<std::string>{c.message});
        EXPECT_FALSE(tween.IsPlaying());
    }
}

TEST(UIAnimationCheck, ScaleAndRotationNeedNoTargetToPlay) {
    Engine::Scene scene;
    GameObject& bare = scene.CreateObject("bare");
    LogCapture cap;
    // The object has no RectTransform, which stops the position and size types in the test above;
    // rotation plays without one and logs nothing.
    UIAnimation& tween = UIAnimation::GetOrAdd(bare, Type::RotationZ);
    tween.duration = 1;
    tween.Play();
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_EQ(cap.Count(LogLevel::Error), 0u);
}

TEST(UIAnimationCheck, FactoryWithoutTargetLogsAndReturnsNone) {
    LogCapture cap;
    // A null target gives a null tween, so a caller that may lack a target has to check the result
    // before calling Play on it.
    EXPECT_EQ(UIAnimation::PositionX(nullptr, 1, 1), nullptr);
    EXPECT_EQ(UIAnimation::Alpha(nullptr, 0, 1, 1), nullptr);
    EXPECT_EQ(UIAnimation::Color(nullptr, RgbaColor::Black(), 1), nullptr);
    EXPECT_EQ(cap.Texts(LogLevel::Error),
              (std::vector<std::string>{"[UIAnimation] Cannot create PositionX animation without a target.",
                                        "[UIAnimation] Cannot create Alpha animation without a target.",
                                        "[UIAnimation] Cannot create Color animation without a target."}));
}
