/*
 * Plays catalogue sounds by id, giving each playback its own child object with an audio player.
 * Play checks the type's switch, holds the request while the audio device is pending, fetches a
 * missing clip once, then files the playback in the one-shot or the looping list. OnUpdate starts
 * held requests and clears out ended one-shots, while looping entries stay until a Stop or
 * OnDestroy. The two switches come from the save section in OnCreate and gate every Play.
 * Creation, first frame and teardown act only on the singleton instance.
 */
#include "sound/SoundManager.h"

#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/sdl/Audio.h"
#include "engine/sdl/AudioPlayer.h"
#include "save/SaveManager.h"

namespace Cobaltine {
namespace {

// Leaves the entry and its pointer as they are, so the caller must erase the entry right
// afterwards; a second call would use a player whose object is already destroyed.
void DestroyPlayback(PlayingSound& playing) {
    if (playing.audioSource) {
        playing.audioSource->Stop();
        playing.audioSource->Object().Destroy();
    }
}

} // namespace

// The flags are sized from the member soundInfos, not from the parameter, which has been moved
// from by then. This relies on soundInfos being declared before clipAsked.
SoundManager::SoundManager(std::vector<SoundInfo> infos, SoundClipSource source)
    : soundInfos(std::move(infos)), clipSource(std::move(source)), clipAsked(soundInfos.size(), false) {}

void SoundManager::OnCreate() {
    SingletonComponent<SoundManager>::OnCreate();
    if (!IsInstance())
        return;
    SaveManager::Enlist(*this); // registers now, or when the save manager appears (SectionAvailable)
    playingAudioSources.clear();
    loopingAudioSources.clear();
    // LoadSave changes neither switch when it returns false, so a missing or damaged section ends
    // here with both on.
    if (!LoadSave()) {
        isMusicOn = true;
        isSoundEffectsOn = true;
    }
}

void SoundManager::OnFirstFrame() {
    if (!IsInstance())
        return;
    for (const SoundInfo& info : soundInfos)
        if (info.playAndLoopOnStart)
            Play(info.id, true, 0);
}

void SoundManager::OnUpdate() {
    // Runs before the sweep, so held requests start even when no further Play call comes.
    PlayHeld();
    // Erasing moves the next entry into place; the index then stays where it is.
    for (size_t i = 0; i < playingAudioSources.size();) {
        PlayingSound& playing = playingAudioSources[i];
        if (playing.audioSource && playing.audioSource->IsPlaying()) {
            ++i;
            continue;
        }
        DestroyPlayback(playing);
        playingAudioSources.erase(playingAudioSources.begin() + std::ptrdiff_t(i));
    }
}

void SoundManager::OnDestroy() {
    // Mirrors OnCreate: an extra manager that is not the instance never enlisted, so it must not
    // withdraw.
    if (IsInstance()) {
        // The players' objects are our children and go with us; their sounds stop now.
        for (PlayingSound& p : playingAudioSources)
            DestroyPlayback(p);
        for (PlayingSound& p : loopingAudioSources)
            DestroyPlayback(p);
        playingAudioSources.clear();
        loopingAudioSources.clear();
        heldPlays.clear();
        SaveManager::Withdraw(*this);
    }
    SingletonComponent<SoundManager>::OnDestroy();
}

// The first entry of an id wins. The pointer goes into soundInfos, and Play also derives the
// entry's index from it, so the vector must not be resized while it is in use.
SoundInfo* SoundManager::GetSoundInfo(const std::string& id) {
    for (SoundInfo& info : soundInfos)
        if (info.id == id)
            return &info;
    return nullptr;
}

Engine::AudioPlayer& SoundManager::CreateAudioSource(const std::string& id) {
    return Object().CreateChild("sound_" + id).AddComponent<Engine::AudioPlayer>();
}

void SoundManager::Play(const std::string& id, bool loop, float playDelay) {
    SoundInfo* info = GetSoundInfo(id);
    if (!info) {
        LogError("[SoundManager] There is no Sound Info with the given id: " + id);
        return;
    }
    // Tested before the hold below, so a request for a type that is off is not queued. A held
    // request passes here again when it starts.
    if ((info->type == SoundType::SoundEffect && !isSoundEffectsOn) ||
        (info->type == SoundType::Music && !isMusicOn))
        return;
    if (Engine::Audio::HoldsPlays()) {
        // The type is stored with the request so that Stop by type can drop it without a catalogue
        // lookup.
        heldPlays.push_back(HeldPlay{id, info->type, loop, playDelay});
        return;
    }
    PlayHeld(); // those asked for first start first
    if (const size_t i = size_t(info - soundInfos.data()); clipSource && !info->audioClip && !clipAsked[i]) {
        // The first play of a clip made on demand: made now, before its player starts, so this
        // playback already has it; asked once, whatever it gives.
        clipAsked[i] = true;
        info->audioClip = clipSource(*info);
    }
    Engine::AudioPlayer& player = CreateAudioSource(id);
    // The player gets a bare pointer. The copy of the entry stored with the playback below shares
    // ownership and keeps the clip alive.
    player.SetClip(info->audioClip.get());
    player.SetLoop(loop);
    player.SetTime(0);
    player.SetVolume(info->clipVolume);
    if (playDelay > 0)
        player.PlayDelayed(playDelay);
    else
        player.Play();
    (loop ? loopingAudioSources : playingAudioSources).push_back(PlayingSound{*info, &player});
    // Comes last, so a listener that calls Stop for this id already finds the playback in its
    // list.
    onPlayStarted.Invoke(id);
}

void SoundManager::PlayHeld() {
    if (heldPlays.empty() || Engine::Audio::HoldsPlays())
        return;
    // The requests are taken out first because each Play below calls PlayHeld again. That inner
    // call must find the list empty, or the two would call each other without end.
    std::vector<HeldPlay> held = std::move(heldPlays);
    heldPlays.clear();
    for (const HeldPlay& h : held)
        Play(h.id, h.loop, h.playDelay);
}

void SoundManager::Stop(const std::string& id) {
    std::erase_if(heldPlays, [&](const HeldPlay& h) { return h.id == id; });
    StopAllSounds(id, playingAudioSources);
    StopAllSounds(id, loopingAudioSources);
}

void SoundManager::Stop(SoundType type) {
    std::erase_if(heldPlays, [&](const HeldPlay& h) { return h.type == type; });
    StopAllSounds(type, playingAudioSources);
    StopAllSounds(type, loopingAudioSources);
}

void SoundManager::StopAllSounds(const std::string& id, std::vector<PlayingSound>& list) {
    // The predicate also ends the playback; erase_if calls it once per entry, so each match is
    // destroyed once and then removed.
    std::erase_if(list, [&](PlayingSound& p) {
        if (p.soundInfo.id != id)
            return false;
        DestroyPlayback(p);
        return true;
    });
}

void SoundManager::StopAllSounds(SoundType type, std::vector<PlayingSound>& list) {
    std::erase_if(list, [&](PlayingSound& p) {
        if (p.soundInfo.type != type)
            return false;
        DestroyPlayback(p);
        return true;
    });
}

void SoundManager::PlayAtStart(SoundType type) {
    for (const SoundInfo& info : soundInfos)
        if (info.type == type && info.playAndLoopOnStart)
            Play(info.id, true, 0);
}

void SoundManager::SetSoundTypeOnOff(SoundType type, bool isOn) {
    bool& current = type == SoundType::Music ? isMusicOn : isSoundEffectsOn;
    if (current == isOn)
        return;
    // Set before PlayAtStart, since Play reads the switch and would ignore the music while it
    // still says off.
    current = isOn;
    if (isOn)
        PlayAtStart(type);
    else
        Stop(type);
    onSoundTypeChanged.Invoke(type, isOn);
}

nlohmann::ordered_json SoundManager::Save() const {
    nlohmann::ordered_json section = nlohmann::ordered_json::object();
    section["is_music_on"] = isMusicOn;
    section["is_sound_effects_on"] = isSoundEffectsOn;
    return section;
}

bool SoundManager::LoadSave() {
    SaveManager* saves = SaveManager::Exists() ? SaveManager::Instance() : nullptr;
    std::optional<nlohmann::ordered_json> section = saves ? saves->LoadSave(*this) : std::nullopt;
    if (!section)
        return false;
    if (!section->is_object()) {
        saves->ReportDamaged(SaveId(), "the section is not an object");
        return false;
    }
    // A missing switch reads as off; one of another kind makes the section damaged.
    bool values[2] = {false, false};
    const char* keys[2] = {"is_music_on", "is_sound_effects_on"};
    for (int k = 0; k < 2; ++k) {
        auto it = section->find(keys[k]);
        // A section holding only "is_music_on": true therefore gives music on and effects off.
        if (it == section->end())
            continue;
        if (!it->is_boolean()) {
            saves->ReportDamaged(SaveId(), std::string("\"") + keys[k] + "\" is not a boolean");
            return false;
        }
        values[k] = it->get<bool>();
    }
    // Assigned only after both keys passed, so a damaged second key cannot leave the first one
    // applied.
    isMusicOn = values[0];
    isSoundEffectsOn = values[1];
    return true;
}

} // namespace Cobaltine
