/*
 * Replays a plan as palette indices, one byte per pixel, by painting regions into a single buffer
 * that is kept from step to step. The constructor builds the palette and each region's index, then
 * Reset paints the uncoloured picture. Advance paints the next regions and records the step in
 * regionStep, which Delta compares with the current step to tell new pixels from old ones. Steps
 * only go forward; Reset is the way back.
 */
#include "timelapse/TimeLapseFrames.h"

#include "levels/LevelFileData.h"

#include <algorithm>

namespace Cobaltine::Tintwork {
namespace {
// As the renderer turns a vertex colour into bytes.
uint8_t ToByte(float v) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128. With 0.0f as the first
    // argument of max, a NaN also ends up as 0.
    return uint8_t(std::min(1.0f, std::max(0.0f, v)) * 255.0f + 0.5f);
}
} // namespace

// Both map and plan are kept as references, so the plan must outlive this object just as the map
// must.
TimeLapseFrames::TimeLapseFrames(const LevelFileData& file, const RegionPixelMap& pixelMap,
                                 const TimeLapsePlan& timeLapsePlan)
    : map(pixelMap), plan(timeLapsePlan) {
    if (file.colors.size() > MaxColors) {
        error = "the picture has " + std::to_string(file.colors.size()) +
                " colours; a time-lapse holds at most " + std::to_string(MaxColors);
        return;
    }
    if (map.RegionCount() != file.regions.size()) {
        error = "the region map was made for another picture";
        return;
    }
    palette.push_back({255, 255, 255, 255});
    palette.push_back({0, 0, 0, 255}); // the picture's background, seen between regions
    // At the limit of 253 colours the palette has 256 entries, so the transparent index is 255 and
    // still fits a byte.
    for (const RgbaColor& c : file.colors)
        palette.push_back({ToByte(c.r), ToByte(c.g), ToByte(c.b), 255});
    // Never drawn; a colour far from the others so a viewer that ignores transparency stands out.
    palette.push_back({255, 0, 255, 255});
    // Regions without a valid colour keep the white index. The others are offset past white and
    // outline, so colour 4 becomes index 6. Region ids serve as positions here and must be below
    // the region count.
    regionColor.resize(file.regions.size(), WhiteIndex);
    for (const Region& r : file.regions)
        if (r.colorIndex >= 0 && size_t(r.colorIndex) < file.colors.size())
            regionColor[size_t(r.id)] = FirstColorIndex + r.colorIndex;
    Reset();
}

void TimeLapseFrames::Reset() {
    if (!Ok())
        return;
    step = 0;
    regionStep.assign(regionColor.size(), 0);
    const std::vector<int32_t>& ids = map.Ids();
    indices.resize(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        indices[i] = ids[i] == RegionPixelMap::Outline ? OutlineIndex : WhiteIndex;
}

RegionPixelMap::Box TimeLapseFrames::Advance(int k) {
    RegionPixelMap::Box changed;
    // A repeated or earlier step changes nothing. A jump is allowed: going from step 1 to 4 paints
    // the regions of steps 2 to 4 and marks them all as step 4, so one Delta covers them.
    if (!Ok() || k <= step || k > plan.Steps())
        return changed;
    const size_t from = plan.ShownAfterStep(step), to = plan.ShownAfterStep(k);
    const int w = map.Width();
    for (size_t i = from; i < to; ++i) {
        const int32_t id = plan.Order()[i];
        if (id < 0 || size_t(id) >= regionColor.size())
            continue;
        regionStep[size_t(id)] = k;
        const RegionPixelMap::Box& b = map.Bounds(id);
        if (b.Empty())
            continue;
        const uint8_t color = uint8_t(regionColor[size_t(id)]);
        for (int y = b.minY; y <= b.maxY; ++y) {
            const int32_t* row = map.Ids().data() + size_t(y) * size_t(w);
            uint8_t* out = indices.data() + size_t(y) * size_t(w);
            // Bounding boxes of neighbouring regions can overlap, so each pixel's id is checked
            // before it is painted.
            for (int x = b.minX; x <= b.maxX; ++x)
                if (row[x] == id)
                    out[x] = color;
        }
        changed.Add(b);
    }
    step = k;
    return changed;
}

void TimeLapseFrames::Delta(const RegionPixelMap::Box& box, std::vector<uint8_t>& out) const {
    out.clear();
    if (box.Empty() || !Ok())
        return;
    out.reserve(size_t(box.Width()) * size_t(box.Height()));
    const uint8_t transparent = TransparentIndex();
    const int w = map.Width();
    for (int y = box.minY; y <= box.maxY; ++y) {
        const int32_t* row = map.Ids().data() + size_t(y) * size_t(w);
        const uint8_t* current = indices.data() + size_t(y) * size_t(w);
        for (int x = box.minX; x <= box.maxX; ++x) {
            const int32_t id = row[x];
            // The sign test comes first because an outline pixel has id -1 and must not index
            // regionStep.
            out.push_back(id >= 0 && regionStep[size_t(id)] == step ? current[x] : transparent);
        }
    }
}

Engine::Image TimeLapseFrames::ToImage() const {
    Engine::Image image(map.Width(), map.Height());
    if (!Ok())
        return image;
    Engine::Rgba8* p = image.Data();
    for (size_t i = 0; i < indices.size(); ++i)
        p[i] = palette[indices[i]];
    return image;
}

} // namespace Cobaltine::Tintwork
