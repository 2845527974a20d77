/*
 * Makes clips in three ways: decoded whole by the mixer, opened as a WAV header whose samples are
 * read later, or built from a zeroed buffer. Each factory checks for an open device first, because
 * the constructors take frame sizes and rates from the device's format, and returns null rather
 * than a half-made clip. A finished clip has either a mixer chunk or a stream header with a
 * carrier, and the destructor and OpenStream act on whichever is there.
 */
#include "engine/sdl/AudioClip.h"

#include "common/Log.h"
#include "engine/Resources.h"
#include "engine/sdl/Audio.h"
#include "engine/sdl/MixerApi.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {

// Length is bytes over bytes per frame over frames per second: 176400 bytes at 4 bytes a frame and
// 44100 Hz last 1 second. It stays 0 when the device reports no rate or frame size, which avoids a
// division by zero.
AudioClip::AudioClip(Mix_Chunk* c, std::string n, bool owns)
    : chunk(c), name(std::move(n)), ownsBuffer(owns) {
    if (Audio::Frequency() > 0 && Audio::BytesPerFrame() > 0)
        length = double(chunk->alen) / double(Audio::BytesPerFrame()) / double(Audio::Frequency());
}

AudioClip::AudioClip(std::string n, std::string f, WavHeader header)
    : name(std::move(n)), length(header.Seconds()), file(std::move(f)), streamHeader(header) {
    // A few milliseconds: the channel wraps around it many times a second, which costs nothing.
    const int frames = 4096;
    // Unsigned 8-bit samples rest at their midpoint 0x80, so zeros there would not be silence.
    carrier.assign(size_t(frames) * size_t(std::max(1, Audio::BytesPerFrame())),
                   Audio::DeviceFormat().format == AUDIO_U8 ? 0x80 : 0);
}

AudioClip::~AudioClip() {
    if (!chunk)
        return;
    // Mix_FreeChunk halts the channels playing the chunk when the mixer is open and is safe after
    // it closed; a raw buffer we allocated is ours to free.
    Uint8* buffer = ownsBuffer ? chunk->abuf : nullptr;
    // This call frees the chunk itself, so its buffer pointer had to be read out before.
    Mixer().FreeChunk(chunk);
    // Null for a decoded clip, whose samples went with the chunk; SDL_free ignores null.
    SDL_free(buffer);
}

std::unique_ptr<AudioClip> AudioClip::Stream(std::string_view resourcePath) {
    const std::string path(resourcePath);
    if (!Audio::IsOpen()) {
        Cobaltine::LogError("[AudioClip] No audio device is open; cannot load " + path);
        return nullptr;
    }
    auto file = Resources::PathOf(resourcePath);
    if (!file || !Resources::Exists(resourcePath)) {
        Cobaltine::LogError("[AudioClip] No such resource: " + path);
        return nullptr;
    }
    std::string error;
    auto header = WavStream::ReadHeader(*file, error);
    if (!header) {
        Cobaltine::LogError("[AudioClip] Cannot stream " + path + ": " + error);
        return nullptr;
    }
    return std::unique_ptr<AudioClip>(new AudioClip(path, *file, *header));
}

std::unique_ptr<WavStream> AudioClip::OpenStream(double startSeconds, bool loop) const {
    if (!streamHeader)
        return nullptr;
    // Counted at the file's own rate, not the device's: 1.5 seconds into a 44100 Hz file is frame
    // 66150. A negative start becomes frame 0.
    const auto frame = int64_t(std::max(0.0, startSeconds) * streamHeader->pcm.rate);
    return WavStream::Open(file, *streamHeader, Audio::DeviceFormat(), frame, loop);
}

std::unique_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
    const std::string path(resourcePath);
    if (!Audio::IsOpen()) {
        Cobaltine::LogError("[AudioClip] No audio device is open; cannot load " + path);
        return nullptr;
    }
    auto bytes = Resources::ReadBytes(resourcePath);
    if (!bytes) {
        Cobaltine::LogError("[AudioClip] No such resource: " + path);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    // The 1 makes the mixer close rw even when decoding fails. The chunk gets samples of its own,
    // so bytes may go when this function returns.
    Mix_Chunk* c = rw ? Mixer().LoadWAV_RW(rw, 1) : nullptr;
    if (!c) {
        Cobaltine::LogError("[AudioClip] Cannot decode " + path + ": " + Mix_GetError());
        return nullptr;
    }
    return std::unique_ptr<AudioClip>(new AudioClip(c, path, false));
}

std::unique_ptr<AudioClip> AudioClip::Silence(double seconds) {
    if (!Audio::IsOpen())
        return nullptr;
    const Uint32 frames = Uint32(seconds > 0 ? seconds * Audio::Frequency() : 0);
    const Uint32 bytes = frames * Uint32(Audio::BytesPerFrame());
    // A zero-length clip still gets one byte, so there is a real pointer to load and free while
    // the chunk's length stays 0.
    auto* buffer = static_cast<Uint8*>(SDL_calloc(bytes ? bytes : 1, 1));
    Mix_Chunk* c = Mixer().QuickLoad_RAW(buffer, bytes);
    if (!c) {
        SDL_free(buffer);
        return nullptr;
    }
    // The mixer does not free the samples of a quick-loaded chunk, so true leaves them to the
    // destructor.
    return std::unique_ptr<AudioClip>(new AudioClip(c, "silence", true));
}

} // namespace Engine
