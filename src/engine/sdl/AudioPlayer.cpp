#include "engine/sdl/AudioPlayer.h"

#include "common/Log.h"
#include "engine/Scene.h"
#include "engine/sdl/Audio.h"
#include "engine/sdl/AudioClip.h"
#include "engine/sdl/MixerApi.h"
#include "engine/sdl/WavStream.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Audio thread, under the mixer's lock: the channel's carrier silence becomes the stream's samples.
void FillFromStream(int, void* samples, int bytes, void* cursor) {
    static_cast<WavStream*>(cursor)->Fill(static_cast<uint8_t*>(samples), bytes);
}
} // namespace

AudioPlayer::AudioPlayer() = default;
AudioPlayer::~AudioPlayer() = default;

double AudioPlayer::Now() const {
    return GetScene().Time();
}

void AudioPlayer::SetClip(AudioClip* c) {
    if (c == clip)
        return;
    Stop();
    clip = c;
}

double AudioPlayer::Time() const {
    if (!playing || !clip)
        return startOffset;
    const double elapsed = std::max(0.0, Now() - startAt);
    const double length = clip->Length();
    double t = startOffset + elapsed;
    if (loop && length > 0)
        t = std::fmod(t, length);
    return std::min(t, length);
}

void AudioPlayer::SetTime(double seconds) {
    const double length = clip ? clip->Length() : 0;
    startOffset = std::clamp(seconds, 0.0, std::max(0.0, length));
}

void AudioPlayer::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    if (channelStarted && channel >= 0)
        Mixer().Volume(channel, int(std::lround(volume * MIX_MAX_VOLUME)));
}

void AudioPlayer::PlayDelayed(double delaySeconds) {
    Stop();
    if (!clip)
        return;
    playing = true;
    startAt = Now() + std::max(0.0, delaySeconds);
    if (delaySeconds <= 0)
        StartChannel();
}

void AudioPlayer::Stop() {
    HaltChannel();
    playing = false;
}

bool AudioPlayer::IsPlaying() const {
    if (!playing || !clip)
        return false;
    if (loop)
        return true;
    return Now() < startAt + (clip->Length() - startOffset);
}

void AudioPlayer::OnUpdate() {
    if (playing && !channelStarted && Now() >= startAt)
        StartChannel();
    if (stream && stream->Failed() && !streamFailureReported) {
        streamFailureReported = true;
        Cobaltine::LogError("[AudioPlayer] The stream of " + clip->Name() +
                            " stopped: the file cannot be read to its end");
    }
    if (playing && !IsPlaying())
        Stop();
}

void AudioPlayer::OnDisable() {
    Stop();
}
void AudioPlayer::OnDestroy() {
    Stop();
}

void AudioPlayer::StartChannel() {
    channelStarted = true;
    if (Audio::IsOpen() && clip && clip->IsStreamed())
        return StartStream();
    if (!Audio::IsOpen() || !clip || !clip->Chunk())
        return;
    Mix_Chunk* chunk = clip->Chunk();
    if (startOffset > 0) {
        // A view of the samples from the start time on (no copy; the clip keeps the buffer).
        const int frameBytes = std::max(1, Audio::BytesPerFrame());
        Uint32 skip = Uint32(startOffset * Audio::Frequency()) * Uint32(frameBytes);
        skip = std::min(skip, chunk->alen);
        offsetChunk = Mixer().QuickLoad_RAW(chunk->abuf + skip, chunk->alen - skip);
        if (offsetChunk)
            chunk = offsetChunk;
    }
    channel = Mixer().PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel >= 0)
        Mixer().Volume(channel, int(std::lround(volume * MIX_MAX_VOLUME)));
}

void AudioPlayer::StartStream() {
    stream = clip->OpenStream(startOffset, loop);
    if (!stream) {
        Cobaltine::LogError("[AudioPlayer] Cannot open the stream of " + clip->Name());
        return;
    }
    streamFailureReported = false;
    carrierChunk = Mixer().QuickLoad_RAW(clip->CarrierSamples(), clip->CarrierBytes());
    // The effect is registered on a free channel before the carrier starts there, so the first
    // samples mixed are already the stream's.
    int free = -1;
    const int channels = Mixer().AllocateChannels(-1);
    for (int c = 0; c < channels && free < 0; ++c)
        if (!Mixer().Playing(c))
            free = c;
    if (carrierChunk && free >= 0 &&
        Mixer().RegisterEffect(free, FillFromStream, nullptr, stream.get()) != 0) {
        channel = Mixer().PlayChannel(free, carrierChunk, -1);
        if (channel < 0)
            Mixer().UnregisterAllEffects(free);
    }
    if (channel >= 0) {
        Mixer().Volume(channel, int(std::lround(volume * MIX_MAX_VOLUME)));
        return;
    }
    // No channel: the playback keeps its time, silently.
    stream.reset();
    if (carrierChunk) {
        Mixer().FreeChunk(carrierChunk);
        carrierChunk = nullptr;
    }
}

void AudioPlayer::HaltChannel() {
    if (channel >= 0 && Audio::IsOpen()) {
        Mix_Chunk* ours = offsetChunk    ? offsetChunk
                          : carrierChunk ? carrierChunk
                                         : (clip ? clip->Chunk() : nullptr);
        // The channel may have moved on to another sound (its effects went with ours); halting it
        // otherwise also removes the stream's effect under the mixer's lock.
        if (Mixer().GetChunk(channel) == ours)
            Mixer().HaltChannel(channel);
    }
    channel = -1;
    channelStarted = false;
    stream.reset();
    for (Mix_Chunk** quick : {&offsetChunk, &carrierChunk})
        if (*quick) {
            Mixer().FreeChunk(*quick); // a quick-loaded chunk: frees the header, not the samples
            *quick = nullptr;
        }
}

} // namespace Engine
