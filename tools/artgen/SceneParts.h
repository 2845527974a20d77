#pragma once
// Small figurative parts that several scene generators share: clouds, a sun, leaves, petals,
// stems, and ellipses as polygons (convex, so they can hold a cell pattern). SVG user units.
#include "Geometry.h"
#include "Random.h"
#include "SvgWriter.h"

#include <string>

namespace ArtGen {

class SceneParts {
public:
    // A polygon around the ellipse, turned by rotation radians.
    static Polygon EllipsePolygon(Point c, double rx, double ry, double rotation = 0, int n = 36);
    // A cloud of a few overlapping lobes on a flat base, about width wide.
    static void Cloud(SvgWriter& svg, Point c, double width, const std::string& fill);
    // A sun disc with a ring of pointed rays.
    static void Sun(SvgWriter& svg, Point c, double r, int rays, const std::string& rayFill,
                    const std::string& discFill);
    // A pointed leaf (or petal) from base towards angle, length long and width wide, path data.
    static std::string LeafPath(Point base, double angle, double length, double width);
    // A rounded petal, broadest near its tip.
    static std::string RoundPetalPath(Point base, double angle, double length, double width);
    // A leaf with a midrib: the two halves as two shapes, so it colours in two tones.
    static void VeinedLeaf(SvgWriter& svg, Point base, double angle, double length, double width,
                           const std::string& a, const std::string& b);
    // A curved stem of width w from a to b, bent sideways by bend.
    static void Stem(SvgWriter& svg, Point a, Point b, double w, double bend, const std::string& fill);
};

} // namespace ArtGen
