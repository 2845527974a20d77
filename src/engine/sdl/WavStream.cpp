/*
 * Parses a RIFF WAVE file into a header, then feeds its samples to an audio callback in the
 * device's format. The header found by the chunk walk gives the byte range that the cursor later
 * reads, so it must come from the same file. Matching formats go straight from disk to the output
 * buffer; otherwise source blocks pass through an SDL audio stream that is drained before more is
 * read. The read position, the failed flag and the ended flag carry the state from one fill to the
 * next.
 */
#include "engine/sdl/WavStream.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {

constexpr uint16_t FormatPcm = 1, FormatFloat = 3, FormatExtensible = 0xFFFE;
// Source bytes read per step through the converter (a few milliseconds of sound).
constexpr size_t BlockBytes = 16384;

// The casts come before the shifts because a byte promotes to int, and a top byte of 0x80 or more
// shifted by 24 would not fit a signed int.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// SDL's format for a WAV sample layout; 0 when SDL has none (24-bit, 64-bit float).
uint16_t SdlFormat(uint16_t tag, int bits) {
    if (tag == FormatPcm)
        return bits == 8 ? AUDIO_U8 : bits == 16 ? AUDIO_S16LSB : bits == 32 ? AUDIO_S32LSB : 0;
    if (tag == FormatFloat)
        return bits == 32 ? AUDIO_F32LSB : 0;
    return 0;
}

// Closes the file on each of ReadHeader's many early returns.
struct File {
    std::FILE* f = nullptr;
    ~File() {
        if (f)
            std::fclose(f);
    }
};

} // namespace

std::optional<WavHeader> WavStream::ReadHeader(const std::string& path, std::string& error) {
    File file{std::fopen(path.c_str(), "rb")};
    if (!file.f) {
        error = "cannot open the file";
        return std::nullopt;
    }
    std::fseek(file.f, 0, SEEK_END);
    const int64_t fileBytes = std::ftell(file.f);
    std::fseek(file.f, 0, SEEK_SET);
    uint8_t riff[12];
    if (std::fread(riff, 1, 12, file.f) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    WavHeader header;
    bool haveFormat = false;
    // The first chunk follows the 12 bytes of RIFF, size and WAVE.
    int64_t at = 12;
    // Chunks in any order; unknown ones (lists, cue points) are skipped. Sizes are checked against
    // the file before anything is read through them.
    for (;;) {
        uint8_t chunk[8];
        if (std::fseek(file.f, long(at), SEEK_SET) != 0 || std::fread(chunk, 1, 8, file.f) != 8) {
            error = haveFormat ? "no data chunk" : "no format chunk";
            return std::nullopt;
        }
        const int64_t size = Le32(chunk + 4);
        const int64_t body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            uint8_t fmt[40] = {};
            // At most 40 bytes go into the buffer however large the chunk claims to be; fewer than
            // 16 would leave the fields below unfilled.
            if (size < 16 || std::fread(fmt, 1, size_t(std::min<int64_t>(size, 40)), file.f) < 16) {
                error = "the format chunk is cut short";
                return std::nullopt;
            }
            uint16_t tag = Le16(fmt);
            const int channels = Le16(fmt + 2);
            const int rate = int(Le32(fmt + 4));
            const int blockAlign = Le16(fmt + 12);
            const int bits = Le16(fmt + 14);
            // The sub-format starts at byte 24, so its two-byte tag needs a chunk of at least 26
            // bytes.
            if (tag == FormatExtensible && size >= 26)
                tag = Le16(fmt + 24); // the sub-format's first two bytes are the plain tag
            header.pcm = {SdlFormat(tag, bits), channels, rate};
            // A rate too big for int turns negative in the cast and fails the lower bound. The
            // block align must agree with the computed frame size, since all later offsets are
            // counted in such frames.
            if (header.pcm.format == 0 || channels < 1 || channels > 8 || rate < 1 || rate > 384000 ||
                blockAlign != header.pcm.FrameBytes()) {
                error = "an unsupported sample format";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "the data comes before the format";
                return std::nullopt;
            }
            if (body + size > fileBytes) {
                error = "the data chunk is longer than the file";
                return std::nullopt;
            }
            header.dataOffset = body;
            // A trailing partial frame is dropped: 1003 bytes of 4-byte frames become 1000.
            header.dataBytes = size - size % header.pcm.FrameBytes();
            return header;
        }
        // Chunks are padded to an even length that the size field leaves out: a 5-byte chunk at 12
        // has its body at 20 and its successor at 26.
        at = body + size + (size & 1);
        if (at > fileBytes) {
            error = "a chunk is longer than the file";
            return std::nullopt;
        }
    }
}

std::unique_ptr<WavStream> WavStream::Open(const std::string& path, const WavHeader& header,
                                           const PcmFormat& device, int64_t startFrame, bool loop) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    // From here the stream owns the file, so the failure returns below close it through the
    // destructor.
    std::unique_ptr<WavStream> stream(new WavStream(file, header, device, loop));
    if (!(header.pcm == device)) {
        stream->converter = SDL_NewAudioStream(header.pcm.format, Uint8(header.pcm.channels), header.pcm.rate,
                                               device.format, Uint8(device.channels), device.rate);
        if (!stream->converter)
            return nullptr;
        // Whole frames only, so a full block never splits one: with 6-byte frames 16384 becomes
        // 16380.
        stream->block.resize(BlockBytes - BlockBytes % size_t(header.pcm.FrameBytes()));
    }
    // A start past the end lands on the end, where a looping stream wraps at its first read and
    // any other is finished.
    const int64_t frames = std::clamp<int64_t>(startFrame, 0, header.Frames());
    stream->position = frames * header.pcm.FrameBytes();
    if (std::fseek(file, long(header.dataOffset + stream->position), SEEK_SET) != 0)
        return nullptr;
    return stream;
}

WavStream::WavStream(std::FILE* f, const WavHeader& h, const PcmFormat& d, bool l)
    : file(f), header(h), device(d), loop(l) {}

WavStream::~WavStream() {
    if (converter)
        SDL_FreeAudioStream(converter);
    std::fclose(file);
}

// Moves the file and position together; ReadSource relies on the two agreeing.
bool WavStream::Rewind() {
    if (std::fseek(file, long(header.dataOffset), SEEK_SET) != 0) {
        failed = true;
        return false;
    }
    position = 0;
    return true;
}

size_t WavStream::ReadSource(uint8_t* buffer, size_t bytes) {
    size_t total = 0;
    while (total < bytes) {
        const int64_t remaining = header.dataBytes - position;
        if (remaining <= 0) {
            // An empty clip must not loop, or this would rewind forever without reading a byte.
            if (loop && header.dataBytes > 0 && Rewind())
                continue;
            break;
        }
        // Stops at the end of the data chunk, so chunks after it are never played. Looping over
        // 1000 bytes from 900, a request for 300 reads 100, rewinds, then reads 200.
        const size_t want = size_t(std::min<int64_t>(int64_t(bytes - total), remaining));
        const size_t got = std::fread(buffer + total, 1, want, file);
        position += int64_t(got);
        total += got;
        // The range was checked against the file's length, so a short read here is a failure, not
        // the end of the clip.
        if (got < want) {
            failed = true;
            break;
        }
    }
    return total;
}

void WavStream::Fill(uint8_t* out, int len) {
    // Unsigned 8-bit samples are centred on 0x80; zero would be full negative deflection.
    const uint8_t silence = device.format == AUDIO_U8 ? 0x80 : 0;
    size_t done = 0;
    const size_t want = size_t(std::max(0, len));
    if (!converter) {
        done = ended ? 0 : ReadSource(out, want);
    } else {
        while (done < want && !ended) {
            const int got = SDL_AudioStreamGet(converter, out + done, int(want - done));
            if (got > 0) {
                done += size_t(got);
                continue;
            }
            // After a failure no more source is read, but what was already converted still plays
            // out.
            const size_t read = failed ? 0 : ReadSource(block.data(), block.size());
            if (read > 0) {
                if (SDL_AudioStreamPut(converter, block.data(), int(read)) != 0)
                    failed = true;
            } else if (SDL_AudioStreamAvailable(converter) == 0) {
                // The source is done: what the converter still holds comes out once, then silence.
                SDL_AudioStreamFlush(converter);
                // Flushing can release samples held back for resampling; if it did, the loop goes
                // round again to fetch them.
                if (SDL_AudioStreamAvailable(converter) == 0)
                    ended = true;
            }
        }
    }
    // Without a converter, only a short fill marks the end: a 1000-byte clip taken 500 at a time
    // ends on the third call.
    if (done < want) {
        if (!converter)
            ended = true;
        std::memset(out + done, silence, want - done);
    }
}

} // namespace Engine
