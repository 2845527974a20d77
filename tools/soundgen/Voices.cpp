#include "Voices.h"

#include <algorithm>
#include <cmath>

namespace SoundGen {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double HighestPartial = 16000; // Hz

double RaisedCosine(double x) { // 0 at x <= 0, 1 at x >= 1, smooth in between
    x = std::clamp(x, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(Pi * x);
}

} // namespace

double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void Render(Buffer& out, const Note& note, const std::vector<Partial>& partials) {
    const long long first = std::llround(note.start * SampleRate);
    const long long frames = std::llround(note.length * SampleRate);
    const double panAngle = (std::clamp(note.pan, -1.0, 1.0) + 1) * Pi / 4;
    const double gl = std::cos(panAngle) * note.gain, gr = std::sin(panAngle) * note.gain;
    // Each partial is a rotating phasor (c, s): one complex multiply per sample instead of a sine;
    // a gliding note recomputes its step every block of samples.
    struct Live {
        double c, s, stepC, stepS, amplitude, decayPerFrame, ratio;
    };
    std::vector<Live> live;
    for (const Partial& p : partials)
        if (note.freq * p.ratio < HighestPartial)
            live.push_back({std::cos(note.phase), std::sin(note.phase), 1, 0, p.amplitude,
                            p.decay > 0 ? std::exp(-1.0 / (p.decay * SampleRate)) : 1.0, p.ratio});
    constexpr long long Block = 64;
    for (long long i = 0; i < frames; ++i) {
        const double t = double(i) / SampleRate;
        if (i % Block == 0) {
            const double f = note.freq * std::pow(2.0, note.glide * (t / note.length) / 12.0);
            for (Live& p : live) {
                const double w = 2 * Pi * f * p.ratio / SampleRate;
                p.stepC = std::cos(w);
                p.stepS = std::sin(w);
                const double norm = 1 / std::sqrt(p.c * p.c + p.s * p.s); // keeps rounding from drifting
                p.c *= norm;
                p.s *= norm;
            }
        }
        const double env = RaisedCosine(t / note.attack) * RaisedCosine((note.length - t) / note.release) *
                           (1 - note.tremolo * 0.5 * (1 - std::cos(2 * Pi * note.tremoloRate * t)));
        double sum = 0;
        for (Live& p : live) {
            sum += p.amplitude * p.s;
            const double c = p.c * p.stepC - p.s * p.stepS;
            p.s = p.s * p.stepC + p.c * p.stepS;
            p.c = c;
            p.amplitude *= p.decayPerFrame;
        }
        sum *= env;
        out.Add(first + i, float(sum * gl), float(sum * gr));
    }
}

// A struck wooden bar: the fundamental rings, the overtones near 4x and 10x (the bar's tuned
// modes) are short, which gives the soft knock of the mallet.
const std::vector<Partial>& Marimba() {
    static const std::vector<Partial> p{{1, 1, 0.45}, {3.93, 0.22, 0.07}, {9.2, 0.05, 0.02}, {2, 0.06, 0.15}};
    return p;
}
// A small bell: slightly inharmonic partials that fade faster the higher they are.
const std::vector<Partial>& Bell() {
    static const std::vector<Partial> p{
        {1, 1, 1.1}, {2.0, 0.35, 0.6}, {2.76, 0.22, 0.35}, {4.07, 0.1, 0.2}, {5.4, 0.06, 0.12}};
    return p;
}
// A plucked, felted string: nearly a sine with a little warmth; the arpeggio of the music.
const std::vector<Partial>& SoftPluck() {
    static const std::vector<Partial> p{{1, 1, 0.9}, {2, 0.25, 0.4}, {3, 0.08, 0.25}, {4, 0.03, 0.15}};
    return p;
}
// A soft wooden tick for buttons: a short tone, no noise.
const std::vector<Partial>& WoodTick() {
    static const std::vector<Partial> p{{1, 1, 0.035}, {2.42, 0.25, 0.012}, {4.1, 0.06, 0.006}};
    return p;
}
// A warm sustained pad: harmonics falling off steeply (like a strongly filtered saw).
const std::vector<Partial>& Pad() {
    static const std::vector<Partial> p{{1, 1, 0},    {2, 0.32, 0}, {3, 0.14, 0},
                                        {4, 0.06, 0}, {5, 0.03, 0}, {6, 0.015, 0}};
    return p;
}
const std::vector<Partial>& Bass() {
    static const std::vector<Partial> p{{1, 1, 0}, {2, 0.18, 0}, {3, 0.05, 0}};
    return p;
}
// A rounded low tone for a gentle "not there".
const std::vector<Partial>& Boop() {
    static const std::vector<Partial> p{{1, 1, 0.16}, {2, 0.15, 0.08}, {3, 0.04, 0.05}};
    return p;
}

} // namespace SoundGen
