/*
 * Steps the end-of-picture animation by frame time and drives the outline fade and the confetti
 * from one clock. Play resets that clock, OnUpdate advances it until Duration, and Finished runs
 * only when that end is reached. Either helper may be null.
 */
#include "ui/game/CompletionReveal.h"

#include "engine/Scene.h"
#include "levels/LevelData.h"
#include "picture/OutlineFade.h"
#include "ui/game/Confetti.h"

#include <algorithm>
#include <functional>

namespace Cobaltine::Tintwork {

namespace {
float Ramp(float t, float from, float to) {
    return std::clamp((t - from) / (to - from), 0.0f, 1.0f);
}
float Smooth(float u) {
    return u * u * (3 - 2 * u);
}
} // namespace

float CompletionReveal::StrengthAt(float t) {
    const float out = Smooth(Ramp(t, FadeOutStart, FadeOutEnd));
    const float back = Smooth(Ramp(t, SoftLineStart, SoftLineEnd));
    // At 0.45 s the fade is half way, strength 0.5; at 1.45 s the return is half way, 1 - 0.5 *
    // 0.4 = 0.8.
    return out * (1 - back * (1 - SoftLineStrength));
}

void CompletionReveal::Play(LevelData& level) {
    Stop();
    playing = true;
    elapsed = 0;
    // The fade is drawn on the first frame of the reveal, once the last region shows coloured.
    fadeReady = false;
    if (confetti && level.LevelFileData()) {
        const uint32_t seed = uint32_t(std::hash<std::string>{}(level.Id()));
        confetti->Start(level.LevelFileData()->colors, seed);
    }
}

void CompletionReveal::Stop() {
    if (!playing)
        return;
    playing = false;
    if (confetti)
        confetti->Stop();
    if (outlineFade)
        outlineFade->Clear();
}

void CompletionReveal::Clear() {
    Stop();
    // Stop does nothing once the reveal has ended, so the soft line left standing is removed here.
    if (outlineFade)
        outlineFade->Clear();
}

void CompletionReveal::OnUpdate() {
    if (!playing)
        return;
    // Tried again each frame until Prepare succeeds; the clock runs on meanwhile.
    if (!fadeReady && outlineFade)
        fadeReady = outlineFade->Prepare();
    elapsed += GetScene().DeltaTime();
    if (fadeReady)
        outlineFade->SetStrength(StrengthAt(elapsed));
    if (elapsed < Duration)
        return;
    // Cleared before Finished runs, so a listener may call Play again.
    playing = false;
    if (fadeReady)
        outlineFade->SetStrength(SoftLineStrength);
    if (confetti)
        confetti->Stop();
    Finished.Invoke();
}

} // namespace Cobaltine::Tintwork
