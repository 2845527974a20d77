/*
 * Loads a whole file into memory, parses it, and hands back the raw bytes together with the parsed
 * data, or nothing if a step fails.
 */
#include "LevelFileInput.h"

#include "levels/LevelFileParser.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

namespace LevelTool {

std::optional<LevelFileInput> ReadLevelFile(const std::string& path, std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        err << "tintwork-level: " << path << ": no such file\n";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    LevelFileInput input;
    input.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The iterators read through the stream buffer and leave the stream's state alone, so a failed
    // open still shows here as a set failbit.
    if (!in && !in.eof()) {
        err << "tintwork-level: " << path << ": cannot be read\n";
        return std::nullopt;
    }
    auto result = Cobaltine::Tintwork::LevelFileParser::Parse(input.bytes);
    if (!result.Ok()) {
        err << "tintwork-level: " << path << ": parse error: " << result.error << "\n";
        return std::nullopt;
    }
    input.data = std::move(result.data);
    return input;
}

} // namespace LevelTool
