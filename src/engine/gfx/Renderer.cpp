/*
 * Holds the pointer to the renderer in use and reads a whole frame through the backend's rect
 * read.
 */
#include "engine/gfx/Renderer.h"

namespace Engine {

namespace {
Renderer* current = nullptr;
}

Renderer::~Renderer() {
    // Destroying a renderer that is not current leaves the pointer alone.
    if (current == this)
        current = nullptr;
}

Renderer* Renderer::Current() {
    return current;
}
void Renderer::SetCurrent(Renderer* renderer) {
    current = renderer;
}

Image Renderer::ReadFrame() {
    Image out;
    ReadFramePixels({0, 0, OutputWidth(), OutputHeight()}, out);
    return out;
}

} // namespace Engine
