/*
 * Turns a convex cell and a CellFill into SVG shapes. Fill checks the input, gathers the pattern
 * in a separate writer, retries with stripes if nothing was drawn, and then emits the cell
 * followed by its pieces. FillPieces measures the cell in a frame turned by the fill's angle, and
 * the row-based patterns step through that extent, deliberately overshooting it. Piece trims what
 * sticks out and drops slivers; whole circles bypass it and do their own checks. Every loop over
 * rows advances by a multiple of spacing, so spacing must be positive.
 */
#include "CellPatterns.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ArtGen {
namespace {

double Perimeter(const Polygon& polygon) {
    double sum = 0;
    for (size_t i = 0; i < polygon.size(); ++i)
        sum += Distance(polygon[i], polygon[(i + 1) % polygon.size()]);
    return sum;
}

// Inscribed radius estimate that works for concave pieces too: area over perimeter is exact for
// long strips (half the width) and half the radius for round shapes; 1.4 times it sits between.
double Clearance(const Polygon& polygon) {
    // A square of side 20 gives 1.4 * 400 / 80 = 7, which just meets MinClearance; so does a long
    // strip 10 wide. A polygon without length gives 0 and is dropped.
    double p = Perimeter(polygon);
    return p > 0 ? 1.4 * Area(polygon) / p : 0;
}

// A frame turned by angle: u along the pattern direction, v across it.
struct Frame {
    Point origin;
    double c, s;
    // At turns frame coordinates into canvas ones, and U and V undo it; this holds because c and s
    // are the cosine and sine of one angle.
    Point At(double u, double v) const { return {origin.x + u * c - v * s, origin.y + u * s + v * c}; }
    double U(Point p) const { return (p.x - origin.x) * c + (p.y - origin.y) * s; }
    double V(Point p) const { return -(p.x - origin.x) * s + (p.y - origin.y) * c; }
};

struct Extent {
    // Starts inside out, so the first corner measured sets all four bounds.
    double u0 = 1e18, u1 = -1e18, v0 = 1e18, v1 = -1e18;
};

Extent Measure(const Frame& f, const Polygon& cell) {
    Extent e;
    for (const Point& p : cell) {
        e.u0 = std::min(e.u0, f.U(p));
        e.u1 = std::max(e.u1, f.U(p));
        e.v0 = std::min(e.v0, f.V(p));
        e.v1 = std::max(e.v1, f.V(p));
    }
    return e;
}

const std::string& Pick(const CellFill& fill, int k) {
    // Cycles through the colours after the first: with three colours, k = 0, 1, 2 gives colors[1],
    // colors[2], colors[1]. It needs at least two, which Fill ensures, since n would otherwise be
    // 0 in the modulo. k must not be negative.
    size_t n = fill.colors.size() - 1;
    return fill.colors[1 + static_cast<size_t>(k) % n];
}

void Stripes(SvgWriter& svg, const Polygon& cell, const CellFill& fill, const Frame& f, const Extent& e) {
    double s = fill.spacing;
    int k = 0;
    // Bands and gaps are both half a spacing wide, starting with a gap. A cell 200 high with
    // spacing 50 gets bands at 25 to 50, 75 to 100, 125 to 150 and 175 to 200. The extra unit at
    // each end leaves the trimming to Piece.
    for (double v = e.v0 + s / 2; v < e.v1; v += s, ++k) {
        Polygon band = {f.At(e.u0 - 1, v), f.At(e.u1 + 1, v), f.At(e.u1 + 1, v + s / 2),
                        f.At(e.u0 - 1, v + s / 2)};
        CellPatterns::Piece(svg, band, cell, Pick(fill, k));
    }
}

void Chevrons(SvgWriter& svg, const Polygon& cell, const CellFill& fill, const Frame& f, const Extent& e) {
    double s = fill.spacing;
    double period = s * 1.6, amplitude = s * 0.45;
    // A triangle wave from 0 up to amplitude and back over one period. Sampling it every half
    // period hits exactly its corners, so straight edges suffice.
    auto zig = [&](double u) {
        double t = std::fmod((u - e.u0) / period, 1.0);
        return amplitude * (t < 0.5 ? 2 * t : 2 - 2 * t);
    };
    int k = 0;
    for (double v = e.v0 - amplitude + s / 2; v < e.v1; v += s, ++k) {
        Polygon band;
        for (double u = e.u0; u <= e.u1 + period / 2; u += period / 2)
            band.push_back(f.At(u, v + zig(u)));
        // Walks back along the lower edge from the same last sample the upper edge reached. With
        // width 200 and half period 40 both use floor(200 / 40 + 1) = 6 steps. The 1e-9 keeps the
        // sample at u0 when repeated subtraction lands just below it.
        for (double u = std::floor((e.u1 - e.u0) / (period / 2) + 1) * (period / 2) + e.u0; u >= e.u0 - 1e-9;
             u -= period / 2)
            band.push_back(f.At(u, v + s / 2 + zig(u)));
        CellPatterns::Piece(svg, band, cell, Pick(fill, k));
    }
}

void Checker(SvgWriter& svg, const Polygon& cell, const CellFill& fill, const Frame& f, const Extent& e) {
    double s = fill.spacing;
    int row = 0;
    for (double v = e.v0; v < e.v1; v += s, ++row) {
        int col = 0;
        for (double u = e.u0; u < e.u1; u += s, ++col) {
            // The skipped squares are left to the cell colour, so colors[0] forms half of the
            // board.
            if ((row + col) % 2 != 0)
                continue;
            Polygon square = {f.At(u, v), f.At(u + s, v), f.At(u + s, v + s), f.At(u, v + s)};
            CellPatterns::Piece(svg, square, cell, Pick(fill, row / 2 + col / 2));
        }
    }
}

void Web(SvgWriter& svg, const Polygon& cell, const CellFill& fill) {
    // Nested copies of the cell, each ring cut into sectors at the cell's corners.
    Point c = Centroid(cell);
    double reach = 0;
    for (const Point& p : cell)
        reach = std::max(reach, Distance(p, c));
    // A reach of 200 with spacing 50 gives 4 rings, at scales 1, 0.75, 0.5 and 0.25. There are at
    // least two, however coarse the spacing.
    int rings = std::max(2, static_cast<int>(reach / fill.spacing));
    for (int r = 0; r < rings; ++r) {
        double outer = 1.0 - static_cast<double>(r) / rings;
        double inner = 1.0 - static_cast<double>(r + 1) / rings;
        Polygon a = ScaleAbout(cell, c, outer), b = ScaleAbout(cell, c, std::max(inner, 0.0));
        // The innermost copy is painted whole, as sectors there would shrink to points at the
        // centre.
        if (r == rings - 1) {
            CellPatterns::Piece(svg, a, cell, Pick(fill, r));
            break;
        }
        for (size_t i = 0; i < cell.size(); ++i) {
            size_t j = (i + 1) % cell.size();
            Polygon sector = {a[i], a[j], b[j], b[i]};
            CellPatterns::Piece(svg, sector, cell, Pick(fill, static_cast<int>(r + i)));
        }
    }
}

void Dots(SvgWriter& svg, const Polygon& cell, const CellFill& fill, const Frame& f, const Extent& e) {
    double s = fill.spacing;
    double r = s * 0.32;
    int row = 0;
    // Rows 0.866 of a spacing apart, with odd rows shifted by half, put neighbouring dots at equal
    // distances in a triangular grid.
    for (double v = e.v0; v < e.v1; v += s * 0.866, ++row) {
        for (double u = e.u0 + (row % 2) * s / 2; u < e.u1; u += s) {
            Point p = f.At(u, v);
            // Dots are never clipped: one that would come within 6 units of the cell's edge, or
            // within 8 of an avoid area, is left out whole. With spacing 140 the radius is 44.8,
            // so its centre needs 50.8 units to the edge.
            if (!CellPatterns::InsideConvex(cell, p) || EdgeDistance(cell, p) < r + 6)
                continue;
            bool clear = true;
            for (const Polygon& a : fill.avoid)
                clear = clear && !CellPatterns::InsideConvex(a, p) && EdgeDistance(a, p) >= r + 8;
            if (!clear)
                continue;
            svg.Circle(p, r, Pick(fill, row));
            if (r >= 20)
                svg.Circle(p, r * 0.45, Pick(fill, row + 1));
        }
    }
}

void Fan(SvgWriter& svg, const Polygon& cell, const CellFill& fill) {
    Point c = Centroid(cell);
    int k = 0;
    for (size_t i = 0; i < cell.size(); ++i) {
        const Point& p = cell[i];
        const Point& q = cell[(i + 1) % cell.size()];
        // Each edge is split by its own length, so wedges stay similar in width: 1020 units at
        // spacing 200 gives 5 parts.
        int parts = std::max(1, static_cast<int>(std::lround(Distance(p, q) / fill.spacing)));
        for (int j = 0; j < parts; ++j) {
            double t0 = static_cast<double>(j) / parts, t1 = static_cast<double>(j + 1) / parts;
            Polygon wedge = {c,
                             {p.x + t0 * (q.x - p.x), p.y + t0 * (q.y - p.y)},
                             {p.x + t1 * (q.x - p.x), p.y + t1 * (q.y - p.y)}};
            CellPatterns::Piece(svg, wedge, cell, Pick(fill, k++));
        }
    }
    // The hub hides the narrow tips where the wedges meet, and is limited both by the cell's size
    // and by the spacing.
    double hub = std::min(EdgeDistance(cell, c) * 0.35, fill.spacing * 0.8);
    if (hub >= 12)
        svg.Circle(c, hub, fill.colors[0]);
}

void Bricks(SvgWriter& svg, const Polygon& cell, const CellFill& fill, const Frame& f, const Extent& e) {
    double h = fill.spacing * 0.6, w = fill.spacing * 1.3;
    int row = 0;
    for (double v = e.v0; v < e.v1; v += h, ++row) {
        int col = 0;
        // Odd rows start half a brick earlier, which staggers the joints and still covers the left
        // edge.
        for (double u = e.u0 - (row % 2) * w / 2; u < e.u1; u += w, ++col) {
            Polygon brick = {f.At(u, v), f.At(u + w, v), f.At(u + w, v + h), f.At(u, v + h)};
            CellPatterns::Piece(svg, brick, cell, Pick(fill, (col * 7 + row * 3) % 5));
        }
    }
}

void Scales(SvgWriter& svg, const Polygon& cell, const CellFill& fill, const Frame& f, const Extent& e) {
    // Rows of discs, painted from the far row to the near one so each disc covers the lower half
    // of the row behind: what stays visible is a scale.
    double r = fill.spacing * 0.6;
    double step = r * 0.95;
    // The two additional rows carry discs past the far edge, so the cell is covered there too;
    // those wholly outside are dropped by Piece.
    int rows = static_cast<int>((e.v1 - e.v0) / step) + 2;
    for (int row = rows; row >= 0; --row) {
        double v = e.v0 + row * step;
        int col = 0;
        // Discs in a row just touch, and odd rows are shifted by one radius, so each disc sits
        // over the joint of two behind it.
        for (double u = e.u0 - (row % 2) * r; u < e.u1 + r; u += 2 * r, ++col)
            CellPatterns::Piece(svg, CellPatterns::CirclePolygon(f.At(u, v), r, 24), cell,
                                Pick(fill, row + col));
    }
}

} // namespace

Polygon CellPatterns::CirclePolygon(Point c, double r, int n) {
    Polygon circle;
    for (int i = 0; i < n; ++i)
        circle.push_back(Polar(c, r, 2 * Pi * i / n));
    return circle;
}

// p is inside when it lies on the same side of every edge. A zero cross product, with p on an
// edge's line, is ignored, so points on the border count as inside. An empty polygon answers true.
bool CellPatterns::InsideConvex(const Polygon& polygon, Point p) {
    int sign = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        if (s != 0 && sign != 0 && s != sign)
            return false;
        if (s != 0)
            sign = s;
    }
    return true;
}

bool CellPatterns::Piece(SvgWriter& svg, const Polygon& polygon, const Polygon& cell,
                         const std::string& color) {
    // polygon may be concave, as chevron bands are, but cell must be convex because it is the
    // clipping shape.
    Polygon clipped = ClipConvex(polygon, cell);
    if (clipped.size() < 3 || Clearance(clipped) < MinClearance)
        return false;
    svg.PolygonShape(clipped, color);
    return true;
}

bool CellPatterns::Fill(SvgWriter& svg, const Polygon& cell, const CellFill& fill) {
    // Here nothing is painted at all; past this point the cell is painted even if the answer is
    // false.
    if (cell.size() < 3 || fill.colors.size() < 2)
        return false;
    // Collected apart, so an empty result can be noticed and the cell can still go beneath the
    // pieces.
    SvgWriter pieces;
    FillPieces(pieces, cell, fill);
    if (pieces.Empty() && fill.pattern != CellPattern::Stripes) {
        // A pattern too coarse for a small cell (no dot fits, say): stripes always fit.
        CellFill stripes = fill;
        stripes.pattern = CellPattern::Stripes;
        stripes.spacing = std::min(fill.spacing, 60.0);
        FillPieces(pieces, cell, stripes);
    }
    svg.PolygonShape(cell, fill.colors[0]);
    svg.Append(pieces);
    return !pieces.Empty();
}

void CellPatterns::FillPieces(SvgWriter& svg, const Polygon& cell, const CellFill& fill) {
    // Web and Fan take no frame, so angle has no effect on them.
    Frame f{Centroid(cell), std::cos(fill.angle), std::sin(fill.angle)};
    Extent e = Measure(f, cell);
    switch (fill.pattern) {
    case CellPattern::Stripes:
        Stripes(svg, cell, fill, f, e);
        break;
    case CellPattern::Chevrons:
        Chevrons(svg, cell, fill, f, e);
        break;
    case CellPattern::Checker:
        Checker(svg, cell, fill, f, e);
        break;
    case CellPattern::Web:
        Web(svg, cell, fill);
        break;
    case CellPattern::Dots:
        Dots(svg, cell, fill, f, e);
        break;
    case CellPattern::Fan:
        Fan(svg, cell, fill);
        break;
    case CellPattern::Bricks:
        Bricks(svg, cell, fill, f, e);
        break;
    case CellPattern::Scales:
        Scales(svg, cell, fill, f, e);
        break;
    }
}

} // namespace ArtGen
