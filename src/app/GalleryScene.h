#pragma once
// "ui-gallery": every widget of the platform layer on one portrait screen, the layer's visual test.
// Texts of several sizes and alignments, buttons (one disabled) with a status line, images (circles,
// a rounded square with an outline, a raw texture, a generated mesh), a scroll view over a grid of
// 200 tiles, and looping tweens. Laid out for a 540 x 960 reference screen.
#include <string_view>

namespace Engine {
class Scene;
class ScriptRunner;
} // namespace Engine

namespace Cobaltine::Tintwork {

class GalleryScene {
public:
    static constexpr const char* Name = "ui-gallery";
    static void Build(Engine::Scene& scene);
    // Steps for scripts driving the gallery: "gallery-scroll FRACTION" (0 = bottom, 1 = top).
    static void AddScriptSteps(Engine::ScriptRunner& runner);
};

} // namespace Cobaltine::Tintwork
