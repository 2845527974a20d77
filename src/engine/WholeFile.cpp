/*
 * Reads a regular file into a container sized beforehand from the file's length.
 */
#include "engine/WholeFile.h"

#include <filesystem>
#include <fstream>

namespace Engine {

template <class Container> std::optional<Container> ReadWholeFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    // Opened at the end, so tellg gives the size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0)
        return std::nullopt;
    in.seekg(0, std::ios::beg);
    Container bytes(static_cast<size_t>(size), typename Container::value_type{});
    // A file that shrank since then gives none; an empty file gives an empty container.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return bytes;
}

// The template body is visible only here, so another container type needs its own line.
template std::optional<std::string> ReadWholeFile(const std::string& path);
template std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);

} // namespace Engine
