#pragma once
// Fills of one convex cell, shared by the generators that compose a picture from patterned areas
// (zentangles, quilts, the clothing and walls of figurative pictures). Every fill paints the cell
// first in colors[0], then its pieces on top; pieces too thin to tap are left out, so the cell
// colour shows there instead. Lengths are SVG user units of the 1024-unit canvas.
#include "Geometry.h"
#include "Random.h"
#include "SvgWriter.h"

#include <string>
#include <vector>

namespace ArtGen {

enum class CellPattern { Stripes, Chevrons, Checker, Web, Dots, Fan, Bricks, Scales };
inline constexpr int CellPatternCount = 8;

struct CellFill {
    CellPattern pattern = CellPattern::Stripes;
    double angle = 0;    // radians, direction of stripes, rows and grids
    double spacing = 50; // period of the pattern
    // At least two colours; patterns alternate colors[1..] over the cell colour colors[0].
    std::vector<std::string> colors;
    // Convex areas that shapes painted later will cover: dots keep clear of them, so no sliver of
    // a half-covered dot is left at their edges.
    std::vector<Polygon> avoid;
};

class CellPatterns {
public:
    // Pieces whose inscribed radius (estimated) is below this are left out.
    static constexpr double MinClearance = 7;

    // False when no piece fitted (the cell is then plain, or striped as a fallback drew nothing).
    static bool Fill(SvgWriter& svg, const Polygon& cell, const CellFill& fill);
    // A polygon approximating the circle, with n corners.
    static Polygon CirclePolygon(Point c, double r, int n = 28);
    // True when p lies inside the convex polygon (either winding).
    static bool InsideConvex(const Polygon& polygon, Point p);
    // Draws polygon clipped to cell when what is left is thick enough; answers whether it drew.
    static bool Piece(SvgWriter& svg, const Polygon& polygon, const Polygon& cell, const std::string& color);

private:
    static void FillPieces(SvgWriter& svg, const Polygon& cell, const CellFill& fill);
};

} // namespace ArtGen
