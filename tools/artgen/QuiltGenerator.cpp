/*
 * Lays out a patchwork quilt from the edge inward: a border with teeth, a grid of strips with
 * corner squares, then n by n blocks. Generate works out the sizes so that strips and blocks fill
 * the space inside the border exactly. For each cell it picks a pattern function from a table and
 * hands it a Block, which maps unit coordinates to that cell and colour numbers to that cell's
 * fabrics. The pattern functions therefore know nothing of the canvas.
 */
#include "QuiltGenerator.h"

#include "Palette.h"
#include "Random.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ArtGen {
namespace {

// A block is drawn in unit coordinates [0, 1] x [0, 1] and mapped onto its square on the canvas.
struct Block {
    // Block only borrows the writer and the colour list, so both must outlive it; Generate makes a
    // temporary one for each call.
    SvgWriter& svg;
    double x0, y0, size;
    const std::vector<std::string>& colors; // [0] the quilt's background, then the block's own
    void Shape(std::initializer_list<Point> unit, int color) const {
        Polygon p;
        for (const Point& u : unit)
            p.push_back({x0 + u.x * size, y0 + u.y * size});
        svg.PolygonShape(p, colors[static_cast<size_t>(color) % colors.size()]);
    }
    void Square(double x, double y, double w, double h, int color) const {
        Shape({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, color);
    }
    // The square split along a diagonal: the triangle at the corner named by (cx, cy) in color a.
    void HalfSquare(double x, double y, double w, bool rising, int a, int b) const {
        // With y growing downward, a rising cut runs from the lower left to the upper right
        // corner. Colour a takes the half that holds the whole top edge, b the half that holds the
        // bottom edge.
        if (rising) {
            Shape({{x, y}, {x + w, y}, {x, y + w}}, a);
            Shape({{x + w, y}, {x + w, y + w}, {x, y + w}}, b);
        } else {
            Shape({{x, y}, {x + w, y}, {x + w, y + w}}, a);
            Shape({{x, y}, {x + w, y + w}, {x, y + w}}, b);
        }
    }
    // The square cut by both diagonals into four triangles: top, right, bottom, left.
    void QuarterSquare(double x, double y, double w, int top, int right, int bottom, int left) const {
        Point c{x + w / 2, y + w / 2};
        Shape({{x, y}, {x + w, y}, c}, top);
        Shape({{x + w, y}, {x + w, y + w}, c}, right);
        Shape({{x + w, y + w}, {x, y + w}, c}, bottom);
        Shape({{x, y + w}, {x, y}, c}, left);
    }
};

void NinePatch(const Block& b) {
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            b.Square(i / 3.0, j / 3.0, 1 / 3.0, 1 / 3.0, (i + j) % 2 == 0 ? 1 : 0);
}

void Pinwheel(const Block& b) {
    // Each blade is the one before it turned by a quarter about the centre, and the blades
    // alternate between colours 1 and 2.
    b.HalfSquare(0, 0, 0.5, false, 1, 0);
    b.HalfSquare(0.5, 0, 0.5, true, 0, 2);
    b.HalfSquare(0.5, 0.5, 0.5, false, 0, 1);
    b.HalfSquare(0, 0.5, 0.5, true, 2, 0);
}

void Hourglass(const Block& b) {
    // Two opposite quarters have coloured triangles at top and bottom, the other two at left and
    // right, so a coloured triangle meets a background one across each inner seam.
    b.QuarterSquare(0, 0, 0.5, 1, 0, 1, 0);
    b.QuarterSquare(0.5, 0, 0.5, 0, 2, 0, 2);
    b.QuarterSquare(0, 0.5, 0.5, 0, 2, 0, 2);
    b.QuarterSquare(0.5, 0.5, 0.5, 1, 0, 1, 0);
}

void OhioStar(const Block& b) {
    double t = 1 / 3.0;
    b.Square(0, 0, t, t, 0);
    b.Square(2 * t, 0, t, t, 0);
    b.Square(0, 2 * t, t, t, 0);
    b.Square(2 * t, 2 * t, t, t, 0);
    b.Square(t, t, t, t, 2);
    // In the four edge squares the triangle facing out is background, the one facing the centre is
    // colour 3, and the two at the sides are colour 1 and form the star's points.
    b.QuarterSquare(t, 0, t, 0, 1, 3, 1);
    b.QuarterSquare(2 * t, t, t, 1, 0, 1, 3);
    b.QuarterSquare(t, 2 * t, t, 3, 1, 0, 1);
    b.QuarterSquare(0, t, t, 1, 3, 1, 0);
}

void LogCabin(const Block& b) {
    // Strips wound around a centre square, light on two sides and dark on the other two.
    double lo = 0.4, hi = 0.6, w = 0.1;
    b.Square(lo, lo, hi - lo, hi - lo, 3);
    // Each strip is one width longer than the square it is laid against and shifted to leave a
    // corner for the next, so the four close the ring without overlap. In round one they fill 0.3
    // to 0.7 around the centre; after four rounds lo is about 0 and hi about 1.
    for (int round = 0; round < 4 && lo > 0; ++round) {
        b.Square(lo, hi, hi - lo + w, w, 1);         // below
        b.Square(hi, lo - w, w, hi - lo + w, 2);     // right
        b.Square(lo - w, lo - w, hi - lo + w, w, 1); // above
        b.Square(lo - w, lo, w, hi - lo + w, 2);     // left
        lo -= w;
        hi += w;
    }
}

void FlyingGeese(const Block& b) {
    for (int row = 0; row < 4; ++row) {
        double y = row * 0.25;
        b.Shape({{0, y + 0.25}, {0.5, y}, {1, y + 0.25}}, 1 + row % 2);
        b.Shape({{0, y}, {0.5, y}, {0, y + 0.25}}, 0);
        b.Shape({{0.5, y}, {1, y}, {1, y + 0.25}}, 0);
    }
}

void SquareInSquare(const Block& b) {
    b.Shape({{0, 0}, {0.5, 0}, {0, 0.5}}, 1);
    b.Shape({{0.5, 0}, {1, 0}, {1, 0.5}}, 1);
    b.Shape({{1, 0.5}, {1, 1}, {0.5, 1}}, 1);
    b.Shape({{0.5, 1}, {0, 1}, {0, 0.5}}, 1);
    // These four triangles are what remains of the diamond between the edge midpoints, because the
    // inner square's corners touch the middle of its sides.
    b.Shape({{0.5, 0}, {0.75, 0.25}, {0.25, 0.25}}, 0);
    b.Shape({{1, 0.5}, {0.75, 0.75}, {0.75, 0.25}}, 0);
    b.Shape({{0.5, 1}, {0.25, 0.75}, {0.75, 0.75}}, 0);
    b.Shape({{0, 0.5}, {0.25, 0.25}, {0.25, 0.75}}, 0);
    b.Square(0.25, 0.25, 0.5, 0.5, 2);
}

void ChurnDash(const Block& b) {
    double t = 1 / 3.0;
    b.HalfSquare(0, 0, t, false, 0, 1);
    b.HalfSquare(2 * t, 0, t, true, 0, 1);
    b.HalfSquare(0, 2 * t, t, true, 1, 0);
    b.HalfSquare(2 * t, 2 * t, t, false, 1, 0);
    // Each side bar is split lengthwise: the outer half is background and the half next to the
    // centre square is colour 2.
    b.Square(t, 0, t, t / 2, 0);
    b.Square(t, t / 2, t, t / 2, 2);
    b.Square(t, 2 * t, t, t / 2, 2);
    b.Square(t, 2.5 * t, t, t / 2, 0);
    b.Square(0, t, t / 2, t, 0);
    b.Square(t / 2, t, t / 2, t, 2);
    b.Square(2 * t, t, t / 2, t, 2);
    b.Square(2.5 * t, t, t / 2, t, 0);
    b.Square(t, t, t, t, 3);
}

using BlockFn = void (*)(const Block&);
const BlockFn Blocks[] = {NinePatch, Pinwheel,    Hourglass,      OhioStar,
                          LogCabin,  FlyingGeese, SquareInSquare, ChurnDash};
// Must equal the number of entries in Blocks, since the random kind below this limit indexes the
// table directly.
constexpr int BlockKinds = 8;

} // namespace

SvgWriter QuiltGenerator::Generate(uint64_t seed, double density) {
    Random random(seed);
    std::vector<std::string> colors = Palette::Scheme(random, 8);
    // The background: a pale tint of the main hue, distinct from every fabric.
    std::string background = "#fbf6ea";
    // While a fabric lies closer than 12 to the background, the next tint is tried: hues 40, 100,
    // 160 and so on, each slightly darker. Six rounds at most, so the loop ends with any palette.
    for (int k = 0; k < 6; ++k) {
        bool far = true;
        for (const std::string& c : colors)
            far = far && Palette::DeltaE(c, background) >= 12;
        if (far)
            break;
        background = Palette::FromHsl(40 + 60 * k, 0.5, 0.95 - 0.01 * k);
    }
    // Density 1 gives 3 blocks a side and 1.8 gives 5; the clamp keeps 3 to 6. The strips narrow
    // as n grows, from 31 at n = 3 to the limit of 22 from n = 5 on.
    int n = std::clamp(static_cast<int>(std::lround(1 + 2.5 * (density - 0.2))), 3, 6);
    double border = 58, sash = std::max(22.0, 46.0 - 5 * n);
    double inner = Canvas - 4 - 2 * border;
    // n blocks and n + 1 strips add up to inner, so the grid ends exactly at the border.
    double block = (inner - (n + 1) * sash) / n;

    SvgWriter svg;
    svg.Comment("border of sawtooth triangles");
    // Scheme puts six main colours first out of eight. Border, teeth and strips use indices 1 to
    // 5, so the two accents turn up only inside blocks.
    svg.Rect(2, 2, Canvas - 4, Canvas - 4, colors[1]);
    int teeth = std::max(6, static_cast<int>(std::lround(inner / (n <= 3 ? 110 : 76))));
    // The count is rounded first and the width derived from it, so a whole number of teeth fills
    // each side.
    double tooth = inner / teeth;
    for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < teeth; ++k) {
            // Along the top edge (then rotated for the others): a triangle pointing outward.
            double a = 2 + border + k * tooth, b = a + tooth;
            Point p0{a, 2 + border}, p1{b, 2 + border}, tip{(a + b) / 2, 2 + border * 0.25};
            // Quarter turns about the canvas centre carry the top row to the right, bottom and
            // left sides in turn. This relies on the border being equally wide on all sides.
            auto turn = [&](Point p) {
                Point c{Canvas / 2, Canvas / 2};
                double dx = p.x - c.x, dy = p.y - c.y;
                switch (side) {
                case 1:
                    return Point{c.x - dy, c.y + dx};
                case 2:
                    return Point{c.x - dx, c.y - dy};
                case 3:
                    return Point{c.x + dy, c.y - dx};
                default:
                    return p;
                }
            };
            svg.PolygonShape({turn(p0), turn(p1), turn(tip)},
                             colors[static_cast<size_t>(k % 2 == 0 ? 2 : 5)]);
        }
    }
    svg.Comment("sashing and corner squares");
    double x0 = 2 + border, y0 = 2 + border;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            double x = x0 + i * (block + sash), y = y0 + j * (block + sash);
            svg.Rect(x, y, sash, sash, colors[4]);
            // There is one more strip line than there are blocks, so the last column has no strip
            // to its right and the last row none below.
            if (i < n)
                svg.Rect(x + sash, y, block, sash, colors[3]);
            if (j < n)
                svg.Rect(x, y + sash, sash, block, colors[3]);
        }
    }
    svg.Comment("blocks");
    int previous = -1;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            int kind = random.Below(BlockKinds);
            // A repeat is moved on by 1 to 7 places modulo 8, which cannot lead back to the same
            // kind. Only the block drawn just before counts, so equal blocks may still lie above
            // one another.
            if (kind == previous)
                kind = (kind + 1 + random.Below(BlockKinds - 1)) % BlockKinds;
            previous = kind;
            std::vector<std::string> own = {background};
            int first = random.Below(static_cast<int>(colors.size()));
            // The offsets are 0, 4 and 7, three different fabrics modulo 8: first = 6 picks 6, 2
            // and 5. With the background in front, own has the four entries that the patterns
            // number 0 to 3.
            for (int k = 0; k < 3; ++k)
                own.push_back(colors[static_cast<size_t>(first + 3 * k + (k > 0 ? 1 : 0)) % colors.size()]);
            double bx = x0 + sash + i * (block + sash), by = y0 + sash + j * (block + sash);
            svg.Rect(bx, by, block, block, background);
            Blocks[kind](Block{svg, bx, by, block, own});
        }
    }
    return svg;
}

} // namespace ArtGen
