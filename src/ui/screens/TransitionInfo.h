#pragma once
// How a screen is shown or hidden: configured per screen and per direction (Screen::showTransition,
// Screen::hideTransition).
#include "common/Callback.h"
#include "ui/AnimationCurve.h"
#include "ui/UIAnimation.h"

namespace Cobaltine {

struct TransitionInfo {
    enum class Type { Fade = 0, Swipe = 1 };
    // Invoked at every transition in this direction, after the transition has started.
    using OnTransitionEvent = Callback<>;

    // False: the screen is switched on or off at once.
    bool animate = false;
    Type animationType = Type::Fade;
    // Seconds.
    float animationDuration = 0.3f;
    UIAnimation::Style animationStyle = UIAnimation::Style::EaseOut;
    // Easing used when animationStyle is Custom.
    AnimationCurve animationCurve;
    OnTransitionEvent onTransition;
};

} // namespace Cobaltine
