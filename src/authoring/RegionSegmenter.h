#pragma once
// Cuts the classified image into connected regions and removes the ones too small to tap or too
// thin to see (slivers, SliverRule): such an area joins the neighbour it shares a long border
// with and is nearest to in colour (the outline included), smallest areas first, until every
// remaining region is large enough.
#include "authoring/ColorClasses.h"
#include "authoring/RegionMap.h"

namespace Authoring {

class RegionSegmenter {
public:
    // minRadius: smallest inscribed radius kept, in pixels. Slivers are merged too unless
    // keepSlivers is set.
    static RegionMap Build(const ColorClasses& classes, float minRadius, bool keepSlivers = false);
    // The segment is too small to tap or, unless keepSlivers, a sliver of a picture whose longest
    // side is longestSide.
    static bool TooSmall(const Segment& segment, float minRadius, int longestSide, bool keepSlivers);

    // 4-connected labelling of classMap (pixels with a class >= 0); other pixels keep their value.
    static std::vector<int32_t> Label(const std::vector<int32_t>& classMap, int width, int height,
                                      std::vector<Segment>& segments);
    // Per pixel depth (see RegionMap::depth) and per segment radius.
    static std::vector<float> Depths(const std::vector<int32_t>& labels, int width, int height,
                                     std::vector<Segment>& segments);
};

} // namespace Authoring
