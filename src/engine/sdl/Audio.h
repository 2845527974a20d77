#pragma once
// The audio device behind every AudioPlayer (SDL2_mixer). Opened by the App: the real device, or
// SDL's dummy driver for headless runs and on machines without sound, so the game behaves the same
// everywhere (players keep their own time, see AudioPlayer). SDL2_mixer is in a module of its own
// (MixerApi.h), loaded on a thread by Preload while the window opens. Main thread only.
#include <cstdint>
#include <memory>

namespace Engine {

// A PCM layout: SDL's audio format code (bits, signedness, float, byte order), channels, frames
// per second.
struct PcmFormat {
    uint16_t format = 0;
    int channels = 0;
    int rate = 0;
    int FrameBytes() const;
    bool operator==(const PcmFormat&) const = default;
};

class Audio {
public:
    // Starts loading the mixer module on a thread of its own (once). Open called while it loads
    // hands the device to that thread; called later, Open's thread only waits for it. Without a
    // preload Open's thread loads the module itself.
    static void Preload();
    // Never none: falls back to the dummy driver, and to no device at all when even that fails or
    // the mixer module is missing (logged; no clip loads, every player is silent). Open chooses the
    // driver and opens the device on a thread of its own, after the mixer module loaded; the first
    // of the calls below waits for that thread (and, when the device did not open, falls back to the
    // silent driver then), so a start does not wait for the mixer or the device before its first
    // frame.
    // When the opening thread starts, and how long sounds are held back by their player
    // (SoundManager; the first of the calls below always waits for the device).
    enum class Opening {
        AtOnce, // the thread starts in Open; nothing is held
        // The thread starts only at BeginOpening (or at the first of the calls below), so the
        // mixer's libraries do not load while the first frames are built: a thread started or a
        // library opened meanwhile would wait for the loader's lock. Sounds are held until then,
        // and the first one after waits for the device.
        AtBegin,
        // The same, and sounds stay held until the device is open, so no frame waits for it.
        AtBeginHeldUntilOpen,
    };
    static std::unique_ptr<Audio> Open(bool dummy, Opening opening = Opening::AtOnce);
    static void BeginOpening();
    // True while sounds asked for are to be held back and played later (see Opening).
    static bool HoldsPlays();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Whether the mixer is open (clips can be loaded and heard or, on the dummy driver, "played").
    static bool IsOpen();
    static bool IsDummy();
    // Output format: frames per second and bytes per frame (all channels).
    static int Frequency();
    static int BytesPerFrame();
    // The samples the mixer hands to effects and to the device.
    static PcmFormat DeviceFormat();
    // Pauses or resumes every channel (the app went to the background and back).
    static void SetPaused(bool paused);

private:
    Audio() = default;
};

} // namespace Engine
