#pragma once
// Which region covers each pixel of a picture drawn at width x height: the picture's regions drawn
// once through the renderer in use (the same triangles and the same rasteriser as the game's
// picture), each in a colour that encodes its id, over the black background whose gaps read as
// outlines. Every later frame of a time-lapse is then a lookup per pixel, with no drawing.
//
// Pixels are in image rows (x right, y down from the top row), like Engine::Image. Render needs the
// main thread and a renderer (Engine::Renderer::Current()); the map it returns is plain data that
// any thread may read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Cobaltine::Tintwork {

struct LevelFileData;

class RegionPixelMap {
public:
    // A pixel no region covers: the outlines (and the background between region polygons).
    static constexpr int32_t Outline = -1;
    // Ids are drawn as 24-bit colours (id + 1; 0 is the background).
    static constexpr size_t MaxRegions = (1u << 24) - 2;

    // An inclusive pixel box; empty when maxX < minX.
    struct Box {
        int minX = 0, minY = 0, maxX = -1, maxY = -1;
        bool Empty() const { return maxX < minX || maxY < minY; }
        int Width() const { return Empty() ? 0 : maxX - minX + 1; }
        int Height() const { return Empty() ? 0 : maxY - minY + 1; }
        void Add(int x, int y);
        void Add(const Box& other);
    };

    // None, with the reason in error, without a renderer, for a size outside 1..8192, a level
    // without pixels or with more than MaxRegions regions, or when the draw fails.
    static std::optional<RegionPixelMap> Render(const LevelFileData& file, int width, int height,
                                                std::string& error);
    // A map from ids already known (tests and tools): ids.size() must be width * height.
    RegionPixelMap(int width, int height, std::vector<int32_t> ids, size_t regionCount);

    int Width() const { return width; }
    int Height() const { return height; }
    int32_t At(int x, int y) const { return ids[size_t(y) * size_t(width) + size_t(x)]; }
    const std::vector<int32_t>& Ids() const { return ids; }
    // The pixels of region id (empty for a region that covers none at this size).
    const Box& Bounds(int32_t id) const { return bounds[size_t(id)]; }
    size_t RegionCount() const { return bounds.size(); }

private:
    int width = 0, height = 0;
    std::vector<int32_t> ids;
    std::vector<Box> bounds;
};

} // namespace Cobaltine::Tintwork
