#include "TilingGenerator.h"

#include "Palette.h"

#include <cmath>
#include <string>
#include <vector>

namespace ArtGen {
namespace {

// The tiled area: the picture inside the border stroke.
constexpr double Origin = 2;
constexpr double Span = Canvas - 4;
// Pieces whose centre is closer than this to their edges are dropped (they would be slivers).
constexpr double MinClearance = 8;

void Piece(SvgWriter& svg, const Polygon& polygon, const std::string& fill) {
    Polygon clipped = ClipRect(polygon, Origin, Origin, Origin + Span, Origin + Span);
    if (clipped.size() >= 3 && CentroidClearance(clipped) >= MinClearance)
        svg.PolygonShape(clipped, fill);
}

int Mod(int a, int n) {
    return ((a % n) + n) % n;
}

} // namespace

SvgWriter TilingGenerator::Generate(uint64_t seed) {
    Random random(seed);
    SvgWriter svg;
    // A background under the pieces, so nothing of the picture is left unpainted.
    svg.Rect(Origin, Origin, Span, Span, "#ffffff");
    switch (KindOf(seed)) {
    case Kind::Blocks:
        Blocks(svg, random, LayoutOf(seed));
        break;
    case Kind::Quilt:
        Quilt(svg, random, LayoutOf(seed));
        break;
    case Kind::Triangles:
        Triangles(svg, random, LayoutOf(seed));
        break;
    }
    return svg;
}

void TilingGenerator::Blocks(SvgWriter& svg, Random& random, int layoutIndex) {
    svg.Comment("tumbling blocks");
    // Pointy-top hexagons: k half-widths across, n row steps of 1.5 s down; k ~ 1.73 n keeps the
    // hexagons within a few percent of regular.
    const int layouts[][2] = {{7, 4}, {8, 5}, {11, 6}};
    const auto& layout = layouts[layoutIndex];
    double hw = Span / layout[0];
    double s = Span / (1.5 * layout[1]);
    int hues = 3 + random.Below(2);
    double base = random.Uniform(0, 360);
    std::vector<std::string> top, left, right;
    for (int h = 0; h < hues; ++h) {
        double hue = base + 360.0 / hues * h + random.Uniform(-10, 10);
        double saturation = random.Uniform(0.5, 0.7);
        top.push_back(Palette::FromHsl(hue, saturation, 0.86));
        left.push_back(Palette::FromHsl(hue, saturation, 0.72));
        right.push_back(Palette::FromHsl(hue, saturation * 0.9, 0.58));
    }
    for (int row = 0; row <= layout[1]; ++row) {
        double cy = Origin + row * 1.5 * s;
        for (int col = -1; col * 2 * hw <= Span + hw; ++col) {
            double cx = Origin + col * 2 * hw + (row % 2 == 1 ? hw : 0);
            Point c{cx, cy};
            Point topV{cx, cy - s}, upperRight{cx + hw, cy - s / 2}, lowerRight{cx + hw, cy + s / 2};
            Point bottom{cx, cy + s}, lowerLeft{cx - hw, cy + s / 2}, upperLeft{cx - hw, cy - s / 2};
            int hue = Mod(col + row * 2, hues);
            Piece(svg, {c, upperLeft, topV, upperRight}, top[static_cast<size_t>(hue)]);
            Piece(svg, {c, upperLeft, lowerLeft, bottom}, left[static_cast<size_t>(hue)]);
            Piece(svg, {c, bottom, lowerRight, upperRight}, right[static_cast<size_t>(hue)]);
        }
    }
}

void TilingGenerator::Quilt(SvgWriter& svg, Random& random, int layoutIndex) {
    svg.Comment("quilt of pinwheel and square-in-square blocks");
    std::vector<std::string> colors = Palette::Make(random, 8, random.Uniform(120, 240));
    const int grids[] = {2, 4, 5};
    const int grid = grids[layoutIndex];
    double block = Span / grid;
    for (int by = 0; by < grid; ++by) {
        for (int bx = 0; bx < grid; ++bx) {
            double x0 = Origin + bx * block, y0 = Origin + by * block;
            Point p[3][3];
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    p[j][i] = {x0 + i * block / 2, y0 + j * block / 2};
            if ((bx + by) % 2 == 0) {
                // Pinwheel: four half-square pairs turning around the block centre.
                const std::string& a = colors[0];
                const std::string& b = colors[1 + (bx + by) / 2 % 2];
                Piece(svg, {p[0][0], p[0][1], p[1][1]}, a);
                Piece(svg, {p[0][0], p[1][1], p[1][0]}, b);
                Piece(svg, {p[0][1], p[0][2], p[1][2]}, b);
                Piece(svg, {p[0][1], p[1][2], p[1][1]}, a);
                Piece(svg, {p[1][1], p[1][2], p[2][2]}, a);
                Piece(svg, {p[1][1], p[2][2], p[2][1]}, b);
                Piece(svg, {p[1][0], p[1][1], p[2][1]}, b);
                Piece(svg, {p[1][0], p[2][1], p[2][0]}, a);
            } else {
                // Square in a square: corner triangles, a diamond ring, a centre square.
                Point n = p[0][1], e = p[1][2], s = p[2][1], w = p[1][0];
                Point mid[4] = {{(n.x + e.x) / 2, (n.y + e.y) / 2},
                                {(e.x + s.x) / 2, (e.y + s.y) / 2},
                                {(s.x + w.x) / 2, (s.y + w.y) / 2},
                                {(w.x + n.x) / 2, (w.y + n.y) / 2}};
                const std::string& corner = colors[3 + (bx + by) % 2];
                Piece(svg, {p[0][0], n, w}, corner);
                Piece(svg, {p[0][2], e, n}, corner);
                Piece(svg, {p[2][2], s, e}, corner);
                Piece(svg, {p[2][0], w, s}, corner);
                Piece(svg, {n, mid[0], mid[3]}, colors[5]);
                Piece(svg, {e, mid[1], mid[0]}, colors[5]);
                Piece(svg, {s, mid[2], mid[1]}, colors[5]);
                Piece(svg, {w, mid[3], mid[2]}, colors[5]);
                Piece(svg, {mid[0], mid[1], mid[2], mid[3]}, colors[6 + bx % 2]);
            }
        }
    }
}

void TilingGenerator::Triangles(SvgWriter& svg, Random& random, int layoutIndex) {
    svg.Comment("triangle lattice in hexagon rosettes");
    std::vector<std::string> colors = Palette::Make(random, 8, random.Uniform(150, 300));
    // m sides across, n rows down; odd rows are shifted by half a side, so the left and right
    // borders pass through a lattice vertex on every row.
    const int layouts[][2] = {{5, 6}, {6, 7}, {7, 8}};
    const auto& layout = layouts[layoutIndex];
    double a = Span / layout[0];
    double h = Span / layout[1];
    auto vertex = [&](int row, int col) {
        return Point{Origin + (col + 0.5 * Mod(row, 2)) * a, Origin + row * h};
    };
    // Lattice coordinates (i along a row, j = row) with vertex classes (i + 2j) mod 3: each
    // triangle has one vertex of each class, and its class-0 vertex is its rosette centre.
    auto latticeI = [&](int row, int col) { return col - (row - Mod(row, 2)) / 2; };
    auto rosetteColor = [&](int row, int col, bool up) {
        int i = latticeI(row, col), j = row;
        // Rosette centres form a lattice of their own; colour them in stripes of three.
        int stripe = Mod((i - j) / 3 + j, 3);
        return colors[static_cast<size_t>(stripe * 2 + (up ? 0 : 1))];
    };
    auto centreOf = [&](const int rc[3][2], int& row, int& col) {
        for (int k = 0; k < 3; ++k) {
            int i = latticeI(rc[k][0], rc[k][1]);
            if (Mod(i + 2 * rc[k][0], 3) == 0) {
                row = rc[k][0];
                col = rc[k][1];
                return;
            }
        }
        row = rc[0][0];
        col = rc[0][1];
    };
    for (int row = 0; row < layout[1]; ++row) {
        for (int col = -1; col <= layout[0] + 1; ++col) {
            bool even = Mod(row, 2) == 0;
            int below = even ? col : col + 1; // the vertex of the next row between col and col+1
            const int down[3][2] = {{row, col}, {row, col + 1}, {row + 1, below}};
            const int up[3][2] = {{row + 1, below}, {row + 1, below + 1}, {row, col + 1}};
            for (int t = 0; t < 2; ++t) {
                const int(&tri)[3][2] = t == 0 ? down : up;
                int cr = 0, cc = 0;
                centreOf(tri, cr, cc);
                Polygon polygon = {vertex(tri[0][0], tri[0][1]), vertex(tri[1][0], tri[1][1]),
                                   vertex(tri[2][0], tri[2][1])};
                Piece(svg, polygon, rosetteColor(cr, cc, t == 1));
            }
        }
    }
}

} // namespace ArtGen
