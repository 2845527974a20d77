/*
 * Turns SDL events into calls on the engine's input queue, and window or app lifecycle events into
 * flags in a Result that the caller acts on. Positions are scaled from window units to frame
 * pixels and flipped to a bottom-left origin, so the geometry must be set before events are
 * translated and again whenever a size changes. The pressed state of the mouse and the
 * finger-to-pointer map persist between calls, because a gesture spans many polls.
 */
#include "engine/sdl/SdlEvents.h"

#include "engine/FileDrop.h"
#include "engine/LowMemory.h"
#include "engine/ui/Input.h"

#include <SDL.h>

#include <cmath>

namespace Engine {

using Cobaltine::Vec2;

namespace {
KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // Android's back key arrives as this
        return KeyCode::Escape;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    // The keypad's keys are the keys they print, so a game never needs to know where a key sits.
    case SDLK_KP_PLUS:
        return KeyCode('+');
    case SDLK_KP_MINUS:
        return KeyCode('-');
    case SDLK_KP_EQUALS:
        return KeyCode('=');
    case SDLK_KP_0:
        return KeyCode('0');
    default:
        break;
    }
    // SDL numbers keypad 1 to 9 consecutively, so an offset is enough: keypad 5 gives '1' + 4 =
    // '5'. Zero comes after 9 in that order, hence its own case above.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return KeyCode(int32_t('1' + (k - SDLK_KP_1)));
    if (k >= 33 && k < 127) // printable ASCII keys are their (lower-case) code
        return KeyCode(int32_t(k));
    return KeyCode::None;
}

// Relative pinch per wheel step with Ctrl held.
constexpr float PinchPerWheelStep = 0.1f;
} // namespace

void SdlEvents::SetGeometry(int ww, int wh, int pw, int ph) {
    // Sizes below 1 become 1, since both the window and the pixel sizes are used as divisors.
    windowWidth = ww > 0 ? ww : 1;
    windowHeight = wh > 0 ? wh : 1;
    pixelWidth = pw > 0 ? pw : 1;
    pixelHeight = ph > 0 ? ph : 1;
}

void SdlEvents::PixelToWindow(float px, float py, int& wx, int& wy) const {
    // Inverse of the scaling in Translate, but with y still counted from the top. With an 800 wide
    // window and 1600 pixels, px = 21 gives 10.5, floored to 10. Floor also rounds negative
    // positions down, where a plain cast would round towards zero.
    wx = int(std::floor(px * float(windowWidth) / float(pixelWidth)));
    wy = int(std::floor(py * float(windowHeight) / float(pixelHeight)));
}

// Maps SDL's finger id to a small pointer id that stays the same while the finger is down. Only a
// finger going down may allocate; for others an unknown finger gives -1.
int SdlEvents::PointerForFinger(int64_t fingerId, bool allocate) {
    if (auto it = fingers.find(fingerId); it != fingers.end())
        return it->second;
    if (!allocate)
        return -1;
    // Takes the lowest id not in use, starting above the mouse's pointer. With 1 and 2 down,
    // lifting the first frees 1 for the next finger.
    int id = 1;
    for (;;) {
        bool used = false;
        for (auto& entry : fingers)
            used = used || entry.second == id;
        if (!used)
            break;
        ++id;
    }
    fingers[fingerId] = id;
    return id;
}

void SdlEvents::Translate(const SDL_Event& e, Result& result) {
    const float sx = float(pixelWidth) / float(windowWidth), sy = float(pixelHeight) / float(windowHeight);
    auto fromWindow = [&](int x, int y) {
        // Half a unit is added to aim at the middle of the window unit, and y is flipped. With an
        // 800 x 600 window and 1600 x 1200 pixels, (10, 0) becomes (21, 1199).
        return Vec2((float(x) + 0.5f) * sx, float(pixelHeight) - (float(y) + 0.5f) * sy);
    };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also report touches as mouse events; those are skipped here because the finger
        // events already deliver them, and a touch would otherwise count twice.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            mouseDown = true;
            Input::PushPointerDown(Input::MousePointerId, fromWindow(e.button.x, e.button.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        // An up is passed on only if its down was, so a press cancelled on focus loss or begun
        // elsewhere yields no stray up.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown) {
            mouseDown = false;
            Input::PushPointerUp(Input::MousePointerId, fromWindow(e.button.x, e.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            Input::PushPointerMove(Input::MousePointerId, fromWindow(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID)
            break;
        float x = e.wheel.preciseX, y = e.wheel.preciseY;
        // A flipped direction means SDL reports the values reversed, so negating them restores the
        // usual sign.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            x = -x;
            y = -y;
        }
        const Vec2 at = fromWindow(e.wheel.mouseX, e.wheel.mouseY);
        // Ctrl with the wheel acts as a pinch at the cursor: y = 2 gives 0.2, y = -1 gives -0.1.
        // Sideways scroll is dropped in that case.
        if (SDL_GetModState() & KMOD_CTRL)
            Input::PushPinch(at, y * PinchPerWheelStep);
        else
            Input::PushWheel(at, Vec2(x, y));
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions arrive as fractions of the window, normally 0 to 1, so they scale by
        // the pixel size alone, without the half-unit shift.
        const Vec2 at(e.tfinger.x * float(pixelWidth), float(pixelHeight) - e.tfinger.y * float(pixelHeight));
        const int id = PointerForFinger(int64_t(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
        if (id < 0)
            break; // a finger that went down before we were listening
        if (e.type == SDL_FINGERDOWN)
            Input::PushPointerDown(id, at);
        else if (e.type == SDL_FINGERMOTION)
            Input::PushPointerMove(id, at);
        else {
            Input::PushPointerUp(id, at);
            // Erased only after the up is pushed; this is what frees the pointer id for reuse.
            fingers.erase(int64_t(e.tfinger.fingerId));
        }
        break;
    }
    case SDL_KEYDOWN:
        // Auto-repeat is dropped, so a held key gives one key down until it is released.
        if (!e.key.repeat)
            if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None)
                Input::PushKeyDown(k);
        break;
    case SDL_KEYUP:
        if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None)
            Input::PushKeyUp(k);
        break;
    case SDL_TEXTINPUT:
        Input::PushText(e.text.text);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Only a flag is set here; the geometry in use stays the same until SetGeometry is
            // called.
            result.resized = true;
            result.placementChanged = true;
            break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            result.placementChanged = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            result.exposed = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: // on the desktop a hidden window is what a background app is
            result.pause = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            result.resume = true;
            result.placementChanged = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            result.resume = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A press that the window will never see end: end it without a click.
            if (mouseDown) {
                // Clearing the flag makes a later button up be ignored, so the cancelled press
                // does not end twice.
                mouseDown = false;
                Input::PushPointerCancel(Input::MousePointerId);
            }
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
        result.renderTargetsReset = true;
        break;
    case SDL_RENDER_DEVICE_RESET:
        result.renderDeviceReset = true;
        break;
    case SDL_APP_LOWMEMORY:
        LowMemory::Notify();
        break;
    case SDL_DROPFILE:
        // SDL hands over a copy of the path that the receiver frees; a drop of text or of several
        // files arrives as other events (SDL_DROPTEXT, SDL_DROPBEGIN/COMPLETE), one file each here.
        if (e.drop.file) {
            FileDrop::Notify(e.drop.file);
            SDL_free(e.drop.file);
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        result.pause = true;
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        result.resume = true;
        break;
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        result.quit = true;
        break;
    default:
        break;
    }
}

SdlEvents::Result SdlEvents::PollAll() {
    Result r;
    SDL_Event e;
    // Drains the whole queue into one Result. Flags are only ever set, so several resizes in one
    // poll show up as a single one, and the order of events behind different flags is not kept.
    while (SDL_PollEvent(&e))
        Translate(e, r);
    return r;
}

} // namespace Engine
