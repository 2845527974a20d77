/*
 * Builds the folders a scene test runs on and drives the headless app frame by frame. A test calls
 * UseResources first, which empties the data folder and sets the global resource and storage
 * paths, then StartGameScene, which can be repeated to imitate a restart on the same saves. Settle
 * moves the scene on and needs a live app.
 */
#include "GameSceneFixture.h"

#include "ads/ui/ConsentPopup.h"
#include "app/AppMain.h"
#include "app/GameScene.h"
#include "common/ScratchFolder.h"
#include "common/Worker.h"
#include "engine/ResourceRequest.h"
#include "engine/Resources.h"
#include "engine/Storage.h"
#include "ui/popups/PopupManager.h"

#include <unistd.h>

namespace GameSceneTesting {
namespace fs = std::filesystem;
using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

fs::path PackagedResources(const std::string& name) {
    // The process id keeps test processes running side by side apart; a second call with the same
    // name in one process replaces the first folder.
    const fs::path out = fs::temp_directory_path() / ("tintwork-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(out);
    TestSupport::ScratchFolders::RemoveAtExit(out);
    fs::create_directories(out / "levels");
    for (const char* sub : {"fonts", "ui", "settings", "sounds"})
        if (fs::exists(fs::path(TW_GAME_RESOURCES) / sub))
            fs::copy(fs::path(TW_GAME_RESOURCES) / sub, out / sub, fs::copy_options::recursive);
    fs::copy_file(fs::path(TW_GAME_RESOURCES) / "levels/pattern_1_bytes", out / "levels/pattern_1_bytes");
    return out;
}

// Only the path is worked out here; nothing is created on disk.
GameSceneFixture::GameSceneFixture(const std::string& name)
    : data(fs::temp_directory_path() / ("tintwork-" + name + "-data-" + std::to_string(::getpid()))) {}

void GameSceneFixture::UseResources(const std::string& resources) {
    fs::remove_all(data);
    Engine::Resources::SetRoot(resources);
    Engine::Storage::SetDataDir(data.string());
    RegisterScenes();
}

void GameSceneFixture::StartGameScene() {
    // Destroys the old app before the new one is constructed; assignment alone would have both
    // alive for a moment.
    app.reset();
    app = std::make_unique<Engine::HeadlessApp>(540, 960);
    ASSERT_TRUE(app->Ok());
    app->GetScene().LoadScene(GameScene::Name);
    Settle(10);
    if (auto* consent =
            dynamic_cast<ConsentPopup*>(PopupManager::Instance()->FindPopup(ConsentPopup::DefaultId));
        consent && consent->IsOpen()) {
        consent->Answer(0);
        Settle(40);
    }
}

void GameSceneFixture::TearDown() {
    // The app goes first, then background work is waited for, and the data folder is removed last.
    app.reset();
    Worker::WaitForAllStopped(10);
    Engine::ResourceRequest::WaitForPending(10);
    fs::remove_all(data);
}

void GameSceneFixture::Settle(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Waiting before the step lets that frame pick up finished background results, so tests
        // depend less on thread timing.
        Worker::WaitForAllStopped(10);
        Engine::ResourceRequest::WaitForPending(10);
        app->Step();
    }
}

} // namespace GameSceneTesting
