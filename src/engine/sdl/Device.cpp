/*
 * Plays vibrations on an SDL haptic device opened at the first need and keeps the quit flag; DPI
 * and the data directory pass straight through to Display and Storage. The state is static to the
 * process, so a new run has to clear it through ResetVibration and ResetQuit. Vibrate asks the
 * filter, searches for a device once, then plays or logs. No device is opened until ResetVibration
 * has been called with true.
 */
#include "engine/sdl/Device.h"

#include "common/Log.h"
#include "engine/Storage.h"
#include "engine/ui/Display.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {

namespace {
bool quitRequested = false;

// The rumble device of this app run. probed: looked for already; toldNone: the log line saying
// there is none was written.
struct Haptics {
    bool allowed = false;
    bool probed = false;
    bool toldNone = false;
    bool lastPlayed = false;
    SDL_Haptic* device = nullptr;
    std::function<bool()> filter;
};
Haptics haptics;

// The subsystem is quit only along with a device, since OpenRumble leaves it initialised only when
// it returns one.
void CloseHaptics() {
    if (haptics.device) {
        SDL_HapticClose(haptics.device);
        haptics.device = nullptr;
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
}

SDL_Haptic* OpenRumble() {
    // With 0, SDL_WasInit returns the mask of all initialised subsystems, so 0 back means SDL is
    // not running.
    if (!haptics.allowed || SDL_WasInit(0) == 0)
        return nullptr; // no app runs (or it is headless): nothing to open
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0)
        return nullptr;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h)
            continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            Cobaltine::LogInfo(std::string("[Device] Vibration through ") +
                               (SDL_HapticName(i) ? SDL_HapticName(i) : "a haptic device"));
            return h;
        }
        SDL_HapticClose(h);
    }
    // Balances the init above, as CloseHaptics does nothing without a device.
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}
} // namespace

float Device::Dpi() {
    return Display::Dpi();
}

void Device::SetVibrationFilter(std::function<bool()> filter) {
    haptics.filter = std::move(filter);
}

bool Device::VibrationPlayed() {
    return haptics.lastPlayed;
}

void Device::ResetVibration(bool allowHaptics) {
    CloseHaptics();
    // The filter outlives the reset; the other fields return to their defaults.
    const std::function<bool()> filter = std::move(haptics.filter);
    haptics = Haptics{};
    haptics.filter = filter;
    haptics.allowed = allowHaptics;
}

void Device::Vibrate(int milliseconds) {
    // Cleared first, so a filtered or failed vibration does not report the previous one's success.
    haptics.lastPlayed = false;
    if (haptics.filter && !haptics.filter())
        return;
    if (!haptics.probed) {
        // Set before the search, so a failed search is not repeated at every vibration.
        haptics.probed = true;
        haptics.device = OpenRumble();
    }
    // Half strength. A negative duration becomes 0; cast directly to Uint32, -1 would turn into
    // the largest value.
    if (haptics.device &&
        SDL_HapticRumblePlay(haptics.device, 0.5f, Uint32(std::max(0, milliseconds))) == 0) {
        haptics.lastPlayed = true;
        return;
    }
    if (!haptics.toldNone) {
        haptics.toldNone = true;
        Cobaltine::LogInfo("[Device] Vibrate " + std::to_string(milliseconds) +
                           " ms (no vibration motor on this device)");
    }
}

void Device::Quit() {
    quitRequested = true;
}
bool Device::QuitRequested() {
    return quitRequested;
}
void Device::ResetQuit() {
    quitRequested = false;
}
void Device::SetDataDir(const std::string& dir) {
    Storage::SetDataDir(dir);
}
const std::string& Device::DataDir() {
    return Storage::DataDir();
}

} // namespace Engine
