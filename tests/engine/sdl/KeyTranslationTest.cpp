// SDL's key events become the platform's key codes: the keypad's keys are the keys they print, so
// the game reads '+', '-', '=' and the digits the same from either part of the keyboard.
#include "engine/sdl/SdlEvents.h"
#include "engine/ui/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace Engine;

TEST(KeyTranslation, MainAndKeypadKeysGiveThePrintedKeysCode) {
    struct Case {
        SDL_Keycode sym;
        KeyCode key;
    } cases[] = {
        {SDLK_PLUS, KeyCode('+')},        {SDLK_KP_PLUS, KeyCode('+')},      {SDLK_MINUS, KeyCode('-')},
        {SDLK_KP_MINUS, KeyCode('-')},    {SDLK_EQUALS, KeyCode('=')},       {SDLK_KP_EQUALS, KeyCode('=')},
        {SDLK_0, KeyCode('0')},           {SDLK_KP_0, KeyCode('0')},         {SDLK_KP_1, KeyCode('1')},
        {SDLK_KP_5, KeyCode('5')},        {SDLK_KP_9, KeyCode('9')},         {SDLK_7, KeyCode('7')},
        {SDLK_LEFTBRACKET, KeyCode('[')}, {SDLK_RIGHTBRACKET, KeyCode(']')}, {SDLK_h, KeyCode('h')},
        {SDLK_LEFT, KeyCode::LeftArrow},  {SDLK_UP, KeyCode::UpArrow},       {SDLK_ESCAPE, KeyCode::Escape},
    };
    SdlEvents events;
    for (const Case& c : cases) {
        Input::Reset();
        Input::BeginFrame();
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = c.sym;
        SdlEvents::Result r;
        events.Translate(e, r);
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << SDL_GetKeyName(c.sym);
        EXPECT_TRUE(Input::GetKey(c.key)) << SDL_GetKeyName(c.sym);
        // A repeat of a held key is not a new press.
        Input::BeginFrame();
        e.key.repeat = 1;
        events.Translate(e, r);
        EXPECT_FALSE(Input::GetKeyDown(c.key)) << SDL_GetKeyName(c.sym);
        EXPECT_TRUE(Input::GetKey(c.key)) << SDL_GetKeyName(c.sym) << " is still held";
        e.type = SDL_KEYUP;
        e.key.repeat = 0;
        events.Translate(e, r);
        EXPECT_TRUE(Input::GetKeyUp(c.key)) << SDL_GetKeyName(c.sym);
        EXPECT_FALSE(Input::GetKey(c.key)) << SDL_GetKeyName(c.sym);
    }
    Input::Reset();
}
