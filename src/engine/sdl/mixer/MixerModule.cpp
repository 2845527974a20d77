// The mixer module: SDL2_mixer's functions as one table (see engine/sdl/MixerApi.h). The module
// links SDL2_mixer; SDL2 itself is the game's own copy, already loaded.
#include "engine/sdl/MixerApi.h"

extern "C" __attribute__((visibility("default"))) const Engine::MixerApi* TintworkMixerApi() {
    static const Engine::MixerApi api{
        &Mix_Init,        &Mix_Quit,           &Mix_OpenAudio,
        &Mix_CloseAudio,  &Mix_QuerySpec,      &Mix_AllocateChannels,
        &Mix_LoadWAV_RW,  &Mix_QuickLoad_RAW,  &Mix_FreeChunk,
        &Mix_PlayChannel, &Mix_HaltChannel,    &Mix_Playing,
        &Mix_GetChunk,    &Mix_Volume,         &Mix_Pause,
        &Mix_Resume,      &Mix_RegisterEffect, &Mix_UnregisterAllEffects,
    };
    return &api;
}
