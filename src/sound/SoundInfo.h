#pragma once
// One catalogue entry of the sound manager (configuration), and one live playback of it.
#include "sound/SoundType.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class AudioClip;
class AudioPlayer;
} // namespace Engine

namespace Cobaltine {

struct SoundInfo {
    std::string id;
    // Shared by the catalogue and every playback of it, so a clip outlives the players that use
    // it. None when the file was missing or could not be decoded, or no audio device is open: the
    // entry still exists and plays silently (its failure was logged once, when it was loaded).
    std::shared_ptr<Engine::AudioClip> audioClip;
    SoundType type = SoundType::SoundEffect;
    bool playAndLoopOnStart = false;
    float clipVolume = 1; // the player volume, 0..1
};

// Makes the clip of an entry whose audioClip is none, the first time the sound manager plays it
// (SoundCatalogue::ClipsMadeOnFirstPlay): the clip, or none for a sound that stays silent (the
// source logs why). Main thread.
using SoundClipSource = std::function<std::shared_ptr<Engine::AudioClip>(const SoundInfo&)>;

struct PlayingSound {
    SoundInfo soundInfo;
    // Observer: the player lives on its own object "sound_<id>" under the sound manager, which
    // destroys that object when it removes this entry.
    Engine::AudioPlayer* audioSource = nullptr;
};

} // namespace Cobaltine
