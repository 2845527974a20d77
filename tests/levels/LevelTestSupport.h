#pragma once
// Fixtures shared by the level tests: a throw-away resource root and the 124-byte worked example.
#include "engine/Resources.h"
#include "levels/LevelData.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace LevelTest {

// Points Engine::Resources at a fresh temporary folder for the life of the object.
class TempResources {
public:
    TempResources() : previous(Engine::Resources::Root()) {
        std::random_device rd;
        root = std::filesystem::temp_directory_path() /
               ("tw_levels_" + std::to_string(rd()) + "_" + std::to_string(rd()));
        std::filesystem::create_directories(root);
        Engine::Resources::SetRoot(root.string());
    }
    ~TempResources() {
        Engine::Resources::SetRoot(previous);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    void Write(const std::string& resourcePath, const std::string& text) const {
        auto path = root / resourcePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void WriteBytes(const std::string& resourcePath, const std::vector<uint8_t>& bytes) const {
        Write(resourcePath, std::string(bytes.begin(), bytes.end()));
    }
    // A level "id" whose descriptor is "levels/<id>" and whose binary file is "levels/<id>_file_bytes".
    void WriteLevel(const std::string& id, const std::vector<uint8_t>& bytes) const {
        Write("levels/" + id, id + "\nlevels/" + id + "_file");
        WriteBytes("levels/" + id + "_file_bytes", bytes);
    }
    const std::filesystem::path& Root() const { return root; }

private:
    std::filesystem::path root;
    std::string previous;
};

inline void PutInt(std::vector<uint8_t>& out, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// The 124-byte worked example, written out field by field: a 2 x 2 picture, one red colour, one
// square region of two triangles.
inline std::vector<uint8_t> WorkedExample() {
    const uint32_t words[] = {2, 2, 1, 255,        0, 0,          1,             // header, palette, M
                              0, 0, 0, 2,          2, 1,          1,          1, // region fields
                              4, 0, 0, 0x40000000, 0, 0x40000000, 0x40000000, 0, 0x40000000, // points
                              6, 0, 1, 2,          0, 2,          3};                        // triangles
    std::vector<uint8_t> out;
    for (uint32_t w : words)
        PutInt(out, static_cast<int32_t>(w));
    return out;
}

// The worked example doubled: a 4 x 4 picture whose square region has whole pixels strictly inside
// a triangle, such as its number point (2, 1), so a tap can colour it. The worked example itself
// has none: each of its four pixels lies on an edge of a triangle.
inline Cobaltine::Tintwork::LevelFileData TappableExample() {
    using namespace Cobaltine::Tintwork;
    LevelFileData data;
    data.imageWidth = 4;
    data.imageHeight = 4;
    data.colors = {Cobaltine::RgbaColor(1, 0, 0, 1)};
    Region r;
    r.id = 0;
    r.colorIndex = 0;
    r.bounds = RegionBounds(0, 0, 3, 3);
    r.numberX = 2;
    r.numberY = 1;
    r.numberSize = 2;
    r.points = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    r.triangles = {0, 1, 2, 0, 2, 3};
    data.regions.push_back(r);
    return data;
}

} // namespace LevelTest
