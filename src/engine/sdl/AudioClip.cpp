#include "engine/sdl/AudioClip.h"

#include "common/Log.h"
#include "engine/Resources.h"
#include "engine/sdl/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace Engine {

AudioClip::AudioClip(Mix_Chunk* c, std::string n, bool owns)
    : chunk(c), name(std::move(n)), ownsBuffer(owns) {
    if (Audio::Frequency() > 0 && Audio::BytesPerFrame() > 0)
        length = double(chunk->alen) / double(Audio::BytesPerFrame()) / double(Audio::Frequency());
}

AudioClip::~AudioClip() {
    // Mix_FreeChunk halts the channels playing the chunk when the mixer is open and is safe after
    // it closed; a raw buffer we allocated is ours to free.
    Uint8* buffer = ownsBuffer ? chunk->abuf : nullptr;
    Mix_FreeChunk(chunk);
    SDL_free(buffer);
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
    Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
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
    auto* buffer = static_cast<Uint8*>(SDL_calloc(bytes ? bytes : 1, 1));
    Mix_Chunk* c = Mix_QuickLoad_RAW(buffer, bytes);
    if (!c) {
        SDL_free(buffer);
        return nullptr;
    }
    return std::unique_ptr<AudioClip>(new AudioClip(c, "silence", true));
}

} // namespace Engine
