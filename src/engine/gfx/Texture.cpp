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

Texture::Texture(int width, int height, TextureFormat format, Rgba8 fill)
    : pixels(std::max(width, 1), std::max(height, 1), fill), format(format) {
    if (format == TextureFormat::Rgb24)
        ForceOpaque(pixels);
}

Texture::Texture(Image image, TextureFormat format) : pixels(std::move(image)), format(format) {
    if (pixels.Empty())
        pixels = Image(1, 1);
    if (format == TextureFormat::Rgb24)
        ForceOpaque(pixels);
}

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

std::unique_ptr<Texture> Texture::CreateRenderTarget(int width, int height, TextureFormat format) {
    auto t = std::make_unique<Texture>(width, height, format);
    t->renderTarget = true;
    return t;
}

void Texture::CopyFrom(const Image& src, int x, int y) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(Width(), x + src.Width()), y1 = std::min(Height(), y + src.Height());
    for (int ty = y0; ty < y1; ++ty)
        for (int tx = x0; tx < x1; ++tx)
            pixels.SetPixel(tx, ty, src.GetPixel(tx - x, ty - y));
}

void Texture::Resize(int width, int height, Rgba8 fill) {
    pixels = Image(std::max(width, 1), std::max(height, 1), fill);
    ++sizeVersion;
    ++contentVersion;
}

void Texture::Apply() {
    if (format == TextureFormat::Rgb24)
        ForceOpaque(pixels);
    ++contentVersion;
}

void Texture::SetHandle(std::unique_ptr<TextureHandle> h) {
    handle = std::move(h);
}

void Texture::SetPixelsFromBackend(Image result) {
    if (result.Width() != pixels.Width() || result.Height() != pixels.Height())
        return;
    pixels = std::move(result);
    if (format == TextureFormat::Rgb24)
        ForceOpaque(pixels);
    ++contentVersion;
}

} // namespace Engine
