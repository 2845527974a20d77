#pragma once
// Reads and parses a level file named on the command line, exactly as the game parses it. On
// failure writes "tintwork-level: FILE: <reason>" to err and answers none (exit ExitUnusable).
#include "levels/LevelFileData.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace LevelTool {

struct LevelFileInput {
    std::vector<uint8_t> bytes;
    std::unique_ptr<Cobaltine::Tintwork::LevelFileData> data;
};

std::optional<LevelFileInput> ReadLevelFile(const std::string& path, std::ostream& err);

} // namespace LevelTool
