#pragma once
// Every sound the game ships, composed from the voices. Effects are one-shots ending in a fade to
// zero; the music is a circular buffer whose end joins its start without a seam.
#include "Buffer.h"

#include <string>
#include <vector>

namespace SoundGen {

// Target levels (max momentary loudness, see Levels.h): every effect at one loudness, the music
// ten loudness units below it so it stays in the background. Peaks must stay at or below PeakLimit.
constexpr double EffectLoudness = -19;
constexpr double MusicLoudness = -29;
constexpr double PeakLimit = -1.5; // dBFS

struct SoundSpec {
    std::string name; // file name without ".wav"; the catalogue id
    bool music;
    Buffer (*compose)();
};

const std::vector<SoundSpec>& AllSounds();

Buffer RegionColored();
Buffer LevelCompleted();
Buffer HintUsed();
Buffer ButtonClick();
Buffer PopupOpen();
Buffer WrongTap();
Buffer MusicLoop();

// Fades the last `seconds` of a buffer to zero (a raised-cosine release), so the reverb tail of
// an effect ends in silence rather than being cut.
void FadeOutEnd(Buffer& buffer, double seconds);

} // namespace SoundGen
