#pragma once
// The packaged sound catalogue, "settings/SoundCatalogue.json":
//
//     {"soundInfos": [{"id": "region-colored", "audioClip": "sounds/region-colored.wav",
//                      "type": "SoundEffect", "playAndLoopOnStart": false, "clipVolume": 0.8}, ...]}
//
// "audioClip" is a resource path (WAV or Ogg Vorbis); "type" is "SoundEffect" or "Music"; a missing
// member keeps its default (SoundEffect, false, 1). An entry without an id, with an unknown type or
// a volume outside 0..1 makes the whole document a wrong form (an empty catalogue, logged).
#include "common/components/SingletonSettingsAsset.h"
#include "sound/SoundInfo.h"

#include <string>
#include <vector>

namespace Cobaltine {

class SoundCatalogue : public SingletonSettingsAsset<SoundCatalogue> {
public:
    struct Entry {
        std::string id;
        std::string audioClip; // resource path
        SoundType type = SoundType::SoundEffect;
        bool playAndLoopOnStart = false;
        float clipVolume = 1;
    };

    const std::vector<Entry>& Entries() const { return entries; }

    // The catalogue with every clip from the packaged resources, in catalogue order: effects
    // decoded, music in WAV streamed from its file while it plays (only its header is read here).
    // A clip that is missing or cannot be decoded is logged once here and its entry stays, silent.
    // Without an open audio device nothing is decoded: one warning, and every entry is silent.
    std::vector<SoundInfo> LoadSoundInfos() const;
    // The same entries with no clip read yet, and the source that makes each entry's clip when the
    // sound manager first plays it (with the same logs as LoadSoundInfos, then), so building a
    // scene neither reads nor converts a sound file nor waits for the audio device. The warning
    // about a missing device comes once per source, at its first play.
    std::vector<SoundInfo> SoundInfosWithoutClips() const;
    SoundClipSource ClipsMadeOnFirstPlay() const;

protected:
    bool Load(const nlohmann::ordered_json& json) override;

private:
    friend class SingletonSettingsAsset<SoundCatalogue>;
    SoundCatalogue() = default;
    std::vector<Entry> entries;
};

} // namespace Cobaltine
