#include "sound/SoundCatalogue.h"

#include "common/Format.h"
#include "common/Log.h"
#include "engine/sdl/Audio.h"
#include "engine/sdl/AudioClip.h"

#include <algorithm>

namespace Cobaltine {

bool SoundCatalogue::Load(const nlohmann::ordered_json& json) {
    auto list = json.find("soundInfos");
    if (list == json.end())
        return true;
    if (!list->is_array())
        return false;
    std::vector<Entry> loaded;
    for (const auto& item : *list) {
        if (!item.is_object())
            return false;
        Entry e;
        e.id = item.value("id", std::string());
        e.audioClip = item.value("audioClip", std::string());
        const std::string type = item.value("type", std::string("SoundEffect"));
        if (type == "SoundEffect")
            e.type = SoundType::SoundEffect;
        else if (type == "Music")
            e.type = SoundType::Music;
        else
            return false;
        e.playAndLoopOnStart = item.value("playAndLoopOnStart", false);
        e.clipVolume = item.value("clipVolume", 1.0f);
        if (e.id.empty() || !(e.clipVolume >= 0 && e.clipVolume <= 1))
            return false;
        loaded.push_back(std::move(e));
    }
    entries = std::move(loaded);
    return true;
}

namespace {
// Music is long: a WAV of it is streamed from its file while it plays (its header is checked now).
// Effects are short and must start at once, so they are decoded now.
std::unique_ptr<Engine::AudioClip> LoadClip(const SoundCatalogue::Entry& e) {
    const std::string_view path = e.audioClip;
    const bool wav = path.size() > 4 && path.substr(path.size() - 4) == ".wav";
    if (e.type == SoundType::Music && wav)
        return Engine::AudioClip::Stream(path);
    return Engine::AudioClip::Load(path);
}

// The clip of one entry with its logs: none when the entry names no file or the file cannot be
// read or decoded.
std::shared_ptr<Engine::AudioClip> LoadLogged(const SoundCatalogue::Entry& e) {
    if (e.audioClip.empty()) {
        LogError(Format("[SoundCatalogue] The sound \"{0}\" has no clip; it is silent", e.id));
        return nullptr;
    }
    std::shared_ptr<Engine::AudioClip> clip = LoadClip(e);
    if (!clip)
        LogError(Format("[SoundCatalogue] The sound \"{0}\" is silent", e.id));
    return clip;
}

void WarnNoDevice() {
    LogWarning("[SoundCatalogue] No audio device is open; every sound is silent");
}
} // namespace

std::vector<SoundInfo> SoundCatalogue::LoadSoundInfos() const {
    const bool device = Engine::Audio::IsOpen();
    if (!device && !entries.empty())
        WarnNoDevice();
    std::vector<SoundInfo> infos = SoundInfosWithoutClips();
    if (device)
        for (size_t i = 0; i < entries.size(); ++i)
            infos[i].audioClip = LoadLogged(entries[i]);
    return infos;
}

std::vector<SoundInfo> SoundCatalogue::SoundInfosWithoutClips() const {
    std::vector<SoundInfo> infos;
    infos.reserve(entries.size());
    for (const Entry& e : entries) {
        SoundInfo info;
        info.id = e.id;
        info.type = e.type;
        info.playAndLoopOnStart = e.playAndLoopOnStart;
        info.clipVolume = e.clipVolume;
        infos.push_back(std::move(info));
    }
    return infos;
}

SoundClipSource SoundCatalogue::ClipsMadeOnFirstPlay() const {
    // The entries as they are now (the catalogue may be unloaded later); the first of an id is the
    // one the manager plays. `warned` is shared by the copies of the source.
    auto warned = std::make_shared<bool>(false);
    return [entries = entries, warned](const SoundInfo& info) -> std::shared_ptr<Engine::AudioClip> {
        auto e =
            std::find_if(entries.begin(), entries.end(), [&](const Entry& x) { return x.id == info.id; });
        if (e == entries.end())
            return nullptr;
        if (Engine::Audio::IsOpen())
            return LoadLogged(*e);
        if (!*warned)
            WarnNoDevice();
        *warned = true;
        return nullptr;
    };
}

} // namespace Cobaltine
