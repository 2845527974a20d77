// The reference of a cold start: the least an SDL program does to present one frame of the same
// size, the way the game does it. Headless (--headless): the software renderer over an offscreen
// surface, one clear and one filled rectangle, the pixels read back. In a window: a window and its
// accelerated renderer (software when none), the same drawing, presented. Two more arguments give
// another frame size (the memory benchmark's reference): minimal_sdl_start --headless W H. Prints
// "presented" once the frame is presented (where the start benchmark stops its clock).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const bool headless = argc > 1 && std::strcmp(argv[1], "--headless") == 0;
    if (headless)
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    const int w = argc > 3 ? std::atoi(argv[2]) : 540, h = argc > 3 ? std::atoi(argv[3]) : 960;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (headless) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    } else {
        window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, 0);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
        if (window && !renderer)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer)
        return 1;
    SDL_SetRenderDrawColor(renderer, 250, 246, 240, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 58, 52, 72, 255);
    const SDL_Rect r{20, 20, 100, 100};
    SDL_RenderFillRect(renderer, &r);
    Uint32 pixel = 0;
    const SDL_Rect one{30, 30, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    SDL_RenderPresent(renderer);
    std::fputs("presented\n", stdout);
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    if (surface)
        SDL_FreeSurface(surface);
    if (window)
        SDL_DestroyWindow(window);
    SDL_Quit();
    return pixel != 0 ? 0 : 1;
}
