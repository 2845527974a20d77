#pragma once
// Packaged resources by path. Paths are relative to the resource root ("levels/cat_01",
// "fonts/Quicksand-Bold.ttf"); a path that is absolute or climbs out of the root with ".." is
// refused, so no outside text can make the game read an arbitrary file. A missing resource gives
// none.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Resources {
public:
    static void SetRoot(std::string root);
    static const std::string& Root();
    // The file path of a resource, or none when the path is not a safe relative path.
    static std::optional<std::string> PathOf(std::string_view resourcePath);
    // The same rule for a folder other than the resource root (a folder of the game's own choosing,
    // such as the levels the player made in the data folder).
    static std::optional<std::string> PathIn(std::string_view folder, std::string_view relativePath);
    static std::optional<std::string> ReadTextIn(std::string_view folder, std::string_view relativePath);
    static bool Exists(std::string_view resourcePath);
    static std::optional<std::string> ReadText(std::string_view resourcePath);
    static std::optional<std::vector<uint8_t>> ReadBytes(std::string_view resourcePath);
    // Resource paths of the files directly in a folder of the resources whose names end with
    // suffix, sorted by name; empty when the folder is missing or not a safe path.
    static std::vector<std::string> List(std::string_view folder, std::string_view suffix = {});
};

} // namespace Engine
