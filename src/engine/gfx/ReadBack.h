#pragma once
// What a draw into a render target copies back into the target's CPU pixels.
namespace Engine {

enum class ReadBack {
    Whole, // every pixel: the target then reads like any texture
    None,  // nothing: only the backend copy holds the result; read parts with Renderer::ReadPixels
};

} // namespace Engine
