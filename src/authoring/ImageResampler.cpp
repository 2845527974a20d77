/*
 * Resizes an image in two passes, one per axis. Taps works out which source pixels each target
 * pixel reads and how much each weighs; Resize applies them across the rows into a premultiplied
 * float buffer, then down the columns, and divides the alpha out at the end. FitSize only computes
 * a target size for callers.
 */
#include "authoring/ImageResampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Authoring {

namespace {

struct Tap {
    int source;
    float weight;
};

// For each target index, the source indices it reads and their weights (summing to 1).
std::vector<std::vector<Tap>> Taps(int sourceSize, int targetSize) {
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(targetSize));
    const double scale = double(sourceSize) / double(targetSize);
    for (int t = 0; t < targetSize; ++t) {
        // Enlarging reads the one source pixel under the target's centre: from 2 to 4 pixels, the
        // targets read 0, 0, 1, 1.
        if (targetSize >= sourceSize) {
            const int s = std::min(sourceSize - 1, int((t + 0.5) * scale));
            taps[size_t(t)].push_back({s, 1.0f});
            continue;
        }
        const double begin = t * scale, end = (t + 1) * scale;
        for (int s = int(std::floor(begin)); s < int(std::ceil(end)) && s < sourceSize; ++s) {
            // The weight is the part of the target's span that this source pixel fills. From 5 to
            // 2 pixels the span is 2.5, so target 0 takes pixels 0 and 1 at 0.4 each and pixel 2
            // at 0.2.
            const double cover = std::min(end, double(s + 1)) - std::max(begin, double(s));
            if (cover > 0)
                taps[size_t(t)].push_back({s, float(cover / scale)});
        }
    }
    return taps;
}

} // namespace

void ImageResampler::FitSize(int width, int height, int longestSide, int& outWidth, int& outHeight) {
    const int longest = std::max(width, height);
    // The longest side must be above zero, as it is the divisor. A 1000 x 1 picture fitted to 100
    // would round to height 0, which the lower bound lifts to 1.
    outWidth = std::max(1, int(std::lround(double(width) * longestSide / longest)));
    outHeight = std::max(1, int(std::lround(double(height) * longestSide / longest)));
}

Engine::Image ImageResampler::Resize(const Engine::Image& source, int width, int height) {
    if (source.Width() == width && source.Height() == height)
        return source;
    const auto xTaps = Taps(source.Width(), width);
    const auto yTaps = Taps(source.Height(), height);
    // Horizontal pass into premultiplied floats, one row of the source at a time.
    std::vector<float> rows(size_t(width) * size_t(source.Height()) * 4);
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& tap : xTaps[size_t(x)]) {
                const Engine::Rgba8 p = source.GetPixel(tap.source, y);
                // Weighting colour by alpha keeps the hidden colour of transparent pixels from
                // tinting their neighbours.
                const float a = p.a / 255.0f * tap.weight;
                acc[0] += p.r * a;
                acc[1] += p.g * a;
                acc[2] += p.b * a;
                acc[3] += a;
            }
            float* out = &rows[(size_t(y) * size_t(width) + size_t(x)) * 4];
            std::copy(acc, acc + 4, out);
        }
    Engine::Image result(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& tap : yTaps[size_t(y)]) {
                const float* in = &rows[(size_t(tap.source) * size_t(width) + size_t(x)) * 4];
                for (int c = 0; c < 4; ++c)
                    acc[c] += in[c] * tap.weight;
            }
            Engine::Rgba8 p{0, 0, 0, 0};
            // Fully transparent results stay at zero, which also avoids dividing by zero.
            // Averaging an opaque red pixel with a transparent one gives 127.5 / 0.5 = 255 red at
            // alpha 128, not a darkened red.
            if (acc[3] > 0) {
                p.r = uint8_t(std::clamp(std::lround(acc[0] / acc[3]), 0L, 255L));
                p.g = uint8_t(std::clamp(std::lround(acc[1] / acc[3]), 0L, 255L));
                p.b = uint8_t(std::clamp(std::lround(acc[2] / acc[3]), 0L, 255L));
                p.a = uint8_t(std::clamp(std::lround(acc[3] * 255.0f), 0L, 255L));
            }
            result.SetPixel(x, y, p);
        }
    return result;
}

} // namespace Authoring
