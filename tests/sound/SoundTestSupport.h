#pragma once
// A scene with the silent audio driver open (clips have lengths, players keep time on the scene
// clock), a fresh save directory, and a sound manager built from a small catalogue of silent clips.
#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/sdl/Audio.h"
#include "engine/sdl/AudioClip.h"
#include "engine/sdl/AudioPlayer.h"
#include "save/SaveManager.h"
#include "save/TempDataDir.h"
#include "sound/SoundCatalogue.h"
#include "sound/SoundManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace TestSupport {

// A resource root of the test's own in a temporary directory (removed with everything in it), with
// the sound catalogue unloaded when it is set and when it goes, so no test sees another's sounds.
struct SoundResourceRoot {
    TempDataDir dir;
    std::string previous = Engine::Resources::Root();
    SoundResourceRoot() {
        Engine::Resources::SetRoot(dir.Path());
        Cobaltine::SoundCatalogue::Unload();
    }
    ~SoundResourceRoot() {
        Cobaltine::SoundCatalogue::Unload();
        Engine::Resources::SetRoot(previous);
    }
    // Writes bytes at the resource path (folders made as needed); returns the file's path.
    std::string Write(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(dir.Path() + "/" + path).parent_path());
        TempDataDir::Write(dir.Path() + "/" + path, bytes);
        return dir.Path() + "/" + path;
    }
};

struct SoundScene : ::testing::Test {
    static constexpr double Frame = 1.0 / 60.0;
    std::unique_ptr<Engine::Audio> audio = Engine::Audio::Open(true);
    TempDataDir dir;
    Cobaltine::LogCapture log;
    std::unique_ptr<Engine::Scene> scene = std::make_unique<Engine::Scene>();
    Engine::FixedClock clock{Frame};
    std::shared_ptr<Engine::AudioClip> shortClip{Engine::AudioClip::Silence(0.5)};
    std::shared_ptr<Engine::AudioClip> musicClip{Engine::AudioClip::Silence(4.0)};

    void SetUp() override {
        ASSERT_TRUE(Engine::Audio::IsOpen());
        ASSERT_TRUE(shortClip && musicClip);
    }
    void TearDown() override { scene.reset(); }

    std::vector<Cobaltine::SoundInfo> Catalogue() const {
        using Cobaltine::SoundType;
        return {
            {"tap", shortClip, SoundType::SoundEffect, false, 0.8f},
            {"chime", shortClip, SoundType::SoundEffect, false, 1.0f},
            {"music", musicClip, SoundType::Music, true, 0.5f},
            {"jingle", shortClip, SoundType::Music, false, 0.5f},
        };
    }
    Cobaltine::SaveManager& AddSaves() {
        return scene->CreateObject("save").AddComponent<Cobaltine::SaveManager>();
    }
    Cobaltine::SoundManager& AddSounds(std::vector<Cobaltine::SoundInfo> infos) {
        return scene->CreateObject("sound").AddComponent<Cobaltine::SoundManager>(std::move(infos));
    }
    Cobaltine::SoundManager& AddSounds() { return AddSounds(Catalogue()); }
    void Step(int frames = 1) { scene->StepFrames(clock, frames); }
    // Ends the run (the save manager writes the file) and starts a new scene on the same data.
    void Restart() {
        scene.reset();
        scene = std::make_unique<Engine::Scene>();
    }
};

} // namespace TestSupport
