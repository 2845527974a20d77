#pragma once
// What counts as a sliver: a region too thin to see at the fitted zoom, though wide enough to
// tap once zoomed in. A 1024-pixel picture is fitted to a phone screen at about half its size, so
// a band narrower than about 13 pixels at 1024 (the fox's band of hill between its ears is 12)
// shows as a line of some 6 screen pixels, less its outline, and reads as part of the outline.
// Thinness alone does not make a sliver: a small compact region (a dot, a sprinkle, a button) is
// found by zooming, while a long thin one (a band of hill, a strip under a box) is not looked for.
#include <algorithm>
#include <cstdint>

namespace Authoring {

struct SliverRule {
    // Width (twice the inscribed radius) below which a region is thin, in pixels of a picture
    // whose longest side is ReferenceSide.
    static constexpr double Width = 13.0;
    static constexpr double ReferenceSide = 1024.0;
    // A thin region is a sliver when its area is at least this many squares of its width, that
    // is when it is at least about this many times longer than wide.
    static constexpr double Elongation = 4.0;

    // The thin width in pixels of a picture whose longest side is longestSide: in proportion up to
    // ReferenceSide, and no wider beyond it. A picture compiled larger than that is compiled for
    // its detail, which the player reads zoomed in (the zoom limits reach its smallest regions);
    // its fitted view is an overview.
    static double WidthFor(int longestSide) {
        return Width * std::clamp(double(longestSide), 1.0, ReferenceSide) / ReferenceSide;
    }

    // radius: inscribed radius; area: square pixels; both in pixels of the picture.
    static bool IsSliver(double radius, double area, int longestSide) {
        const double width = 2.0 * radius;
        return width < WidthFor(longestSide) && area >= Elongation * width * width;
    }
};

} // namespace Authoring
