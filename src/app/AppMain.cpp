#include "app/AppMain.h"

#include "app/AdsSetup.h"
#include "app/BootScene.h"
#include "app/GalleryScene.h"
#include "app/GameScene.h"
#include "app/ImportCommand.h"
#include "app/MyPicturesScriptSteps.h"
#include "app/NavigationScriptSteps.h"
#include "app/TimeLapseCommand.h"
#include "common/Format.h"
#include "common/Log.h"
#include "engine/Clock.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Text.h"
#include "engine/sdl/App.h"
#include "engine/sdl/Device.h"
#include "engine/sdl/ResourceLocator.h"
#include "engine/sdl/ScriptRunner.h"
#include "game/GameCatalogue.h"
#include "picture/PicturePreview.h"
#include "share/CaptureExport.h"
#include "share/DesktopSharePlugin.h"
#include "share/NativePlugin.h"

#include <memory>
#include <optional>
#include <string>

#ifndef TW_BUILD_RESOURCES
#define TW_BUILD_RESOURCES ""
#endif

namespace Cobaltine::Tintwork {

std::optional<std::string> FirstCatalogueLevel() {
    if (!Engine::Resources::Exists(CatalogueResource)) {
        LogError(
            Format("[App] There is no catalogue {0} in the resources at {1}; name a level with --level, or a "
                   "scene with --scene.",
                   CatalogueResource, Engine::Resources::Root()));
        return std::nullopt;
    }
    auto catalogue = GameCatalogue::Load(CatalogueResource); // says why when it cannot be read
    if (!catalogue)
        return std::nullopt;
    // The first picture that opens: a damaged one is reported and passed over.
    int tried = 0;
    for (const CategoryData& category : catalogue->categories)
        for (const auto& level : category.levels) {
            ++tried;
            std::string error;
            if (auto opened = PicturePreview::OpenLevel(level->LevelFile(), error)) {
                std::string id = opened->Id();
                // The game scene that follows needs the same catalogue: it is not read twice.
                GameScene::KeepCatalogue(std::move(*catalogue));
                return id;
            }
            LogError("[App] Cannot open " + level->LevelFile() + ": " + error);
            LogWarning(
                Format("[App] Picture {0} of the catalogue ({1}) cannot be opened; trying the next one.",
                       tried, level->LevelFile()));
        }
    LogError(Format("[App] None of the {0} pictures of the catalogue {1} can be opened.", tried,
                    CatalogueResource));
    return std::nullopt;
}

bool PackagedFontOpens() {
    if (Engine::Font::Get(Engine::Text::DefaultFont, 16))
        return true;
    LogError(
        Format("[App] No font of the resources at {0} can be opened (looked for {1} and every other font in "
               "fonts/); the game cannot show any text.",
               Engine::Resources::Root(), Engine::Text::DefaultFont));
    return false;
}

void RegisterScenes() {
    if (!Engine::Scene::HasScene(GalleryScene::Name))
        Engine::Scene::RegisterScene(GalleryScene::Name, &GalleryScene::Build);
    if (!Engine::Scene::HasScene(GameScene::Name))
        Engine::Scene::RegisterScene(GameScene::Name, &GameScene::Build);
    if (!Engine::Scene::HasScene(GameScene::PreviewName))
        Engine::Scene::RegisterScene(GameScene::PreviewName, &GameScene::BuildPreview);
    if (!Engine::Scene::HasScene(BootScene::Name))
        Engine::Scene::RegisterScene(BootScene::Name, &BootScene::Build);
}

int RunApp(const CommandLine& given) {
    CommandLine cl = given;
    // The player's own picture is imported before anything else; the level made is then opened
    // like --level (or, headless, the run ends there).
    if (cl.importFile || cl.removeImport) {
        if (cl.dataDir)
            Engine::Device::SetDataDir(*cl.dataDir);
        const auto status = RunImportCommand(cl);
        if (status.exitCode)
            return *status.exitCode;
        cl.level = status.levelPath;
    }
    const auto exeDir = Engine::ResourceLocator::ExecutableDir().value_or("");
    const auto resources = Engine::ResourceLocator::Find(cl.resources, exeDir, TW_BUILD_RESOURCES);
    if (!resources)
        return 1;
    Engine::Resources::SetRoot(*resources);
    if (cl.dataDir)
        Engine::Device::SetDataDir(*cl.dataDir);

    RegisterScenes();
    if (cl.autosaveDelay)
        GameScene::SetAutosaveDelay(*cl.autosaveDelay);
    // Headless runs count the simulated ad network's delays in scene time: the same every run.
    AdsSetup::UseSceneTime(cl.headless || cl.Exporting());
    // Sharing and saving on the Linux desktop: the Pictures folder and the desktop's opener.
    static DesktopSharePlugin desktopPlugin;
    NativePlugin::SetPlugin(&desktopPlugin);
    // --level opens the game screen on that one level, and the level is read before any window
    // opens. Without a scene or a level the player gets the game, once a picture of the catalogue
    // is known to open (damaged ones are reported); the gallery only when it is asked for
    // (--scene ui-gallery).
    std::string sceneName = cl.scene;
    if (cl.level) {
        if (!GameScene::PrepareLevel(ResolveImportedLevel(*cl.level)))
            return 1;
        if (sceneName.empty())
            sceneName = GameScene::PreviewName;
    } else if (sceneName.empty()) {
        if (!FirstCatalogueLevel())
            return 1;
        sceneName = GameScene::Name;
    }
    // The game starts in the boot scene, which goes on to the scene chosen above.
    if (cl.scene.empty() && !cl.level) {
        BootScene::Configure({cl.bootProbe.value_or(""), cl.bootDocument.value_or(""), sceneName});
        sceneName = BootScene::Name;
    }
    if (!Engine::Scene::HasScene(sceneName)) {
        LogError("[App] Unknown scene \"" + sceneName + "\"");
        return 1;
    }

    // The script is checked before any window opens, so a typo fails fast.
    Engine::ScriptRunner script;
    GalleryScene::AddScriptSteps(script);
    BootScene::AddScriptSteps(script);
    AdsSetup::AddScriptSteps(script);
    GameScene::AddScriptSteps(script);
    AddMyPicturesScriptSteps(script);
    AddNavigationScriptSteps(script); // after the game's, which know its sub-screens
    CaptureExport::AddScriptSteps(script);
    if (cl.script && !script.LoadFile(*cl.script))
        return 1;

    Engine::AppOptions options;
    // An export needs no window; its frame is large enough for a picture at its own size.
    options.headless = cl.headless || cl.Exporting();
    options.width = cl.exportPng && !cl.sizeGiven ? 2048 : cl.width;
    options.height = cl.exportPng && !cl.sizeGiven ? 2048 : cl.height;
    // The window opens where it was last time, in the data directory's window.json (a file of its
    // own: it is needed before the save file is read, and belongs to this desktop, not to the
    // player's progress); --size wins over the remembered size.
    if (!options.headless)
        options.placementFile = Engine::Storage::DataDir() + "/" + WindowPlacementFile;
    options.keepSize = cl.sizeGiven;
    // The player sees the first frame before the sound mixer loads; the music starts a frame or two
    // later.
    options.audioAfterFirstFrame = true;
    auto app = Engine::App::Create(options);
    if (!app)
        return 1;
    if (!PackagedFontOpens())
        return 1;
    app->GetScene().LoadScene(sceneName);

    std::unique_ptr<Engine::Clock> clock;
    if (cl.headless)
        clock = std::make_unique<Engine::FixedClock>(1.0 / 60.0);
    else
        clock = std::make_unique<Engine::RealClock>();

    if (cl.Exporting()) {
        // The script, when given, brings the level into the state to export.
        if (cl.script && script.Run(*app, *clock) == Engine::ScriptRunner::Outcome::Failed)
            return 1;
        if (cl.exportPng && !CaptureExport::CaptureActiveLevel(*app, *clock, *cl.exportPng))
            return 1;
        if ((cl.exportGif || cl.exportFrames) && !RunTimeLapseExport(cl, *app, *clock))
            return 1;
        return 0;
    }
    if (cl.script) {
        const auto outcome = script.Run(*app, *clock);
        if (outcome == Engine::ScriptRunner::Outcome::Failed)
            return 1;
        if (outcome != Engine::ScriptRunner::Outcome::Finished || cl.headless)
            return 0;
        // In a window the app stays open after a demo script, for the player to carry on.
    } else if (cl.headless) {
        // Nothing drives a headless run without a script: draw one frame and stop.
        app->RunFrame(*clock);
        return 0;
    }
    app->Run(*clock);
    return 0;
}

} // namespace Cobaltine::Tintwork
