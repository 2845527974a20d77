// The packaged sounds, as the content build synthesised them: every catalogued id has a file that
// the game's decoder reads, no sound clips, effects share one loudness, the music sits below them
// and loops without a seam.
#include "Levels.h"

#include "engine/Resources.h"
#include "engine/sdl/Audio.h"
#include "engine/sdl/AudioClip.h"
#include "engine/sdl/AudioPlayer.h"
#include "engine/sdl/HeadlessApp.h"
#include "sound/SoundCatalogue.h"
#include "sound/SoundManager.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

using Cobaltine::SoundCatalogue;
using Cobaltine::SoundType;

namespace {

struct SoundContent : ::testing::Test {
    std::unique_ptr<Engine::Audio> audio = Engine::Audio::Open(true);
    void SetUp() override {
        Engine::Resources::SetRoot(TW_BINARY_DIR "/resources");
        SoundCatalogue::Unload();
        ASSERT_TRUE(Engine::Audio::IsOpen());
        // The dummy device takes the format it is asked for; the measures below assume it.
        ASSERT_EQ(Engine::Audio::Frequency(), SoundGen::SampleRate);
        ASSERT_EQ(Engine::Audio::BytesPerFrame(), 4); // 16-bit stereo
    }
    void TearDown() override { SoundCatalogue::Unload(); }

    // A decoded clip as the mixer holds it, back in floating point.
    static SoundGen::Buffer Samples(const Engine::AudioClip& clip, bool circular) {
        const Mix_Chunk* chunk = clip.Chunk();
        const size_t frames = chunk->alen / 4;
        SoundGen::Buffer b(frames, circular);
        for (size_t i = 0; i < frames; ++i) {
            int16_t lr[2];
            std::memcpy(lr, chunk->abuf + 4 * i, 4);
            b.left[i] = float(lr[0]) / 32768.0f;
            b.right[i] = float(lr[1]) / 32768.0f;
        }
        return b;
    }
};

} // namespace

// The meter the sounds are levelled with reads the calibration signal of loudness meters right:
// a 1 kHz sine peaking at -18 dBFS in both channels is -18 LUFS.
TEST(SoundLevels, TheLoudnessMeterReadsTheCalibrationTone) {
    SoundGen::Buffer b = SoundGen::Buffer::Seconds(2.0);
    const double amplitude = std::pow(10.0, -18.0 / 20);
    for (size_t i = 0; i < b.Frames(); ++i)
        b.left[i] = b.right[i] =
            float(amplitude * std::sin(2 * 3.14159265358979 * 1000.0 * double(i) / 48000));
    EXPECT_NEAR(SoundGen::MaxMomentaryLoudness(b), -18.0, 0.1);
    EXPECT_NEAR(SoundGen::PeakDbfs(b), -18.0, 0.01);
}

TEST_F(SoundContent, TheCatalogueHasTheGamesSoundsAndTheMusic) {
    std::map<std::string, const SoundCatalogue::Entry*> byId;
    for (const auto& e : SoundCatalogue::Instance().Entries())
        EXPECT_TRUE(byId.emplace(e.id, &e).second) << "two entries for " << e.id;
    for (const char* id :
         {"region-colored", "level-completed", "hint-used", "button-click", "popup-open", "wrong-tap"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(byId.count(id));
        EXPECT_EQ(byId[id]->type, SoundType::SoundEffect);
        EXPECT_FALSE(byId[id]->playAndLoopOnStart);
    }
    ASSERT_TRUE(byId.count("music"));
    EXPECT_EQ(byId["music"]->type, SoundType::Music);
    EXPECT_TRUE(byId["music"]->playAndLoopOnStart);
}

TEST_F(SoundContent, EveryFileDecodesPeaksBelowMinusOneDbfsAndEffectsShareOneLoudness) {
    const auto& entries = SoundCatalogue::Instance().Entries();
    ASSERT_FALSE(entries.empty());
    double quietestEffect = 0, loudestEffect = -200, loudestMusic = -200;
    for (const auto& e : entries) {
        SCOPED_TRACE(e.id);
        ASSERT_TRUE(Engine::Resources::Exists(e.audioClip)) << e.audioClip;
        auto clip = Engine::AudioClip::Load(e.audioClip);
        ASSERT_NE(clip, nullptr);
        const bool music = e.type == SoundType::Music;
        SoundGen::Buffer b = Samples(*clip, music);
        ASSERT_GT(b.Frames(), 0u);
        EXPECT_LT(SoundGen::PeakDbfs(b), -1.0);
        const double loudness = SoundGen::MaxMomentaryLoudness(b);
        if (music) {
            loudestMusic = std::max(loudestMusic, loudness);
        } else {
            quietestEffect = std::min(quietestEffect, loudness);
            loudestEffect = std::max(loudestEffect, loudness);
            // Soft ends: an effect starts from silence and fades back to it.
            EXPECT_LT(std::fabs(b.left.front()) + std::fabs(b.right.front()), 1e-3f);
            EXPECT_LT(std::fabs(b.left.back()) + std::fabs(b.right.back()), 1e-3f);
        }
    }
    EXPECT_LT(loudestEffect - quietestEffect, 1.0) << "effects at one loudness (LU)";
    EXPECT_LT(loudestMusic, quietestEffect - 6.0) << "music below the effects";
}

TEST_F(SoundContent, TheMusicLastsAMinuteAndLoopsWithoutAClick) {
    const SoundCatalogue::Entry* music = nullptr;
    for (const auto& e : SoundCatalogue::Instance().Entries())
        if (e.type == SoundType::Music)
            music = &e;
    ASSERT_NE(music, nullptr);
    auto clip = Engine::AudioClip::Load(music->audioClip);
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->Length(), 60.0);
    SoundGen::Buffer b = Samples(*clip, true);
    // The step from the last frame back to the first is no larger than steps inside the loop; a
    // click would be a jump far beyond them.
    for (const auto* channel : {&b.left, &b.right}) {
        const std::vector<float>& s = *channel;
        float largest = 0;
        for (size_t i = 1; i < s.size(); ++i)
            largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), largest);
        EXPECT_GT(largest, 0.0f);
    }
    // No silent gap at the joint either: the loop's first and last 100 ms are both sounding.
    auto rms = [&](size_t from, size_t n) {
        double sum = 0;
        for (size_t i = from; i < from + n; ++i)
            sum += double(b.left[i]) * b.left[i];
        return std::sqrt(sum / double(n));
    };
    const size_t tenth = SoundGen::SampleRate / 10;
    EXPECT_GT(rms(0, tenth), 0.003);
    EXPECT_GT(rms(b.Frames() - tenth, tenth), 0.003);
}

// The packaged catalogue in the app itself (its own audio start-up, the silent driver of headless
// runs): the music starts with the first frame and the game's effects reach the mixer.
TEST(SoundInTheApp, ThePackagedSoundsPlayThroughTheMixer) {
    Cobaltine::LogCapture log;
    Engine::HeadlessApp app(64, 64);
    ASSERT_TRUE(app.Ok());
    Engine::Resources::SetRoot(TW_BINARY_DIR "/resources");
    SoundCatalogue::Unload();
    auto& sounds = app.GetScene().CreateObject("sound").AddComponent<Cobaltine::SoundManager>(
        SoundCatalogue::Instance().LoadSoundInfos());
    ASSERT_TRUE(app.Step());
    ASSERT_EQ(sounds.LoopingAudioSources().size(), 1u);
    EXPECT_EQ(Mix_Playing(-1), 1) << "the music is on a mixer channel";
    for (const char* id : {"region-colored", "level-completed", "hint-used"})
        sounds.Play(id);
    EXPECT_EQ(Mix_Playing(-1), 4);
    ASSERT_TRUE(app.StepSeconds(3.0)); // longer than every effect
    EXPECT_TRUE(sounds.PlayingAudioSources().empty());
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(log.Count(Cobaltine::LogLevel::Error), 0u);
    app.GetScene().Clear();
    SoundCatalogue::Unload();
}

// The game's way: no clip is read when the scene is built; the first play of each effect makes its
// clip, and that very playback reaches the mixer (no first tap lost); a second play uses the same
// clip.
TEST(SoundInTheApp, EachClipIsMadeAtItsFirstPlayAndThatPlaySounds) {
    Cobaltine::LogCapture log;
    Engine::HeadlessApp app(64, 64);
    ASSERT_TRUE(app.Ok());
    Engine::Resources::SetRoot(TW_BINARY_DIR "/resources");
    SoundCatalogue::Unload();
    auto infos = SoundCatalogue::Instance().SoundInfosWithoutClips();
    ASSERT_EQ(infos.size(), SoundCatalogue::Instance().Entries().size());
    for (const auto& info : infos)
        EXPECT_EQ(info.audioClip, nullptr) << info.id;
    auto& sounds = app.GetScene().CreateObject("sound").AddComponent<Cobaltine::SoundManager>(
        std::move(infos), SoundCatalogue::Instance().ClipsMadeOnFirstPlay());
    ASSERT_TRUE(app.Step());
    ASSERT_EQ(sounds.LoopingAudioSources().size(), 1u);
    EXPECT_EQ(Mix_Playing(-1), 1) << "the music is on a mixer channel from the first frame";
    int channels = 1;
    for (const char* id : {"region-colored", "wrong-tap", "button-click"}) {
        SCOPED_TRACE(id);
        const auto clipOf = [&]() -> const Engine::AudioClip* {
            for (const auto& info : sounds.SoundInfos())
                if (info.id == id)
                    return info.audioClip.get();
            return nullptr;
        };
        EXPECT_EQ(clipOf(), nullptr) << "not made before it plays";
        sounds.Play(id);
        const Engine::AudioClip* clip = clipOf();
        ASSERT_NE(clip, nullptr);
        ASSERT_NE(clip->Chunk(), nullptr);
        EXPECT_GT(clip->Length(), 0.01);
        EXPECT_EQ(sounds.PlayingAudioSources().back().audioSource->Clip(), clip);
        EXPECT_EQ(Mix_Playing(-1), ++channels) << "the first play is on a mixer channel";
        sounds.Play(id);
        EXPECT_EQ(clipOf(), clip) << "made once";
        EXPECT_EQ(Mix_Playing(-1), ++channels);
    }
    EXPECT_EQ(log.Count(Cobaltine::LogLevel::Error), 0u);
    app.GetScene().Clear();
    SoundCatalogue::Unload();
}
