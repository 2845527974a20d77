#include "engine/sdl/Audio.h"

#include "common/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string_view>

namespace Engine {

namespace {
bool open = false;
bool dummy = false;
int frequency = 0;
int bytesPerFrame = 0;
PcmFormat deviceFormat;
// Enough simultaneous sounds for effects that overlap quickly plus the music.
constexpr int Channels = 32;

// Frames per mixer block. The silent driver's thread sleeps a block or two between callbacks and
// closing the device waits for that sleep to end, so its block is short: quitting a headless run
// does not wait tens of milliseconds for a thread that plays to nobody.
constexpr int DeviceBlock = 1024, SilentBlock = 256;

bool TryOpen(const char* driver) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver ? driver : "");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    const bool silent = driver && std::string_view(driver) == "dummy";
    if (Mix_OpenAudio(48000, MIX_DEFAULT_FORMAT, 2, silent ? SilentBlock : DeviceBlock) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    int ch = 0;
    Mix_QuerySpec(&frequency, &format, &ch);
    bytesPerFrame = int(SDL_AUDIO_BITSIZE(format) / 8) * ch;
    deviceFormat = {format, ch, frequency};
    Mix_AllocateChannels(Channels);
    return true;
}
} // namespace

std::unique_ptr<Audio> Audio::Open(bool wantDummy) {
    if (open)
        return std::unique_ptr<Audio>(new Audio());
    Mix_Init(MIX_INIT_OGG);
    dummy = wantDummy;
    if (!wantDummy && !TryOpen(nullptr)) {
        Cobaltine::LogWarning(std::string("[Audio] No sound device (") + Mix_GetError() +
                              "); sounds play silently");
        dummy = true;
    }
    if (dummy && !TryOpen("dummy")) {
        Cobaltine::LogWarning(std::string("[Audio] Even the silent audio driver failed: ") + Mix_GetError());
        Mix_Quit();
        return std::unique_ptr<Audio>(new Audio());
    }
    open = true;
    return std::unique_ptr<Audio>(new Audio());
}

Audio::~Audio() {
    if (!open)
        return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
}

int PcmFormat::FrameBytes() const {
    return std::max(1, int(SDL_AUDIO_BITSIZE(format) / 8) * channels);
}

bool Audio::IsOpen() {
    return open;
}
bool Audio::IsDummy() {
    return dummy;
}
int Audio::Frequency() {
    return frequency;
}
int Audio::BytesPerFrame() {
    return bytesPerFrame;
}
PcmFormat Audio::DeviceFormat() {
    return deviceFormat;
}

void Audio::SetPaused(bool paused) {
    if (!open)
        return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

} // namespace Engine
