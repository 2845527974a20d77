#pragma once
// What a catalogued sound is, for the two switches that gate playback by kind.
namespace Cobaltine {

enum class SoundType { SoundEffect = 0, Music = 1 };

} // namespace Cobaltine
