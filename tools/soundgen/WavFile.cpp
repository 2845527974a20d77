/*
 * Builds the whole WAV image in memory, a 44-byte header and then interleaved left and right
 * samples, and writes it in one call; the Put helpers emit the low byte first, as RIFF requires,
 * on any host.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace SoundGen {
namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v & 0xff));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, uint16_t(v & 0xffff));
    Put16(out, uint16_t(v >> 16));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}
// Clamps before narrowing, so an overshoot saturates instead of wrapping: 1.5 scales to 49151 and
// is stored as 32767.
int16_t ToPcm(float s) {
    return int16_t(std::clamp(std::lround(double(s) * 32767.0), -32767L, 32767L));
}

} // namespace

bool WriteWav(const Buffer& buffer, const std::string& path) {
    constexpr uint16_t Channels = 2, Bits = 16;
    const uint32_t dataBytes = uint32_t(buffer.Frames() * Channels * Bits / 8);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header, then the
    // samples.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, Channels);
    Put32(out, SampleRate);
    Put32(out, SampleRate * Channels * Bits / 8);
    Put16(out, Channels * Bits / 8);
    Put16(out, Bits);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (size_t i = 0; i < buffer.Frames(); ++i) {
        Put16(out, uint16_t(ToPcm(buffer.left[i])));
        Put16(out, uint16_t(ToPcm(buffer.right[i])));
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose comes first so the file is closed even after a short write; flushing buffered data
    // can still fail here.
    return std::fclose(f) == 0 && ok;
}

} // namespace SoundGen
