/*
 * Measures how loud a buffer sounds and scales it to a wanted loudness. Each channel is filtered
 * and squared, the squares of both are added into prefix sums, and the loudest window gives the
 * result. Normalising measures first, then applies one gain to both channels, so the stereo
 * balance stays. Silence is reported as -200 by both measures.
 */
#include "Levels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace SoundGen {
namespace {

// Coefficients are scaled so that a0 is 1. The last two inputs and outputs are kept between calls,
// so each channel and stage needs its own instance.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Process(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The K-weighting pre-filter at 48 kHz: a high shelf (+4 dB above about 1.5 kHz, the head's
// effect) then a high-pass near 38 Hz.
std::vector<double> KWeightedSquares(const std::vector<float>& samples) {
    Biquad shelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
    Biquad highPass{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    std::vector<double> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const double y = highPass.Process(shelf.Process(samples[i]));
        out[i] = y * y;
    }
    return out;
}

} // namespace

double MaxMomentaryLoudness(const Buffer& buffer) {
    const std::vector<double> l = KWeightedSquares(buffer.left), r = KWeightedSquares(buffer.right);
    // 19200 and 4800 frames at 48 kHz.
    const size_t window = SampleRate * 4 / 10, hop = SampleRate / 10;
    const size_t n = buffer.Frames();
    // Prefix sums; windows past the end count silence (or wrap, for a loop).
    std::vector<double> prefix(n + 1, 0);
    for (size_t i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + l[i] + r[i];
    auto sum = [&](size_t from, size_t to) { // [from, to) inside 0..n
        return prefix[std::min(to, n)] - prefix[std::min(from, n)];
    };
    double best = 0;
    for (size_t start = 0; start < n; start += hop) {
        double s = sum(start, start + window);
        // In a loop of 48000 frames, the window starting at 33600 runs 4800 past the end and takes
        // frames 0 to 4799 instead.
        if (buffer.Circular() && start + window > n)
            s += sum(0, start + window - n);
        best = std::max(best, s / double(window));
    }
    return best > 0 ? -0.691 + 10 * std::log10(best) : -200;
}

double PeakDbfs(const Buffer& buffer) {
    float peak = 0;
    for (size_t i = 0; i < buffer.Frames(); ++i)
        peak = std::max({peak, std::fabs(buffer.left[i]), std::fabs(buffer.right[i])});
    return peak > 0 ? 20 * std::log10(double(peak)) : -200;
}

void NormaliseLoudness(Buffer& buffer, double lufs) {
    const double now = MaxMomentaryLoudness(buffer);
    // Silence has no gain that would reach the target, so it stays untouched.
    if (now > -200)
        buffer.Scale(float(std::pow(10.0, (lufs - now) / 20)));
}

} // namespace SoundGen
