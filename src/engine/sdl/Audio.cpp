#include "engine/sdl/Audio.h"

#include "common/Log.h"
#include "engine/SharedModule.h"
#include "engine/sdl/MixerApi.h"

#include <SDL.h>

#include <algorithm>
#include <future>
#include <string>
#include <string_view>

namespace Engine {

namespace {
bool open = false;
bool dummy = false;
// Open started the driver (the silent one when `dummy`); its device is being opened on the
// `opening` thread, and the first use of the audio takes the result.
bool pending = false;
int frequency = 0;
int bytesPerFrame = 0;
PcmFormat deviceFormat;
// The mixer module's table: loaded by Preload's thread (or by Open when nothing preloaded it) and
// kept for the run. `loading` is touched by the main thread only.
const MixerApi* mixer = nullptr;
std::string mixerError;
std::future<void> loading;
// Started by Open: the mixer module (waiting for Preload's thread) and the device on the driver
// Open chose; true when it opened. Until the main thread took its result (OpenPending), the mixer,
// the device globals below and `loading` are the thread's alone.
std::future<bool> opening;
std::string deviceError; // why the thread's device did not open (SDL's errors are per thread)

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

// The mixer's device on the driver started (any thread; the driver stays as it is).
bool TryOpenDevice(bool silent) {
    if (Mixer().OpenAudio(48000, MIX_DEFAULT_FORMAT, 2, silent ? SilentBlock : DeviceBlock) != 0)
        return false;
    Uint16 format = 0;
    int ch = 0;
    Mixer().QuerySpec(&frequency, &format, &ch);
    bytesPerFrame = int(SDL_AUDIO_BITSIZE(format) / 8) * ch;
    deviceFormat = {format, ch, frequency};
    Mixer().AllocateChannels(Channels);
    return true;
}

// The same on the main thread; the driver is stopped when it cannot open.
bool OpenDevice(bool silent) {
    if (TryOpenDevice(silent))
        return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// The work of the `opening` thread: the mixer module, then the device.
bool OpenOnThread(std::future<void> preload, bool silent) {
    if (preload.valid())
        preload.get();
    else if (!mixer)
        LoadMixer();
    if (!mixer)
        return false;
    Mixer().Init(MIX_INIT_OGG);
    if (TryOpenDevice(silent))
        return true;
    deviceError = Mix_GetError();
    return false;
}

// The first use of the audio takes the device the `opening` thread opened since Open (the start
// goes on meanwhile: the mixer module loads and the device opens while the window opens and the
// first frames are built), and falls back to the silent driver on the main thread.
void OpenPending() {
    pending = false;
    const bool opened = opening.get(); // the thread stopped: the mixer and the device are ours
    if (!mixer) {
        Cobaltine::LogError("[Audio] No sound mixer (" + mixerError + "); every sound is silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    if (opened) {
        open = true;
        return;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::string why = deviceError;
    if (!dummy) {
        Cobaltine::LogWarning("[Audio] No sound device (" + why + "); sounds play silently");
        dummy = true;
        if (InitDriver("dummy") && OpenDevice(true)) {
            open = true;
            return;
        }
        why = Mix_GetError();
    }
    Cobaltine::LogWarning("[Audio] Even the silent audio driver failed: " + why);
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
    if (mixer || loading.valid() || opening.valid())
        return;
    loading = std::async(std::launch::async, &LoadMixer);
}

std::unique_ptr<Audio> Audio::Open(bool wantDummy) {
    if (open || pending)
        return std::unique_ptr<Audio>(new Audio());
    // The driver now, while the settings that choose it are those of the caller; the mixer's
    // device on the opening thread.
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
    opening = std::async(std::launch::async, &OpenOnThread, std::move(loading), dummy);
    return std::unique_ptr<Audio>(new Audio());
}

Audio::~Audio() {
    if (pending) { // never used: the device the thread opened closes unheard
        pending = false;
        if (opening.get()) {
            Mixer().CloseAudio();
            Mixer().Quit();
        } else if (mixer) {
            Mixer().Quit();
        }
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
