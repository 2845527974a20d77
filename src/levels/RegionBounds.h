#pragma once
// A region's bounding box in picture pixels (origin bottom-left, y up), inclusive on all four sides.
// The constructor takes (minX, minY, maxX, maxY) while the fields are stored minX, maxX, minY, maxY.
#include <cstdint>

namespace Cobaltine::Tintwork {

struct RegionBounds {
    int32_t minX = 0;
    int32_t maxX = 0;
    int32_t minY = 0;
    int32_t maxY = 0;

    constexpr RegionBounds() = default;
    constexpr RegionBounds(int32_t minX_, int32_t minY_, int32_t maxX_, int32_t maxY_)
        : minX(minX_), maxX(maxX_), minY(minY_), maxY(maxY_) {}

    // maxX - minX + 1. Level files are outside input, so the arithmetic wraps like two's
    // complement instead of overflowing: a file's stored width always comes back unchanged.
    constexpr int32_t Width() const { return WrapSpan(minX, maxX); }
    constexpr int32_t Height() const { return WrapSpan(minY, maxY); }

    constexpr bool operator==(const RegionBounds&) const = default;

private:
    static constexpr int32_t WrapSpan(int32_t lo, int32_t hi) {
        return static_cast<int32_t>(static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo) + 1u);
    }
};

} // namespace Cobaltine::Tintwork
