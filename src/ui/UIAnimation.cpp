/*
 * Moves one property of its object from a start to an end value over time. Play() resolves and
 * checks the target, may sample the start value, and arms the run at once or through a delay
 * routine. OnUpdate() then adds frame time to elapsedTime and writes the eased value while
 * isPlaying is set, until Finish() ends the run or plays it again. The configuration fields are
 * read afresh on every write, so a change made mid-run shows from the next frame. The factories
 * only fill in a reused or new tween, and SwapText() chains two of them through the finish
 * callback.
 */
#include "ui/UIAnimation.h"

#include "common/Format.h"
#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/gfx/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <memory>

namespace Cobaltine {
namespace {

// Types that Check() refuses without a rect. Scale and rotation are left out on purpose: on an
// object without a rect they still run their time and reach Finish(), only writing nothing.
bool NeedsRect(UIAnimation::Type type) {
    using T = UIAnimation::Type;
    return type == T::PositionX || type == T::PositionY || type == T::Width || type == T::Height;
}

RgbaColor Lerp(RgbaColor a, RgbaColor b, float e) {
    // Does not clamp e, so the caller must keep it in 0..1 to stay between the two colours. From
    // 0.2 to 0.6 at e = 0.5 a channel gives 0.4.
    return {a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e, a.a + (b.a - a.a) * e};
}

} // namespace

// The views point at string literals, so callers may keep them.
std::string_view UIAnimation::TypeName(Type type) {
    switch (type) {
    case Type::PositionX:
        return "PositionX";
    case Type::PositionY:
        return "PositionY";
    case Type::ScaleX:
        return "ScaleX";
    case Type::ScaleY:
        return "ScaleY";
    case Type::RotationZ:
        return "RotationZ";
    case Type::Width:
        return "Width";
    case Type::Height:
        return "Height";
    case Type::Color:
        return "Color";
    case Type::Alpha:
        return "Alpha";
    }
    return "Unknown";
}

// At u = 0.5 Linear gives 0.5, EaseIn 0.125 and EaseOut 0.875.
float UIAnimation::EasedTime(Style style, float u, const AnimationCurve& curve) {
    switch (style) {
    case Style::Linear:
        return u;
    case Style::EaseIn:
        return u * u * u;
    case Style::EaseOut: {
        // EaseOut is EaseIn mirrored: the cube is taken of the time left, so the speed is highest
        // at the start and zero at the end.
        const float v = 1 - u;
        return 1 - v * v * v;
    }
    case Style::Custom:
        // A curve without keys gives 0, which holds the tween at its start value; one that does
        // not end at 1 leaves the property short of or past the end value.
        return curve.Evaluate(u);
    }
    // A style outside the enumeration runs as linear.
    return u;
}

void UIAnimation::SetOnAnimationFinished(FinishedCallback::Handler handler) {
    onAnimationFinished.Clear();
    if (handler)
        onAnimationFinished.Add(std::move(handler));
}

// --- the run ---

void UIAnimation::Init() {
    // Looked up again on every Play(), so the rect found by an earlier run is not relied on.
    if (NeedsRect(type) || type == Type::ScaleX || type == Type::ScaleY || type == Type::RotationZ)
        rectT = Object().GetComponent<Engine::RectTransform>();
    else if (type == Type::Color) {
        // A graphic handed to the Color factory stays the target while it is on this object.
        if (!graphic || graphic->IsDestroyed() || &graphic->Object() != &Object())
            graphic = Object().GetComponent<Engine::Graphic>();
    } else if (type == Type::Alpha)
        groupFader = Object().GetComponent<Engine::CanvasGroup>();
}

bool UIAnimation::Check() const {
    // Serves as both the failure flag and the message; {0} is the type's name and {1} the
    // object's. Init() must have run first, since only the resolved pointers are tested.
    const char* missing = nullptr;
    if (NeedsRect(type) && !rectT)
        missing = "[UIAnimation] Cannot play {0} animation on {1}. The object has no RectTransform.";
    else if (type == Type::Color && !graphic)
        missing = "[UIAnimation] Cannot play {0} animation on {1}. The object has no Graphic to colour.";
    else if (type == Type::Alpha && !groupFader)
        missing = "[UIAnimation] Cannot play {0} animation on {1}. The object has no CanvasGroup.";
    if (!missing)
        return true;
    LogError(Format(missing, TypeName(type), Object().Name()));
    return false;
}

void UIAnimation::Play() {
    // A start still waiting for an earlier Play's delay would restart this run later.
    StopAllRoutines();
    // The order matters from here: the target must be resolved before it is checked, and checked
    // before it is sampled or written.
    Init();
    if (!Check())
        return;
    // Must come before ApplyValue(0), which would otherwise write a stale start value that is then
    // sampled back.
    if (useCurrentFrom)
        SetFromValue();
    // Time 0 gives the start value for the built-in styles, but with a zero duration it already
    // gives the end value.
    if (startOnFirstFrame)
        ApplyValue(0);
    // While the delay runs isPlaying stays false, so OnUpdate() leaves the property alone. The
    // start value has been sampled by now, so a change to the property during the wait does not
    // move the start.
    if (startDelay > 0) {
        isPlaying = false;
        StartRoutine(DelayedStart(startDelay));
        return;
    }
    elapsedTime = 0;
    isPlaying = true;
}

Engine::Routine UIAnimation::DelayedStart(float delay) {
    // A delay of 0.1f widens to about 0.1000000015; less the slack it waits about 0.09999 seconds,
    // so a frame landing on 0.1 is not missed.
    co_await Engine::WaitForSeconds(double(delay) - TimeSlack);
    // Arms the run just as Play() does without a delay.
    elapsedTime = 0;
    isPlaying = true;
}

void UIAnimation::Stop() {
    // Both steps are needed: the flag halts a run in progress, while a run still in its delay has
    // the flag off and lives only in its routine.
    isPlaying = false;
    StopAllRoutines();
}

void UIAnimation::OnFirstFrame() {
    if (playOnStart)
        Play();
}

void UIAnimation::OnUpdate() {
    if (!isPlaying)
        return;
    // Added before the value is written, so the first update shows the tween one frame in, not at
    // time 0.
    elapsedTime += GetScene().DeltaTime();
    // A run that ends this frame shows exactly its end value, even when it ends by the slack.
    const bool ends = elapsedTime + TimeSlack >= duration;
    // Passing the duration itself makes the normalized time exactly 1. The write must precede
    // Finish(), which may swap the end values or start the next run.
    ApplyValue(ends ? duration : elapsedTime);
    if (ends)
        Finish();
}

void UIAnimation::Finish() {
    // Cleared before the handlers run, so a Play() made by a handler is not undone afterwards.
    isPlaying = false;
    switch (loopType) {
    case LoopType::None: {
        // Marked for removal before the handlers run, so a handler that asks a factory for the
        // same type gets a new component instead of this dying one. SwapText() relies on this.
        if (destroyOnFinish)
            Destroy();
        onAnimationFinished.Invoke(&Object());
        return;
    }
    case LoopType::Reverse:
        // Cleared so that Play() keeps the swapped start: a run from 0 to 10 is followed by one
        // from 10 to 0. Both pairs are swapped whatever the type, as a tween uses just one of
        // them.
        useCurrentFrom = false;
        std::swap(fromValue, toValue);
        std::swap(fromColor, toColor);
        Play();
        return;
    case LoopType::Repeat:
        // Every run goes from the same start: one sampled from the property is kept, not
        // re-sampled at the end value (which would leave the repeats standing still).
        useCurrentFrom = false;
        // Waits startDelay again and restarts from time 0, so frame time past the end of the last
        // run is not carried over. Loops never reach the finish callback.
        Play();
        return;
    }
}

// The reading counterpart of ApplyValue(): each type must sample the same property that is written
// there. Without a target the configured start value stays.
void UIAnimation::SetFromValue() {
    switch (type) {
    case Type::PositionX:
        if (rectT)
            fromValue = rectT->AnchoredPosition().x;
        break;
    case Type::PositionY:
        if (rectT)
            fromValue = rectT->AnchoredPosition().y;
        break;
    case Type::ScaleX:
        if (rectT)
            fromValue = rectT->LocalScale().x;
        break;
    case Type::ScaleY:
        if (rectT)
            fromValue = rectT->LocalScale().y;
        break;
    case Type::RotationZ:
        if (rectT)
            fromValue = rectT->LocalRotation();
        break;
    case Type::Width:
        if (rectT)
            fromValue = rectT->SizeDelta().x;
        break;
    case Type::Height:
        if (rectT)
            fromValue = rectT->SizeDelta().y;
        break;
    case Type::Color:
        if (graphic)
            fromColor = graphic->Color();
        break;
    case Type::Alpha:
        if (groupFader)
            fromValue = groupFader->Alpha();
        break;
    }
}

void UIAnimation::ApplyValue(float t) {
    // A zero duration would divide by zero, so it counts as finished. With a duration of 0.5, t =
    // 0.125 gives u = 0.25; EaseOut turns that into about 0.578, and a tween from 0 to 100 writes
    // about 57.8.
    const float u = duration > 0 ? std::min(t, duration) / duration : 1.0f;
    const float e = EasedTime(style, u, animationCurve);
    // Unclamped: a custom curve may overshoot the end value on purpose.
    const float value = fromValue + (toValue - fromValue) * e;
    switch (type) {
    case Type::PositionX:
        if (rectT) {
            // The other axis is read back and written unchanged, so an X and a Y tween can run on
            // one rect together. Scale and size below do the same.
            Vec2 p = rectT->AnchoredPosition();
            rectT->SetAnchoredPosition({value, p.y});
        }
        break;
    case Type::PositionY:
        if (rectT) {
            Vec2 p = rectT->AnchoredPosition();
            rectT->SetAnchoredPosition({p.x, value});
        }
        break;
    case Type::ScaleX:
        if (rectT) {
            Vec3 s = rectT->LocalScale();
            rectT->SetLocalScale({value, s.y, s.z});
        }
        break;
    case Type::ScaleY:
        if (rectT) {
            Vec3 s = rectT->LocalScale();
            rectT->SetLocalScale({s.x, value, s.z});
        }
        break;
    // The angle is blended as a plain number, not by the shortest way round: 350 to 10 turns back
    // through 180.
    case Type::RotationZ:
        if (rectT)
            rectT->SetLocalRotation(value);
        break;
    case Type::Width:
        if (rectT) {
            Vec2 s = rectT->SizeDelta();
            rectT->SetSizeDelta({value, s.y});
        }
        break;
    case Type::Height:
        if (rectT) {
            Vec2 s = rectT->SizeDelta();
            rectT->SetSizeDelta({s.x, value});
        }
        break;
    case Type::Color:
        // A colour has no meaning outside its range: the curve's overshoot stops at the end colour.
        if (graphic)
            graphic->SetColor(Lerp(fromColor, toColor, std::clamp(e, 0.0f, 1.0f)));
        break;
    case Type::Alpha:
        if (groupFader)
            groupFader->SetAlpha(value);
        break;
    }
}

// --- operations on every tween of an object ---

void UIAnimation::PlayAllById(Engine::GameObject& object, std::string_view id) {
    // Plays in component order. A tween whose target is missing logs its error and the rest still
    // play.
    for (UIAnimation* a : GetAnimationsById(object, id))
        a->Play();
}

void UIAnimation::StopAllById(Engine::GameObject& object, std::string_view id) {
    for (UIAnimation* a : GetAnimationsById(object, id))
        a->Stop();
}

// Unlike GetOrAdd() this does not test IsDestroyed(), so the result may be about to go; use
// GetOrAdd() to get a tween to configure.
UIAnimation* UIAnimation::GetAnimation(Engine::GameObject& object, Type type) {
    // Components() still lists components marked for removal until the end of the frame.
    for (auto& c : object.Components())
        if (auto* a = dynamic_cast<UIAnimation*>(c.get()); a && a->type == type)
            return a;
    return nullptr;
}

std::vector<UIAnimation*> UIAnimation::GetAnimationsById(Engine::GameObject& object, std::string_view id) {
    std::vector<UIAnimation*> out;
    for (UIAnimation* a : object.GetComponents<UIAnimation>())
        if (a->id == id)
            out.push_back(a);
    return out;
}

void UIAnimation::DestroyAllAnimations(Engine::GameObject& object) {
    for (UIAnimation* a : object.GetComponents<UIAnimation>()) {
        // Stopping first keeps the tween from writing its property or reaching Finish() in what is
        // left of the frame.
        a->Stop();
        a->Destroy();
    }
}

UIAnimation& UIAnimation::GetOrAdd(Engine::GameObject& object, Type type) {
    for (auto& c : object.Components())
        if (auto* a = dynamic_cast<UIAnimation*>(c.get()); a && !a->IsDestroyed() && a->type == type)
            return *a;
    // Only the type is set here; the other fields keep their defaults until the factory or caller
    // fills them in.
    return object.AddConfigured<UIAnimation>([type](UIAnimation& a) { a.type = type; });
}

// --- factories ---

UIAnimation* UIAnimation::MakeFloat(Type type, Engine::Component* target, std::optional<float> from, float to,
                                    float duration) {
    if (!target) {
        LogError(Format("[UIAnimation] Cannot create {0} animation without a target.", TypeName(type)));
        return nullptr;
    }
    // A reused tween keeps the style, loop, delay, id and handlers of its earlier use, since only
    // the fields below are overwritten.
    UIAnimation& a = GetOrAdd(target->Object(), type);
    a.duration = duration;
    a.destroyOnFinish = true;
    a.toValue = to;
    // Assigned in both cases, because a reused tween may still carry the flag from an earlier
    // call.
    a.useCurrentFrom = !from.has_value();
    if (from)
        a.fromValue = *from;
    return &a;
}

UIAnimation* UIAnimation::MakeColor(Engine::Graphic* target, std::optional<RgbaColor> from, RgbaColor to,
                                    float duration) {
    if (!target) {
        LogError(
            Format("[UIAnimation] Cannot create {0} animation without a target.", TypeName(Type::Color)));
        return nullptr;
    }
    UIAnimation& a = GetOrAdd(target->Object(), Type::Color);
    // Lets Init() keep this very graphic rather than look up one on the object.
    a.graphic = target;
    a.duration = duration;
    a.destroyOnFinish = true;
    a.toColor = to;
    a.useCurrentFrom = !from.has_value();
    if (from)
        a.fromColor = *from;
    return &a;
}

// The factories from here on choose only the type and whether a start value is given; MakeFloat()
// and MakeColor() do the null check and the setup.
UIAnimation* UIAnimation::PositionX(Engine::RectTransform* r, float to, float d) {
    return MakeFloat(Type::PositionX, r, std::nullopt, to, d);
}
UIAnimation* UIAnimation::PositionX(Engine::RectTransform* r, float from, float to, float d) {
    return MakeFloat(Type::PositionX, r, from, to, d);
}
UIAnimation* UIAnimation::PositionY(Engine::RectTransform* r, float to, float d) {
    return MakeFloat(Type::PositionY, r, std::nullopt, to, d);
}
UIAnimation* UIAnimation::PositionY(Engine::RectTransform* r, float from, float to, float d) {
    return MakeFloat(Type::PositionY, r, from, to, d);
}
UIAnimation* UIAnimation::ScaleX(Engine::RectTransform* r, float to, float d) {
    return MakeFloat(Type::ScaleX, r, std::nullopt, to, d);
}
UIAnimation* UIAnimation::ScaleX(Engine::RectTransform* r, float from, float to, float d) {
    return MakeFloat(Type::ScaleX, r, from, to, d);
}
UIAnimation* UIAnimation::ScaleY(Engine::RectTransform* r, float to, float d) {
    return MakeFloat(Type::ScaleY, r, std::nullopt, to, d);
}
UIAnimation* UIAnimation::ScaleY(Engine::RectTransform* r, float from, float to, float d) {
    return MakeFloat(Type::ScaleY, r, from, to, d);
}
UIAnimation* UIAnimation::RotationZ(Engine::RectTransform* r, float to, float d) {
    return MakeFloat(Type::RotationZ, r, std::nullopt, to, d);
}
UIAnimation* UIAnimation::RotationZ(Engine::RectTransform* r, float from, float to, float d) {
    return MakeFloat(Type::RotationZ, r, from, to, d);
}
UIAnimation* UIAnimation::Width(Engine::RectTransform* r, float to, float d) {
    return MakeFloat(Type::Width, r, std::nullopt, to, d);
}
UIAnimation* UIAnimation::Width(Engine::RectTransform* r, float from, float to, float d) {
    return MakeFloat(Type::Width, r, from, to, d);
}
UIAnimation* UIAnimation::Height(Engine::RectTransform* r, float to, float d) {
    return MakeFloat(Type::Height, r, std::nullopt, to, d);
}
UIAnimation* UIAnimation::Height(Engine::RectTransform* r, float from, float to, float d) {
    return MakeFloat(Type::Height, r, from, to, d);
}
// The group serves only to reach its object; Init() looks the fader up again when the tween is
// played.
UIAnimation* UIAnimation::Alpha(Engine::CanvasGroup* g, float to, float d) {
    return MakeFloat(Type::Alpha, g, std::nullopt, to, d);
}
UIAnimation* UIAnimation::Alpha(Engine::CanvasGroup* g, float from, float to, float d) {
    return MakeFloat(Type::Alpha, g, from, to, d);
}
UIAnimation* UIAnimation::Color(Engine::Graphic* g, RgbaColor to, float d) {
    return MakeColor(g, std::nullopt, to, d);
}
UIAnimation* UIAnimation::Color(Engine::Graphic* g, RgbaColor from, RgbaColor to, float d) {
    return MakeColor(g, from, to, d);
}

UIAnimation* UIAnimation::SwapText(Engine::Text* uiText, std::string text, float duration) {
    if (!uiText) {
        LogError(
            Format("[UIAnimation] Cannot create {0} animation without a target.", TypeName(Type::Color)));
        return nullptr;
    }
    // Only the red, green and blue of the label are kept. Its current alpha is ignored: the fade
    // runs from 1 to 0, then back to 1.
    RgbaColor start = uiText->Color();
    RgbaColor end = start;
    start.a = 1;
    end.a = 0;
    // A duration of 0.4 gives two fades of 0.2 seconds.
    const float half = duration * 0.5f;
    UIAnimation* fadeOut = Color(uiText, start, end, half);
    fadeOut->style = Style::EaseOut;
    // Runs from Finish() of the fade-out, which is marked for removal by then, so Color() inside
    // makes or finds another tween. The lambda is mutable because it flips the alphas in its own
    // copies of the colours.
    fadeOut->OnAnimationFinished().Add(
        [uiText, text = std::move(text), start, end, half](Engine::GameObject*) mutable {
            // Set while the label is at alpha 0, so the change of text is not seen.
            uiText->SetText(text);
            start.a = 0;
            end.a = 1;
            UIAnimation* fadeIn = Color(uiText, start, end, half);
            fadeIn->style = Style::EaseOut;
            fadeIn->Play();
        });
    // The handler can run no sooner than a later OnUpdate(), even with a zero duration.
    fadeOut->Play();
    return fadeOut;
}

} // namespace Cobaltine
