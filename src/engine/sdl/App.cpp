/*
 * Runs the application on SDL: it opens a window or an offscreen surface, then repeats frames of
 * polling events, stepping the scene and, when the picture changed, drawing and presenting it.
 * Create starts an App and Run calls RunFrame until a quit is requested. The scene's step comes
 * back into DrawFrame through a hook; DrawFrame compares the new draw list with the last one drawn
 * and leaves the outcome in lastFrameDrawn for RunFrame. The Push methods post made-up input to
 * the SDL queue that RunFrame polls. The window's placement is read at start, tracked each frame
 * and saved once it settles and at the end.
 */
#include "engine/sdl/App.h"

#include "common/Log.h"
#include "engine/Storage.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Texture.h"
#include "engine/sdl/Audio.h"
#include "engine/sdl/Device.h"
#include "engine/sdl/FreeTypeFontRasterizer.h"
#include "engine/sdl/SdlEvents.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Display.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

namespace Engine {

namespace {
bool running = false; // one App per process

// Tries three renderers in turn: accelerated, then one that need only draw to textures, then
// software. The last two are created without vsync, so PaceFrame alone holds the frame rate there.
// Null only when all three fail.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool vsync) {
    Uint32 flags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags))
        return r;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE))
        return r;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}
} // namespace

App::App(const AppOptions& o) : options(o) {}

std::unique_ptr<App> App::Create(const AppOptions& options) {
    if (running) {
        Cobaltine::LogError("[App] Another app is already running in this process");
        return nullptr;
    }
    std::unique_ptr<App> app(new App(options));
    // Set before Start: when Start fails, the destructor of app runs and clears it again, so a
    // later Create is not refused.
    running = true;
    if (!app->Start())
        return nullptr; // the destructor undoes what Start did
    return app;
}

// The order matters: SDL comes before the window, and the renderer and events before
// UpdateGeometry, which uses both. It returns false at the first failure and leaves whatever is
// already open to the destructor.
bool App::Start() {
    // The mixer's libraries load on their own thread while SDL starts and the window opens, unless
    // they wait for the first frame.
    if (options.audio && !options.audioAfterFirstFrame)
        Audio::Preload();
    Device::ResetQuit();
    Device::ResetVibration(!options.headless); // a headless run never touches a real device
    // Headless opens no video subsystem, but polling and the Push methods still need the event
    // queue.
    const Uint32 systems = options.headless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_Init(systems) != 0) {
        Cobaltine::LogError(std::string("[App] SDL cannot start: ") + SDL_GetError());
        return false;
    }
    SDL_Renderer* sdlRenderer = nullptr;
    if (options.headless) {
        if (!CreateHeadlessRenderer(options.width, options.height))
            return false;
    } else {
        const WindowPlacement at = InitialPlacement();
        // The rectangle the window has when it is not maximized; CurrentPlacement falls back on it
        // while the window is maximized, minimized or fullscreen.
        normalPlacement = at;
        normalPlacement.maximized = false;
        Uint32 flags =
            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (at.maximized ? SDL_WINDOW_MAXIMIZED : 0);
        if (options.softwareWindow) {
            // The window system's own framebuffer, not one more (GL) renderer behind the window surface.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            window = SDL_CreateWindow(options.title.c_str(), at.x, at.y, at.width, at.height, flags);
        } else {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
            // Linear filtering; SDL reads this hint when a texture is created, so it has to be set
            // before the first one.
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
            // 4x multisampling where the GL driver has it; plain GL otherwise.
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
            // GL attributes are read when the window is created, so they are set before it.
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
            window = SDL_CreateWindow(options.title.c_str(), at.x, at.y, at.width, at.height,
                                      flags | SDL_WINDOW_OPENGL);
            if (!window) {
                // The multisampled GL window could not be made: try once more without
                // multisampling and without asking for an OpenGL window.
                SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
                SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
                window = SDL_CreateWindow(options.title.c_str(), at.x, at.y, at.width, at.height, flags);
            }
        }
        if (window)
            sdlRenderer = options.softwareWindow ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)
                                                 : CreateWindowRenderer(window, options.vsync);
        if (!sdlRenderer) {
            Cobaltine::LogError(std::string("[App] No renderer: ") + SDL_GetError());
            return false;
        }
        renderer = std::make_unique<SdlRenderer>(sdlRenderer);
        Renderer::SetCurrent(renderer.get());
    }
    events = std::make_unique<SdlEvents>();
    UpdateGeometry();
    if (!options.headless) {
        float dpi = 0;
        // Only the diagonal DPI is asked for; when SDL cannot tell it, Display keeps the value it
        // has.
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0)
            Display::SetDpi(dpi);
        SDL_StartTextInput();
    }
    FreeTypeFontRasterizer::Install();
    if (options.audio) {
        // Headless, a sound held for the first frame plays in a known frame (the first one then
        // waits for the device); in a window frames keep their pace and sounds wait for the device.
        const Audio::Opening when = !options.audioAfterFirstFrame ? Audio::Opening::AtOnce
                                    : options.headless            ? Audio::Opening::AtBegin
                                                                  : Audio::Opening::AtBeginHeldUntilOpen;
        audio = Audio::Open(options.headless, when);
        // RunFrame clears this when it starts the opening that was put off here.
        audioWaitsForFrame = options.audioAfterFirstFrame;
    }

    // Meshes are rebuilt in the hook before the draw, so DrawFrame collects finished ones. Both
    // hooks capture this, so the App must stay at its address while the scene can step.
    scene.AddBeforeDrawHook([this] { UIRenderer::RebuildDirtyMeshes(scene); });
    scene.AddDrawHook([this] { DrawFrame(); });
    Cobaltine::LogInfo("[App] Started with the " + renderer->DriverName() + " renderer, " +
                       std::to_string(Width()) + " x " + std::to_string(Height()) + " pixels" +
                       (options.headless ? " (headless)" : ""));
    return true;
}

// Makes the new surface and renderer before it touches the old ones, so a failure leaves the App
// drawing as before. Start uses it for the first pair and Resize to replace it. Sizes below 1 are
// raised to 1.
bool App::CreateHeadlessRenderer(int width, int height) {
    SDL_Surface* next = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdlRenderer = next ? SDL_CreateSoftwareRenderer(next) : nullptr;
    if (!sdlRenderer) {
        Cobaltine::LogError(std::string("[App] No renderer: ") + SDL_GetError());
        if (next)
            SDL_FreeSurface(next);
        return false;
    }
    // The old renderer goes first: its destructor lets go of every texture's backend copy, and each
    // texture uploads its kept pixels to the new renderer the next time it is drawn.
    renderer.reset();
    // Freed only after the renderer that draws into it is gone.
    if (surface)
        SDL_FreeSurface(surface);
    surface = next;
    renderer = std::make_unique<SdlRenderer>(sdlRenderer);
    Renderer::SetCurrent(renderer.get());
    return true;
}

// With a window, true means only that the request was sent: the geometry changes in a later
// RunFrame, when the resize is polled. Headless, the new size holds on return.
bool App::Resize(int width, int height) {
    if (width < 1 || height < 1) {
        Cobaltine::LogError("[App] Cannot resize to " + std::to_string(width) + " x " +
                            std::to_string(height));
        return false;
    }
    if (window) {
        // The window system answers with SDL_WINDOWEVENT_SIZE_CHANGED, handled like a user's resize.
        SDL_SetWindowSize(window, width, height);
        return true;
    }
    if (!CreateHeadlessRenderer(width, height))
        return false;
    UpdateGeometry();
    // The new surface holds no frame yet, so the next one is drawn even if its draw list is
    // unchanged.
    mustDraw = true;
    return true;
}

// Takes things down so that users go before what they use. It also runs after a failed Start, so
// the window, surface, audio and renderer may each be null.
App::~App() {
    if (window)
        SavePlacement(); // the placement the game ends with
    // The scene first: its components hold textures, fonts, clips and players.
    scene.Clear();
    Font::ClearCache();
    audio.reset();
    // The renderer goes before the surface or window it draws to.
    renderer.reset();
    if (surface)
        SDL_FreeSurface(surface);
    if (window)
        SDL_DestroyWindow(window);
    Device::ResetVibration(); // closes a rumble device before SDL goes
    SDL_Quit();
    // Cleared last, so no new App can start while this one still holds SDL.
    running = false;
}

int App::Width() const {
    return renderer ? renderer->OutputWidth() : 0;
}
int App::Height() const {
    return renderer ? renderer->OutputHeight() : 0;
}

// Window units and pixels differ on a high-DPI display: a window 800 units wide may have 1600
// pixels. Events need both sizes to convert positions, while Display gets the pixels. Headless,
// the two are equal.
void App::UpdateGeometry() {
    const int pw = renderer->OutputWidth(), ph = renderer->OutputHeight();
    int ww = pw, wh = ph;
    if (window)
        SDL_GetWindowSize(window, &ww, &wh);
    events->SetGeometry(ww, wh, pw, ph);
    if (Display::Width() != pw || Display::Height() != ph)
        Display::SetSize(pw, ph);
}

// Builds the frame's list and draws it only if it differs from the last one drawn. An unchanged
// frame returns before the swaps, so drawnList keeps describing the picture that was last drawn.
void App::DrawFrame() {
    drawList.Clear();
    uiRenderer.AppendScene(scene, drawList);
    // A texture can change its pixels while its pointer stays the same. Recording the versions
    // beside the pointer makes such a frame count as changed, though the two draw lists are equal.
    textureScratch.clear();
    for (const DrawBatch& b : drawList.Batches())
        if (b.texture)
            textureScratch.push_back({b.texture, b.texture->ContentVersion(), b.texture->SizeVersion()});
    lastFrameDrawn = mustDraw || !SameAsDrawn();
    if (!lastFrameDrawn)
        return;
    renderer->DrawToFrame(drawList, options.clearColor);
    mustDraw = false;
    ++framesDrawn;
    // The list just drawn becomes the reference for the next comparison, and the old reference is
    // cleared and refilled, so its storage is used again.
    std::swap(drawList, drawnList);
    std::swap(textureScratch, drawnTextures);
}

// Compares sizes, indices and textures first and the vertex bytes last. The equal vertex counts
// are also what memcmp relies on, as it reads the same number of bytes from both lists.
bool App::SameAsDrawn() const {
    const auto& a = drawList;
    const auto& b = drawnList;
    if (a.Vertices().size() != b.Vertices().size() || a.Indices() != b.Indices() ||
        a.Batches().size() != b.Batches().size() || textureScratch != drawnTextures)
        return false;
    for (size_t i = 0; i < a.Batches().size(); ++i) {
        // The clip rectangle is compared only for clipped batches; an unclipped one may carry any
        // leftover value.
        const DrawBatch &x = a.Batches()[i], &y = b.Batches()[i];
        if (x.texture != y.texture || x.clipped != y.clipped || (x.clipped && !(x.clip == y.clip)) ||
            x.firstIndex != y.firstIndex || x.indexCount != y.indexCount)
            return false;
    }
    static_assert(sizeof(DrawVertex) == 20, "DrawVertex is compared as bytes: no padding");
    // 1000 vertices compare as 20000 bytes. Bytes are stricter than float equality: 0.0 and -0.0
    // differ here, which costs a needless draw but cannot miss a change. Empty lists skip memcmp,
    // since their data() may be null.
    return a.Vertices().empty() || std::memcmp(a.Vertices().data(), b.Vertices().data(),
                                               a.Vertices().size() * sizeof(DrawVertex)) == 0;
}

// An SDL quit event sets quit for good; Device keeps a request of its own, which Start resets for
// each new App.
bool App::QuitRequested() const {
    return quit || Device::QuitRequested();
}

namespace {
// Unchanged frames before a window's loop starts waiting for events, and the longest wait (routines
// and timers run at least this often while idle).
constexpr int IdleFramesBeforeWaiting = 3;
constexpr int IdleWaitMilliseconds = 100;
// Where presenting does not wait for the display, frames are paced to this.
constexpr uint64_t FrameMilliseconds = 16;
} // namespace

// After three unchanged frames, sleeps until an event comes or 100 ms pass. One drawn frame sets
// unchangedFrames back to 0 and with it the full pace. Headless runs do not wait, here or in
// PaceFrame.
void App::WaitWhileIdle() {
    if (!window || unchangedFrames < IdleFramesBeforeWaiting)
        return;
    SDL_WaitEventTimeout(nullptr, IdleWaitMilliseconds); // leaves the event in the queue
}

void App::PaceFrame() {
    if (!window)
        return;
    const uint64_t now = SDL_GetTicks64();
    // With 5 ms gone since the last frame ended, this sleeps 11; with 20 gone, not at all. The
    // comparison also keeps the unsigned subtraction from wrapping. Zero marks the first frame,
    // which has nothing to measure from.
    if (frameStartTicks != 0 && now - frameStartTicks < FrameMilliseconds)
        SDL_Delay(Uint32(FrameMilliseconds - (now - frameStartTicks)));
    // Read again after the sleep, so that the sleep is not counted as part of the next frame.
    frameStartTicks = SDL_GetTicks64();
}

// Runs one frame and returns false once a quit is requested. The frame in which the quit arrives
// is still stepped, presented and paced to its end.
bool App::RunFrame(Clock& clock, Image* readBack) {
    WaitWhileIdle();
    Input::BeginFrame();
    const SdlEvents::Result r = events->PollAll();
    // When both resets arrive in one frame, only the device reset is handled.
    if (r.renderDeviceReset)
        renderer->OnDeviceReset();
    else if (r.renderTargetsReset)
        renderer->OnTargetsReset();
    if (r.resized)
        UpdateGeometry();
    TrackPlacement(r.placementChanged);
    // In these cases what is shown may be lost or of the wrong size while the draw list is the
    // same, so the comparison in DrawFrame must be bypassed.
    if (r.resized || r.exposed || r.renderTargetsReset || r.renderDeviceReset)
        mustDraw = true;
    // A window's back buffer is undefined after a present, so reading a frame back means drawing it.
    if (readBack && window)
        mustDraw = true;
    if (r.quit)
        quit = true;
    // The paused flag makes repeated pause or resume events act once. Pause is handled before
    // resume, so a frame that brings both ends up running.
    if (r.pause && !paused) {
        paused = true;
        scene.SetPaused(true);
        Audio::SetPaused(true);
    }
    if (r.resume && paused) {
        paused = false;
        scene.SetPaused(false);
        Audio::SetPaused(false);
    }
    // DrawFrame sets this during the step; cleared here, a step that does not reach DrawFrame
    // counts as an unchanged frame.
    lastFrameDrawn = false;
    const long long loadsBefore = scene.LoadsDone();
    scene.Step(clock);
    // Has to come after the step, which draws, and before Present, which may discard the pixels.
    if (readBack)
        *readBack = renderer->ReadFrame();
    if (lastFrameDrawn) {
        renderer->Present();
        unchangedFrames = 0;
    } else {
        ++unchangedFrames;
    }
    // Sound held for the first frame waits for a step in which LoadsDone did not grow; a frame
    // that finishes a load puts it off to the next. It begins after Present, so the picture is up
    // before the audio work starts.
    if (audioWaitsForFrame && scene.LoadsDone() == loadsBefore) {
        audioWaitsForFrame = false;
        Audio::BeginOpening();
    }
    PaceFrame();
    return !QuitRequested();
}

void App::Run(Clock& clock) {
    while (RunFrame(clock)) {
    }
}

Image App::ReadFrame() {
    return renderer->ReadFrame();
}

// Takes frame pixels and converts them to window units, which SDL mouse events carry. Nothing is
// handled here: like the other Push methods, it queues an event for the next poll.
void App::PushMouse(Press press, float x, float y) {
    int wx = 0, wy = 0;
    events->PixelToWindow(x, y, wx, wy);
    SDL_Event e{};
    if (press == Press::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.x = wx;
        e.motion.y = wy;
        e.motion.state = 0;
    } else {
        e.type = press == Press::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = press == Press::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = wx;
        e.button.y = wy;
    }
    SDL_PushEvent(&e);
}

void App::PushFinger(Press press, int finger, float x, float y) {
    SDL_Event e{};
    e.type = press == Press::Down ? SDL_FINGERDOWN : press == Press::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
    // All pushed fingers share one touch device and are told apart by fingerId.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    // The centre of the pixel, as a fraction of the frame (what touch screens report).
    e.tfinger.x = (std::floor(x) + 0.5f) / float(std::max(1, Width()));
    // In a frame 200 high, y 99.7 becomes 99.5 / 200 = 0.4975. The max avoids a division by zero
    // when the height is 0.
    e.tfinger.y = (std::floor(y) + 0.5f) / float(std::max(1, Height()));
    e.tfinger.pressure = press == Press::Up ? 0.0f : 1.0f;
    SDL_PushEvent(&e);
}

void App::PushWheel(float x, float y, float steps) {
    int wx = 0, wy = 0;
    events->PixelToWindow(x, y, wx, wy);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // y holds whole steps and preciseY the exact amount: 1.5 steps give 2 and 1.5, while 0.4 gives
    // 0 and 0.4.
    e.wheel.y = int(std::lround(steps));
    e.wheel.preciseY = steps;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = wx;
    e.wheel.mouseY = wy;
    SDL_PushEvent(&e);
}

void App::PushFileDrop(const std::string& path) {
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    e.drop.file = SDL_strdup(path.c_str()); // freed by whoever takes the event (SdlEvents)
    e.drop.windowID = window ? SDL_GetWindowID(window) : 0;
    // SDL returns 1 only when the event was queued. Otherwise nobody will take it, and the copied
    // path is freed here.
    if (SDL_PushEvent(&e) != 1)
        SDL_free(e.drop.file);
}

// Posts the event SDL itself would send, so RunFrame treats it just like one from the system.
void App::PushSystemEvent(SystemEvent event) {
    SDL_Event e{};
    switch (event) {
    case SystemEvent::EnterBackground:
        e.type = SDL_APP_WILLENTERBACKGROUND;
        break;
    case SystemEvent::EnterForeground:
        e.type = SDL_APP_DIDENTERFOREGROUND;
        break;
    case SystemEvent::LowMemory:
        e.type = SDL_APP_LOWMEMORY;
        break;
    case SystemEvent::Quit:
        e.type = SDL_QUIT;
        break;
    case SystemEvent::RenderTargetsReset:
        e.type = SDL_RENDER_TARGETS_RESET;
        break;
    case SystemEvent::RenderDeviceReset:
        e.type = SDL_RENDER_DEVICE_RESET;
        break;
    // Both are one SDL event type, told apart by window.event; the window id is 0 when headless.
    case SystemEvent::WindowHidden:
    case SystemEvent::WindowShown:
        e.type = SDL_WINDOWEVENT;
        e.window.event = event == SystemEvent::WindowHidden ? SDL_WINDOWEVENT_HIDDEN : SDL_WINDOWEVENT_SHOWN;
        e.window.windowID = window ? SDL_GetWindowID(window) : 0;
        break;
    }
    SDL_PushEvent(&e);
}

void App::PushKey(KeyCode key, bool down) {
    SDL_Keycode sym = SDLK_UNKNOWN;
    switch (key) {
    case KeyCode::Escape:
        sym = SDLK_ESCAPE;
        break;
    case KeyCode::Backspace:
        sym = SDLK_BACKSPACE;
        break;
    case KeyCode::Tab:
        sym = SDLK_TAB;
        break;
    case KeyCode::Return:
        sym = SDLK_RETURN;
        break;
    case KeyCode::Space:
        sym = SDLK_SPACE;
        break;
    case KeyCode::Delete:
        sym = SDLK_DELETE;
        break;
    case KeyCode::LeftArrow:
        sym = SDLK_LEFT;
        break;
    case KeyCode::RightArrow:
        sym = SDLK_RIGHT;
        break;
    case KeyCode::UpArrow:
        sym = SDLK_UP;
        break;
    case KeyCode::DownArrow:
        sym = SDLK_DOWN;
        break;
    case KeyCode::LeftShift:
        sym = SDLK_LSHIFT;
        break;
    case KeyCode::RightShift:
        sym = SDLK_RSHIFT;
        break;
    case KeyCode::LeftControl:
        sym = SDLK_LCTRL;
        break;
    case KeyCode::RightControl:
        sym = SDLK_RCTRL;
        break;
    // Other keys pass their KeyCode number on as the SDL keycode. A key whose two numbers differ
    // needs a case of its own above.
    default:
        sym = SDL_Keycode(int32_t(key));
        break;
    }
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Only the keycode is filled in. The scancode and modifiers stay 0, so pushing LeftShift does
    // not mark the keys pushed after it as shifted.
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
}

} // namespace Engine

namespace Engine {

// Needs SDL's video subsystem running, because it asks for the displays. A placement file that
// cannot be opened is passed over without a warning; one that opens but does not parse is logged,
// and both leave saved empty for Resolve.
WindowPlacement App::InitialPlacement() const {
    std::optional<WindowPlacement> saved;
    if (!options.placementFile.empty())
        if (auto text = Storage::ReadFile(options.placementFile)) {
            // Text over 4096 bytes is not parsed at all and counts as unreadable.
            saved = text->size() <= 4096 ? WindowPlacement::Parse(*text) : std::nullopt;
            if (!saved)
                Cobaltine::LogWarning("[App] The window placement in " + options.placementFile +
                                      " cannot be read; the window opens centred");
        }
    std::vector<WindowPlacement::Rect> displays;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        // A display whose bounds SDL cannot give is left out of the list.
        if (SDL_GetDisplayBounds(i, &r) == 0)
            displays.push_back({r.x, r.y, r.w, r.h});
    }
    return WindowPlacement::Resolve(saved, options.width, options.height, options.keepSize, displays);
}

std::optional<WindowPlacement> App::CurrentPlacement() const {
    if (!window)
        return std::nullopt;
    // Starts from the last normal rectangle and replaces it only while the window is in its normal
    // state. A window of 800 x 600 maximized on a 1920 x 1080 display thus reports 800 x 600 with
    // maximized set, so the smaller size is not lost.
    WindowPlacement p = normalPlacement;
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (!(flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN))) {
        SDL_GetWindowPosition(window, &p.x, &p.y);
        SDL_GetWindowSize(window, &p.width, &p.height);
    }
    p.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    return p;
}

void App::MoveWindow(int x, int y) {
    if (window)
        SDL_SetWindowPosition(window, x, y);
}

// Called every frame, with changed set when the events moved or resized the window. Without a
// placement file nothing is tracked.
void App::TrackPlacement(bool changed) {
    if (!window || options.placementFile.empty())
        return;
    if (changed) {
        // While the window is minimized or fullscreen, CurrentPlacement returns normalPlacement
        // itself, so this assignment alters nothing.
        if (auto now = CurrentPlacement(); now && !now->maximized)
            normalPlacement = {now->x, now->y, now->width, now->height, false};
        // Each change restarts the delay; a negative value means that no save is due.
        placementChangedAt = scene.Time();
    }
    // A drag of the window sends a stream of moves: written once it has been still a while.
    if (placementChangedAt >= 0 && scene.Time() - placementChangedAt >= PlacementSaveDelay)
        SavePlacement();
}

bool App::SavePlacement() {
    const auto now = CurrentPlacement();
    if (!now || options.placementFile.empty())
        return false;
    // Cleared before the write, so a failed write is not repeated every frame; the next try comes
    // with another change or when the App ends.
    placementChangedAt = -1;
    return Storage::WriteFileAtomic(options.placementFile, now->ToJson());
}

} // namespace Engine
