#pragma once
// A WAV file played from disk a block at a time instead of decoded whole: what a long clip (the
// music) needs so that neither the start nor the memory pays for all of its samples.
//
// ReadHeader parses and checks the header on the main thread (a missing file, a header that is cut
// short, a format other than integer or float PCM, or a data chunk longer than the file are refused
// with a reason). Open makes a cursor over the samples; Fill then runs on the audio thread only,
// converting to the device's format on the way when the file's differs. Nothing else is shared: the
// cursor's owner must stop the audio thread from calling Fill (halt the channel, which takes the
// mixer's lock) before destroying it.
#include "engine/sdl/Audio.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _SDL_AudioStream;

namespace Engine {

struct WavHeader {
    PcmFormat pcm;
    int64_t dataOffset = 0; // bytes from the file's start to the first sample
    int64_t dataBytes = 0;  // whole frames only
    int64_t Frames() const { return dataBytes / pcm.FrameBytes(); }
    double Seconds() const { return pcm.rate > 0 ? double(Frames()) / double(pcm.rate) : 0; }
};

class WavStream {
public:
    // The header of the WAV file at path; none, with the reason in error, when it is not one.
    static std::optional<WavHeader> ReadHeader(const std::string& path, std::string& error);
    // A cursor startFrame frames into the samples, producing device-format bytes; none when the
    // file cannot be opened again or the conversion is not possible.
    static std::unique_ptr<WavStream> Open(const std::string& path, const WavHeader& header,
                                           const PcmFormat& device, int64_t startFrame, bool loop);
    ~WavStream();
    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;

    // Audio thread: writes len bytes of device-format samples to out; after the last sample of a
    // clip that does not loop, silence. A read that fails ends the stream in silence too.
    void Fill(uint8_t* out, int len);
    // Whether a read failed after the stream had opened (the file went away or was cut short
    // while playing). Any thread.
    bool Failed() const { return failed.load(); }
    // Whether the last sample has been produced (never for a looping stream). Any thread.
    bool Ended() const { return ended.load(); }

private:
    WavStream(std::FILE* file, const WavHeader& header, const PcmFormat& device, bool loop);
    // Reads up to bytes of source samples at the cursor into buffer (wrapping to the first sample
    // when looping); the count read, 0 at the end.
    size_t ReadSource(uint8_t* buffer, size_t bytes);
    bool Rewind();

    std::FILE* file;
    WavHeader header;
    PcmFormat device;
    bool loop;
    int64_t position = 0;                  // bytes into the data chunk
    _SDL_AudioStream* converter = nullptr; // none when the file is in the device's format
    std::vector<uint8_t> block;            // source bytes on their way through the converter
    std::atomic<bool> failed{false};
    std::atomic<bool> ended{false};
};

} // namespace Engine
