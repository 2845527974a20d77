// An app whose audio opens after its first frame without a scene load holds the sounds asked for
// before: none plays and no clip is made until then, and they start in the next update, in the
// order asked; stopping one or switching its type off drops it. A frame that loads a scene keeps
// the audio waiting.
#include "common/Log.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/sdl/Audio.h"
#include "engine/sdl/AudioClip.h"
#include "engine/sdl/AudioPlayer.h"
#include "engine/sdl/HeadlessApp.h"
#include "sound/SoundManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using Cobaltine::SoundInfo;
using Cobaltine::SoundManager;
using Cobaltine::SoundType;

constexpr const char* NextScene = "held-sounds-next";

// Asks for a scene load in its first frame (the load runs at the end of that step).
struct LoadsTheNextScene : Engine::Component {
    void OnFirstFrame() override { GetScene().LoadScene(NextScene); }
};

struct HeldSounds : ::testing::Test {
    Cobaltine::LogCapture log;
    std::vector<std::string> clipsMade; // ids, in the order their first play asked for them
    std::unique_ptr<Engine::HeadlessApp> app;
    SoundManager* sounds = nullptr;

    void SetUp() override {
        Engine::AppOptions o;
        o.audioAfterFirstFrame = true;
        app = std::make_unique<Engine::HeadlessApp>(o);
        ASSERT_TRUE(app->Ok());
        if (!Engine::Scene::HasScene(NextScene))
            Engine::Scene::RegisterScene(NextScene, [](Engine::Scene&) {});
    }
    void TearDown() override { app.reset(); }

    SoundManager& AddSounds() {
        std::vector<SoundInfo> infos = {
            {"tap", nullptr, SoundType::SoundEffect, false, 1.0f},
            {"chime", nullptr, SoundType::SoundEffect, false, 1.0f},
            {"jingle", nullptr, SoundType::Music, false, 1.0f},
        };
        auto source = [this](const SoundInfo& info) {
            clipsMade.push_back(info.id);
            return std::shared_ptr<Engine::AudioClip>(Engine::AudioClip::Silence(0.5));
        };
        auto& object = app->GetScene().CreateObject("sound");
        object.DontDestroyOnLoad();
        sounds = &object.AddComponent<SoundManager>(std::move(infos), source);
        return *sounds;
    }
    std::vector<std::string> Playing() const {
        std::vector<std::string> ids;
        for (const auto& p : sounds->PlayingAudioSources())
            if (p.audioSource && p.audioSource->IsPlaying())
                ids.push_back(p.soundInfo.id);
        return ids;
    }
};

TEST_F(HeldSounds, PlaysAskedForBeforeTheFirstFrameStartInOrderOnceTheAudioOpens) {
    SoundManager& s = AddSounds();
    std::vector<std::string> started;
    s.OnPlayStarted().Add([&](const std::string& id) { started.push_back(id); });
    EXPECT_TRUE(Engine::Audio::HoldsPlays());
    s.Play("chime");
    s.Play("tap");
    s.Play("jingle");
    s.Stop("jingle");                                   // dropped by id
    s.SetSoundTypeOnOff(SoundType::SoundEffect, false); // and by type...
    s.SetSoundTypeOnOff(SoundType::SoundEffect, true);
    s.Play("tap"); // ...so only what is asked for after that is held
    s.Play("chime");
    EXPECT_TRUE(Playing().empty());
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(clipsMade.empty()) << "no clip is made while the device is still to open";

    app->Step(); // the first frame without a load: the audio begins opening after it
    EXPECT_FALSE(Engine::Audio::HoldsPlays());
    app->Step(); // the held plays start in this update
    EXPECT_EQ(started, (std::vector<std::string>{"tap", "chime"}));
    EXPECT_EQ(Playing(), (std::vector<std::string>{"tap", "chime"}));
    EXPECT_EQ(clipsMade, (std::vector<std::string>{"tap", "chime"}));
    EXPECT_TRUE(Engine::Audio::IsOpen());

    s.Play("jingle"); // from now on at once
    EXPECT_EQ(Playing().back(), "jingle");
    EXPECT_EQ(log.Count(Cobaltine::LogLevel::Error), 0u);
}

TEST_F(HeldSounds, AFrameThatLoadsASceneKeepsTheAudioWaitingUntilTheNextFrame) {
    SoundManager& s = AddSounds();
    app->GetScene().CreateObject("loader").AddComponent<LoadsTheNextScene>();
    s.Play("tap");
    app->Step(); // loads the next scene at its end
    EXPECT_EQ(app->GetScene().SceneName(), NextScene);
    EXPECT_TRUE(Engine::Audio::HoldsPlays());
    EXPECT_TRUE(Playing().empty());
    app->Step(); // the next scene's first frame
    EXPECT_FALSE(Engine::Audio::HoldsPlays());
    app->Step();
    EXPECT_EQ(Playing(), (std::vector<std::string>{"tap"}));
}

TEST_F(HeldSounds, AnAppClosedBeforeItsAudioBeganEndsCleanly) {
    AddSounds().Play("tap");
    EXPECT_TRUE(Engine::Audio::HoldsPlays());
    app.reset();
    EXPECT_FALSE(Engine::Audio::HoldsPlays());
    EXPECT_FALSE(Engine::Audio::IsOpen());
}

// In a window the sounds stay held until the device opened, so no frame waits for it.
TEST(HeldSoundsInAWindow, StayHeldUntilTheDeviceIsOpenThenStartInTheNextUpdate) {
    Cobaltine::LogCapture log;
    auto audio = Engine::Audio::Open(true, Engine::Audio::Opening::AtBeginHeldUntilOpen);
    Engine::Scene scene;
    Engine::FixedClock clock{1.0 / 60.0};
    int clipsMade = 0;
    auto source = [&](const SoundInfo&) {
        ++clipsMade;
        return std::shared_ptr<Engine::AudioClip>(Engine::AudioClip::Silence(0.5));
    };
    auto& sounds = scene.CreateObject("sound").AddComponent<SoundManager>(
        std::vector<SoundInfo>{{"tap", nullptr, SoundType::SoundEffect, false, 1.0f}}, source);
    sounds.Play("tap");
    scene.StepFrames(clock, 3);
    EXPECT_TRUE(Engine::Audio::HoldsPlays()) << "held until the opening begins";
    EXPECT_EQ(clipsMade, 0);
    Engine::Audio::BeginOpening();
    // The thread opens the silent device; until it has, frames go on with the sound held.
    for (int i = 0; i < 10000 && Engine::Audio::HoldsPlays(); ++i) {
        scene.StepFrames(clock, 1);
        ASSERT_EQ(clipsMade, 0) << "a frame played a held sound before the device opened";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(Engine::Audio::HoldsPlays());
    scene.StepFrames(clock, 1);
    EXPECT_EQ(clipsMade, 1);
    ASSERT_EQ(sounds.PlayingAudioSources().size(), 1u);
    EXPECT_TRUE(sounds.PlayingAudioSources()[0].audioSource->IsPlaying());
    EXPECT_TRUE(Engine::Audio::IsOpen());
}

} // namespace
