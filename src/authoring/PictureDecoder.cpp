/*
 * Turns the bytes of a PNG, JPEG or SVG into pixels, checking limits along the way. Decode checks
 * the requested size, lets Detect choose the format from the leading bytes and passes the data to
 * DecodePng, JpegDecoder or RenderSvg. The result is an image, or nullopt with the reason in
 * error. No state outlives a call; the optional DrawingFrame lets a caller map a pixel back to the
 * drawing.
 */
#include "authoring/PictureDecoder.h"

#include "authoring/CompileOptions.h"
#include "authoring/ImageResampler.h"
#include "authoring/JpegDecoder.h"
#include "authoring/SvgReferenceCheck.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <librsvg/rsvg.h>
#include <memory>

namespace Authoring {

namespace {

// Both bounds are inclusive. Working in doubles keeps a header that claims billions of pixels a
// side from overflowing the product, and a NaN fails the comparisons and is refused.
bool SizeAllowed(double width, double height) {
    return width >= 1 && height >= 1 && width <= InputLimits::MaxSide && height <= InputLimits::MaxSide &&
           width * height <= double(InputLimits::MaxPixels);
}

// Needs finite values, since llround has no defined result for infinity or NaN; 99.5 and 40.2 read
// as "100 x 40".
std::string SizeText(double width, double height) {
    return std::to_string(std::llround(width)) + " x " + std::to_string(std::llround(height));
}

struct GObjectUnref {
    void operator()(void* object) const {
        if (object)
            g_object_unref(object);
    }
};
struct CairoSurfaceDestroy {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDestroy {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Takes ownership of error: the text is copied before g_error_free releases it, so the caller must
// not use the pointer again. The fallback serves when there is no error or no text.
std::string TakeMessage(GError* error, const char* fallback) {
    std::string message = error && error->message ? error->message : fallback;
    if (error)
        g_error_free(error);
    return message;
}

// Flat source art is rendered without anti-aliasing: every pixel then holds exactly one colour of
// the art, and the tracer smooths the pixel steps back into curves.
const char CrispStyle[] = "* { shape-rendering: crispEdges; }";

} // namespace

PictureDecoder::Format PictureDecoder::Detect(const uint8_t* data, size_t size) {
    static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 8 && std::memcmp(data, pngSignature, 8) == 0)
        return Format::Png;
    if (JpegDecoder::IsJpeg(data, size))
        return Format::Jpeg;
    size_t at = 0;
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
        at = 3;
    while (at < size && (data[at] == ' ' || data[at] == '\t' || data[at] == '\r' || data[at] == '\n'))
        ++at;
    if (at >= size || data[at] != '<')
        return Format::Unknown;
    // An XML declaration, comments or a doctype may come before the root element, so the tag is
    // searched for. The limit of 4096 bytes keeps the test cheap for large inputs; a root tag
    // further in is not found.
    const std::string_view head(reinterpret_cast<const char*>(data) + at, std::min<size_t>(size - at, 4096));
    return head.find("<svg") != std::string_view::npos ? Format::Svg : Format::Unknown;
}

std::optional<Engine::Image> PictureDecoder::Decode(const uint8_t* data, size_t size, int longestSide,
                                                    std::string& error, DrawingFrame* frame) {
    if (longestSide < 0 || longestSide > InputLimits::MaxLevelSize) {
        error =
            "the level size must be between 1 and " + std::to_string(InputLimits::MaxLevelSize) + " pixels";
        return std::nullopt;
    }
    switch (Detect(data, size)) {
    case Format::Png:
        return DecodePng(data, size, longestSide, error, frame);
    case Format::Jpeg: {
        auto image = JpegDecoder::Decode(data, size, longestSide, error);
        // Taken from the decoded image, so for a JPEG the drawing's units are pixels of the image
        // returned here, after any scaling.
        if (image && frame)
            *frame = {0, 0, double(image->Width()), double(image->Height())};
        return image;
    }
    case Format::Svg:
        return RenderSvg(std::string_view(reinterpret_cast<const char*>(data), size), longestSide, error,
                         frame);
    case Format::Unknown:
        break;
    }
    error = "not a picture: the input is not a PNG, JPEG or SVG file";
    return std::nullopt;
}

std::optional<Engine::Image> PictureDecoder::DecodePng(const uint8_t* data, size_t size, int longestSide,
                                                       std::string& error, DrawingFrame* frame) {
    // The header holds the size: check it before libpng allocates anything for the pixels.
    if (size >= 24) {
        // PNG stores numbers with the highest byte first. The width sits at offset 16, after the
        // 8-byte signature and the length and type of the first chunk, and the height at 20.
        // Shorter data skips this check and is left to the decoder.
        const auto be32 = [&](size_t at) {
            return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 |
                   uint32_t(data[at + 3]);
        };
        const double w = be32(16), h = be32(20);
        if (!SizeAllowed(w, h)) {
            error = "the picture is " + SizeText(w, h) + " pixels; at most " +
                    std::to_string(InputLimits::MaxSide) + " pixels a side and " +
                    std::to_string(InputLimits::MaxPixels / 1'000'000) + " megapixels are accepted";
            return std::nullopt;
        }
    }
    std::string why;
    auto image = Engine::Image::DecodePng(data, size, &why, InputLimits::MaxPixels);
    if (!image) {
        error = "cannot read the PNG picture: " + why;
        return std::nullopt;
    }
    // Set before scaling, so places are given in the source picture's pixels: a PNG 4000 wide
    // reduced to 1000 keeps a frame 4000 wide.
    if (frame)
        *frame = {0, 0, double(image->Width()), double(image->Height())};
    if (longestSide > 0) {
        int w, h;
        ImageResampler::FitSize(image->Width(), image->Height(), longestSide, w, h);
        return ImageResampler::Resize(*image, w, h);
    }
    return image;
}

std::optional<Engine::Image> PictureDecoder::RenderSvg(std::string_view text, int longestSide,
                                                       std::string& error, DrawingFrame* frame) {
    if (text.size() > InputLimits::MaxSvgBytes) {
        error = "the SVG file is larger than " + std::to_string(InputLimits::MaxSvgBytes >> 20) + " MB";
        return std::nullopt;
    }
    if (auto reference = SvgReferenceCheck::FindOutsideReference(text)) {
        error = "the SVG references something outside itself (" + *reference +
                "); source art must be self-contained";
        return std::nullopt;
    }
    // No base file: the renderer has no location to resolve a reference against.
    std::unique_ptr<GInputStream, GObjectUnref> stream(
        g_memory_input_stream_new_from_data(text.data(), gssize(text.size()), nullptr));
    GError* gerror = nullptr;
    // The stream reads text in place without owning it, so the view must stay valid until this
    // call, which reads the stream to its end, has returned.
    std::unique_ptr<RsvgHandle, GObjectUnref> handle(
        rsvg_handle_new_from_stream_sync(stream.get(), nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr, &gerror));
    if (!handle) {
        error = "cannot read the SVG picture: " + TakeMessage(gerror, "parse error");
        return std::nullopt;
    }
    if (gerror)
        g_error_free(gerror);
    // GLib expects the error pointer to be null on entry to a call that may set it, so it is
    // cleared before reuse.
    gerror = nullptr;
    if (!rsvg_handle_set_stylesheet(handle.get(), reinterpret_cast<const guint8*>(CrispStyle),
                                    std::strlen(CrispStyle), &gerror)) {
        error = "cannot prepare the SVG picture: " + TakeMessage(gerror, "stylesheet refused");
        return std::nullopt;
    }

    double width = 0, height = 0;
    gboolean hasViewBox = FALSE;
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle.get(), nullptr, nullptr, nullptr, nullptr, &hasViewBox,
                                         &viewBox);
    // Fails when width or height cannot be turned into pixels, as with percentages. A viewBox of
    // "0 0 200 100" then gives 200 x 100.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height)) {
        if (!hasViewBox) {
            error = "the SVG picture has neither an absolute width and height nor a viewBox";
            return std::nullopt;
        }
        width = viewBox.width;
        height = viewBox.height;
    }
    if (!std::isfinite(width) || !std::isfinite(height) || !SizeAllowed(width, height)) {
        error = "the SVG picture is " +
                (std::isfinite(width * height) ? SizeText(width, height) : "an unusable") +
                " pixels; at most " + std::to_string(InputLimits::MaxSide) + " pixels a side and " +
                std::to_string(InputLimits::MaxPixels / 1'000'000) + " megapixels are accepted";
        return std::nullopt;
    }
    int w = std::max(1, int(std::lround(width))), h = std::max(1, int(std::lround(height)));
    if (longestSide > 0)
        ImageResampler::FitSize(w, h, longestSide, w, h);
    // The earlier limit covers the drawing's own size, this one the size actually rendered. The
    // 64-bit product keeps two large ints from overflowing.
    if (uint64_t(w) * uint64_t(h) > InputLimits::MaxLevelPixels) {
        error =
            "rendering the SVG picture at " + SizeText(w, h) + " pixels is larger than allowed; give a size";
        return std::nullopt;
    }

    std::unique_ptr<cairo_surface_t, CairoSurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    // Cairo reports failure through a surface in an error state, not a null pointer, so the status
    // has to be tested.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot create a " + SizeText(w, h) + " drawing surface";
        return std::nullopt;
    }
    {
        // The context has its own block so that it is released before the surface's pixels are
        // read.
        std::unique_ptr<cairo_t, CairoDestroy> cr(cairo_create(surface.get()));
        const RsvgRectangle viewport{0, 0, double(w), double(h)};
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &gerror)) {
            error = "cannot render the SVG picture: " + TakeMessage(gerror, "render error");
            return std::nullopt;
        }
    }
    cairo_surface_flush(surface.get());
    // With a viewBox of 0 0 100 100 and a width of 400 the frame is 100 wide: places come out in
    // the numbers written in the file, not in rendered pixels.
    if (frame)
        *frame = hasViewBox ? DrawingFrame{viewBox.x, viewBox.y, viewBox.width, viewBox.height}
                            : DrawingFrame{0, 0, width, height};
    Engine::Image image(w, h);
    const unsigned char* base = cairo_image_surface_get_data(surface.get());
    // Rows may be padded, so they are stepped by stride in bytes and not by w * 4.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(base + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            // Cairo keeps premultiplied alpha in native-endian 32-bit words.
            const uint32_t v = row[x];
            const uint32_t a = v >> 24;
            Engine::Rgba8 p{0, 0, 0, uint8_t(a)};
            // A fully transparent pixel stays black, which also avoids dividing by zero. Otherwise
            // the stored value is divided by alpha, with a / 2 added to round: alpha 128 and red
            // 64 give (64 * 255 + 64) / 128 = 128. The cap at 255 covers a channel larger than its
            // alpha.
            if (a > 0) {
                p.r = uint8_t(std::min<uint32_t>(255, (((v >> 16) & 0xFF) * 255 + a / 2) / a));
                p.g = uint8_t(std::min<uint32_t>(255, (((v >> 8) & 0xFF) * 255 + a / 2) / a));
                p.b = uint8_t(std::min<uint32_t>(255, ((v & 0xFF) * 255 + a / 2) / a));
            }
            image.SetPixel(x, y, p);
        }
    }
    return image;
}

} // namespace Authoring
