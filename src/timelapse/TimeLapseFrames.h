#pragma once
// The frames of a time-lapse as palette indices: a picture whose regions are white until their
// step of the plan colours them. The palette holds white (uncoloured), the outline colour, the
// level's colours in palette order, and one index no pixel ever has, for a GIF's transparency.
//
// Advance(k) colours the regions of step k in place and reports the box of pixels it changed, so a
// frame costs the pixels of the regions it adds, not the picture's. Pixels are image rows (top
// first). Plain data over a RegionPixelMap (which must outlive this); any one thread.
#include "engine/Image.h"
#include "timelapse/RegionPixelMap.h"
#include "timelapse/TimeLapsePlan.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Cobaltine::Tintwork {

struct LevelFileData;

class TimeLapseFrames {
public:
    static constexpr uint8_t WhiteIndex = 0;
    static constexpr uint8_t OutlineIndex = 1;
    static constexpr uint8_t FirstColorIndex = 2;
    // A GIF palette has at most 256 entries: white, the outline and the transparent index leave 253.
    static constexpr size_t MaxColors = 253;

    // Error() tells why when the level has more than MaxColors colours or the map is not of its
    // regions; then no frame is made.
    TimeLapseFrames(const LevelFileData& file, const RegionPixelMap& map, const TimeLapsePlan& plan);

    bool Ok() const { return error.empty(); }
    const std::string& Error() const { return error; }
    int Width() const { return map.Width(); }
    int Height() const { return map.Height(); }

    const std::vector<Engine::Rgba8>& Palette() const { return palette; }
    uint8_t TransparentIndex() const { return uint8_t(palette.size() - 1); }

    // Back to the uncoloured picture (step 0).
    void Reset();
    // Colours the regions step k adds (k = Step() + 1 .. plan.Steps()) and returns the box of the
    // pixels that changed (empty when the regions cover no pixel at this size).
    RegionPixelMap::Box Advance(int k);
    int Step() const { return step; }

    // The current frame: width * height indices.
    const std::vector<uint8_t>& Indices() const { return indices; }
    // The pixels of box as indices, the ones the last Advance did not change set to the
    // transparent index: what a GIF frame over the previous one needs.
    void Delta(const RegionPixelMap::Box& box, std::vector<uint8_t>& out) const;
    // The current frame in colour, opaque.
    Engine::Image ToImage() const;

private:
    const RegionPixelMap& map;
    const TimeLapsePlan& plan;
    std::vector<int32_t> regionColor; // palette index of each region's colour
    std::vector<int> regionStep;      // the step that coloured each region; 0: uncoloured
    std::vector<Engine::Rgba8> palette;
    std::vector<uint8_t> indices;
    int step = 0;
    std::string error;
};

} // namespace Cobaltine::Tintwork
