#pragma once
// Whole-file reads for the resources, their background requests and the data directory: the file
// at a path in one read (a byte-by-byte stream copy is slow for a music loop or a large save).
// Any thread; nothing is shared between calls.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// The bytes of the regular file at path; none when it is missing, not a regular file or unreadable.
// Container is std::string or std::vector<uint8_t>.
template <class Container> std::optional<Container> ReadWholeFile(const std::string& path);

extern template std::optional<std::string> ReadWholeFile(const std::string& path);
extern template std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);

} // namespace Engine
