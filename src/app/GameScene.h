#pragma once
// "game": the scene of the game itself. Every manager exists from the start (save manager first,
// so every saveable finds it: event bus, load manager, game manager over the packaged catalogue,
// currencies, sounds, the main-thread queue, the share manager and the picture capture, screens and
// popups), and every screen and popup is built once and only shown and hidden:
//
//   game_canvas            the reference-resolution canvas (Theme::Reference*, match 0.5)
//     page                 the page colour behind everything
//     screens              below the top bar: the main screen (library and My Works with their
//                          navigation row) and the game screen
//     top_bar              back button, title, coins, hints, settings
//   popup_canvas           above: the select-level popup, the permissions popup, the import and
//                          delete-picture popups of My Pictures (and the others)
//   screenshot canvas      offscreen: the picture capture's canvas, drawn only by its camera
//
// The configuration the Parts leave open is set where each screen is built (its Build) and here
// for the managers: autosave 2 s after a change, 40 parsed levels kept (a landscape library shows
// up to about 30 tiles), currencies coins (start 0) and hints (start 3).
//
// The level preview (--level) is this scene with a one-level catalogue that starts the level at
// once and keeps nothing (no save manager): the same game screen, palette, hint and completion.
#include "levels/LevelData.h"

#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Scene;
class ScriptRunner;
} // namespace Engine

namespace Cobaltine::Tintwork {

struct GameCatalogue;

struct GameScene {
    static constexpr const char* Name = "game";
    static constexpr const char* PreviewName = "level-preview";
    static constexpr float DefaultAutosaveDelay = 2;
    // Seconds from a change to the autosave for the scenes built from now on (--autosave-delay).
    static void SetAutosaveDelay(float seconds);
    static constexpr int MaxLoadedLevels = 40;

    static void Build(Engine::Scene& scene);
    // A catalogue already read from the packaged resources (the start reads it before the window
    // opens, to find a picture that opens): the next Build under the same resource root uses it
    // instead of reading and parsing the file again. Kept for one Build only.
    static void KeepCatalogue(GameCatalogue catalogue);
    // The preview of one level: a level id of the catalogue, a descriptor or a level file (see
    // PicturePreview::OpenLevel). False, with the reason logged, when it cannot be opened.
    static bool PrepareLevel(const std::string& path);
    static void BuildPreview(Engine::Scene& scene);

    // Script steps of the game: tap-object NAME, open-level ID, colour-all, expect-currency ID N,
    // expect-screen ID, expect-popup ID (or none), tap-colour N, tap-picture X Y, expect-finished.
    static void AddScriptSteps(Engine::ScriptRunner& runner);
};

} // namespace Cobaltine::Tintwork
