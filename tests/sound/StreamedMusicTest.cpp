// Music streamed from its file while it plays: the stream gives the samples the whole-file decoder
// gives (from the start, from a start time, around the loop, converted to the device's layout), the
// catalogue streams the music and decodes the effects, the sound manager's music switches start and
// cut the stream, and a file that is missing, damaged or cut short while playing is reported.
#include "SoundTestSupport.h"

#include "engine/Resources.h"
#include "engine/sdl/WavStream.h"
#include "sound/SoundCatalogue.h"

#include <SDL_mixer.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using Cobaltine::LogLevel;
using Cobaltine::SoundCatalogue;
using Cobaltine::SoundManager;
using Cobaltine::SoundType;
using Engine::AudioClip;

namespace {

struct WavSpec {
    int channels = 2;
    int bits = 16;
    uint32_t frames = 0;
    int rate = 48000;
};

void Put(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((v >> (8 * i)) & 0xff));
}

// A PCM WAV whose sample (frame, channel) is sample(frame, channel); a LIST chunk before the data,
// as editors write one, so the reader must skip chunks it does not know.
std::string Wav(const WavSpec& s, const std::function<int32_t(uint32_t, int)>& sample) {
    const int bytesPerSample = s.bits / 8;
    const uint32_t dataBytes = s.frames * uint32_t(s.channels * bytesPerSample);
    std::string out = "RIFF";
    Put(out, 4 + 24 + 12 + 8 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4), Put(out, 1, 2), Put(out, uint32_t(s.channels), 2), Put(out, uint32_t(s.rate), 4);
    Put(out, uint32_t(s.rate * s.channels * bytesPerSample), 4);
    Put(out, uint32_t(s.channels * bytesPerSample), 2), Put(out, uint32_t(s.bits), 2);
    out += "LIST";
    Put(out, 4, 4);
    out += "INFO";
    out += "data";
    Put(out, dataBytes, 4);
    for (uint32_t f = 0; f < s.frames; ++f)
        for (int c = 0; c < s.channels; ++c)
            Put(out, uint32_t(sample(f, c)), bytesPerSample);
    return out;
}

// Never silent, different in each channel and in every frame of a period longer than the mixer's
// blocks, so a misplaced or repeated block shows.
int32_t Ramp(uint32_t frame, int channel) {
    return int32_t(1000 + (frame % 7919) * 3 + uint32_t(channel) * 500);
}

using ResourceRoot = TestSupport::SoundResourceRoot;

std::vector<uint8_t> Decoded(const AudioClip& clip) {
    const Mix_Chunk* c = clip.Chunk();
    return std::vector<uint8_t>(c->abuf, c->abuf + c->alen);
}

// What a stream gives in blocks of uneven sizes (whole frames, as the mixer asks), total bytes.
std::vector<uint8_t> Drain(Engine::WavStream& stream, size_t total) {
    std::vector<uint8_t> out(total, 0xAB);
    const size_t frame = size_t(Engine::Audio::BytesPerFrame());
    const size_t sizes[] = {4096, 1024, 8 * frame, 3 * frame, 12288};
    size_t at = 0;
    for (int k = 0; at < total; ++k) {
        const size_t n = std::min(sizes[k % 5], total - at);
        stream.Fill(out.data() + at, int(n));
        at += n;
    }
    return out;
}

constexpr uint32_t Frames = 30000; // 0.625 s at 48 kHz, several mixer blocks and not a multiple of any

} // namespace

using StreamedMusic = TestSupport::SoundScene;

TEST_F(StreamedMusic, AStreamGivesTheDecodersSamplesThenSilence) {
    ResourceRoot root;
    root.Write("sounds/music.wav", Wav({2, 16, Frames}, Ramp));
    auto decoded = AudioClip::Load("sounds/music.wav");
    auto streamed = AudioClip::Stream("sounds/music.wav");
    ASSERT_TRUE(decoded && streamed);
    EXPECT_TRUE(streamed->IsStreamed());
    EXPECT_FALSE(decoded->IsStreamed());
    EXPECT_EQ(streamed->Chunk(), nullptr) << "no samples held in memory";
    EXPECT_NEAR(streamed->Length(), decoded->Length(), 1e-9);
    const std::vector<uint8_t> expected = Decoded(*decoded);
    ASSERT_EQ(expected.size(), size_t(Frames) * 4);

    auto stream = streamed->OpenStream(0, false);
    ASSERT_TRUE(stream);
    const std::vector<uint8_t> got = Drain(*stream, expected.size() + 10000);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), got.begin()));
    EXPECT_TRUE(std::all_of(got.begin() + std::ptrdiff_t(expected.size()), got.end(),
                            [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(stream->Ended());
    EXPECT_FALSE(stream->Failed());
}

TEST_F(StreamedMusic, ALoopingStreamGoesOnFromItsFirstSampleAndAStartTimeSkipsAhead) {
    ResourceRoot root;
    root.Write("sounds/music.wav", Wav({2, 16, Frames}, Ramp));
    auto streamed = AudioClip::Stream("sounds/music.wav");
    const std::vector<uint8_t> once = Decoded(*AudioClip::Load("sounds/music.wav"));
    ASSERT_TRUE(streamed);

    struct Case {
        double start;
        size_t startFrame;
    };
    for (const Case c : {Case{0, 0}, Case{0.25, 12000}}) {
        SCOPED_TRACE(c.start);
        auto stream = streamed->OpenStream(c.start, true);
        ASSERT_TRUE(stream);
        const size_t total = once.size() * 5 / 2;
        const std::vector<uint8_t> got = Drain(*stream, total);
        for (size_t i = 0; i < total; i += 4) {
            const size_t from = (c.startFrame * 4 + i) % once.size();
            if (std::memcmp(&got[i], &once[from], 4) != 0) {
                ADD_FAILURE() << "frame " << i / 4 << " differs";
                break;
            }
        }
        EXPECT_FALSE(stream->Ended());
    }
}

TEST_F(StreamedMusic, AFileInAnotherLayoutIsConvertedToTheDevicesOnTheWay) {
    ResourceRoot root;
    // Mono 16-bit and stereo 8-bit at the device rate: channels and sample size converted.
    const WavSpec specs[] = {{1, 16, Frames}, {2, 8, Frames}};
    for (const WavSpec& spec : specs) {
        SCOPED_TRACE(testing::Message() << spec.channels << " channels, " << spec.bits << " bits");
        root.Write("sounds/other.wav", Wav(spec, [&](uint32_t f, int c) {
                       return spec.bits == 8 ? int32_t(128 + (f + uint32_t(c) * 7) % 100 - 50) : Ramp(f, c);
                   }));
        const std::vector<uint8_t> expected = Decoded(*AudioClip::Load("sounds/other.wav"));
        auto streamed = AudioClip::Stream("sounds/other.wav");
        ASSERT_TRUE(streamed);
        auto stream = streamed->OpenStream(0, false);
        ASSERT_TRUE(stream);
        const std::vector<uint8_t> got = Drain(*stream, expected.size());
        size_t off = 0;
        for (size_t i = 0; i + 1 < expected.size(); i += 2) {
            int16_t a, b;
            std::memcpy(&a, &expected[i], 2);
            std::memcpy(&b, &got[i], 2);
            off += std::abs(int(a) - int(b)) > 1;
        }
        EXPECT_EQ(off, 0u) << "samples more than one step from the decoder's";
    }
}

TEST_F(StreamedMusic, AFileThatCannotBeStreamedIsRefusedWithItsReason) {
    ResourceRoot root;
    const std::string good = Wav({2, 16, 4800}, Ramp);
    std::string longData = good;
    longData[55] = char(0x7f); // the data chunk's size (bytes 52-55) now runs far past the file's end
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"cut", good.substr(0, 30), "the format chunk is cut short"},
        {"headless", good.substr(0, 40), "no data chunk"},
        {"riff", "RIFX" + good.substr(4), "not a RIFF WAVE file"},
        {"deep", Wav({2, 24, 4800}, Ramp), "an unsupported sample format"},
        {"long", longData, "the data chunk is longer than the file"},
        {"empty", "", "not a RIFF WAVE file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("sounds/") + c.name + ".wav";
        root.Write(path, c.bytes);
        log.Clear();
        EXPECT_EQ(AudioClip::Stream(path), nullptr);
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  std::vector<std::string>{"[AudioClip] Cannot stream " + path + ": " + c.reason});
    }
    log.Clear();
    EXPECT_EQ(AudioClip::Stream("sounds/none.wav"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[AudioClip] No such resource: sounds/none.wav"));
}

TEST_F(StreamedMusic, AFileCutShortWhilePlayingEndsTheStreamInSilenceAndSaysSo) {
    ResourceRoot root;
    const std::string file = root.Write("sounds/music.wav", Wav({2, 16, Frames}, Ramp));
    auto streamed = AudioClip::Stream("sounds/music.wav");
    ASSERT_TRUE(streamed);
    auto stream = streamed->OpenStream(0, true);
    ASSERT_TRUE(stream);
    std::vector<uint8_t> block(4096);
    stream->Fill(block.data(), int(block.size()));
    EXPECT_FALSE(stream->Failed());
    std::filesystem::resize_file(file, 44 + 12 + 8192); // half a block past what was read
    const std::vector<uint8_t> rest = Drain(*stream, 16384);
    EXPECT_TRUE(stream->Failed());
    EXPECT_TRUE(std::all_of(rest.begin() + 4096, rest.end(), [](uint8_t b) { return b == 0; }));
}

// The packaged catalogue's way: music streamed, effects decoded; a damaged music file is reported
// once and its entry stays silent while the effects play.
TEST_F(StreamedMusic, TheCatalogueStreamsTheMusicAndDecodesTheEffects) {
    ResourceRoot root;
    root.Write("settings/SoundCatalogue.json", R"({"soundInfos":[
        {"id":"tap","audioClip":"sounds/tap.wav"},
        {"id":"music","audioClip":"sounds/music.wav","type":"Music","playAndLoopOnStart":true},
        {"id":"broken","audioClip":"sounds/broken.wav","type":"Music"}]})");
    root.Write("sounds/tap.wav", Wav({2, 16, 4800}, Ramp));
    root.Write("sounds/music.wav", Wav({2, 16, Frames}, Ramp));
    root.Write("sounds/broken.wav", Wav({2, 16, Frames}, Ramp).substr(0, 40));
    auto infos = SoundCatalogue::Instance().LoadSoundInfos();
    ASSERT_EQ(infos.size(), 3u);
    ASSERT_TRUE(infos[0].audioClip && infos[1].audioClip);
    EXPECT_FALSE(infos[0].audioClip->IsStreamed());
    EXPECT_TRUE(infos[1].audioClip->IsStreamed());
    EXPECT_EQ(infos[2].audioClip, nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"[AudioClip] Cannot stream sounds/broken.wav: no data chunk",
                                        "[SoundCatalogue] The sound \"broken\" is silent"}));

    log.Clear();
    SoundManager& sounds = AddSounds(std::move(infos));
    Step();
    ASSERT_EQ(sounds.LoopingAudioSources().size(), 1u);
    sounds.Play("broken");
    sounds.Play("tap");
    Step();
    EXPECT_EQ(Mix_Playing(-1), 2) << "the music's stream and the effect";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The music switch with a streamed clip: on at start, cut when switched off, started again from
// its beginning when switched back on, and stopped by id; no mixer channel is left behind.
TEST_F(StreamedMusic, TheMusicSwitchStartsAndCutsTheStream) {
    ResourceRoot root;
    root.Write("sounds/music.wav", Wav({2, 16, Frames}, Ramp));
    std::shared_ptr<AudioClip> music = AudioClip::Stream("sounds/music.wav");
    ASSERT_TRUE(music);
    SoundManager& sounds = AddSounds({{"music", music, SoundType::Music, true, 0.5f}});
    Step(60); // one second: longer than the clip, so it has looped
    ASSERT_EQ(sounds.LoopingAudioSources().size(), 1u);
    Engine::AudioPlayer* player = sounds.LoopingAudioSources()[0].audioSource;
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(player->IsStreaming());
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_LT(player->Time(), music->Length()) << "its time wraps around the loop";

    sounds.SetSoundTypeOnOff(SoundType::Music, false);
    EXPECT_TRUE(sounds.LoopingAudioSources().empty());
    EXPECT_EQ(Mix_Playing(-1), 0);

    sounds.SetSoundTypeOnOff(SoundType::Music, true);
    ASSERT_EQ(sounds.LoopingAudioSources().size(), 1u);
    player = sounds.LoopingAudioSources()[0].audioSource;
    EXPECT_TRUE(player->IsStreaming());
    EXPECT_DOUBLE_EQ(player->Time(), 0.0);
    EXPECT_EQ(Mix_Playing(-1), 1);

    sounds.Stop("music");
    EXPECT_TRUE(sounds.LoopingAudioSources().empty());
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

namespace {
// What the mixer sends to the device, from the audio thread.
struct OutputTap {
    std::mutex lock;
    std::condition_variable more;
    std::vector<uint8_t> bytes;
    size_t wanted = 0;
    static void Callback(void* self, Uint8* stream, int len) {
        auto* tap = static_cast<OutputTap*>(self);
        std::lock_guard<std::mutex> hold(tap->lock);
        if (tap->bytes.size() < tap->wanted)
            tap->bytes.insert(tap->bytes.end(), stream, stream + len);
        tap->more.notify_all();
    }
};
} // namespace

// Through the mixer and the (silent) device: what the device receives, from the first sound on, is
// the music's samples in order, across the loop's joint.
TEST_F(StreamedMusic, TheStreamReachesTheDeviceInOrderAcrossTheLoop) {
    ResourceRoot root;
    root.Write("sounds/music.wav", Wav({2, 16, Frames}, Ramp));
    std::shared_ptr<AudioClip> music = AudioClip::Stream("sounds/music.wav");
    const std::vector<uint8_t> once = Decoded(*AudioClip::Load("sounds/music.wav"));
    ASSERT_TRUE(music);
    OutputTap tap;
    tap.wanted = once.size() * 2 + 65536; // the mixer's first blocks may precede the sound
    Mix_SetPostMix(OutputTap::Callback, &tap);
    Engine::AudioPlayer& player = scene->CreateObject("p").AddComponent<Engine::AudioPlayer>();
    player.SetClip(music.get());
    player.SetLoop(true);
    player.Play();
    {
        // The device runs on its own clock: wait for it, however long this machine takes.
        std::unique_lock<std::mutex> hold(tap.lock);
        tap.more.wait_for(hold, std::chrono::seconds(60), [&] { return tap.bytes.size() >= tap.wanted; });
    }
    Mix_SetPostMix(nullptr, nullptr);
    player.Stop();
    std::lock_guard<std::mutex> hold(tap.lock);
    ASSERT_GE(tap.bytes.size(), tap.wanted) << "the device stopped asking for sound";
    size_t first = 0;
    while (first + 4 <= tap.bytes.size() && std::memcmp(&tap.bytes[first], "\0\0\0\0", 4) == 0)
        first += 4;
    ASSERT_LE(first + once.size() * 2, tap.bytes.size());
    for (size_t i = 0; i < once.size() * 2; i += 4)
        if (std::memcmp(&tap.bytes[first + i], &once[i % once.size()], 4) != 0) {
            ADD_FAILURE() << "frame " << i / 4 << " of the output differs from the music";
            break;
        }
}
