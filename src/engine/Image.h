#pragma once
// A CPU image: 8-bit RGBA pixels, rows stored top row first (row 0 is the top of the picture, as
// in PNG files). Picture code that works in y-up pixel space flips when it reads or writes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Rgba8&) const = default;
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba8 fill = {0, 0, 0, 0});

    int Width() const { return width; }
    int Height() const { return height; }
    bool Empty() const { return width == 0 || height == 0; }
    // (x, y) with y counted from the top row. Asserts the point is inside.
    Rgba8 GetPixel(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    void SetPixel(int x, int y, Rgba8 c) { pixels[size_t(y) * size_t(width) + size_t(x)] = c; }
    Rgba8* Data() { return pixels.data(); }
    const Rgba8* Data() const { return pixels.data(); }
    const std::vector<Rgba8>& Pixels() const { return pixels; }
    std::vector<Rgba8>& Pixels() { return pixels; }
    void Fill(Rgba8 c);

    // PNG encoding and decoding (libpng). Decoding refuses images larger than maxPixels and
    // reports why in error.
    // Without alpha the file holds 24-bit RGB (what an opaque image needs); alpha is dropped.
    std::vector<uint8_t> EncodePng(bool withAlpha = true) const;
    bool SavePng(const std::string& path) const;
    static std::optional<Image> DecodePng(const uint8_t* data, size_t size, std::string* error = nullptr,
                                          uint64_t maxPixels = 100'000'000);
    static std::optional<Image> LoadPng(const std::string& path, std::string* error = nullptr);

private:
    int width = 0, height = 0;
    std::vector<Rgba8> pixels;
};

} // namespace Engine
