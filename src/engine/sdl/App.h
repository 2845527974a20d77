#pragma once
// The running app on SDL2: a window (or, headless, the software renderer over an offscreen surface
// with dummy audio), one Scene, and the frame loop that joins them.
//
// One frame (RunFrame): Input::BeginFrame; SDL events become Input events; Scene::Step, whose
// before-draw phase rebuilds dirty meshes and whose draw phase draws every visible canvas into the
// frame (so end-of-frame routines see the finished frame); the frame is optionally read back, then
// presented. Injected events (PushMouse, PushFinger, ...) go through SDL's own queue and the same
// translation as real ones; their coordinates are frame pixels with a top-left origin, as read off
// a screenshot.
//
// A frame that shows nothing new is not drawn: the draw list (geometry, batches, and the content
// versions of the textures it uses) is compared with the one drawn last, and when nothing differs
// nothing is submitted or presented (the headless frame keeps its pixels, a window keeps its
// picture). A resize, an exposed window, a renderer reset or a read-back of a window's frame draw
// anyway. In a window, after a few unchanged frames the loop waits for the next event (with a
// timeout, so routines and timers still run), and frames are paced to about 60 per second where
// presenting does not wait for the display's refresh.
//
// One App at a time per process (SDL is process-wide). Main thread only.
#include "common/Types.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/WindowPlacement.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/UIRenderer.h"
#include "engine/ui/Input.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Surface;

namespace Engine {

class SdlEvents;
class SdlRenderer;
class Audio;

struct AppOptions {
    bool headless = false;
    // Window size in window coordinates (the backbuffer may be larger on high-DPI screens), or the
    // headless frame size in pixels.
    int width = 540;
    int height = 960;
    std::string title = "Tintwork";
    bool audio = true;
    // The audio device opens once a frame ran in which no scene loaded (the first frame of the
    // scene the player meets), not while the window opens: the start does not wait for the mixer's
    // libraries, and sounds asked for before are played a frame or two late.
    bool audioAfterFirstFrame = false;
    bool vsync = true;
    // A window drawn by SDL's software renderer on the window's surface instead of OpenGL (the
    // same pixels as headless; tests of real window events).
    bool softwareWindow = false;
    // Behind every canvas.
    Cobaltine::RgbaColor clearColor = Cobaltine::RgbaColor::FromBytes(250, 246, 240);
    // A window's remembered placement (WindowPlacement): read before the window opens, written
    // PlacementSaveDelay seconds of scene time after the window last moved, changed size or was
    // maximised or restored, and when the app ends. Empty: not remembered. Headless runs neither
    // read nor write it.
    std::string placementFile;
    // width and height win over the remembered size (asked for on the command line).
    bool keepSize = false;
};

class App {
public:
    // None (and an error log "[App] ...") when SDL, the window or the renderer cannot start, or
    // another App is running.
    static std::unique_ptr<App> Create(const AppOptions& options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Scene& GetScene() { return scene; }
    SdlRenderer& GetRenderer() { return *renderer; }
    bool Headless() const { return options.headless; }
    const AppOptions& Options() const { return options; }
    // Frame size in pixels.
    int Width() const;
    int Height() const;

    // One frame; readBack, when given, receives the frame before it is presented. False once the
    // app should stop (window closed, Device::Quit or RequestQuit).
    bool RunFrame(Clock& clock, Image* readBack = nullptr);
    // Resizes the window (as a window manager would: the size change arrives as an SDL event and is
    // applied in the next frame) or the headless frame (at once: a new offscreen surface and
    // renderer; every texture uploads itself again from its kept pixels). False when it fails.
    bool Resize(int width, int height);
    // Frames whose draw list was submitted since the app started, and whether the last one was.
    uint64_t FramesDrawn() const { return framesDrawn; }
    bool LastFrameDrawn() const { return lastFrameDrawn; }
    // Frames until the app should stop.
    void Run(Clock& clock);
    void RequestQuit() { quit = true; }
    bool QuitRequested() const;

    // The frame drawn last. Valid for the headless renderer at any time; with a window only between
    // the draw and the present, so windowed callers use RunFrame's readBack instead.
    Image ReadFrame();

    // --- synthetic input through SDL's queue (frame pixels, top-left origin) ---
    enum class Press { Down, Up, Move };
    void PushMouse(Press press, float x, float y);
    void PushFinger(Press press, int finger, float x, float y);
    void PushWheel(float x, float y, float steps);
    void PushKey(KeyCode key, bool down);
    // A file dropped on the window (the path is copied).
    void PushFileDrop(const std::string& path);
    // What the system tells a mobile app, through the same path (SDL_APP_* events).
    // RenderTargetsReset and RenderDeviceReset are what SDL's renderer sends when it lost the
    // contents of its render targets or every texture. WindowHidden / WindowShown are what the
    // desktop's window manager sends for a window hidden and shown again.
    enum class SystemEvent {
        EnterBackground,
        EnterForeground,
        LowMemory,
        Quit,
        RenderTargetsReset,
        RenderDeviceReset,
        WindowHidden,
        WindowShown
    };
    void PushSystemEvent(SystemEvent event);

    // --- the window's placement (none headless) ---
    static constexpr double PlacementSaveDelay = 1.0;
    // Where the window is now: its normal position and size (the last ones it had before it was
    // maximised, while it is) and whether it is maximised.
    std::optional<WindowPlacement> CurrentPlacement() const;
    // Moves the window, as the player dragging it would (the move arrives as an event).
    void MoveWindow(int x, int y);
    // Writes the placement file now; false when there is nothing to write or it cannot be written.
    bool SavePlacement();

private:
    explicit App(const AppOptions& options);
    bool Start();
    bool CreateHeadlessRenderer(int width, int height);
    void DrawFrame();
    // Whether the draw list just built shows the same as the one drawn last.
    bool SameAsDrawn() const;
    void UpdateGeometry();
    // Where to open the window (the remembered placement resolved against the displays now).
    WindowPlacement InitialPlacement() const;
    // Notes the window's normal rect after a change, and saves once the changes have settled.
    void TrackPlacement(bool changed);
    void WaitWhileIdle();
    void PaceFrame();

    AppOptions options;
    Scene scene;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr; // the headless frame
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlEvents> events;
    std::unique_ptr<Audio> audio;
    UIRenderer uiRenderer;
    DrawList drawList;
    // What the frame drawn last showed: its draw list and each batch's texture versions.
    struct TextureState {
        const Texture* texture;
        uint64_t content, size;
        bool operator==(const TextureState&) const = default;
    };
    DrawList drawnList;
    std::vector<TextureState> drawnTextures;
    std::vector<TextureState> textureScratch;
    bool mustDraw = true;            // the next frame is drawn whatever it shows
    bool audioWaitsForFrame = false; // options.audioAfterFirstFrame, until that frame ran
    bool lastFrameDrawn = false;
    uint64_t framesDrawn = 0;
    int unchangedFrames = 0;
    uint64_t frameStartTicks = 0; // SDL_GetTicks64 at the start of the last windowed frame
    bool quit = false;
    bool paused = false;
    WindowPlacement normalPlacement; // the window's last rect while neither maximised nor minimised
    double placementChangedAt = -1;  // scene time of the last unsaved change; < 0: none
};

} // namespace Engine
