#pragma once
// A small room: per channel eight damped feedback combs in parallel, then four allpasses in series
// (the classic Schroeder-Moorer structure), the right channel's delays a little longer than the
// left's for width. Adds `wet` of the reverberated signal to the dry one.
//
// A circular buffer (a music loop) is run through twice and the second pass kept: the tail that
// rings over the loop's end is then already present at its start, so the loop stays seamless.
#include "Buffer.h"

namespace SoundGen {

struct RoomSettings {
    double wet = 0.2;
    double feedback = 0.82; // comb feedback: the length of the tail
    double damping = 0.3;   // 0..1: how much each reflection loses its highs
};

void AddReverb(Buffer& buffer, const RoomSettings& room);

} // namespace SoundGen
