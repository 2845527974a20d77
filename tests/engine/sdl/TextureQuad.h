#pragma once
// A draw list of one quad of a texture over a pixel rect of the target (y up), the whole texture
// mapped onto it, drawn as two triangles that share a diagonal.
#include "engine/gfx/DrawList.h"
#include "engine/gfx/Texture.h"

namespace TestSupport {

inline Engine::DrawList TextureQuad(Engine::Texture& t, float x, float y, float w, float h) {
    Engine::DrawList list;
    list.SetState(&t, nullptr);
    const Engine::Rgba8 white{255, 255, 255, 255};
    const Engine::DrawVertex v[4] = {{{x, y}, white, {0, 0}},
                                     {{x + w, y}, white, {1, 0}},
                                     {{x + w, y + h}, white, {1, 1}},
                                     {{x, y + h}, white, {0, 1}}};
    const uint32_t base = list.AddVertices(v, 4);
    list.AddTriangle(base, base + 1, base + 2);
    list.AddTriangle(base + 2, base + 3, base);
    return list;
}

} // namespace TestSupport
