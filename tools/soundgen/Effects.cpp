// The one-shot effects. Pitches are MIDI note numbers in C major, so effects that follow each other
// (a region coloured, then the picture finished) sit in one key with each other and the music.
#include "Reverb.h"
#include "Sounds.h"
#include "Voices.h"

#include <cmath>

namespace SoundGen {

const std::vector<SoundSpec>& AllSounds() {
    static const std::vector<SoundSpec> sounds{
        {"region-colored", false, &RegionColored},
        {"level-completed", false, &LevelCompleted},
        {"hint-used", false, &HintUsed},
        {"button-click", false, &ButtonClick},
        {"popup-open", false, &PopupOpen},
        {"wrong-tap", false, &WrongTap},
        {"music", true, &MusicLoop},
    };
    return sounds;
}

void FadeOutEnd(Buffer& buffer, double seconds) {
    const size_t n = buffer.Frames();
    const size_t fade = std::min(n, size_t(seconds * SampleRate));
    for (size_t k = 0; k < fade; ++k) {
        // k = 0 is the last frame (gain 0); k = fade is the first untouched one (gain 1).
        const double g = 0.5 - 0.5 * std::cos(3.14159265358979323846 * double(k) / double(fade));
        buffer.left[n - 1 - k] *= float(g);
        buffer.right[n - 1 - k] *= float(g);
    }
}

// A soft marimba stroke on G5 with a quiet octave below for body: short, round, pleasant when
// heard dozens of times in a row.
Buffer RegionColored() {
    Buffer b = Buffer::Seconds(0.9);
    Render(b, {.start = 0, .freq = Midi(79), .length = 0.8, .attack = 0.004, .release = 0.35, .gain = 1},
           Marimba());
    Render(b, {.start = 0, .freq = Midi(67), .length = 0.8, .attack = 0.006, .release = 0.35, .gain = 0.25},
           Marimba());
    AddReverb(b, {.wet = 0.12, .feedback = 0.74, .damping = 0.4});
    FadeOutEnd(b, 0.2);
    return b;
}

// A rising C major arpeggio (C5 E5 G5 C6) of marimba strokes, landing on a ringing bell chord.
Buffer LevelCompleted() {
    Buffer b = Buffer::Seconds(2.8);
    const int arpeggio[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        Render(b,
               {.start = 0.11 * i,
                .freq = Midi(arpeggio[i]),
                .length = 0.7,
                .attack = 0.004,
                .release = 0.3,
                .gain = 0.8,
                .pan = -0.3 + 0.2 * i},
               Marimba());
    const int chord[] = {72, 79, 84, 88};
    for (int i = 0; i < 4; ++i)
        Render(b,
               {.start = 0.46 + 0.015 * i,
                .freq = Midi(chord[i]),
                .length = 2.1,
                .attack = 0.006,
                .release = 1.4,
                .gain = 0.42,
                .pan = -0.35 + 0.23 * i},
               Bell());
    AddReverb(b, {.wet = 0.25, .feedback = 0.8, .damping = 0.35});
    FadeOutEnd(b, 0.5);
    return b;
}

// A sparkle: six quick bell notes climbing a pentatonic scale, alternating left and right, with a
// soft high shimmer over them.
Buffer HintUsed() {
    Buffer b = Buffer::Seconds(1.5);
    const int notes[] = {81, 84, 86, 88, 91, 93};
    for (int i = 0; i < 6; ++i)
        Render(b,
               {.start = 0.05 * i,
                .freq = Midi(notes[i]),
                .length = 0.75,
                .attack = 0.004,
                .release = 0.55,
                .gain = 0.8 - 0.06 * i,
                .pan = (i % 2 ? 0.4 : -0.4)},
               Bell());
    Render(b, {.start = 0.3, .freq = Midi(100), .length = 0.8, .attack = 0.03, .release = 0.6, .gain = 0.15},
           Bell());
    AddReverb(b, {.wet = 0.3, .feedback = 0.82, .damping = 0.3});
    FadeOutEnd(b, 0.4);
    return b;
}

// A soft wooden "tock": a short tone that drops slightly in pitch over a rounder body an octave
// down. Long enough (about 0.1 s) that it reaches the effects' loudness without a sharp peak.
Buffer ButtonClick() {
    Buffer b = Buffer::Seconds(0.16);
    Render(b,
           {.start = 0,
            .freq = Midi(86),
            .length = 0.13,
            .attack = 0.002,
            .release = 0.08,
            .gain = 1,
            .glide = -1},
           WoodTick());
    Render(b,
           {.start = 0,
            .freq = Midi(74),
            .length = 0.13,
            .attack = 0.003,
            .release = 0.08,
            .gain = 0.6,
            .glide = -1},
           WoodTick());
    FadeOutEnd(b, 0.03);
    return b;
}

// Two soft plucks a fifth apart (G5 then D6), rising like something opening.
Buffer PopupOpen() {
    Buffer b = Buffer::Seconds(0.8);
    Render(b, {.start = 0, .freq = Midi(79), .length = 0.5, .attack = 0.006, .release = 0.35, .gain = 0.8},
           SoftPluck());
    Render(b, {.start = 0.07, .freq = Midi(86), .length = 0.5, .attack = 0.006, .release = 0.35, .gain = 0.7},
           SoftPluck());
    AddReverb(b, {.wet = 0.15, .feedback = 0.76, .damping = 0.4});
    FadeOutEnd(b, 0.2);
    return b;
}

// A gentle "not there": two round low tones falling a major third (E4 to C4), never harsh.
Buffer WrongTap() {
    Buffer b = Buffer::Seconds(0.6);
    Render(b,
           {.start = 0,
            .freq = Midi(64),
            .length = 0.28,
            .attack = 0.01,
            .release = 0.18,
            .gain = 1,
            .glide = -0.4},
           Boop());
    Render(b,
           {.start = 0.14,
            .freq = Midi(60),
            .length = 0.36,
            .attack = 0.01,
            .release = 0.25,
            .gain = 0.9,
            .glide = -0.4},
           Boop());
    AddReverb(b, {.wet = 0.08, .feedback = 0.72, .damping = 0.45});
    FadeOutEnd(b, 0.12);
    return b;
}

} // namespace SoundGen
