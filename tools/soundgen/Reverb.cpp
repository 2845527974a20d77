/*
 * Adds a reverb tail to a buffer in place. Both channels are mixed to one input, which runs
 * through a left and a right filter chain; the results are collected apart and added to the dry
 * signal at the end.
 */
#include "Reverb.h"

#include <array>
#include <vector>

namespace SoundGen {
namespace {

// A delay line whose echo is low-passed by `store` before being fed back, so highs die away
// sooner. Feedback must stay below 1 or the tail never decays.
class Comb {
public:
    explicit Comb(size_t length) : line(length) {}
    float Process(float in, float feedback, float damping) {
        const float out = line[pos];
        store = out * (1 - damping) + store * damping;
        line[pos] = in + store * feedback;
        pos = (pos + 1) % line.size();
        return out;
    }

private:
    std::vector<float> line;
    size_t pos = 0;
    float store = 0;
};

// A single 1 comes out as -1 at once, then as 1, 0.5, 0.25, one line length apart.
class Allpass {
public:
    explicit Allpass(size_t length) : line(length) {}
    float Process(float in) {
        const float delayed = line[pos];
        line[pos] = in + delayed * 0.5f;
        pos = (pos + 1) % line.size();
        return delayed - in;
    }

private:
    std::vector<float> line;
    size_t pos = 0;
};

// Delay lengths in samples at 48 kHz, mutually prime-ish so the echoes do not pile up.
constexpr std::array<size_t, 8> CombLengths{1215, 1293, 1390, 1476, 1548, 1623, 1695, 1760};
constexpr std::array<size_t, 4> AllpassLengths{605, 480, 371, 245};
// Makes every right delay 25 samples longer, so the two tails differ.
constexpr size_t StereoSpread = 25;

struct Channel {
    explicit Channel(size_t spread) {
        for (size_t n : CombLengths)
            combs.emplace_back(n + spread);
        for (size_t n : AllpassLengths)
            allpasses.emplace_back(n + spread);
    }
    float Process(float in, const RoomSettings& room) {
        float sum = 0;
        for (Comb& c : combs)
            sum += c.Process(in, float(room.feedback), float(room.damping));
        for (Allpass& a : allpasses)
            sum = a.Process(sum);
        return sum;
    }
    std::vector<Comb> combs;
    std::vector<Allpass> allpasses;
};

} // namespace

void AddReverb(Buffer& buffer, const RoomSettings& room) {
    Channel left(0), right(StereoSpread);
    const size_t n = buffer.Frames();
    // The second pass starts with the delay lines still full from the loop's end, and its output
    // overwrites the first's, so the tail carries over the joint.
    const int passes = buffer.Circular() ? 2 : 1;
    std::vector<float> wetL(n), wetR(n);
    // The combs' sum is about 8x the input; 0.015 brings the tail back near the dry level before `wet`.
    constexpr float InputGain = 0.015f;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < n; ++i) {
            // Must read the dry signal in both passes, which is why the wet one is not mixed in
            // until afterwards.
            const float in = (buffer.left[i] + buffer.right[i]) * InputGain;
            wetL[i] = left.Process(in, room);
            wetR[i] = right.Process(in, room);
        }
    for (size_t i = 0; i < n; ++i) {
        buffer.left[i] += float(room.wet) * wetL[i];
        buffer.right[i] += float(room.wet) * wetR[i];
    }
}

} // namespace SoundGen
