#pragma once
// An animated GIF built in memory with giflib: one global palette, frames that each cover a box of
// the picture over what the earlier frames left (nothing is disposed), a delay per frame, and a
// loop forever. Indices are palette positions, image rows top first.
//
//   GifWriter gif;
//   gif.Begin(w, h, palette, transparentIndex, error);
//   gif.AddFrame(0, 0, w, h, fullFrame.data(), 60, false, error);
//   gif.AddFrame(x, y, bw, bh, delta.data(), 7, true, error);
//   gif.Finish(bytes, error);
//
// Any one thread. Every call after a failure fails.
#include "engine/Image.h"

#include <cstdint>
#include <string>
#include <vector>

struct GifFileType;

namespace Cobaltine::Tintwork {

class GifWriter {
public:
    GifWriter() = default;
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // palette: 1..256 opaque colours (padded to a power of two); transparentIndex: the index that
    // frames added with useTransparency leave see-through.
    bool Begin(int width, int height, const std::vector<Engine::Rgba8>& palette, int transparentIndex,
               std::string& error);
    // A frame of w x h indices at (x, y) from the top-left, shown for delayCentis hundredths of a second.
    bool AddFrame(int x, int y, int w, int h, const uint8_t* indices, int delayCentis, bool useTransparency,
                  std::string& error);
    // Closes the stream; the GIF's bytes go to out.
    bool Finish(std::vector<uint8_t>& out, std::string& error);

    int Frames() const { return frames; }

private:
    bool Fail(const std::string& what, int code, std::string& error);

    GifFileType* gif = nullptr;
    std::vector<uint8_t> bytes;
    int width = 0, height = 0;
    int transparent = -1;
    int frames = 0;
    std::vector<uint8_t> row; // giflib takes rows as writable memory
};

} // namespace Cobaltine::Tintwork
