#pragma once
// A sound from the packaged resources: decoded whole (WAV or Ogg Vorbis, in the mixer's output
// format), or streamed (WAV: the header is checked when the clip is made, the samples are read from
// the file a block at a time while a player plays it, so a long clip costs neither start time nor
// memory). The loader owns the clip; players hold plain pointers and must not outlive it (freeing a
// clip stops the channels playing it). Main thread only.
#include "engine/sdl/WavStream.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace Engine {

class AudioClip {
public:
    // None, with an error log "[AudioClip] ...", when the resource is missing or cannot be decoded,
    // or no audio device is open.
    static std::unique_ptr<AudioClip> Load(std::string_view resourcePath);
    // A streamed clip; none, with an error log "[AudioClip] ...", when the resource is missing,
    // its header is not a WAV one that can be streamed, or no audio device is open.
    static std::unique_ptr<AudioClip> Stream(std::string_view resourcePath);
    // A clip of the given length in silence (tests and placeholders); none without a device.
    static std::unique_ptr<AudioClip> Silence(double seconds);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name; }
    double Length() const { return length; }
    // The decoded samples; none for a streamed clip.
    Mix_Chunk* Chunk() const { return chunk; }

    bool IsStreamed() const { return streamHeader.has_value(); }
    // Streamed clips: a cursor over the samples from startSeconds on, in the device's format; none
    // when the file cannot be opened again (it went away since the clip was made).
    std::unique_ptr<WavStream> OpenStream(double startSeconds, bool loop) const;
    // Streamed clips: silence that a mixer channel loops while a stream writes over it (the channel
    // gives the stream its volume, pause and place among the other sounds).
    uint8_t* CarrierSamples() { return carrier.data(); }
    uint32_t CarrierBytes() const { return uint32_t(carrier.size()); }

private:
    AudioClip(Mix_Chunk* chunk, std::string name, bool ownsBuffer);
    AudioClip(std::string name, std::string file, WavHeader header);
    Mix_Chunk* chunk = nullptr;
    std::string name;
    double length = 0;
    bool ownsBuffer = false;
    std::string file; // streamed clips: the file behind the resource path
    std::optional<WavHeader> streamHeader;
    std::vector<uint8_t> carrier;
};

} // namespace Engine
