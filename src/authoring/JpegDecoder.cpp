/*
 * Decodes a JPEG held in memory into an opaque image, scaled so that its longest side is
 * longestSide when that is above zero. DecodeInto makes the libjpeg calls that read the picture
 * and returns a status; Decode then destroys the decompressor whatever the outcome, turns a
 * failure into an error text, and does the final resize.
 */
#include "authoring/JpegDecoder.h"

#include "authoring/CompileOptions.h"
#include "authoring/ImageResampler.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace Authoring {

namespace {

// libjpeg reports errors through a callback that must not return: it jumps back to Decode, which
// then only destroys the decompressor (no C++ object with a destructor lives across the jump).
struct ErrorManager {
    // This has to stay the first member: libjpeg holds a pointer to it, and the callbacks cast
    // that pointer back to the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int warnings;
};

void OnError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void OnMessage(j_common_ptr info, int level) {
    // Level -1 is a warning (corrupt data, premature end); positive levels are trace messages.
    if (level < 0) {
        auto* manager = reinterpret_cast<ErrorManager*>(info->err);
        // Only the first warning's text is kept, as later ones tend to follow from it; the count
        // still rises.
        if (manager->warnings++ == 0)
            (*info->err->format_message)(info, manager->message);
    }
}

// The part of Decode between setjmp and the end: plain C data only.
int DecodeInto(jpeg_decompress_struct& info, ErrorManager& manager, const uint8_t* data, size_t size,
               int longestSide, std::vector<Engine::Rgba8>& pixels, int& width, int& height) {
    if (setjmp(manager.jump))
        return -1;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    const double w = info.image_width, h = info.image_height;
    // The limits apply to the size in the header, before scaling and before the pixel buffer is
    // allocated. The product is taken in double, so it cannot wrap around.
    if (w < 1 || h < 1 || w > InputLimits::MaxSide || h > InputLimits::MaxSide ||
        w * h > double(InputLimits::MaxPixels))
        return -2;
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = 1;
    // Picks the strongest reduction libjpeg can do while decoding that still leaves at least
    // longestSide pixels. For 4000 pixels and a target of 1024, 8 and 4 give 500 and 1000, too
    // few, so 2 is used and the resampler shrinks 2000 to 1024. A picture smaller than the target
    // is decoded at full size and enlarged later.
    for (unsigned denom = 8; denom > 1 && longestSide > 0; denom /= 2)
        if (std::max(w, h) / denom >= longestSide) {
            info.scale_denom = denom;
            break;
        }
    jpeg_start_decompress(&info);
    // The scaled size is read back from libjpeg, which does the rounding, so the buffer matches
    // the rows it delivers.
    width = int(info.output_width);
    height = int(info.output_height);
    if (info.output_components != 3)
        return -3;
    pixels.assign(size_t(width) * size_t(height), Engine::Rgba8{0, 0, 0, 255});
    std::vector<JSAMPLE> row(size_t(width) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        // The row number is taken before the read, because jpeg_read_scanlines advances
        // output_scanline.
        const int y = int(info.output_scanline);
        jpeg_read_scanlines(&info, rows, 1);
        Engine::Rgba8* out = pixels.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            out[x] = {row[size_t(x) * 3], row[size_t(x) * 3 + 1], row[size_t(x) * 3 + 2], 255};
    }
    jpeg_finish_decompress(&info);
    return 0;
}

} // namespace

std::optional<Engine::Image> JpegDecoder::Decode(const uint8_t* data, size_t size, int longestSide,
                                                 std::string& error) {
    jpeg_decompress_struct info{};
    ErrorManager manager{};
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = OnError;
    manager.base.emit_message = OnMessage;
    std::vector<Engine::Rgba8> pixels;
    int width = 0, height = 0;
    const int status = DecodeInto(info, manager, data, size, longestSide, pixels, width, height);
    // Copied out before the decompressor is destroyed, for the size message below.
    const unsigned headerWidth = info.image_width, headerHeight = info.image_height;
    jpeg_destroy_decompress(&info);
    if (status == -1) {
        error = std::string("cannot read the JPEG picture: ") + manager.message;
        return std::nullopt;
    }
    if (status == -2) {
        error = "the picture is " + std::to_string(headerWidth) + " x " + std::to_string(headerHeight) +
                " pixels; at most " + std::to_string(InputLimits::MaxSide) + " pixels a side and " +
                std::to_string(InputLimits::MaxPixels / 1'000'000) + " megapixels are accepted";
        return std::nullopt;
    }
    if (status == -3) {
        error = "cannot read the JPEG picture: its colour space is not supported";
        return std::nullopt;
    }
    // libjpeg carries on after damaged data and can still finish normally, so a decode with status
    // 0 is refused here if it raised a warning.
    if (manager.warnings > 0) {
        error = std::string("the JPEG picture is damaged or cut short: ") + manager.message;
        return std::nullopt;
    }
    Engine::Image image(width, height);
    image.Pixels() = std::move(pixels);
    // Reduction while decoding seldom hits the exact size, so the resampler covers the rest.
    if (longestSide > 0 && std::max(width, height) != longestSide) {
        int w, h;
        ImageResampler::FitSize(width, height, longestSide, w, h);
        return ImageResampler::Resize(image, w, h);
    }
    return image;
}

} // namespace Authoring
