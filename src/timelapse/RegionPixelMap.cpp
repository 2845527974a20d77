/*
 * Finds which region covers each pixel of a scaled picture by drawing the regions' triangles with
 * the region id encoded as the colour. Render checks its input, builds one draw list, draws it to
 * a texture, reads the pixels back and decodes them into ids. The constructor then turns every id
 * outside the region range into Outline and gathers a bounding box per region. Encoding and
 * decoding must stay exact inverses of each other.
 */
#include "timelapse/RegionPixelMap.h"

#include "engine/gfx/DrawList.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Texture.h"
#include "levels/LevelFileData.h"

#include <algorithm>

namespace Cobaltine::Tintwork {

// Both ends are inclusive, so a single pixel gives min equal to max. Adding (5, 2) and then (3, 4)
// gives x 3..5 and y 2..4.
void RegionPixelMap::Box::Add(int x, int y) {
    if (Empty()) {
        minX = maxX = x;
        minY = maxY = y;
        return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

void RegionPixelMap::Box::Add(const Box& other) {
    // The corners of an empty box are not real pixels and would stretch this one.
    if (other.Empty())
        return;
    Add(other.minX, other.minY);
    Add(other.maxX, other.maxY);
}

RegionPixelMap::RegionPixelMap(int w, int h, std::vector<int32_t> values, size_t regionCount)
    : width(w), height(h), ids(std::move(values)), bounds(regionCount) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int32_t& id = ids[size_t(y) * size_t(width) + size_t(x)];
            // With 3 regions the ids 0..2 are kept, while -1 and 3 become Outline. This check also
            // guards the index into bounds; a region that covers no pixel keeps its initial box.
            if (id < 0 || size_t(id) >= regionCount)
                id = Outline;
            else
                bounds[size_t(id)].Add(x, y);
        }
}

std::optional<RegionPixelMap> RegionPixelMap::Render(const LevelFileData& file, int w, int h,
                                                     std::string& error) {
    Engine::Renderer* renderer = Engine::Renderer::Current();
    if (!renderer) {
        error = "no renderer is running";
        return std::nullopt;
    }
    if (w < 1 || h < 1 || w > 8192 || h > 8192) {
        error = "the size " + std::to_string(w) + " x " + std::to_string(h) + " is outside 1..8192";
        return std::nullopt;
    }
    if (file.imageWidth < 1 || file.imageHeight < 1) {
        error = "the picture has no pixels";
        return std::nullopt;
    }
    if (file.regions.size() > MaxRegions) {
        error = "the picture has too many regions";
        return std::nullopt;
    }
    // Target pixels, y-up, as the renderer takes them: picture pixel (x, y) lands on (x * sx, y * sy).
    const float sx = float(w) / float(file.imageWidth), sy = float(h) / float(file.imageHeight);
    Engine::DrawList list;
    // Starts with the background quad's 4 corners and 6 indices; the loop adds every region so
    // that the list is reserved once.
    size_t vertexCount = 4, indexCount = 6;
    for (const Region& r : file.regions) {
        vertexCount += r.points.size();
        indexCount += r.triangles.size();
    }
    list.Reserve(vertexCount, indexCount);
    const Engine::Rgba8 black{0, 0, 0, 255};
    const Engine::DrawVertex corners[4] = {{{0, 0}, black, {0, 0}},
                                           {{0, float(h)}, black, {0, 0}},
                                           {{float(w), float(h)}, black, {0, 0}},
                                           {{float(w), 0}, black, {0, 0}}};
    // The quad goes in before the regions and covers the whole target in black, which decodes to
    // no region.
    const uint32_t quad = list.AddVertices(corners, 4);
    list.AddTriangle(quad, quad + 1, quad + 2);
    list.AddTriangle(quad + 2, quad + 3, quad);
    for (const Region& region : file.regions) {
        // One is added so that region 0 differs from the black background. Id 299 gives code 300,
        // stored as r = 44, g = 1, b = 0. The code has to fit the 24 bits of the three channels,
        // and any change to a channel would read back as another region.
        const uint32_t code = uint32_t(region.id) + 1;
        const Engine::Rgba8 color{uint8_t(code & 0xFF), uint8_t((code >> 8) & 0xFF),
                                  uint8_t((code >> 16) & 0xFF), 255};
        // Region points are relative to the region's minimum corner. With minX = 100, p.x = 10 and
        // sx = 0.5 the vertex lands at x = 55.
        const float cx = float(region.bounds.minX), cy = float(region.bounds.minY);
        // Triangle entries count from 0 within their region; first moves them to where its
        // vertices begin in the shared list.
        uint32_t first = 0;
        Engine::DrawVertex* v = list.AppendVertices(region.points.size(), first);
        for (const Vec2& p : region.points)
            *v++ = {{(p.x + cx) * sx, (p.y + cy) * sy}, color, {0, 0}};
        // The parser checked every entry against the region's points.
        for (size_t k = 0; k + 2 < region.triangles.size(); k += 3)
            list.AddTriangle(first + uint32_t(region.triangles[k]), first + uint32_t(region.triangles[k + 1]),
                             first + uint32_t(region.triangles[k + 2]));
    }
    auto target = Engine::Texture::CreateRenderTarget(w, h, Engine::TextureFormat::Rgba32);
    target->SetName("time-lapse region map");
    if (!renderer->DrawToTexture(list, *target, RgbaColor::Black(), Engine::ReadBack::Whole)) {
        error = "the region map could not be drawn";
        return std::nullopt;
    }
    const Engine::Image& pixels = target->Pixels();
    std::vector<int32_t> ids(size_t(w) * size_t(h));
    const Engine::Rgba8* p = pixels.Data();
    // Reverses the colour code: r = 44, g = 1, b = 0 gives 300 and so id 299, and black gives -1,
    // which the constructor turns into Outline.
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = int32_t(uint32_t(p[i].r) | uint32_t(p[i].g) << 8 | uint32_t(p[i].b) << 16) - 1;
    return RegionPixelMap(w, h, std::move(ids), file.regions.size());
}

} // namespace Cobaltine::Tintwork
