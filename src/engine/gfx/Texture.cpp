/*
 * Manages where a texture's texels come from: a CPU copy, PNG bytes not decoded yet, a generator,
 * or the fill colour. The flag holdsPixels together with png and generate records which applies,
 * and the const readers may change it. Pixels and ReadRows first settle a pending PNG; Pixels then
 * builds and keeps a copy, while ReadRows serves rows without keeping one. Writers go through
 * MutablePixels, which leaves contentVersion alone, so Apply has to follow before a backend
 * comparing versions sees the change.
 */
#include "engine/gfx/Texture.h"

#include "common/Log.h"
#include "engine/Resources.h"

#include <algorithm>

namespace Engine {

namespace {
void ForceOpaque(Image& img) {
    for (auto& p : img.Pixels())
        p.a = 255;
}
} // namespace

// The pixels are sized from the members, already clamped to at least 1, which works because width
// and height are declared before pixels in the class.
Texture::Texture(int w, int h, TextureFormat format, Rgba8 fillColor)
    : width(std::max(w, 1)), height(std::max(h, 1)), pixels(width, height, fillColor), fill(fillColor),
      format(format) {
    if (format == TextureFormat::Rgb24)
        ForceOpaque(pixels);
}

Texture::Texture(Image image, TextureFormat format) : pixels(std::move(image)), format(format) {
    if (pixels.Empty())
        pixels = Image(1, 1);
    width = pixels.Width();
    height = pixels.Height();
    if (format == TextureFormat::Rgb24)
        ForceOpaque(pixels);
}

Texture::Texture(int w, int h, TextureFormat format, Generator generator)
    : width(std::max(w, 1)), height(std::max(h, 1)), holdsPixels(false), generate(std::move(generator)),
      format(format) {}

Texture::~Texture() = default;

std::unique_ptr<Texture> Texture::LoadPng(std::string_view resourcePath) {
    auto bytes = Resources::ReadBytes(resourcePath);
    if (!bytes) {
        Cobaltine::LogError("[Texture] No such resource: " + std::string(resourcePath));
        return nullptr;
    }
    std::string error;
    auto image = Image::DecodePng(bytes->data(), bytes->size(), &error);
    if (!image) {
        Cobaltine::LogError("[Texture] Not a valid PNG: " + std::string(resourcePath) + " (" + error + ")");
        return nullptr;
    }
    auto t = std::make_unique<Texture>(std::move(*image));
    t->SetName(std::string(resourcePath));
    return t;
}

std::unique_ptr<Texture> Texture::LoadPngOnFirstUse(std::string_view resourcePath) {
    auto bytes = Resources::ReadBytes(resourcePath);
    if (!bytes) {
        Cobaltine::LogError("[Texture] No such resource: " + std::string(resourcePath));
        return nullptr;
    }
    // The signature, then the first chunk, which must be IHDR: its width and height (big-endian)
    // are the texture's size.
    static constexpr uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const std::vector<uint8_t>& b = *bytes;
    auto word = [&b](size_t at) {
        return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 |
               uint32_t(b[at + 3]);
    };
    // The 24 bytes are the 8-byte signature, the chunk's 4-byte length and 4-byte type, then width
    // and height at offsets 16 and 20. The size test comes first so that a short file is never
    // indexed.
    const bool header = b.size() >= 24 && std::equal(Signature, Signature + 8, b.begin()) &&
                        std::equal(b.begin() + 12, b.begin() + 16, "IHDR");
    const uint32_t w = header ? word(16) : 0, h = header ? word(20) : 0;
    constexpr uint32_t MaxSide = 1u << 14;
    // The upper bound also keeps both values well inside int for the casts below.
    if (w == 0 || h == 0 || w > MaxSide || h > MaxSide) {
        Cobaltine::LogError("[Texture] Not a valid PNG: " + std::string(resourcePath) + " (no image header)");
        return nullptr;
    }
    auto t = std::make_unique<Texture>(1, 1);
    t->width = int(w);
    t->height = int(h);
    t->pixels = Image();
    t->holdsPixels = false;
    t->png = std::make_unique<std::vector<uint8_t>>(std::move(*bytes));
    t->SetName(std::string(resourcePath));
    return t;
}

void Texture::DecodePending() const {
    if (!png)
        return;
    // Taking the bytes out of the member ends the pending state whether or not the decode
    // succeeds, so a damaged file is decoded and logged once; the bytes are freed on return.
    const std::unique_ptr<std::vector<uint8_t>> bytes = std::move(png);
    std::string error;
    auto image = Image::DecodePng(bytes->data(), bytes->size(), &error);
    // Width() and Height() have been reporting the header's size since loading, so an image of any
    // other size is refused.
    if (image && image->Width() == width && image->Height() == height) {
        pixels = std::move(*image);
    } else {
        Cobaltine::LogError("[Texture] Not a valid PNG: " + name + " (" +
                            (image ? std::string("its size changed") : error) + ")");
        pixels = Image(width, height, fill);
    }
    holdsPixels = true;
}

std::unique_ptr<Texture> Texture::CreateRenderTarget(int width, int height, TextureFormat format) {
    auto t = std::make_unique<Texture>(Image(1, 1), format);
    t->width = std::max(width, 1);
    t->height = std::max(height, 1);
    t->pixels = Image();
    t->holdsPixels = false;
    t->fill = format == TextureFormat::Rgb24 ? Rgba8{0, 0, 0, 255} : Rgba8{0, 0, 0, 0};
    t->renderTarget = true;
    return t;
}

const Image& Texture::Pixels() const {
    DecodePending();
    if (!holdsPixels) {
        // While holdsPixels is still false, ReadRows fills this image from the generator or the
        // fill colour instead of copying pixels onto itself.
        pixels = Image(width, height);
        ReadRows(0, pixels);
        holdsPixels = true;
    }
    return pixels;
}

Image& Texture::MutablePixels() {
    // Has to run before the generator is dropped, since the existing texels may still have to come
    // from it.
    Pixels();
    // What is written here is the texture's from now on: no generator can make it again.
    generate = nullptr;
    return pixels;
}

void Texture::ReadRows(int firstRow, Image& rows) const {
    DecodePending();
    if (holdsPixels) {
        // Rows past the bottom are left untouched: with height 100, firstRow 96 and a 16-row
        // buffer, n is 4.
        const int n = std::clamp(std::min(rows.Height(), height - firstRow), 0, height);
        if (n > 0 && rows.Width() == width)
            std::copy_n(pixels.Data() + size_t(firstRow) * size_t(width), size_t(n) * size_t(width),
                        rows.Data());
        return;
    }
    if (generate)
        generate(rows, firstRow);
    else
        rows.Fill(fill);
    if (format == TextureFormat::Rgb24)
        ForceOpaque(rows);
}

void Texture::ReleaseGeneratedPixels() {
    // Only generated texels can be made again, so any other copy stays.
    if (!generate || !holdsPixels)
        return;
    pixels = Image();
    holdsPixels = false;
}

void Texture::CopyFrom(const Image& src, int x, int y) {
    Image& own = MutablePixels();
    // Clips to the overlap: a source 5 wide at x = -2 gives x0 = 0 and x1 = 3, reading source
    // columns 2 to 4.
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(Width(), x + src.Width()), y1 = std::min(Height(), y + src.Height());
    for (int ty = y0; ty < y1; ++ty)
        for (int tx = x0; tx < x1; ++tx)
            own.SetPixel(tx, ty, src.GetPixel(tx - x, ty - y));
}

void Texture::Resize(int w, int h, Rgba8 fillColor) {
    png.reset(); // the new texels are the fill, not the file's
    width = std::max(w, 1);
    height = std::max(h, 1);
    fill = fillColor;
    if (generate) {
        pixels = Image();
        holdsPixels = false;
    } else {
        pixels = Image(width, height, fill);
        holdsPixels = true;
        if (format == TextureFormat::Rgb24)
            ForceOpaque(pixels);
    }
    ++sizeVersion;
    ++contentVersion;
}

void Texture::Apply() {
    if (generate) {
        // The generator's rows changed: a copy made of them before is out of date.
        pixels = Image();
        holdsPixels = false;
    } else if (format == TextureFormat::Rgb24) {
        ForceOpaque(pixels);
    }
    ++contentVersion;
}

void Texture::SetHandle(std::unique_ptr<TextureHandle> h) {
    handle = std::move(h);
}

void Texture::SetPixelsFromBackend(Image result) {
    if (result.Width() != width || result.Height() != height)
        return;
    // A PNG still pending would otherwise be decoded on the next read and replace the result.
    png.reset();
    pixels = std::move(result);
    holdsPixels = true;
    if (format == TextureFormat::Rgb24)
        ForceOpaque(pixels);
    ++contentVersion;
}

} // namespace Engine
