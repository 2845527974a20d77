#pragma once
// The SDL2_mixer functions the audio backend calls, reached through the mixer module (built from
// sdl/mixer/ into libtw_mixer_module.so), so SDL2_mixer and its codec libraries (FluidSynth, FLAC,
// mpg123, modplug, opus, ...) are not loaded when the process starts. Audio::Preload loads the
// module on a thread of its own while the window opens; Audio::Open waits for it and opens the
// device. An internal header of the backend: only its .cpp files include it (it needs SDL's
// include path).
#include <SDL_mixer.h>

namespace Engine {

struct MixerApi {
    decltype(&Mix_Init) Init;
    decltype(&Mix_Quit) Quit;
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_QuerySpec) QuerySpec;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannel) PlayChannel;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_GetChunk) GetChunk;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_Pause) Pause;
    decltype(&Mix_Resume) Resume;
    decltype(&Mix_RegisterEffect) RegisterEffect;
    decltype(&Mix_UnregisterAllEffects) UnregisterAllEffects;
};

inline constexpr const char* MixerModuleFile = "libtw_mixer_module.so";
inline constexpr const char* MixerModuleEntry = "TintworkMixerApi";
using MixerModuleTable = const MixerApi*();

// The mixer module's table. Valid once Audio::Open found the module, which every chunk and channel
// needs (they exist only after the mixer opened); calling it before is a fault of the program.
const MixerApi& Mixer();

} // namespace Engine
