#pragma once
// The game scene headless on a shipped picture of the packaged resources, with a data folder and a
// desktop of its own (a home with a Pictures folder, the desktop share plugin): what the tests of
// saving and replaying a picture from the game share. Built only when the content build ran.
#include "app/GameScene.h"
#include "engine/Resources.h"
#include "engine/sdl/HeadlessApp.h"
#include "engine/sdl/ScriptRunner.h"
#include "save/TempDataDir.h"
#include "share/DesktopSharePlugin.h"
#include "share/DesktopTestSupport.h"
#include "share/NativePlugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#ifdef TW_PACKAGED_RESOURCES
struct PackagedGameFixture : ShareTest::DesktopHome {
    TestSupport::TempDataDir data;
    Cobaltine::Tintwork::DesktopSharePlugin desktop;
    std::unique_ptr<Engine::HeadlessApp> app;
    std::string previousRoot = Engine::Resources::Root();

    // The game scene's preview of the packaged level (a catalogue id) in a frame of width x height
    // pixels, frameSeconds of scene time a frame. Call it from SetUp, wrapped in
    // ASSERT_NO_FATAL_FAILURE.
    void Open(const std::string& level, int width, int height, double frameSeconds = 1.0 / 60.0) {
        DesktopHome::SetUp();
        Engine::Resources::SetRoot(TW_PACKAGED_RESOURCES);
        Cobaltine::Tintwork::NativePlugin::SetPlugin(&desktop);
        ASSERT_TRUE(Cobaltine::Tintwork::GameScene::PrepareLevel(level));
        app = std::make_unique<Engine::HeadlessApp>(width, height, frameSeconds);
        ASSERT_TRUE(app->Ok());
        Cobaltine::Tintwork::GameScene::BuildPreview(app->GetScene());
    }
    void TearDown() override {
        app.reset();
        Cobaltine::Tintwork::NativePlugin::SetPlugin(nullptr);
        Engine::Resources::SetRoot(previousRoot);
        DesktopHome::TearDown();
    }
    // Runs script lines with the game scene's steps.
    Engine::ScriptRunner::Outcome Run(const std::string& script) {
        Engine::ScriptRunner runner;
        Cobaltine::Tintwork::GameScene::AddScriptSteps(runner);
        EXPECT_TRUE(runner.Load(script));
        return runner.Run(app->GetApp(), app->Clock());
    }
};
#endif
