#pragma once
// First stage of the compiler: outside bytes (a PNG or an SVG) become the level image, an 8-bit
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

class PictureDecoder {
public:
    enum class Format { Png, Svg, Unknown };

    static Format Detect(const uint8_t* data, size_t size);
    // size: longest side of the result; 0 keeps the picture's own size. On failure error says why.
    static std::optional<Engine::Image> Decode(const uint8_t* data, size_t size, int longestSide,
                                               std::string& error);
    static std::optional<Engine::Image> DecodePng(const uint8_t* data, size_t size, int longestSide,
                                                  std::string& error);
    static std::optional<Engine::Image> RenderSvg(std::string_view text, int longestSide, std::string& error);
};

} // namespace Authoring
