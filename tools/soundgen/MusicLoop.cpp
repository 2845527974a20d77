// The background music: a calm loop of exactly 64 s (20 bars of 4/4 at 75 beats per minute) in
// C major. A warm pad holds each chord for two bars and crossfades into the next, a soft bass
// sustains the root, a felted pluck plays eighth-note arpeggios through the chord tones, and a
// quiet bell line sings over the middle section. The progression ends on G and resolves to the
// C it starts with, so the loop point also lands musically; everything is rendered into a circular
// buffer (tails wrap to the start) and the reverb runs the loop twice, so it joins without a click.
#include "Reverb.h"
#include "Sounds.h"
#include "Voices.h"

#include <cmath>
#include <cstdint>

namespace SoundGen {
namespace {

constexpr double Beat = 0.8; // seconds (75 bpm)
constexpr double Bar = 4 * Beat;
constexpr int BarsPerChord = 2;
constexpr double ChordLength = BarsPerChord * Bar;

struct Chord {
    int bass;
    std::vector<int> pad;      // sustained tones
    std::vector<int> arpeggio; // five chord tones, low to high
};

const std::vector<Chord>& Progression() {
    static const std::vector<Chord> chords{
        {48, {64, 67, 71, 74}, {72, 76, 79, 83, 86}}, // Cmaj9
        {45, {57, 64, 67, 72}, {69, 72, 76, 79, 84}}, // Am7
        {41, {57, 60, 64, 69}, {65, 69, 72, 76, 81}}, // Fmaj7
        {43, {59, 62, 67, 69}, {67, 71, 74, 79, 81}}, // G add9
        {40, {59, 62, 64, 67}, {64, 67, 71, 74, 79}}, // Em7
        {45, {60, 64, 67, 69}, {69, 72, 76, 79, 84}}, // Am7
        {50, {60, 62, 65, 69}, {62, 65, 69, 72, 77}}, // Dm7
        {43, {60, 65, 69, 74}, {67, 69, 72, 77, 79}}, // F/G
        {41, {57, 64, 67, 72}, {65, 69, 72, 76, 79}}, // Fmaj9
        {43, {62, 67, 71, 74}, {67, 71, 74, 79, 83}}, // G
    };
    return chords;
}

// Arpeggio patterns: indices into the chord's five tones, -1 a rest. The first bar of a chord
// climbs and turns, the second settles and breathes before the change.
constexpr int RisingBar[8] = {0, 2, 4, 2, 3, 2, 1, 2};
constexpr int SettlingBar[8] = {4, 3, 2, 1, 2, 0, 1, -1};

// A small deterministic variation of loudness, so repeated notes do not sound mechanical.
double Humanise(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1u << 24); // 0..1
}

} // namespace

Buffer MusicLoop() {
    const std::vector<Chord>& chords = Progression();
    Buffer b(size_t(chords.size() * ChordLength * SampleRate + 0.5), true);
    uint32_t random = 12345;
    for (size_t c = 0; c < chords.size(); ++c) {
        const Chord& chord = chords[c];
        const double start = double(c) * ChordLength;
        // Pad: three copies of each tone, detuned by a few cents and spread across the stereo field.
        for (int tone : chord.pad)
            for (int v = -1; v <= 1; ++v)
                Render(b,
                       {.start = start,
                        .freq = Midi(tone + 0.07 * v),
                        .length = ChordLength + 1.2,
                        .attack = 1.4,
                        .release = 1.6,
                        .gain = 0.085,
                        .pan = 0.6 * v,
                        .tremolo = 0.15,
                        .tremoloRate = 0.125,
                        .phase = 6.283 * Humanise(random)},
                       Pad());
        Render(b,
               {.start = start,
                .freq = Midi(chord.bass),
                .length = ChordLength + 0.3,
                .attack = 0.08,
                .release = 0.7,
                .gain = 0.38},
               Bass());
        for (int bar = 0; bar < BarsPerChord; ++bar) {
            const int* pattern = bar == 0 ? RisingBar : SettlingBar;
            for (int e = 0; e < 8; ++e) {
                if (pattern[e] < 0)
                    continue;
                const double accent = e == 0 ? 1.0 : (e % 2 == 0 ? 0.8 : 0.65);
                Render(b,
                       {.start = start + bar * Bar + e * Beat / 2,
                        .freq = Midi(chord.arpeggio[size_t(pattern[e])]),
                        .length = 1.6,
                        .attack = 0.008,
                        .release = 0.8,
                        .gain = 0.42 * accent * (0.9 + 0.2 * Humanise(random)),
                        .pan = (e % 2 ? 0.25 : -0.25)},
                       SoftPluck());
            }
        }
    }
    // A quiet bell line over the middle chords (Em7, Am7, Dm7, F/G), one note on each bar's first
    // beat and one on its third.
    const int melody[] = {79, 83, 84, 79, 81, 77, 79, 74, 76, 79, 77, 74, 72, 74, 79, 77};
    for (int i = 0; i < 16; ++i)
        Render(b,
               {.start = 4 * ChordLength + i * 2 * Beat,
                .freq = Midi(melody[i]),
                .length = 2.4,
                .attack = 0.01,
                .release = 1.5,
                .gain = 0.2,
                .pan = 0.15},
               Bell());
    AddReverb(b, {.wet = 0.35, .feedback = 0.84, .damping = 0.35});
    return b;
}

} // namespace SoundGen
