/*
 * Converts between in-memory RGBA pixels and PNG byte streams through libpng, with file saving and
 * loading built on top. SavePng writes what EncodePng returns, and LoadPng passes a whole file to
 * DecodePng. Both in-memory functions give libpng callbacks instead of files: a growing vector
 * when writing, a cursor over the input when reading. When libpng reports an error, ErrorToMessage
 * stores the text and jumps back to the setjmp point, where the libpng structs are destroyed and
 * failure is returned.
 */
#include "engine/Image.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <png.h>

namespace Engine {

// A negative size becomes 0 before the multiplication, so Image(-3, 5) holds no pixels. The
// product uses the members, which relies on width and height being declared before pixels.
Image::Image(int w, int h, Rgba8 fill)
    : width(w > 0 ? w : 0), height(h > 0 ? h : 0), pixels(size_t(width) * size_t(height), fill) {}

void Image::Fill(Rgba8 c) {
    for (auto& p : pixels)
        p = c;
}

namespace {
struct PngWriteBuffer {
    std::vector<uint8_t>* out;
};
void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* buffer = static_cast<PngWriteBuffer*>(png_get_io_ptr(png));
    buffer->out->insert(buffer->out->end(), data, data + length);
}
void FlushNothing(png_structp) {}

struct PngReadBuffer {
    const uint8_t* data;
    size_t size;
    size_t offset;
};
void ReadFromBuffer(png_structp png, png_bytep out, png_size_t length) {
    auto* buffer = static_cast<PngReadBuffer*>(png_get_io_ptr(png));
    // png_error does not return, so a short input leaves here without copying. With size 100 and
    // offset 96, a request for 8 bytes gives 104 > 100 and fails.
    if (buffer->offset + length > buffer->size)
        png_error(png, "truncated PNG data");
    std::memcpy(out, buffer->data + buffer->offset, length);
    buffer->offset += length;
}
// libpng requires that an error handler never returns, hence the jump. The text is copied into the
// caller's string first, since the setjmp branch may read it afterwards.
void ErrorToMessage(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error)
        *error = message;
    png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}
} // namespace

std::vector<uint8_t> Image::EncodePng(bool withAlpha) const {
    std::vector<uint8_t> out;
    if (Empty())
        return out;
    std::string error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, ErrorToMessage, IgnoreWarning);
    if (!png)
        return out;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    PngWriteBuffer buffer{&out};
    // Both vectors are built before setjmp, so an error jump does not bypass their destructors.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    std::vector<uint8_t> rgb; // the pixels without alpha, when asked
    if (!withAlpha) {
        rgb.resize(pixels.size() * 3);
        for (size_t i = 0; i < pixels.size(); ++i) {
            rgb[i * 3] = pixels[i].r;
            rgb[i * 3 + 1] = pixels[i].g;
            rgb[i * 3 + 2] = pixels[i].b;
        }
    }
    // Zero on the first pass, 1 after an error jump. Partial output is dropped, so an error gives
    // the same empty vector as an empty image.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return out;
    }
    png_set_write_fn(png, &buffer, WriteToVector, FlushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    // With alpha the rows point straight at the pixels, which needs Rgba8 to be four bytes in r,
    // g, b, a order.
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] =
            withAlpha ? reinterpret_cast<png_bytep>(const_cast<Rgba8*>(pixels.data() + size_t(y) * size_t(width)))
                      : rgb.data() + size_t(y) * size_t(width) * 3;
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool Image::SavePng(const std::string& path) const {
    auto bytes = EncodePng();
    // Tested before the file is opened, so a failed encode does not truncate an existing file.
    if (bytes.empty())
        return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(f);
}

std::optional<Image> Image::DecodePng(const uint8_t* data, size_t size, std::string* errorOut,
                                      uint64_t maxPixels) {
    std::string error;
    auto fail = [&](const std::string& why) -> std::optional<Image> {
        if (errorOut)
            *errorOut = why;
        return std::nullopt;
    };
    // The length test comes first, so the signature check never reads past a shorter input.
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return fail("not a PNG image");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, ErrorToMessage, IgnoreWarning);
    if (!png)
        return fail("cannot create a PNG reader");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return fail("cannot create a PNG reader");
    }
    PngReadBuffer buffer{data, size, 0};
    // Declared before setjmp so a longjmp never skips their construction.
    Image image;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail(error.empty() ? "damaged PNG image" : "damaged PNG image: " + error);
    }
    png_set_read_fn(png, &buffer, ReadFromBuffer);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // The limit is applied from the header, before pixel memory is allocated. The product is
    // 64-bit because 70000 x 70000 is 4,900,000,000, more than 32 bits hold.
    if (w == 0 || h == 0 || uint64_t(w) * uint64_t(h) > maxPixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail("PNG image of " + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels is empty or larger than allowed");
    }
    // Normalise every colour type and depth to 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // After the update, the row size describes the converted output: a 10-pixel row must be 40
    // bytes. The row pointers below depend on this spacing.
    if (png_get_rowbytes(png, info) != size_t(w) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail("unsupported PNG pixel layout");
    }
    image = Image(int(w), int(h));
    rows.resize(h);
    // libpng writes directly into the image's storage, so the image must not be reassigned until
    // reading ends.
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = reinterpret_cast<png_bytep>(image.Data() + size_t(y) * w);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

std::optional<Image> Image::LoadPng(const std::string& path, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error)
            *error = "cannot open " + path;
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return DecodePng(bytes.data(), bytes.size(), error);
}

} // namespace Engine
