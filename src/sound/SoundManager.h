#pragma once
// All sound of the app: a configured catalogue of effects and music, played by id, each playback
// on its own short-lived audio player object ("sound_<id>", a child of the manager's object).
//
// Two switches gate playback by type: IsMusicOn and IsSoundEffectsOn. They start from the
// "sound_manager" section of the save file ({"is_music_on":true,"is_sound_effects_on":false}),
// both on when there is no section, change only through SetSoundTypeOnOff, and are written
// whenever the save manager saves. A section in the wrong form (a switch that is not a boolean)
// is reported to the save manager and both switches start on.
//
// Playing a sound whose type is switched off is ignored silently and not queued for later; only the
// start-up music (catalogue entries with playAndLoopOnStart) starts again when its switch is
// turned back on, from its beginning. Switching a type off cuts its sounds that are still playing.
// One-shot playbacks are dropped (their objects destroyed) in the first frame after they ended;
// looping ones live until stopped.
//
// An id that is not in the catalogue logs "[SoundManager] There is no Sound Info with the given
// id: <id>" and plays nothing. An entry whose clip is none (missing or damaged file, no audio
// device) behaves like any other entry but is silent.
//
// While the audio device is still to open after the first frame (Engine::Audio::HoldsPlays), a
// playback asked for is held and starts once the device opens, in the order asked, at the latest
// in the first update after that; stopping its id or type, or switching its type off, drops it.
//
// Main thread only.
#include "common/Callback.h"
#include "common/components/SingletonComponent.h"
#include "save/ISaveable.h"
#include "sound/SoundInfo.h"
#include "sound/SoundType.h"

#include <string>
#include <vector>

namespace Cobaltine {

class SoundManager : public SingletonComponent<SoundManager>, public ISaveable {
public:
    // With a clip source, an entry whose clip is none gets it from the source at its first play
    // (asked once per entry; what it gives is kept, none staying silent).
    explicit SoundManager(std::vector<SoundInfo> soundInfos = {}, SoundClipSource clipSource = {});

    void Play(const std::string& id) { Play(id, false, 0); }
    // playDelay in seconds; a delayed playback counts as playing from this call.
    void Play(const std::string& id, bool loop, float playDelay);
    // Stops every live playback of the id, one-shot and looping.
    void Stop(const std::string& id);
    // Stops every live playback of the type.
    void Stop(SoundType type);

    // Switching to the state the switch already has does nothing (no second copy of the music).
    void SetSoundTypeOnOff(SoundType type, bool isOn);
    bool IsMusicOn() const { return isMusicOn; }
    bool IsSoundEffectsOn() const { return isSoundEffectsOn; }
    // After a switch changed (type, new state); for views that show the switches.
    Callback<SoundType, bool>& OnSoundTypeChanged() { return onSoundTypeChanged; }
    // After a playback of the id started (or was scheduled, with a delay); not for a sound whose
    // type is off or an unknown id.
    Callback<std::string>& OnPlayStarted() { return onPlayStarted; }

    std::string SaveId() const override { return "sound_manager"; }
    nlohmann::ordered_json Save() const override;
    // Registered late (the save manager appeared after this manager): reads the section now.
    void SectionAvailable() override { LoadSave(); }
    // Reads the section; false when there is none (or it is damaged).
    bool LoadSave();

    const std::vector<SoundInfo>& SoundInfos() const { return soundInfos; }
    const std::vector<PlayingSound>& PlayingAudioSources() const { return playingAudioSources; }
    const std::vector<PlayingSound>& LoopingAudioSources() const { return loopingAudioSources; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void PlayAtStart(SoundType type);
    void PlayHeld();
    static void StopAllSounds(const std::string& id, std::vector<PlayingSound>& list);
    static void StopAllSounds(SoundType type, std::vector<PlayingSound>& list);
    SoundInfo* GetSoundInfo(const std::string& id);
    Engine::AudioPlayer& CreateAudioSource(const std::string& id);

    std::vector<SoundInfo> soundInfos;
    SoundClipSource clipSource;
    std::vector<bool> clipAsked; // per entry of soundInfos: the source was asked for its clip
    std::vector<PlayingSound> playingAudioSources;
    std::vector<PlayingSound> loopingAudioSources;
    struct HeldPlay {
        std::string id;
        SoundType type;
        bool loop;
        float playDelay;
    };
    std::vector<HeldPlay> heldPlays; // asked for while the audio held plays back
    bool isMusicOn = true;
    bool isSoundEffectsOn = true;
    Callback<SoundType, bool> onSoundTypeChanged;
    Callback<std::string> onPlayStarted;
};

} // namespace Cobaltine
