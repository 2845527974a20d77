#pragma once
// The level preview scene ("tintwork --level PATH"): one level played on its own through the
// picture view, for content authors, demos and the whole-picture test. Its script steps:
//   tap-colour N       taps palette swatch N (numbered as in the picture) through the real input
//   tap-picture X Y    taps the screen point where picture pixel (X, Y) is drawn now
//   expect-finished    fails the script unless the picture is finished
#include "levels/LevelData.h"

#include <memory>
#include <string>

namespace Engine {
class Scene;
class ScriptRunner;
} // namespace Engine

namespace Cobaltine::Tintwork {

struct LevelPreviewScene {
    static constexpr const char* Name = "level-preview";
    // Opens the level the next Build shows (see PicturePreview::OpenLevel); false with the reason
    // logged when it cannot be opened.
    static bool Prepare(const std::string& path);
    // Builds the preview of the prepared level (nothing when none is prepared).
    static void Build(Engine::Scene& scene);
    static void AddScriptSteps(Engine::ScriptRunner& runner);
};

} // namespace Cobaltine::Tintwork
