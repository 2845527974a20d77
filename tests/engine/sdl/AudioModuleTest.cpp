// The sound mixer is a module of its own, loaded on a thread while the window opens: preloaded or
// not, the device opens through it; without it the audio stays closed with a logged error, and
// clips refuse to load instead of crashing.
#include "common/Log.h"
#include "engine/SharedModule.h"
#include "engine/sdl/Audio.h"
#include "engine/sdl/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

using Engine::Audio;
using Engine::AudioClip;

TEST(AudioModule, APreloadedMixerOpensTheSilentDeviceAndMakesClips) {
    Audio::Preload();
    Audio::Preload(); // once
    auto audio = Audio::Open(true);
    ASSERT_TRUE(Audio::IsOpen());
    EXPECT_TRUE(Audio::IsDummy());
    EXPECT_GT(Audio::Frequency(), 0);
    auto clip = AudioClip::Silence(0.25);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 0.25, 0.001);
}

// Run in a fresh process (the mixer, once loaded, stays loaded for the run).
int OpenWithoutTheModule() {
    const auto none = std::filesystem::temp_directory_path() / ("tw_no_mixer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(none);
    Engine::SharedModule::SetSearchDirs({none.string()});
    Cobaltine::LogCapture log;
    Audio::Preload();
    auto audio = Audio::Open(true);
    const bool open = Audio::IsOpen(); // the device opens on first use
    std::filesystem::remove_all(none);
    auto fail = [](const char* why) {
        std::fprintf(stderr, "%s\n", why);
        return 1;
    };
    if (open)
        return fail("the audio opened without its mixer");
    const std::string expected =
        "[Audio] No sound mixer (The module libtw_mixer_module.so is missing (looked in " + none.string() +
        ")); every sound is silent";
    if (!log.Contains(Cobaltine::LogLevel::Error, expected))
        return fail("no error names the missing module");
    if (AudioClip::Silence(0.25) || AudioClip::Load("sounds/tap.wav"))
        return fail("a clip was made without a mixer");
    audio.reset();
    return 0;
}

TEST(AudioModule, WithoutTheMixerModuleTheAudioStaysClosedWithALoggedErrorAndNoClipLoads) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(OpenWithoutTheModule()), ::testing::ExitedWithCode(0), "");
}

} // namespace
