#pragma once
// "ui-gallery": every widget of the platform layer and of the UI framework, the visual test of both.
// The home screen is one portrait page: texts of several sizes and alignments, buttons (one
// disabled) with a status line, images (circles, a rounded square with an outline, a raw texture, a
// generated mesh), a scroll view over a grid of 200 tiles, looping tweens, and in its header a
// switcher to the other screens and popups (GalleryNavigation.h): a recycling grid of 10,000 tiles,
// an about screen, a zoom popup and the settings popup. Laid out for a 540 x 960 reference screen.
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
