#pragma once
// Small levels for picture tests: a resource root in a temporary folder holding level descriptors,
// and level data with parsed file data attached directly (no load manager needed).
#include "engine/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UIVertex.h"
#include "levels/LevelData.h"
#include "levels/LevelFileData.h"
#include "levels/RectRegion.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace PictureTest {

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

// A region with the given number of points (a fan of a regular polygon), for vertex budgets.
inline Region PolygonRegion(int id, int colorIndex, size_t points) {
    Region r;
    r.id = id;
    r.colorIndex = colorIndex;
    r.bounds = RegionBounds(0, 0, 10, 10);
    for (size_t i = 0; i < points; ++i)
        r.points.push_back({5 + 4 * std::cos(float(i)), 5 + 4 * std::sin(float(i))});
    for (size_t i = 1; i + 1 < points; ++i)
        r.triangles.insert(r.triangles.end(), {0, int32_t(i), int32_t(i + 1)});
    return r;
}

// A 10 x 10 region whose number is at (x, y) in picture pixels, size pixels high: for the number
// layout, where only the number's place and size matter.
inline Region NumberRegion(int id, int colorIndex, int x, int y, int size) {
    Region r = RectRegion(id, colorIndex, 0, 0, 10, 10);
    r.numberX = x;
    r.numberY = y;
    r.numberSize = size;
    return r;
}

// A glyph stream for "0123456789" in the label's layout order: digit d's quad spans x from
// advance * d to advance * d + inkWidth and y from 0 to inkHeight (so its measured size is
// inkWidth + 1 by inkHeight + 1), at z 0.5, with the digit in uv.x so copies can be traced back.
inline std::vector<Engine::UIVertex> DigitStream(float advance, float inkWidth, float inkHeight) {
    std::vector<Engine::UIVertex> s;
    for (int d = 0; d < 10; ++d) {
        const float l = advance * float(d), r = l + inkWidth, t = inkHeight, b = 0;
        const Vec2 corners[6] = {{l, t}, {r, t}, {r, b}, {r, b}, {l, b}, {l, t}};
        for (const Vec2& c : corners)
            s.push_back(Engine::UIVertex{Vec3{c.x, c.y, 0.5f}, RgbaColor(1, 1, 1), Vec2{float(d), 0}});
    }
    return s;
}

struct ResourceRoot {
    std::string dir;
    std::string previous;
    ResourceRoot() {
        previous = Engine::Resources::Root();
        dir =
            (std::filesystem::temp_directory_path() / ("tw-picture-" + std::to_string(::getpid()))).string();
        // A folder of this name left by a killed run whose process had the same id is not ours.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "/levels");
        Engine::Resources::SetRoot(dir);
    }
    ~ResourceRoot() {
        Engine::Resources::SetRoot(previous);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Writes a descriptor for id and returns a level with file data attached.
    std::unique_ptr<LevelData> Level(const std::string& id, LevelFileData file) {
        std::ofstream(dir + "/levels/" + id + ".txt") << id << "\nlevels/" << id;
        auto level = std::make_unique<LevelData>("levels/" + id + ".txt");
        level->SetLevelFileData(std::make_unique<LevelFileData>(std::move(file)));
        return level;
    }
};

// The triangles a mesh draws, in mesh order (later ones drawn over earlier ones), as corner
// positions, colours and texture coordinates; triangles with two corners on one vertex cover no
// area and are left out (a collapsed region or number draws nothing), and so are those of the
// index groups the graphic hides.
using Corner = std::tuple<float, float, float, float, float, float, float, float>;
using Triangle = std::array<Corner, 3>;
inline std::vector<Triangle> DrawnTriangles(const Engine::UIMesh& mesh,
                                            const Engine::IndexGroups& groups = {}) {
    std::vector<Triangle> out;
    Engine::ForEachDrawnRun(groups, mesh.indices.size() / 3 * 3, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; i += 3) {
            const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            if (a == b || b == c || a == c)
                continue;
            Triangle t;
            for (int k = 0; k < 3; ++k) {
                const Engine::UIVertex& v = mesh.vertices[mesh.indices[i + size_t(k)]];
                t[size_t(k)] = {v.position.x, v.position.y, v.color.r, v.color.g,
                                v.color.b,    v.color.a,    v.uv.x,    v.uv.y};
            }
            out.push_back(t);
        }
    });
    return out;
}
inline std::vector<Triangle> DrawnTriangles(Engine::Graphic& graphic) {
    const Engine::UIMesh& mesh = graphic.Mesh();
    return DrawnTriangles(mesh, graphic.HiddenIndexGroups());
}

} // namespace PictureTest
