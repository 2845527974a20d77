#pragma once
// One playback of one clip: clip, loop flag, start time (seconds into the clip), volume, play now or
// after a delay, stop, is-playing.
//
// The player keeps its own time on the scene clock: a one-shot playback is playing from the Play
// call (a delay counts as playing) until the clip's remaining length has passed after the delay;
// a looping one until stopped. The mixer channel only carries the sound to the speakers, so the
// answers are the same with a real device, the dummy driver or a fixed test clock.
// Destroying or disabling the player stops its sound. Main thread only.
//
// A streamed clip plays on a mixer channel too: the channel loops the clip's silent carrier and the
// player's stream cursor writes the samples over it on the audio thread (registered as the
// channel's effect). The cursor lives until the channel is halted, which takes the mixer's lock, so
// the audio thread never reads a freed cursor. A stream whose file cannot be read while it plays
// falls silent and is reported once, "[AudioPlayer] The stream of <clip> stopped: ...".
#include "engine/Component.h"

#include <memory>

struct Mix_Chunk;

namespace Engine {

class AudioClip;
class WavStream;

class AudioPlayer : public Component {
public:
    AudioPlayer();
    ~AudioPlayer() override;
    AudioClip* Clip() const { return clip; }
    // Stops a playback of the previous clip.
    void SetClip(AudioClip* c);
    bool Loop() const { return loop; }
    void SetLoop(bool v) { loop = v; }
    // Where the next playback starts, seconds into the clip (clamped to the clip).
    double Time() const;
    void SetTime(double seconds);
    float Volume() const { return volume; }
    // 0..1; applies to a sound already playing too.
    void SetVolume(float v);

    void Play() { PlayDelayed(0); }
    void PlayDelayed(double delaySeconds);
    void Stop();
    bool IsPlaying() const;
    // Whether a stream cursor is feeding a mixer channel now (streamed clips; for tests).
    bool IsStreaming() const { return stream != nullptr; }

protected:
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    double Now() const;
    void StartChannel();
    void HaltChannel();
    void StartStream();

    AudioClip* clip = nullptr;
    bool loop = false;
    double startOffset = 0; // seconds into the clip
    float volume = 1;
    bool playing = false;
    double startAt = 0; // scene time the sound starts (after the delay)
    bool channelStarted = false;
    int channel = -1;
    Mix_Chunk* offsetChunk = nullptr;  // the clip from startOffset on, sharing its samples
    Mix_Chunk* carrierChunk = nullptr; // streamed clips: a header over the clip's silent carrier
    std::unique_ptr<WavStream> stream; // read by the audio thread while carrierChunk plays
    bool streamFailureReported = false;
};

} // namespace Engine
