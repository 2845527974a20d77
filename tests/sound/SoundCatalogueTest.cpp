#include "SoundTestSupport.h"

#include "engine/Resources.h"
#include "sound/SoundCatalogue.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

using Cobaltine::LogLevel;
using Cobaltine::SoundCatalogue;
using Cobaltine::SoundType;

namespace {

using ResourceRoot = TestSupport::SoundResourceRoot;

// A valid 16-bit mono WAV of a quiet tone, `frames` long at 48 kHz.
std::string TinyWav(uint32_t frames) {
    std::string out;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(char((v >> (8 * i)) & 0xff));
    };
    out += "RIFF";
    put(36 + frames * 2, 4);
    out += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(48000, 4), put(96000, 4), put(2, 2), put(16, 2);
    out += "data";
    put(frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i)
        put(uint16_t(int16_t((i % 48) < 24 ? 1000 : -1000)), 2);
    return out;
}

const char* ThreeSounds = R"({"soundInfos":[
    {"id":"good","audioClip":"sounds/good.wav","type":"SoundEffect","clipVolume":0.7},
    {"id":"damaged","audioClip":"sounds/damaged.wav"},
    {"id":"missing","audioClip":"sounds/missing.wav","type":"Music","playAndLoopOnStart":true}]})";

// The audio opened on a driver that does not exist, so not even the silent one takes over; the
// caller's SDL_AUDIODRIVER is put back.
std::unique_ptr<Engine::Audio> OpenWithoutADevice() {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto audio = Engine::Audio::Open(false);
    if (before)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    return audio;
}

} // namespace

using SoundCatalogueTest = TestSupport::SoundScene;

TEST_F(SoundCatalogueTest, ReadsEntriesWithTheirDefaults) {
    ResourceRoot root;
    root.Write("settings/SoundCatalogue.json", ThreeSounds);
    const auto& entries = SoundCatalogue::Instance().Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].id, "good");
    EXPECT_EQ(entries[0].audioClip, "sounds/good.wav");
    EXPECT_FLOAT_EQ(entries[0].clipVolume, 0.7f);
    EXPECT_EQ(entries[1].type, SoundType::SoundEffect);
    EXPECT_FALSE(entries[1].playAndLoopOnStart);
    EXPECT_FLOAT_EQ(entries[1].clipVolume, 1.0f);
    EXPECT_EQ(entries[2].type, SoundType::Music);
    EXPECT_TRUE(entries[2].playAndLoopOnStart);
}

TEST_F(SoundCatalogueTest, AWrongFormGivesAnEmptyCatalogueAndSaysSo) {
    const char* documents[] = {
        R"({"soundInfos":{}})",
        R"({"soundInfos":[{"audioClip":"sounds/a.wav"}]})",   // no id
        R"({"soundInfos":[{"id":"a","type":"Effect"}]})",     // unknown type
        R"({"soundInfos":[{"id":"a","clipVolume":1.5}]})",    // volume outside 0..1
        R"({"soundInfos":[{"id":"a","clipVolume":"loud"}]})", // volume not a number
        R"({"soundInfos":[3]})",
    };
    for (const char* doc : documents) {
        SCOPED_TRACE(doc);
        ResourceRoot root;
        root.Write("settings/SoundCatalogue.json", doc);
        log.Clear();
        EXPECT_TRUE(SoundCatalogue::Instance().Entries().empty());
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
}

TEST_F(SoundCatalogueTest, AMissingOrDamagedFileIsLoggedOnceAndOnlyThatSoundIsSilent) {
    ResourceRoot root;
    root.Write("settings/SoundCatalogue.json", ThreeSounds);
    root.Write("sounds/good.wav", TinyWav(24000));
    root.Write("sounds/damaged.wav", TinyWav(24000).substr(0, 30)); // the header cut short
    auto infos = SoundCatalogue::Instance().LoadSoundInfos();
    ASSERT_EQ(infos.size(), 3u);
    ASSERT_NE(infos[0].audioClip, nullptr);
    EXPECT_NEAR(infos[0].audioClip->Length(), 0.5, 1e-3);
    EXPECT_EQ(infos[1].audioClip, nullptr);
    EXPECT_EQ(infos[2].audioClip, nullptr);
    const auto errors = log.Texts(LogLevel::Error);
    auto mentions = [&](const std::string& what) {
        return std::count_if(errors.begin(), errors.end(),
                             [&](const std::string& e) { return e.find(what) != std::string::npos; });
    };
    EXPECT_EQ(mentions("sounds/damaged.wav"), 1);
    EXPECT_EQ(mentions("sounds/missing.wav"), 1);
    EXPECT_EQ(mentions("\"damaged\" is silent"), 1);
    EXPECT_EQ(mentions("\"missing\" is silent"), 1);
    EXPECT_EQ(mentions("good"), 0);

    // Playing them logs nothing more: the good one sounds, the others are silent.
    log.Clear();
    Cobaltine::SoundManager& sounds = AddSounds(std::move(infos));
    Step(); // the start-up music ("missing") starts, silently
    for (int i = 0; i < 3; ++i) {
        sounds.Play("damaged");
        sounds.Play("good");
    }
    Step();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    ASSERT_EQ(sounds.PlayingAudioSources().size(), 3u);
    for (const auto& p : sounds.PlayingAudioSources())
        EXPECT_EQ(p.soundInfo.id, "good");
    ASSERT_EQ(sounds.LoopingAudioSources().size(), 1u); // kept, so switching music off and on behaves
    EXPECT_FALSE(sounds.LoopingAudioSources()[0].audioSource->IsPlaying());
}

// An audio device that cannot open at all (not even the silent driver): one warning, every sound
// silent, and the game's sound calls keep working.
TEST(SoundWithoutADevice, TheGameRunsSilent) {
    Cobaltine::LogCapture log;
    auto audio = OpenWithoutADevice();
    ASSERT_FALSE(Engine::Audio::IsOpen());
    EXPECT_GE(log.Count(LogLevel::Warning), 1u);

    ResourceRoot root;
    root.Write("settings/SoundCatalogue.json", ThreeSounds);
    root.Write("sounds/good.wav", TinyWav(24000));
    log.Clear();
    auto infos = SoundCatalogue::Instance().LoadSoundInfos();
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"[SoundCatalogue] No audio device is open; every sound is silent"});
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    ASSERT_EQ(infos.size(), 3u);
    for (const auto& info : infos)
        EXPECT_EQ(info.audioClip, nullptr);

    Engine::Scene scene;
    Engine::FixedClock clock;
    auto& sounds = scene.CreateObject("sound").AddComponent<Cobaltine::SoundManager>(std::move(infos));
    scene.Step(clock);
    sounds.Play("good");
    sounds.SetSoundTypeOnOff(SoundType::Music, false);
    sounds.SetSoundTypeOnOff(SoundType::Music, true);
    scene.StepFrames(clock, 3);
    EXPECT_TRUE(sounds.PlayingAudioSources().empty());
    EXPECT_EQ(sounds.LoopingAudioSources().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Clips made at first play: nothing is read when the entries are made (a file written afterwards
// still plays), a missing or damaged file is logged at its first play only, once however often it
// plays, and only that sound is silent.
TEST_F(SoundCatalogueTest, ClipsMadeAtFirstPlayAreReadThenAndTheirFailuresLoggedOnce) {
    ResourceRoot root;
    root.Write("settings/SoundCatalogue.json", ThreeSounds);
    auto infos = SoundCatalogue::Instance().SoundInfosWithoutClips();
    auto source = SoundCatalogue::Instance().ClipsMadeOnFirstPlay();
    SoundCatalogue::Unload(); // the source keeps the entries it was made from
    ASSERT_EQ(infos.size(), 3u);
    root.Write("sounds/good.wav", TinyWav(24000));
    root.Write("sounds/damaged.wav", TinyWav(24000).substr(0, 30)); // the header cut short
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    Cobaltine::SoundManager& sounds =
        scene->CreateObject("sound").AddComponent<Cobaltine::SoundManager>(std::move(infos), source);
    Step(); // the start-up music ("missing") starts: its clip is looked for now
    auto mentions = [&](const std::string& what) {
        const auto errors = log.Texts(LogLevel::Error);
        return std::count_if(errors.begin(), errors.end(),
                             [&](const std::string& e) { return e.find(what) != std::string::npos; });
    };
    EXPECT_EQ(mentions("sounds/missing.wav"), 1);
    EXPECT_EQ(mentions("\"missing\" is silent"), 1);
    EXPECT_EQ(mentions("damaged"), 0) << "not played yet";
    for (int i = 0; i < 3; ++i) {
        sounds.Play("damaged");
        sounds.Play("good");
    }
    Step();
    EXPECT_EQ(mentions("sounds/damaged.wav"), 1);
    EXPECT_EQ(mentions("\"damaged\" is silent"), 1);
    EXPECT_EQ(mentions("good"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    ASSERT_EQ(sounds.PlayingAudioSources().size(), 3u);
    for (const auto& p : sounds.PlayingAudioSources()) {
        EXPECT_EQ(p.soundInfo.id, "good");
        ASSERT_NE(p.audioSource->Clip(), nullptr);
        EXPECT_NEAR(p.audioSource->Clip()->Length(), 0.5, 1e-3);
    }
}

// Without a device, clips made at first play warn once, at the first play, and every sound is
// silent.
TEST(SoundWithoutADevice, ClipsMadeAtFirstPlayWarnOnceAtTheFirstPlay) {
    Cobaltine::LogCapture log;
    auto audio = OpenWithoutADevice();
    ASSERT_FALSE(Engine::Audio::IsOpen());

    ResourceRoot root;
    root.Write("settings/SoundCatalogue.json", ThreeSounds);
    root.Write("sounds/good.wav", TinyWav(24000));
    log.Clear();
    auto infos = SoundCatalogue::Instance().SoundInfosWithoutClips();
    auto source = SoundCatalogue::Instance().ClipsMadeOnFirstPlay();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "nothing is looked at before a play";
    Engine::Scene scene;
    Engine::FixedClock clock;
    auto& sounds =
        scene.CreateObject("sound").AddComponent<Cobaltine::SoundManager>(std::move(infos), source);
    scene.Step(clock); // the start-up music's first play
    sounds.Play("good");
    sounds.Play("damaged");
    scene.StepFrames(clock, 3);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"[SoundCatalogue] No audio device is open; every sound is silent"});
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    for (const auto& info : sounds.SoundInfos())
        EXPECT_EQ(info.audioClip, nullptr) << info.id;
    EXPECT_TRUE(sounds.PlayingAudioSources().empty());
    EXPECT_EQ(sounds.LoopingAudioSources().size(), 1u);
}
