#pragma once
// First stage of the compiler: outside bytes (a PNG, a JPEG or an SVG) become the level image, an 8-bit
// RGBA CPU image whose longest side is the requested size. Pictures above InputLimits are
// refused before their pixels are allocated, and SVGs that reference anything outside
// themselves are refused before they are parsed.
#include "engine/Image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Authoring {

// The part of the drawing a decoded image shows, in the drawing's own units (an SVG's viewBox
// user units, or a PNG's pixels), origin top-left: image pixel (x, row) covers
// [x0 + x * width / imageWidth, ...] from there.
struct DrawingFrame {
    double x = 0, y = 0, width = 0, height = 0;
};

class PictureDecoder {
public:
    enum class Format { Png, Jpeg, Svg, Unknown };

    static Format Detect(const uint8_t* data, size_t size);
    // size: longest side of the result; 0 keeps the picture's own size. On failure error says why.
    // frame, when given, receives the part of the drawing the image shows.
    static std::optional<Engine::Image> Decode(const uint8_t* data, size_t size, int longestSide,
                                               std::string& error, DrawingFrame* frame = nullptr);
    static std::optional<Engine::Image> DecodePng(const uint8_t* data, size_t size, int longestSide,
                                                  std::string& error, DrawingFrame* frame = nullptr);
    static std::optional<Engine::Image> RenderSvg(std::string_view text, int longestSide, std::string& error,
                                                  DrawingFrame* frame = nullptr);
};

} // namespace Authoring
