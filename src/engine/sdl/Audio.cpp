#include "engine/sdl/Audio.h"

#include "common/Log.h"
#include "engine/SharedModule.h"
#include "engine/sdl/MixerApi.h"

#include <SDL.h>

#include <algorithm>
#include <future>
#include <string_view>

namespace Engine {

namespace {
bool open = false;
bool dummy = false;
// Open started the driver (the silent one when `dummy`) and the device opens on first use.
bool pending = false;
int frequency = 0;
int bytesPerFrame = 0;
PcmFormat deviceFormat;
// The mixer module's table: loaded by Preload's thread (or by Open when nothing preloaded it) and
// kept for the run. `loading` is touched by the main thread only.
const MixerApi* mixer = nullptr;
std::string mixerError;
std::future<void> loading;

void LoadMixer() {
    auto* table = SharedModule::Function<MixerModuleTable>(MixerModuleFile, MixerModuleEntry, &mixerError);
    mixer = table ? table() : nullptr;
    if (table && !mixer)
        mixerError = "the mixer module gave no table";
}

// Enough simultaneous sounds for effects that overlap quickly plus the music.
constexpr int Channels = 32;

// Frames per mixer block. The silent driver's thread sleeps a block or two between callbacks and
// closing the device waits for that sleep to end, so its block is short: quitting a headless run
// does not wait tens of milliseconds for a thread that plays to nobody.
constexpr int DeviceBlock = 1024, SilentBlock = 256;

// SDL's audio driver: the device's own (driver none) or the silent one. SDL reads its settings
// (hints, SDL_AUDIODRIVER) here.
bool InitDriver(const char* driver) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver ? driver : "");
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

// The mixer's device on the driver started; the driver is stopped when it cannot open.
bool OpenDevice(bool silent) {
    if (Mixer().OpenAudio(48000, MIX_DEFAULT_FORMAT, 2, silent ? SilentBlock : DeviceBlock) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    int ch = 0;
    Mixer().QuerySpec(&frequency, &format, &ch);
    bytesPerFrame = int(SDL_AUDIO_BITSIZE(format) / 8) * ch;
    deviceFormat = {format, ch, frequency};
    Mixer().AllocateChannels(Channels);
    return true;
}

// The device opens on first use: Open chose the driver, and the mixer module may still be loading
// then; the start does not wait for it until a sound is needed.
void OpenPending() {
    pending = false;
    if (loading.valid())
        loading.get(); // the preload's thread stopped: its results are ours to read
    else if (!mixer)
        LoadMixer();
    if (!mixer) {
        Cobaltine::LogError("[Audio] No sound mixer (" + mixerError + "); every sound is silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mixer().Init(MIX_INIT_OGG);
    if (OpenDevice(dummy)) {
        open = true;
        return;
    }
    if (!dummy) {
        Cobaltine::LogWarning(std::string("[Audio] No sound device (") + Mix_GetError() +
                              "); sounds play silently");
        dummy = true;
        if (InitDriver("dummy") && OpenDevice(true)) {
            open = true;
            return;
        }
    }
    Cobaltine::LogWarning(std::string("[Audio] Even the silent audio driver failed: ") + Mix_GetError());
    Mixer().Quit();
}

void Settle() {
    if (pending)
        OpenPending();
}

} // namespace

const MixerApi& Mixer() {
    return *mixer;
}

void Audio::Preload() {
    if (mixer || loading.valid())
        return;
    loading = std::async(std::launch::async, &LoadMixer);
}

std::unique_ptr<Audio> Audio::Open(bool wantDummy) {
    if (open || pending)
        return std::unique_ptr<Audio>(new Audio());
    // The driver now, while the settings that choose it are those of the caller; the mixer's
    // device on first use.
    dummy = wantDummy;
    if (!dummy && !InitDriver(nullptr)) {
        Cobaltine::LogWarning(std::string("[Audio] No sound device (") + SDL_GetError() +
                              "); sounds play silently");
        dummy = true;
    }
    if (dummy && !InitDriver("dummy")) {
        Cobaltine::LogWarning(std::string("[Audio] Even the silent audio driver failed: ") + SDL_GetError());
        return std::unique_ptr<Audio>(new Audio());
    }
    pending = true;
    Preload();
    return std::unique_ptr<Audio>(new Audio());
}

Audio::~Audio() {
    if (pending) { // never needed: only the driver was started
        pending = false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!open)
        return;
    Mixer().HaltChannel(-1);
    Mixer().CloseAudio();
    Mixer().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
}

int PcmFormat::FrameBytes() const {
    return std::max(1, int(SDL_AUDIO_BITSIZE(format) / 8) * channels);
}

bool Audio::IsOpen() {
    Settle();
    return open;
}
bool Audio::IsDummy() {
    Settle();
    return dummy;
}
int Audio::Frequency() {
    Settle();
    return frequency;
}
int Audio::BytesPerFrame() {
    Settle();
    return bytesPerFrame;
}
PcmFormat Audio::DeviceFormat() {
    Settle();
    return deviceFormat;
}

void Audio::SetPaused(bool paused) {
    if (!pending && !open) // a device never used is not opened to be paused
        return;
    Settle();
    if (!open)
        return;
    if (paused)
        Mixer().Pause(-1);
    else
        Mixer().Resume(-1);
}

} // namespace Engine
