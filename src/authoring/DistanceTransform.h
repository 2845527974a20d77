#pragma once
// Exact squared Euclidean distance transform (Felzenszwalb and Huttenlocher): for every pixel of
// a width x height grid, the squared distance in pixels to the nearest source pixel. Linear time.
#include <cstdint>
#include <vector>

namespace Authoring {

class DistanceTransform {
public:
    // isSource[i] marks source pixels (index = row * width + x). Pixels far from every source get
    // a distance larger than any in the grid when there is no source at all.
    static std::vector<float> SquaredDistances(const std::vector<uint8_t>& isSource, int width, int height);
};

} // namespace Authoring
