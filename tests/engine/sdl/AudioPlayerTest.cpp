/*
 * Checks when an AudioPlayer counts as playing, using a silent clip of half a second. The fixture
 * builds the scene, the clip and the player; the tests then advance the app with StepSeconds and
 * query IsPlaying on both sides of the expected end. The fixture owns the clip and gives the
 * player a raw pointer to it.
 */
#include "SdlTestSupport.h"

#include "common/Log.h"
#include "engine/sdl/Audio.h"
#include "engine/sdl/AudioClip.h"
#include "engine/sdl/AudioPlayer.h"

using namespace Engine;

struct AudioPlayers : TestSupport::PixelScene {
    std::unique_ptr<AudioClip> clip;
    AudioPlayer* player = nullptr;
    void SetUp() override {
        PixelScene::SetUp();
        ASSERT_TRUE(Audio::IsOpen());
        clip = AudioClip::Silence(0.5);
        ASSERT_TRUE(clip);
        player = &app.GetScene().CreateObject("sound_test").AddComponent<AudioPlayer>();
        player->SetClip(clip.get());
    }
    // Clears the scene, and the player with it, while the clip is still alive.
    void TearDown() override { app.GetScene().Clear(); }
};

TEST_F(AudioPlayers, SilentClipHasItsLength) {
    EXPECT_NEAR(clip->Length(), 0.5, 1e-3);
}

TEST_F(AudioPlayers, OneShotPlaysForTheClipLengthOnTheSceneClock) {
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    ASSERT_TRUE(app.StepSeconds(0.45));
    EXPECT_TRUE(player->IsPlaying());
    ASSERT_TRUE(app.StepSeconds(0.1));
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AudioPlayers, DelayedPlaybackCountsAsPlayingFromTheCall) {
    player->PlayDelayed(1.0);
    EXPECT_TRUE(player->IsPlaying());
    // The end is due at 1.0 + 0.5 = 1.5 s: still playing at 1.4, over at 1.6.
    ASSERT_TRUE(app.StepSeconds(1.4));
    EXPECT_TRUE(player->IsPlaying()); // 0.4 s into the clip
    ASSERT_TRUE(app.StepSeconds(0.2));
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AudioPlayers, StartTimeShortensThePlayback) {
    // Starting at 0.4 leaves 0.1 s of the clip, less than the 0.15 s step.
    player->SetTime(0.4);
    player->Play();
    ASSERT_TRUE(app.StepSeconds(0.15));
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AudioPlayers, LoopPlaysUntilStopped) {
    player->SetLoop(true);
    player->SetVolume(0.3f);
    player->Play();
    // Two seconds are four lengths of the clip.
    ASSERT_TRUE(app.StepSeconds(2));
    EXPECT_TRUE(player->IsPlaying());
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AudioPlayers, MissingClipIsReported) {
    Cobaltine::LogCapture cap;
    EXPECT_EQ(AudioClip::Load("sounds/none.ogg"), nullptr);
    EXPECT_TRUE(cap.Contains(Cobaltine::LogLevel::Error, "[AudioClip] No such resource: sounds/none.ogg"));
}
