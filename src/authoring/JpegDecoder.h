#pragma once
// JPEG pictures for the compiler (photos a player imports), decoded with libjpeg. The header's
// size is checked against InputLimits before any pixel is allocated, a damaged or truncated file
// (libjpeg's warnings included, which would otherwise fill the rest with grey) is refused, and
// a large photo is decoded at 1/2, 1/4 or 1/8 scale by the DCT itself when that still covers the
// requested size.
#include "engine/Image.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Authoring {

class JpegDecoder {
public:
    static bool IsJpeg(const uint8_t* data, size_t size) {
        return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
    }
    // longestSide 0 keeps the picture's size; otherwise the result's longest side is that size.
    static std::optional<Engine::Image> Decode(const uint8_t* data, size_t size, int longestSide,
                                               std::string& error);
};

} // namespace Authoring
