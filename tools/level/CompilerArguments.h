#pragma once
// Command-line reading shared by the picture subcommands (compile, export-csv): an input path,
// then "--name value" options and "--flag" switches in any order.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Authoring {
struct CompileOptions;
}

namespace LevelTool {

struct PictureArguments {
    std::string input;
    std::map<std::string, std::string> values;
    std::set<std::string> flags;

    bool Has(const std::string& name) const { return values.count(name) > 0; }
    // Reads "--name" as a number within [min, max]; error names the option on failure.
    bool Int(const std::string& name, int min, int max, int& out, std::string& error) const;
    bool Float(const std::string& name, float min, float max, float& out, std::string& error) const;
};

// valueOptions take a value; flagOptions do not. Unknown options and a missing input are errors.
std::optional<PictureArguments> ParsePictureArguments(const std::vector<std::string>& args,
                                                      const std::set<std::string>& valueOptions,
                                                      const std::set<std::string>& flagOptions,
                                                      std::string& error);

// Reads a whole input file of at most maxBytes.
bool ReadInputFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& error);

// "RRGGBB" or "#RRGGBB" as 0xRRGGBB.
bool ParseHexColor(const std::string& text, uint32_t& rgb);

// "--outline auto|none|RRGGBB" into options (unchanged when the option is absent); false for any
// other value.
bool ReadOutlineOption(const PictureArguments& a, Authoring::CompileOptions& options);

} // namespace LevelTool
