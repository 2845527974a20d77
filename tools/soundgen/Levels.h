#pragma once
// Level measures used to set every sound's loudness.
//
// Loudness is the highest momentary loudness: the K-weighted mean square of both channels over
// 400 ms windows (every 100 ms), in LUFS, as broadcast loudness meters measure it. A clip shorter
// than a window counts the silence after it, so short clicks are not pushed up beyond what a
// listener hears. Peak is the largest sample magnitude, in dBFS.
#include "Buffer.h"

namespace SoundGen {

double MaxMomentaryLoudness(const Buffer& buffer);
double PeakDbfs(const Buffer& buffer);
// Scales the buffer so its MaxMomentaryLoudness is `lufs`.
void NormaliseLoudness(Buffer& buffer, double lufs);

} // namespace SoundGen
