#pragma once
// A decoded sound (WAV or Ogg Vorbis) from the packaged resources, in the mixer's output format.
// The loader owns the clip; players hold plain pointers and must not outlive it (freeing a clip
// stops the channels playing it). Main thread only.
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace Engine {

class AudioClip {
public:
    // None, with an error log "[AudioClip] ...", when the resource is missing or cannot be decoded,
    // or no audio device is open.
    static std::unique_ptr<AudioClip> Load(std::string_view resourcePath);
    // A clip of the given length in silence (tests and placeholders); none without a device.
    static std::unique_ptr<AudioClip> Silence(double seconds);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name; }
    double Length() const { return length; }
    Mix_Chunk* Chunk() const { return chunk; }

private:
    AudioClip(Mix_Chunk* chunk, std::string name, bool ownsBuffer);
    Mix_Chunk* chunk;
    std::string name;
    double length = 0;
    bool ownsBuffer;
};

} // namespace Engine
