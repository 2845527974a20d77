#pragma once
// The instruments, each an additive voice rendered into a Buffer: a sum of sine partials, each with
// its own exponential decay, under a raised-cosine attack and a raised-cosine release that ends at
// exactly zero. Partials above 16 kHz are left out, so nothing folds over the Nyquist frequency.
#include "Buffer.h"

#include <vector>

namespace SoundGen {

struct Partial {
    double ratio;     // frequency over the note's fundamental
    double amplitude; // relative to the fundamental
    double decay;     // time constant in seconds; 0 = no decay (sustained)
};

struct Note {
    double start = 0;  // seconds into the buffer
    double freq = 440; // Hz
    double length = 1; // seconds from start to the end of the release
    double attack = 0.005;
    double release = 0.05; // the last `release` seconds fade to zero
    double gain = 1;
    double pan = 0;     // -1 left .. 1 right (equal power)
    double glide = 0;   // pitch drift in semitones over the note (a soft "bonk" falls slightly)
    double tremolo = 0; // depth of a slow amplitude wave (pads breathe)
    double tremoloRate = 0.2;
    double phase = 0; // start phase of every partial, radians
};

void Render(Buffer& out, const Note& note, const std::vector<Partial>& partials);

// A frequency from a MIDI note number (69 = A4 = 440 Hz), equal temperament.
double Midi(double note);

// Instrument partial sets.
const std::vector<Partial>& Marimba();
const std::vector<Partial>& Bell();
const std::vector<Partial>& SoftPluck();
const std::vector<Partial>& WoodTick();
const std::vector<Partial>& Pad();
const std::vector<Partial>& Bass();
const std::vector<Partial>& Boop();

} // namespace SoundGen
