/*
 * Encodes an animated GIF through giflib, whose output goes by callback into a byte vector instead
 * of a file. Begin writes the header, palette and loop block, AddFrame appends a control block, an
 * image descriptor and the pixel rows, and Finish closes the stream and hands the bytes over. The
 * open giflib handle is the shared state: a giflib error goes through Fail, which closes it, and
 * AddFrame and Finish refuse to work without it.
 */
#include "timelapse/GifWriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace Cobaltine::Tintwork {
namespace {
int WriteToVector(GifFileType* file, const GifByteType* data, int length) {
    // UserData is the address of the bytes member that Begin passed to EGifOpen. The full length
    // is returned because giflib takes a smaller count as a write error.
    auto* out = static_cast<std::vector<uint8_t>*>(file->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

std::string Reason(int code) {
    // giflib gives null for a code it does not know, so the number is shown instead.
    const char* text = GifErrorString(code);
    return text ? text : "giflib error " + std::to_string(code);
}
} // namespace

GifWriter::~GifWriter() {
    if (gif) {
        int code = 0;
        EGifCloseFile(gif, &code);
    }
}

// The code comes by value because callers read it from gif->Error, which is gone once the file is
// closed. Returns false so that callers can return its result directly.
bool GifWriter::Fail(const std::string& what, int code, std::string& error) {
    error = what + ": " + Reason(code);
    if (gif) {
        int ignored = 0;
        EGifCloseFile(gif, &ignored); // frees the file whatever it answers
        gif = nullptr;
    }
    return false;
}

bool GifWriter::Begin(int w, int h, const std::vector<Engine::Rgba8>& palette, int transparentIndex,
                      std::string& error) {
    // Finish sets gif back to null, so once a frame was added it is the frame count that refuses
    // another Begin.
    if (gif || frames != 0) {
        error = "the GIF was already begun";
        return false;
    }
    if (w < 1 || h < 1 || w > 65535 || h > 65535 || palette.empty() || palette.size() > 256) {
        error = "a GIF needs a size of 1..65535 a side and 1..256 colours";
        return false;
    }
    width = w;
    height = h;
    transparent = transparentIndex;
    int code = 0;
    gif = EGifOpen(&bytes, WriteToVector, &code);
    if (!gif)
        return Fail("cannot start the GIF", code, error);
    // giflib accepts only colour tables whose size is a power of two. Five colours need 3 bits, so
    // the table has 8 entries and the last three stay black.
    const int bits = std::max(1, GifBitSize(int(palette.size())));
    std::vector<GifColorType> colors(size_t(1) << bits, GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette.size(); ++i)
        colors[i] = {palette[i].r, palette[i].g, palette[i].b};
    ColorMapObject* map = GifMakeMapObject(int(colors.size()), colors.data());
    if (!map)
        return Fail("cannot make the GIF palette", E_GIF_ERR_NOT_ENOUGH_MEM, error);
    // Must come before the screen descriptor, which writes the version stamp; the loop and delay
    // extensions belong to GIF89a.
    EGifSetGifVersion(gif, true);
    const int put = EGifPutScreenDesc(gif, w, h, bits, 0, map);
    GifFreeMapObject(map); // the file keeps its own copy
    if (put == GIF_ERROR)
        return Fail("cannot write the GIF header", gif->Error, error);
    // Loop forever (the application extension every viewer reads for it).
    static const char netscape[] = "NETSCAPE2.0";
    // Sub-block number 1, then the repeat count as a 16-bit value, low byte first; 0 means without
    // end.
    const GifByteType loop[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 11, netscape) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 3, loop) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR)
        return Fail("cannot write the GIF loop", gif->Error, error);
    row.resize(size_t(w));
    return true;
}

bool GifWriter::AddFrame(int x, int y, int w, int h, const uint8_t* indices, int delayCentis,
                         bool useTransparency, std::string& error) {
    if (!gif) {
        error = "the GIF is not open";
        return false;
    }
    // Touching the edge is allowed: in a GIF 100 wide, x = 90 with w = 10 passes and w = 11 does
    // not.
    if (x < 0 || y < 0 || w < 1 || h < 1 || x + w > width || y + h > height) {
        error = "the frame leaves the GIF";
        return false;
    }
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    // The format stores the delay in 16 bits, so -5 becomes 0 and 70000 becomes 65535.
    control.DelayTime = std::clamp(delayCentis, 0, 65535);
    control.TransparentColor = useTransparency && transparent >= 0 ? transparent : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    // A graphics control block applies to the image that follows it, so it is written before the
    // descriptor.
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR)
        return Fail("cannot write a GIF frame's delay", gif->Error, error);
    if (EGifPutImageDesc(gif, x, y, w, h, false, nullptr) == GIF_ERROR)
        return Fail("cannot write a GIF frame", gif->Error, error);
    for (int r = 0; r < h; ++r) {
        // Rows are packed by the frame's own width: with w = 3, row 2 starts at index 6. The
        // buffer holds a full GIF row, and the box check above keeps w within it.
        std::memcpy(row.data(), indices + size_t(r) * size_t(w), size_t(w));
        if (EGifPutLine(gif, row.data(), w) == GIF_ERROR)
            return Fail("cannot write a GIF frame's pixels", gif->Error, error);
    }
    ++frames;
    return true;
}

bool GifWriter::Finish(std::vector<uint8_t>& out, std::string& error) {
    if (!gif) {
        error = "the GIF is not open";
        return false;
    }
    int code = 0;
    // Closing still writes the end marker into bytes, so they are moved out only afterwards. The
    // handle is dropped even on an error, or the destructor would close it twice.
    const int closed = EGifCloseFile(gif, &code);
    gif = nullptr;
    if (closed == GIF_ERROR) {
        error = "cannot finish the GIF: " + Reason(code);
        return false;
    }
    out = std::move(bytes);
    bytes.clear();
    return true;
}

} // namespace Cobaltine::Tintwork
