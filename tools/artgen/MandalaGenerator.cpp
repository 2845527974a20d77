/*
 * Paints a mandala from the outside in: the background, three or four ring discs with their
 * motifs, then a centre disc with a star. Paint order does the clipping, since a motif starts a
 * little inside its ring's inner boundary and the smaller disc painted next covers that base. The
 * path helpers turn polar positions into SVG path text, while Generate picks radii, counts and
 * colours. The choices come from one Random in sequence, so adding or moving a draw changes what a
 * seed produces.
 */
#include "MandalaGenerator.h"

#include "Palette.h"
#include "Random.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ArtGen {
namespace {

enum class Motif { Pointed, Lobe, Dots, DoublePointed, Sectors };

std::string PolarText(Point c, double r, double a) {
    return SvgWriter::Coordinates(Polar(c, r, a));
}

// A petal from radius r0 (hidden under the next inner disc) to its tip at r1, centred on angle a,
// half as wide as w at its base.
std::string PointedPetal(Point c, double r0, double r1, double a, double w) {
    // The control points sit 55% of the way out and a quarter wider than the base, so the sides
    // swell slightly before they run in to the tip.
    double rc = r0 + 0.55 * (r1 - r0);
    return SvgWriter::Join({"M", PolarText(c, r0, a - w), " Q", PolarText(c, rc, a - w * 1.25), " ",
                            PolarText(c, r1, a), " Q", PolarText(c, rc, a + w * 1.25), " ",
                            PolarText(c, r0, a + w), " Z"});
}

std::string Lobe(Point c, double r0, double r1, double a, double w) {
    // A cubic curve goes only three quarters of the way to its control points at its middle, so
    // they lie beyond r1: 0.75 * 1.3 is 0.975, and the lobe ends just short of r1.
    double rc = r0 + 1.3 * (r1 - r0);
    return SvgWriter::Join({"M", PolarText(c, r0, a - w), " C", PolarText(c, rc, a - w * 1.05), " ",
                            PolarText(c, rc, a + w * 1.05), " ", PolarText(c, r0, a + w), " Z"});
}

std::string Sector(Point c, double r0, double r1, double a0, double a1) {
    std::string R = SvgWriter::Number(r1), r = SvgWriter::Number(r0);
    // The large-arc flag is 0 in both arcs, so a sector must span less than half a turn; with at
    // least four motifs in a ring it spans a quarter at most.
    return SvgWriter::Join({"M", PolarText(c, r0, a0), " L", PolarText(c, r1, a0), " A", R, " ", R, " 0 0 1 ",
                            PolarText(c, r1, a1), " L", PolarText(c, r0, a1), " A", r, " ", r, " 0 0 0 ",
                            PolarText(c, r0, a0), " Z"});
}

} // namespace

SvgWriter MandalaGenerator::Generate(uint64_t seed, double density) {
    Random random(seed);
    std::vector<std::string> colors = Palette::Make(random, 10, random.Uniform(90, 200));
    auto color = [&](int i) -> const std::string& { return colors[static_cast<size_t>(i) % colors.size()]; };
    SvgWriter svg;
    const Point c{Canvas / 2, Canvas / 2};

    svg.Comment("background with quarter circles in the corners");
    svg.Rect(2, 2, Canvas - 4, Canvas - 4, color(0));
    double corner = random.Uniform(170, 220);
    const Point corners[4] = {{2, 2}, {Canvas - 2, 2}, {Canvas - 2, Canvas - 2}, {2, Canvas - 2}};
    for (const Point& k : corners)
        svg.Circle(k, corner, color(1));
    for (const Point& k : corners)
        svg.Circle(k, corner * 0.55, color(2));

    // Ring boundaries from the outer disc inward; each ring holds one motif.
    std::vector<double> bounds = {490};
    int rings = 3 + random.Below(2);
    double inner = random.Uniform(70, 95);
    // Ring i lies between bounds[i] and bounds[i + 1]. Before jitter the radii are at least 98
    // apart, so moving each by up to 12 cannot swap two of them.
    for (int i = 1; i <= rings; ++i)
        bounds.push_back(490 - (490 - inner) * (static_cast<double>(i) / rings) + random.Uniform(-12, 12));
    // The last boundary drops its jitter so that the centre disc, painted with radius inner, meets
    // the last ring exactly.
    bounds.back() = inner;

    const int counts[][3] = {{12, 16, 10}, {8, 10, 12}, {6, 8, 8}, {5, 6, 6}};
    int nextColor = 3;
    for (int ring = 0; ring < rings; ++ring) {
        double outer = bounds[static_cast<size_t>(ring)];
        double below = bounds[static_cast<size_t>(ring) + 1];
        int n =
            std::max(4, static_cast<int>(std::lround(counts[std::min(ring, 3)][random.Below(3)] * density)));
        Motif motif = static_cast<Motif>(random.Below(5));
        if (ring == 0 && motif == Motif::Dots)
            motif = Motif::Pointed; // the outermost ring reads best with petals
        // A ring moves nextColor on by two: ring 0 has disc 3, petals 4 and perhaps 6, and detail
        // 5, then ring 1 starts at 5. One ring's detail colour is thus the next ring's disc
        // colour.
        const std::string& ringColor = color(nextColor++);
        const std::string& petalA = color(nextColor++);
        const std::string& petalB = random.Chance(0.5) ? petalA : color(nextColor + 1);
        const std::string& detail = color(nextColor);
        double offset = -Pi / 2 + (ring % 2 == 1 ? Pi / n : 0);
        double step = 2 * Pi / n;

        svg.Comment(SvgWriter::Join({"ring ", std::to_string(ring + 1), ": ", std::to_string(n), "-fold"}));
        svg.Circle(c, outer, ringColor);
        double r0 = below - 6, r1 = outer - 14;
        for (int k = 0; k < n; ++k) {
            double a = offset + step * k;
            const std::string& fill = (k % 2 == 0) ? petalA : petalB;
            double w = step / 2 * 0.86;
            switch (motif) {
            case Motif::Pointed:
                svg.Path(PointedPetal(c, r0, r1, a, w), fill);
                break;
            case Motif::DoublePointed:
                svg.Path(PointedPetal(c, r0, r1, a, w), fill);
                svg.Path(PointedPetal(c, r0, r0 + 0.62 * (r1 - r0), a, w * 0.5), detail);
                break;
            case Motif::Lobe:
                svg.Path(Lobe(c, r0, r1 - 4, a, w * 0.95), fill);
                break;
            case Motif::Sectors:
                svg.Path(Sector(c, r0, outer, a - step / 2, a + step / 2), fill);
                svg.Circle(Polar(c, (below + outer) / 2, a), std::min(0.22 * (outer - below), 26.0), detail);
                break;
            case Motif::Dots: {
                double rm = (below + outer) / 2;
                // The dot must fit both the ring's thickness and half the distance between
                // neighbouring centres. With below 285, outer 390 and n 12 these give 40.5 and
                // about 77, so the radius is 40.5 * 0.9, about 36. Below 12 the dots are left out
                // and the ring stays a plain disc.
                double radius = std::min((outer - below) / 2 - 12, rm * std::sin(step / 2) - 10) * 0.9;
                if (radius >= 12)
                    svg.Circle(Polar(c, rm, a), radius, fill);
                break;
            }
            }
        }
    }

    svg.Comment("centre");
    svg.Circle(c, inner, color(nextColor++));
    int points = 5 + random.Below(4);
    Polygon star;
    for (int k = 0; k < 2 * points; ++k)
        star.push_back(Polar(c, (k % 2 == 0) ? inner * 0.78 : inner * 0.42, -Pi / 2 + Pi * k / points));
    svg.PolygonShape(star, color(nextColor++));
    svg.Circle(c, inner * 0.24, color(nextColor));
    return svg;
}

} // namespace ArtGen
