#pragma once
// Serialises a LevelFileData to the binary level file that LevelFileParser reads: the inverse of
// the parse for every file the parser accepts. Palette channels are written as round(c * 255) and
// bounds as (minX, minY, Width, Height); alpha and region ids are not stored (ids are positions).
// The writer does not judge the content: run LevelChecks first when the result must be playable.
#include "levels/LevelFileData.h"

#include <cstdint>
#include <vector>

namespace Cobaltine::Tintwork {

class LevelFileWriter {
public:
    static std::vector<uint8_t> Write(const LevelFileData& data);
    // Appends to out (lets a tool build a file in a buffer it already has).
    static void Append(const LevelFileData& data, std::vector<uint8_t>& out);
};

} // namespace Cobaltine::Tintwork
