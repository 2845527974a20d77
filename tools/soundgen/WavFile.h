#pragma once
// Writes a Buffer as a 16-bit PCM stereo WAV file at 48 kHz (rounded, not dithered: every sound
// ends in a fade to exact zero, and the quietest passages stay far above the 16-bit floor).
#include "Buffer.h"

#include <string>

namespace SoundGen {

bool WriteWav(const Buffer& buffer, const std::string& path);

} // namespace SoundGen
