#pragma once
// The tween component behind every UI transition: it drives one property of the object it sits on
// (position, scale, rotation, size, colour or group alpha) from a start to an end value over a
// duration, with an easing style, optional looping and a finish callback.
//
// Tweens are configured on objects (an id groups them for PlayAllById), or made from code by the
// factories, which reuse the live tween of the wanted type on the object (get-or-add, GetOrAdd) so
// repeated transitions never stack components. Factories configure but do not play; callers set
// style, loop, delay and callbacks as they need, then Play().
//
// Life of a run: Play() resolves the target, optionally samples the start value and applies the
// value for time 0, then (after startDelay) the tween advances in OnUpdate by the frame's delta time.
// A non-looping run ends idle, or removed when destroyOnFinish; loops restart. Main thread only.
//
// Properties: PositionX/Y the rect's anchored position, ScaleX/Y its local scale, RotationZ its
// z angle, Width/Height its size delta (the size itself when its anchors meet), Color the first
// Graphic of the object (or the one given to the Color factory), Alpha its CanvasGroup. Position,
// size, colour and alpha refuse to play without their target; scale and rotation need none and
// write nothing on an object without a rect.
//
// Units: positions and sizes in the parent's units, rotation in degrees counter-clockwise,
// times in seconds, colours and alpha in 0..1.
#include "common/Callback.h"
#include "common/Types.h"
#include "engine/Component.h"
#include "ui/AnimationCurve.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class RectTransform;
class CanvasGroup;
class Graphic;
class Text;
} // namespace Engine

namespace Cobaltine {

class UIAnimation : public Engine::Component {
public:
    enum class Type {
        PositionX = 0,
        PositionY = 1,
        ScaleX = 2,
        ScaleY = 3,
        RotationZ = 4,
        Width = 5,
        Height = 6,
        Color = 7,
        Alpha = 8
    };
    enum class LoopType { None = 0, Repeat = 1, Reverse = 2 };
    enum class Style { Linear = 0, EaseIn = 1, EaseOut = 2, Custom = 3 };
    // Receives the tween's object when a non-looping run ends.
    using FinishedCallback = Callback<Engine::GameObject*>;

    // --- configuration: set before creation, by the factories, or by the caller before Play() ---
    std::string id; // group id for the by-id operations
    Type type = Type::PositionX;
    LoopType loopType = LoopType::None;
    Style style = Style::Linear;
    float duration = 0;               // seconds of one run; 0 jumps to the end value
    float startDelay = 0;             // seconds waited before each run
    bool startOnFirstFrame = false;   // apply the value for time 0 inside Play()
    bool useCurrentFrom = false;      // sample the start value from the property in Play()
    bool playOnStart = false;         // Play() before the component's first frame
    AnimationCurve animationCurve;    // easing for Style::Custom; may leave 0..1 (overshoot)
    float fromValue = 0, toValue = 0; // every type but Color
    RgbaColor fromColor = RgbaColor::White(), toColor = RgbaColor::White(); // Color only
    bool destroyOnFinish = false; // remove the component when a non-looping run ends

    // --- instance operations ---
    void Play();
    // Ends the run where it is: the property keeps its current value, no callback runs and the
    // component stays. A start still waiting for its delay is cancelled too.
    void Stop();
    bool IsPlaying() const { return isPlaying; }
    float ElapsedTime() const { return elapsedTime; }
    // Append with OnAnimationFinished().Add(...); SetOnAnimationFinished replaces every handler
    // (an empty handler clears them).
    FinishedCallback& OnAnimationFinished() { return onAnimationFinished; }
    void SetOnAnimationFinished(FinishedCallback::Handler handler);

    // Frame deltas summed in float fall a hair short of a duration that is a whole number of frames
    // (and a float duration widened to double lies a hair above it): runs and waits end this much
    // early, so one that lasts n frames ends on frame n, not n + 1.
    static constexpr float TimeSlack = 1e-5f;

    // Eased time for normalized time u in 0..1. Custom evaluates the curve and is not clamped.
    static float EasedTime(Style style, float u, const AnimationCurve& curve);
    // "PositionX", "Alpha", ...; "Unknown" for a value outside the enumeration.
    static std::string_view TypeName(Type type);

    // --- operations on every tween of an object ---
    static void PlayAllById(Engine::GameObject& object, std::string_view id);
    static void StopAllById(Engine::GameObject& object, std::string_view id);
    // The first tween of that type, also one already marked for removal; none if there is none.
    static UIAnimation* GetAnimation(Engine::GameObject& object, Type type);
    // Live tweens with that id, in component order.
    static std::vector<UIAnimation*> GetAnimationsById(Engine::GameObject& object, std::string_view id);
    // Marks every tween of the object for removal and stops it; no finish callback runs.
    static void DestroyAllAnimations(Engine::GameObject& object);
    // The get-or-add rule: the first tween of that type not marked for removal, else a new one
    // (linear, no loop, no delay) of that type.
    static UIAnimation& GetOrAdd(Engine::GameObject& object, Type type);

    // --- factories: get-or-add on the target's object, set duration and destroyOnFinish = true,
    // and return the tween without playing it; none (with an error) for a null target. The forms
    // without a start value take it from the property when played. ---
    static UIAnimation* PositionX(Engine::RectTransform* rectT, float to, float duration);
    static UIAnimation* PositionX(Engine::RectTransform* rectT, float from, float to, float duration);
    static UIAnimation* PositionY(Engine::RectTransform* rectT, float to, float duration);
    static UIAnimation* PositionY(Engine::RectTransform* rectT, float from, float to, float duration);
    static UIAnimation* ScaleX(Engine::RectTransform* rectT, float to, float duration);
    static UIAnimation* ScaleX(Engine::RectTransform* rectT, float from, float to, float duration);
    static UIAnimation* ScaleY(Engine::RectTransform* rectT, float to, float duration);
    static UIAnimation* ScaleY(Engine::RectTransform* rectT, float from, float to, float duration);
    static UIAnimation* RotationZ(Engine::RectTransform* rectT, float to, float duration);
    static UIAnimation* RotationZ(Engine::RectTransform* rectT, float from, float to, float duration);
    static UIAnimation* Width(Engine::RectTransform* rectT, float to, float duration);
    static UIAnimation* Width(Engine::RectTransform* rectT, float from, float to, float duration);
    static UIAnimation* Height(Engine::RectTransform* rectT, float to, float duration);
    static UIAnimation* Height(Engine::RectTransform* rectT, float from, float to, float duration);
    static UIAnimation* Alpha(Engine::CanvasGroup* groupFader, float to, float duration);
    static UIAnimation* Alpha(Engine::CanvasGroup* groupFader, float from, float to, float duration);
    static UIAnimation* Color(Engine::Graphic* graphic, RgbaColor to, float duration);
    static UIAnimation* Color(Engine::Graphic* graphic, RgbaColor from, RgbaColor to, float duration);
    // Fades the label out, sets its text, fades it back in (EaseOut, half the duration each);
    // already playing when it returns. Returns the fade-out tween.
    static UIAnimation* SwapText(Engine::Text* uiText, std::string text, float duration);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    // Resolves the target of the type on this object.
    void Init();
    // False, with the error logged, when the type's target is missing.
    bool Check() const;
    void SetFromValue();
    void ApplyValue(float t);
    void Finish();
    Engine::Routine DelayedStart(float delay);
    static UIAnimation* MakeFloat(Type type, Engine::Component* target, std::optional<float> from, float to,
                                  float duration);
    static UIAnimation* MakeColor(Engine::Graphic* graphic, std::optional<RgbaColor> from, RgbaColor to,
                                  float duration);

    float elapsedTime = 0;
    bool isPlaying = false;
    // Resolved targets on this tween's object (which owns them); none until Init() finds them.
    Engine::RectTransform* rectT = nullptr;
    Engine::Graphic* graphic = nullptr;
    Engine::CanvasGroup* groupFader = nullptr;
    FinishedCallback onAnimationFinished;
};

} // namespace Cobaltine
