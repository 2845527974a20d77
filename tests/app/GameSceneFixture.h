#pragma once
// The real game scene, headless, on packaged resources a test writes for itself: what the tests of
// the game's screens and of keyboard play share. The resources hold the game's fonts, UI art,
// settings and sounds and the packaged level "pattern_1"; the test adds its own catalogue.
#include "engine/sdl/HeadlessApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace GameSceneTesting {

// A fresh folder (temp/tintwork-NAME-PID) with the game's fonts, UI art, settings and sounds and
// levels/pattern_1_bytes copied from the built resources; the caller writes the catalogue.
std::filesystem::path PackagedResources(const std::string& name);

class GameSceneFixture : public ::testing::Test {
protected:
    // NAME tells this test's data folder (temp/tintwork-NAME-data-PID) from another test's.
    explicit GameSceneFixture(const std::string& name);

    // An empty data folder, the resources at resources, and the game's scenes registered.
    void UseResources(const std::string& resources);
    // A new game (the old one closed first) on the data folder as it is, showing the game scene; a
    // first start's consent question is answered, so nothing covers the screens.
    void StartGameScene();
    void TearDown() override;
    // Frames, letting the parsers on their worker threads finish in between.
    void Settle(int frames);

    std::filesystem::path data;
    std::unique_ptr<Engine::HeadlessApp> app;
};

} // namespace GameSceneTesting
