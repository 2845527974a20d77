#pragma once
// A stereo signal in floating point, 48 kHz: the canvas every voice is mixed into. Samples are
// linear amplitude, full scale 1.0. A circular buffer wraps writes past its end to its start, so a
// note that rings over the end of a music loop continues at the loop's beginning and the loop
// joins without a seam.
#include <cstddef>
#include <vector>

namespace SoundGen {

constexpr int SampleRate = 48000;

class Buffer {
public:
    Buffer(size_t frames, bool circular) : left(frames), right(frames), circular(circular) {}
    static Buffer Seconds(double seconds, bool circular = false) {
        return Buffer(size_t(seconds * SampleRate + 0.5), circular);
    }

    size_t Frames() const { return left.size(); }
    bool Circular() const { return circular; }
    // Adds to one frame; out of range frames are dropped (or wrapped when circular).
    void Add(long long frame, float l, float r) {
        const long long n = (long long)left.size();
        if (circular)
            frame = ((frame % n) + n) % n;
        else if (frame < 0 || frame >= n)
            return;
        left[size_t(frame)] += l;
        right[size_t(frame)] += r;
    }
    void Scale(float gain) {
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] *= gain;
            right[i] *= gain;
        }
    }

    std::vector<float> left, right;

private:
    bool circular;
};

} // namespace SoundGen
