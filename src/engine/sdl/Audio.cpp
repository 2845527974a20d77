#include "engine/sdl/Audio.h"

#include "common/Log.h"
#include "engine/SharedModule.h"
#include "engine/sdl/MixerApi.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>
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
// The mixer module's table: loaded by Preload's thread (or by Open's when nothing preloaded it) and
// kept for the run. `loading` is touched by the main thread only.
const MixerApi* mixer = nullptr;
std::string mixerError;
std::future<bool> loading;
// Open hands the device to Preload's thread while that thread is still loading the mixer, instead
// of starting a thread of its own: a thread started while another one loads libraries waits for the
// loader's lock (the new thread's TLS is set up under it), and that wait was on the start path.
std::mutex handOver;
bool preloadPastHandOver = false;  // Preload's thread took its decision below
std::optional<bool> openAfterLoad; // set by Open before that: the device to open (silent or not)
// The thread that opens the device, after the mixer module loaded: Preload's (handed over) or one
// Open started; true when the device opened. Until the main thread took its result (OpenPending),
// the mixer, the device globals below and `loading` are the thread's alone.
std::future<bool> opening;
bool holdUntilOpen = false; // Opening::AtBeginHeldUntilOpen
std::string deviceError;    // why the thread's device did not open (SDL's errors are per thread)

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

// The device, once the mixer module is loaded (on the thread that loaded it or waited for it).
bool OpenLoadedMixer(bool silent) {
    if (!mixer)
        return false;
    Mixer().Init(MIX_INIT_OGG);
    if (TryOpenDevice(silent))
        return true;
    deviceError = Mix_GetError();
    return false;
}

// The work of Preload's thread: the mixer module, then the device when Open asked for it meanwhile.
bool PreloadThenOpen() {
    LoadMixer();
    std::optional<bool> silent;
    {
        std::lock_guard<std::mutex> lock(handOver);
        preloadPastHandOver = true;
        silent = openAfterLoad;
    }
    return silent && OpenLoadedMixer(*silent);
}

// The work of a thread Open started: the mixer module (waiting for Preload's thread when it ran
// past the hand-over), then the device.
bool OpenOnThread(std::future<bool> preload, bool silent) {
    if (preload.valid())
        preload.get();
    else if (!mixer)
        LoadMixer();
    return OpenLoadedMixer(silent);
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

// The opening thread: Preload's when it is still loading the mixer (handed over), else one of its
// own, which waits for Preload's thread when that one ran past the hand-over.
void StartOpening() {
    bool handedOver = false;
    if (loading.valid()) {
        std::lock_guard<std::mutex> lock(handOver);
        if (!preloadPastHandOver) {
            openAfterLoad = dummy;
            handedOver = true;
        }
    }
    opening = handedOver ? std::move(loading)
                         : std::async(std::launch::async, &OpenOnThread, std::move(loading), dummy);
}

void Settle() {
    if (!pending)
        return;
    if (!opening.valid())
        StartOpening();
    OpenPending();
}

} // namespace

const MixerApi& Mixer() {
    return *mixer;
}

void Audio::Preload() {
    // `mixer` is read only when no thread may be writing it.
    if (loading.valid() || opening.valid() || mixer)
        return;
    preloadPastHandOver = false;
    openAfterLoad.reset();
    loading = std::async(std::launch::async, &PreloadThenOpen);
}

std::unique_ptr<Audio> Audio::Open(bool wantDummy, Opening when) {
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
    holdUntilOpen = when == Opening::AtBeginHeldUntilOpen;
    if (when == Opening::AtOnce)
        StartOpening();
    return std::unique_ptr<Audio>(new Audio());
}

void Audio::BeginOpening() {
    if (pending && !opening.valid())
        StartOpening();
}

bool Audio::HoldsPlays() {
    if (!pending)
        return false;
    if (!opening.valid())
        return true;
    return holdUntilOpen && opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

Audio::~Audio() {
    if (pending) { // never used: the device the thread opened (if it began) closes unheard
        pending = false;
        if (!opening.valid()) {
            if (loading.valid())
                loading.get(); // a preload that was never handed the device
            if (mixer)
                Mixer().Quit();
        } else if (opening.get()) {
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
