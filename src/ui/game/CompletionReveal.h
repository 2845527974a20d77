#pragma once
// The reveal of a finished picture, between its last region and the completion layer: the
// outlines fade out (OutlineFade, strength 0 to 1), confetti in the palette's colours falls over
// the picture, and the outlines come back as a soft line (they end at SoftLineStrength, and stay so
// while the finished picture is shown); then Finished runs, once, and the screen shows its
// completion layer.
//
// The reveal only shows: the level was completed, awarded and recorded in its progress before it
// starts, so leaving during it (Stop) loses nothing; Finished does not run then. Timeline in
// seconds from Play, stepped by the scene's frame time. Main thread only.
#include "common/Callback.h"
#include "engine/Component.h"

#include <cstdint>

namespace Cobaltine::Tintwork {

class Confetti;
class LevelData;
class OutlineFade;

class CompletionReveal : public Engine::Component {
public:
    static constexpr float Duration = 1.8f;
    static constexpr float FadeOutStart = 0.15f, FadeOutEnd = 0.75f;
    static constexpr float SoftLineStart = 1.2f, SoftLineEnd = 1.7f;
    // The outline fade's strength at the end: outlines at 40 % of their darkness.
    static constexpr float SoftLineStrength = 0.6f;

    // --- configuration ---
    OutlineFade* outlineFade = nullptr; // observer; may be none (no fade)
    Confetti* confetti = nullptr;       // observer; may be none (no confetti)
    Callback<> Finished;

    // The outline fade's strength t seconds into the reveal.
    static float StrengthAt(float t);

    // Starts the reveal of the level (its palette gives the confetti colours).
    void Play(LevelData& level);
    // Ends a running reveal without Finished (the player left); the fade and confetti go.
    void Stop();
    // Takes the fade away too (a new picture).
    void Clear();
    bool Playing() const { return playing; }
    float Elapsed() const { return elapsed; }

protected:
    void OnUpdate() override;

private:
    bool playing = false;
    bool fadeReady = false;
    float elapsed = 0;
};

} // namespace Cobaltine::Tintwork
