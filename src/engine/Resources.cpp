/*
 * Maps relative resource paths to files under a folder and reads, tests or lists them. Lookups go
 * through PathIn, so a refused path gives none, false or an empty list before the file system is
 * touched. The default root is one shared string; after SetRoot, later calls use the new folder.
 */
#include "engine/Resources.h"
#include "engine/WholeFile.h"

#include <algorithm>

#include <filesystem>

namespace Engine {
namespace {
std::string& RootRef() {
    static std::string root = "resources";
    return root;
}

template <class Container>
std::optional<Container> ReadWhole(std::string_view resourcePath, std::string_view root) {
    auto path = Resources::PathIn(root, resourcePath);
    if (!path)
        return std::nullopt;
    return ReadWholeFile<Container>(*path);
}
} // namespace

void Resources::SetRoot(std::string root) {
    RootRef() = std::move(root);
}
const std::string& Resources::Root() {
    return RootRef();
}

std::optional<std::string> Resources::PathOf(std::string_view resourcePath) {
    return PathIn(RootRef(), resourcePath);
}

std::optional<std::string> Resources::PathIn(std::string_view root, std::string_view resourcePath) {
    if (resourcePath.empty())
        return std::nullopt;
    std::filesystem::path rel(resourcePath);
    if (rel.is_absolute() || rel.has_root_name())
        return std::nullopt;
    // Compares whole components, so "levels/../x" is refused even though it stays inside the root,
    // while a name such as "a..b" passes.
    for (const auto& part : rel)
        if (part == "..")
            return std::nullopt;
    return (std::filesystem::path(root) / rel).string();
}

bool Resources::Exists(std::string_view resourcePath) {
    auto path = PathOf(resourcePath);
    std::error_code ec;
    // The error_code form turns a failed check into false instead of an exception.
    return path && std::filesystem::is_regular_file(*path, ec);
}

std::optional<std::string> Resources::ReadText(std::string_view resourcePath) {
    return ReadWhole<std::string>(resourcePath, RootRef());
}

std::optional<std::string> Resources::ReadTextIn(std::string_view folder, std::string_view relativePath) {
    return ReadWhole<std::string>(relativePath, folder);
}

std::optional<std::vector<uint8_t>> Resources::ReadBytes(std::string_view resourcePath) {
    return ReadWhole<std::vector<uint8_t>>(resourcePath, RootRef());
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view suffix) {
    std::vector<std::string> out;
    auto dir = PathOf(folder);
    std::error_code ec;
    if (!dir || !std::filesystem::is_directory(*dir, ec))
        return out;
    for (const auto& entry : std::filesystem::directory_iterator(*dir, ec)) {
        const std::string name = entry.path().filename().string();
        // An empty suffix matches every name. Results keep the folder prefix, as in
        // "levels/cat_01", so they can be passed back to ReadText or ReadBytes.
        if (entry.is_regular_file(ec) && name.ends_with(suffix))
            out.push_back(std::string(folder) + "/" + name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace Engine
