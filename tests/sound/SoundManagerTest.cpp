/*
 * Runs a sound manager inside a real scene, frame by frame, and checks what it keeps and plays. A
 * playback goes into one of two lists, one-shots or loops, and gets a child object of its own; the
 * tests read both lists, the children and the log. Start-up music begins in the first frame, so
 * tests that count loops or children call Step() before they act. Later tests cover the clip
 * source, the switches written to and read from the save file, and the button component that plays
 * a sound through the manager.
 */
#include "SoundTestSupport.h"

#include "engine/ui/Button.h"
#include "save/SaveFileCodec.h"
#include "sound/ButtonSound.h"

using Cobaltine::LogLevel;
using Cobaltine::PlayingSound;
using Cobaltine::SoundManager;
using Cobaltine::SoundType;
using TestSupport::SoundScene;

namespace {

// A destroyed child stays in the list until the frame ends, so it is left out of the count. A
// sound that was just stopped therefore counts as gone without a Step() in between.
size_t ChildrenNamed(const Engine::GameObject& parent, const std::string& name) {
    size_t n = 0;
    for (auto& c : parent.Children())
        n += c->Name() == name && !c->IsDestroyed();
    return n;
}

} // namespace

using SoundManagerTest = SoundScene;

TEST_F(SoundManagerTest, FreshInstallHasBothSwitchesOnAndLoopsTheStartUpMusicFromTheFirstFrame) {
    AddSaves();
    SoundManager& sounds = AddSounds();
    EXPECT_TRUE(sounds.IsMusicOn());
    EXPECT_TRUE(sounds.IsSoundEffectsOn());
    // Adding the component starts nothing yet. The loop appears only once a frame has run.
    EXPECT_TRUE(sounds.LoopingAudioSources().empty());
    Step();
    ASSERT_EQ(sounds.LoopingAudioSources().size(), 1u);
    const PlayingSound& music = sounds.LoopingAudioSources()[0];
    EXPECT_EQ(music.soundInfo.id, "music");
    EXPECT_TRUE(music.audioSource->Loop());
    EXPECT_FLOAT_EQ(music.audioSource->Volume(), 0.5f);
    EXPECT_EQ(&music.audioSource->Object(), sounds.Object().Find("sound_music"));
    // 600 frames are 10 s at 60 frames a second, so the 4 s clip is in its third pass by the end.
    Step(60 * 10); // well past the clip's 4 s: a loop is never swept
    ASSERT_EQ(sounds.LoopingAudioSources().size(), 1u);
    EXPECT_TRUE(sounds.LoopingAudioSources()[0].audioSource->IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SoundManagerTest, SwitchingOnWhatIsAlreadyOnChangesNothing) {
    SoundManager& sounds = AddSounds();
    Step();
    int changes = 0;
    // Added after the first frame, so the count covers just the two calls below.
    sounds.OnSoundTypeChanged().Add([&](SoundType, bool) { ++changes; });
    sounds.SetSoundTypeOnOff(SoundType::Music, true);
    sounds.SetSoundTypeOnOff(SoundType::SoundEffect, true);
    EXPECT_EQ(sounds.LoopingAudioSources().size(), 1u);
    // A second start of the music would show as a second loop or as a second child, so both are
    // counted.
    EXPECT_EQ(ChildrenNamed(sounds.Object(), "sound_music"), 1u);
    EXPECT_EQ(changes, 0);
}

TEST_F(SoundManagerTest, TwoQuickPlaysAreTwoPlayersAndStopByIdEndsBoth) {
    SoundManager& sounds = AddSounds();
    Step();
    sounds.Play("tap");
    sounds.Play("tap");
    sounds.Play("chime");
    ASSERT_EQ(sounds.PlayingAudioSources().size(), 3u);
    Engine::AudioPlayer* first = sounds.PlayingAudioSources()[0].audioSource;
    EXPECT_NE(first, sounds.PlayingAudioSources()[1].audioSource);
    EXPECT_EQ(ChildrenNamed(sounds.Object(), "sound_tap"), 2u);
    // The volume is read before Stop("tap"), which destroys the object this player belongs to.
    EXPECT_FLOAT_EQ(first->Volume(), 0.8f);
    sounds.Stop("tap");
    ASSERT_EQ(sounds.PlayingAudioSources().size(), 1u);
    EXPECT_EQ(sounds.PlayingAudioSources()[0].soundInfo.id, "chime");
    EXPECT_EQ(ChildrenNamed(sounds.Object(), "sound_tap"), 0u); // destroyed, gone at the frame's end
    EXPECT_EQ(sounds.LoopingAudioSources().size(), 1u);         // the music plays on
}

TEST_F(SoundManagerTest, StopByTypeEndsOneShotsAndLoopsOfThatTypeOnly) {
    SoundManager& sounds = AddSounds();
    Step();
    sounds.Play("jingle");       // a one-shot music entry
    sounds.Play("tap", true, 0); // a looping effect
    // The loop argument, not the entry's type, decides which list a playback joins. Stopping by
    // type must therefore go through both: "jingle" leaves the one-shots and the start-up music
    // leaves the loops, while the looping "tap" stays because it is an effect.
    sounds.Stop(SoundType::Music);
    EXPECT_TRUE(sounds.PlayingAudioSources().empty());
    ASSERT_EQ(sounds.LoopingAudioSources().size(), 1u);
    EXPECT_EQ(sounds.LoopingAudioSources()[0].soundInfo.id, "tap");
}

TEST_F(SoundManagerTest, AOneShotIsDroppedInTheFirstFrameAfterItsClipEnded) {
    SoundManager& sounds = AddSounds();
    Step();
    sounds.Play("tap"); // 0.5 s = 30 frames
    Engine::GameObject* object = sounds.Object().Find("sound_tap");
    ASSERT_NE(object, nullptr);
    // 29 frames are 0.483 s, just short of the clip's 0.5 s.
    Step(29);
    EXPECT_EQ(sounds.PlayingAudioSources().size(), 1u) << "still playing at 29/60 s";
    Step(1); // the scene time reaches the clip's end in this frame's update
    // Nothing is checked between these two steps, so the test leaves open which of them drops the
    // entry.
    Step(1);
    EXPECT_TRUE(sounds.PlayingAudioSources().empty());
    EXPECT_EQ(sounds.Object().Find("sound_tap"), nullptr) << "its object is destroyed";
}

TEST_F(SoundManagerTest, ADelayedPlaybackLivesForTheDelayAndTheClip) {
    SoundManager& sounds = AddSounds();
    Step();
    sounds.Play("tap", false, 1.0f);
    // The clip ends at 1.0 + 0.5 = 1.5 s, which is frame 90. After 85 frames the entry must still
    // be listed, and after 95 it must be gone. If the delay were not counted, it would be dropped
    // soon after frame 30.
    Step(60 + 25); // 1 s delay, then 25 of the clip's 30 frames
    EXPECT_EQ(sounds.PlayingAudioSources().size(), 1u);
    Step(10);
    EXPECT_TRUE(sounds.PlayingAudioSources().empty());
}

TEST_F(SoundManagerTest, PlayingATypeThatIsOffIsIgnoredAndNotStartedLater) {
    SoundManager& sounds = AddSounds();
    Step();
    sounds.SetSoundTypeOnOff(SoundType::SoundEffect, false);
    sounds.Play("tap");
    EXPECT_TRUE(sounds.PlayingAudioSources().empty());
    sounds.SetSoundTypeOnOff(SoundType::SoundEffect, true);
    // Gives a playback that had been queued while effects were off a frame in which to show up.
    Step();
    EXPECT_TRUE(sounds.PlayingAudioSources().empty());
    EXPECT_EQ(ChildrenNamed(sounds.Object(), "sound_tap"), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SoundManagerTest, SwitchingEffectsOffCutsEffectsStillSounding) {
    SoundManager& sounds = AddSounds();
    Step();
    sounds.Play("tap");
    // Still waiting out its delay when effects go off, so the switch must drop pending playbacks
    // as well as audible ones.
    sounds.Play("chime", false, 2.0f);
    Engine::AudioPlayer* tap = sounds.PlayingAudioSources()[0].audioSource;
    sounds.SetSoundTypeOnOff(SoundType::SoundEffect, false);
    // The player can still be asked here, because its destroyed object only goes at the end of the
    // frame and no Step() comes in between.
    EXPECT_FALSE(tap->IsPlaying());
    EXPECT_TRUE(sounds.PlayingAudioSources().empty());
    EXPECT_EQ(sounds.LoopingAudioSources().size(), 1u);
}

TEST_F(SoundManagerTest, MusicOffAndOnRestartsTheStartUpMusicFromItsBeginning) {
    SoundManager& sounds = AddSounds();
    Step(60); // 1 s into the music
    ASSERT_EQ(sounds.LoopingAudioSources().size(), 1u);
    EXPECT_GT(sounds.LoopingAudioSources()[0].audioSource->Time(), 0.9);
    std::vector<std::pair<SoundType, bool>> changes;
    sounds.OnSoundTypeChanged().Add([&](SoundType t, bool on) { changes.emplace_back(t, on); });
    sounds.SetSoundTypeOnOff(SoundType::Music, false);
    EXPECT_TRUE(sounds.LoopingAudioSources().empty());
    sounds.Play("music", true, 0); // off: ignored
    EXPECT_TRUE(sounds.LoopingAudioSources().empty());
    sounds.SetSoundTypeOnOff(SoundType::Music, true);
    ASSERT_EQ(sounds.LoopingAudioSources().size(), 1u);
    // Switching on starts the music inside the call, without waiting for a frame, so the time is
    // exactly 0. Music that had merely been paused would read about 1 s.
    EXPECT_DOUBLE_EQ(sounds.LoopingAudioSources()[0].audioSource->Time(), 0.0);
    // One notice for each real change, in order. The ignored Play() adds none.
    EXPECT_EQ(changes,
              (std::vector<std::pair<SoundType, bool>>{{SoundType::Music, false}, {SoundType::Music, true}}));
}

TEST_F(SoundManagerTest, AnUnknownIdIsLoggedAndPlaysNothing) {
    SoundManager& sounds = AddSounds();
    Step();
    // Taken after the first frame, so the start-up music's object is already included and any
    // extra child comes from the calls below.
    const size_t children = sounds.Object().ChildCount();
    sounds.Play("region-colour");
    sounds.Play("");
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{"[SoundManager] There is no Sound Info with the given id: region-colour",
                                  "[SoundManager] There is no Sound Info with the given id: "}));
    EXPECT_TRUE(sounds.PlayingAudioSources().empty());
    EXPECT_EQ(sounds.Object().ChildCount(), children);
}

TEST_F(SoundManagerTest, IdsAreComparedExactlyAndTheFirstEntryWins) {
    auto infos = Catalogue();
    // Same id, but with another clip and a volume of 0.1. Hearing 0.8 below proves that the
    // earlier entry was used.
    infos.push_back({"tap", musicClip, SoundType::SoundEffect, false, 0.1f});
    SoundManager& sounds = AddSounds(infos);
    Step();
    sounds.Play("Tap");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    sounds.Play("tap");
    ASSERT_EQ(sounds.PlayingAudioSources().size(), 1u);
    EXPECT_FLOAT_EQ(sounds.PlayingAudioSources()[0].audioSource->Volume(), 0.8f);
}

TEST_F(SoundManagerTest, AnEntryWithoutAClipIsSilentWhileTheOthersPlay) {
    auto infos = Catalogue();
    infos[0].audioClip = nullptr; // "tap": its file was missing, which was logged when it was loaded
    SoundManager& sounds = AddSounds(infos);
    Step();
    sounds.Play("tap");
    sounds.Play("chime");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // The silent playback is listed until a frame sweeps it, so the count is taken after this
    // step.
    Step();
    ASSERT_EQ(sounds.PlayingAudioSources().size(), 1u) << "the silent one is dropped at once";
    EXPECT_EQ(sounds.PlayingAudioSources()[0].soundInfo.id, "chime");
    EXPECT_TRUE(sounds.PlayingAudioSources()[0].audioSource->IsPlaying());
    EXPECT_EQ(sounds.LoopingAudioSources().size(), 1u);
}

// A clip source is asked for an entry's clip at its first play that is heard (not while its type
// is off), once per entry whatever it gives, and never for an entry that has a clip; the playback
// that asked already plays the clip given.
TEST_F(SoundManagerTest, AClipSourceIsAskedOnceAtTheFirstPlayOfAnEntryWithoutAClip) {
    auto infos = Catalogue();
    infos[0].audioClip = nullptr; // "tap": made by the source, which gives the short clip
    infos[1].audioClip = nullptr; // "chime": the source gives none (silent)
    std::vector<std::string> asked;
    SoundManager& sounds =
        scene->CreateObject("sound").AddComponent<SoundManager>(infos, [&](const Cobaltine::SoundInfo& info) {
            asked.push_back(info.id);
            // Giving no clip is an answer too: the manager must remember it and not ask again for
            // "chime".
            return info.id == "tap" ? shortClip : nullptr;
        });
    Step(); // the music has its clip: not asked
    EXPECT_TRUE(asked.empty());
    sounds.SetSoundTypeOnOff(SoundType::SoundEffect, false);
    sounds.Play("tap");
    EXPECT_TRUE(asked.empty()) << "an effect that is off is not heard, so its clip is not made";
    sounds.SetSoundTypeOnOff(SoundType::SoundEffect, true);
    for (int i = 0; i < 3; ++i) {
        sounds.Play("tap");
        sounds.Play("chime");
    }
    // Six plays lead to two questions, in the order of the first plays. The "tap" ignored while
    // effects were off did not use up its question.
    EXPECT_EQ(asked, (std::vector<std::string>{"tap", "chime"}));
    // Silent playbacks are listed like the others until the next frame, so all six are here.
    ASSERT_EQ(sounds.PlayingAudioSources().size(), 6u);
    EXPECT_EQ(sounds.PlayingAudioSources()[0].audioSource->Clip(), shortClip.get());
    EXPECT_TRUE(sounds.PlayingAudioSources()[0].audioSource->IsPlaying());
    Step();
    ASSERT_EQ(sounds.PlayingAudioSources().size(), 3u) << "the silent chimes are dropped";
    for (const auto& p : sounds.PlayingAudioSources())
        EXPECT_EQ(p.soundInfo.id, "tap");
}

TEST_F(SoundManagerTest, TheSectionAfterSwitchingEffectsOff) {
    SoundManager& sounds = AddSounds();
    sounds.SetSoundTypeOnOff(SoundType::SoundEffect, false);
    EXPECT_EQ(sounds.SaveId(), "sound_manager");
    // Compared as text, so renaming a key breaks this test. The same keys are read back from saved
    // files in the tests below.
    EXPECT_EQ(sounds.Save().dump(), R"({"is_music_on":true,"is_sound_effects_on":false})");
}

TEST_F(SoundManagerTest, MusicSwitchedOffStaysOffAfterARestart) {
    AddSaves();
    // Switched off before the first frame, so the start-up music has not begun when the setting
    // changes.
    AddSounds().SetSoundTypeOnOff(SoundType::Music, false);
    Step();
    Restart(); // the save manager writes the file as the scene ends
    auto bytes = TestSupport::TempDataDir::Read(dir.SaveFile());
    ASSERT_TRUE(bytes);
    // Text that cannot be decoded becomes an empty string, so it fails as a plain mismatch.
    EXPECT_EQ(Cobaltine::SaveFileCodec::DecodeText(*bytes).value_or(""),
              R"({"sound_manager":{"is_music_on":false,"is_sound_effects_on":true}})");
    AddSaves();
    SoundManager& sounds = AddSounds();
    // Checked before any frame runs: the saved switches must already be applied when AddSounds()
    // returns, or the first frame would start the music.
    EXPECT_FALSE(sounds.IsMusicOn());
    EXPECT_TRUE(sounds.IsSoundEffectsOn());
    Step(5);
    EXPECT_TRUE(sounds.LoopingAudioSources().empty()) << "no start-up music while music is off";
}

TEST_F(SoundManagerTest, SavedSectionsAreReadAsTheSwitches) {
    struct Case {
        const char* section;
        bool music, effects;
        bool damaged;
    };
    // A missing switch is not damage and reads as off. A switch that is not a boolean, even 0, or
    // a section that is not an object, rejects the section as a whole and both switches stay on.
    // In the fifth row effects are saved as false, yet read as on because the music value is bad.
    const Case cases[] = {
        {R"({"is_music_on":false,"is_sound_effects_on":false})", false, false, false},
        {R"({"is_music_on":true,"is_sound_effects_on":false})", true, false, false},
        {R"({"is_sound_effects_on":true})", false, true, false}, // a missing switch reads as off
        {R"({})", false, false, false},
        {R"({"is_music_on":"no","is_sound_effects_on":false})", true, true, true},
        {R"({"is_music_on":true,"is_sound_effects_on":0})", true, true, true},
        {R"([true,false])", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        Restart();
        // Cleared after the restart, so errors counted below come from this case's loading.
        log.Clear();
        // The file has to be in place before the managers are added, since the switches are
        // checked without a Step().
        TestSupport::TempDataDir::Write(
            dir.SaveFile(),
            Cobaltine::SaveFileCodec::Encode(std::string(R"({"sound_manager":)") + c.section + "}"));
        Cobaltine::SaveManager& saves = AddSaves();
        SoundManager& sounds = AddSounds();
        EXPECT_EQ(sounds.IsMusicOn(), c.music);
        EXPECT_EQ(sounds.IsSoundEffectsOn(), c.effects);
        EXPECT_EQ(log.Count(LogLevel::Error) > 0, c.damaged);
        EXPECT_EQ(!saves.KeptDamagedFilePath().empty(), c.damaged);
        scene.reset(); // before the next case overwrites the file
        // Kept copies are removed so that one case's damaged file is not there when the next case
        // begins.
        for (const std::string& kept : dir.FilesStartingWith("save.txt.damaged"))
            std::filesystem::remove(kept);
    }
}

TEST_F(SoundManagerTest, ButtonSoundPlaysItsSoundOnEveryClick) {
    SoundManager& sounds = AddSounds();
    Engine::GameObject& object = scene->CreateObject("button");
    Engine::Button& button = object.AddComponent<Engine::Button>();
    object.AddComponent<Cobaltine::ButtonSound>("chime");
    Step();
    button.Press();
    button.Press();
    // Two presses within one frame give two separate playbacks, just as two direct Play() calls
    // do.
    ASSERT_EQ(sounds.PlayingAudioSources().size(), 2u);
    EXPECT_EQ(sounds.PlayingAudioSources()[1].soundInfo.id, "chime");
}

// A click with no manager in the scene is ignored quietly, without an error in the log.
TEST_F(SoundManagerTest, ButtonSoundWithoutASoundManagerPlaysNothing) {
    Engine::GameObject& object = scene->CreateObject("button");
    Engine::Button& button = object.AddComponent<Engine::Button>();
    object.AddComponent<Cobaltine::ButtonSound>("chime");
    Step();
    button.Press();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SoundManagerTest, ButtonSoundOutlivesItsButtonSafely) {
    AddSounds();
    Engine::GameObject& object = scene->CreateObject("button");
    Engine::Button& button = object.AddComponent<Engine::Button>();
    auto& sound = object.AddComponent<Cobaltine::ButtonSound>("chime");
    Step();
    // Destroys the button component alone. The object and its ButtonSound live on, so the
    // reference to the sound is still good below.
    button.Destroy();
    Step(2);
    sound.Destroy(); // its button is long gone: nothing to unhook, nothing touched
    Step(2);
    // The object itself is still alive, so it can be asked whether the component has gone.
    EXPECT_EQ(object.GetComponent<Cobaltine::ButtonSound>(), nullptr);
}
