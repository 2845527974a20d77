/*
 * Paints a flower garden as layered SVG shapes from one seeded random sequence. Palettes come
 * first, each made with the colours of earlier ones in hand, then the picture from back to front:
 * sky, two hills, foliage, flowers and grass. Each flower is finished before the next, stem first
 * and centre last, so later flowers may overlap earlier ones. density scales the number of leaves,
 * flowers, petals and blades, and extra random draws in one part shift everything after it.
 */
#include "GardenGenerator.h"

#include "CellPatterns.h"
#include "Palette.h"
#include "Random.h"
#include "SceneParts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ArtGen {

SvgWriter GardenGenerator::Generate(uint64_t seed, double density) {
    Random random(seed);
    double petalHue = random.Uniform(0, 360);
    std::vector<std::string> petals = Palette::Make(random, 5, 150, petalHue, {});
    std::vector<std::string> greens = Palette::Make(random, 3, 40, 105, petals);
    std::vector<std::string> used = petals;
    used.insert(used.end(), greens.begin(), greens.end());
    std::vector<std::string> sky = Palette::Make(random, 2, 30, 200, used);
    used.insert(used.end(), sky.begin(), sky.end());
    std::vector<std::string> warm = Palette::Make(random, 2, 30, 45, used);

    SvgWriter svg;
    svg.Comment("sky, sun and clouds");
    svg.Rect(2, 2, Canvas - 4, Canvas - 4, sky[0]);
    Point sun{random.Uniform(150, 870), random.Uniform(120, 200)};
    SceneParts::Sun(svg, sun, random.Uniform(50, 70), 10 + random.Below(6), warm[1], warm[0]);
    // The condition draws a new number at every check. Two clouds are certain, and a third appears
    // if the check at k = 2 draws 1. Moving the draw out of the loop would change the rest of the
    // picture for every seed.
    for (int k = 0; k < 2 + random.Below(2); ++k)
        SceneParts::Cloud(svg, {random.Uniform(120, 900), random.Uniform(150, 300)}, random.Uniform(160, 260),
                          CloudColor);
    svg.Comment("rolling ground");
    double groundY = random.Uniform(430, 520);
    // T mirrors the previous control point about the joint at 0.6 of the width. The first control
    // lies 70 above groundY, so the second lies 70 below it: a hill, then a dip, without a kink
    // between them.
    svg.Path(SvgWriter::Join({"M2 ", SvgWriter::Number(groundY + 40), " Q", SvgWriter::Number(Canvas * 0.3),
                              " ", SvgWriter::Number(groundY - 70), " ", SvgWriter::Number(Canvas * 0.6), " ",
                              SvgWriter::Number(groundY), " T1022 ", SvgWriter::Number(groundY - 20),
                              " L1022 1022 L2 1022 Z"}),
             greens[2]);
    // The nearer hill starts 110 units lower at the left edge and is painted over the far one.
    svg.Path(SvgWriter::Join({"M2 ", SvgWriter::Number(groundY + 150), " Q", SvgWriter::Number(Canvas * 0.55),
                              " ", SvgWriter::Number(groundY + 40), " 1022 ",
                              SvgWriter::Number(groundY + 120), " L1022 1022 L2 1022 Z"}),
             greens[0]);

    svg.Comment("foliage behind the flowers");
    int bush = static_cast<int>(8 * density);
    for (int b = 0; b < bush; ++b) {
        // Leaf bases stand in the middle of equal slots along the bottom edge; at density 1 there
        // are 8 slots of 127.5 units.
        Point base{2 + (Canvas - 4) * (b + 0.5) / bush, Canvas - 2};
        SceneParts::VeinedLeaf(svg, base, -Pi / 2 + random.Uniform(-0.7, 0.7), random.Uniform(220, 330),
                               random.Uniform(30, 42), greens[b % 2], greens[2]);
    }
    int flowers = std::max(3, static_cast<int>(std::lround(random.Uniform(4, 6) * density)));
    svg.Comment("flowers");
    for (int f = 0; f < flowers; ++f) {
        // Each flower keeps to the middle 60% of its own slot. With 5 flowers a slot is 160.8
        // wide, so neighbouring heads are at least 64 units apart sideways.
        double x = 110 + (Canvas - 220) * (f + random.Uniform(0.2, 0.8)) / flowers;
        // Neighbours alternate between a high and a low band, at least 100 units apart, which
        // leaves room for wide heads.
        double headY = f % 2 == 0 ? random.Uniform(280, 420) : random.Uniform(520, 680);
        double r = random.Uniform(105, 150) * (flowers > 6 ? 0.8 : 1.0);
        Point head{x, headY};
        double bottomY = Canvas - 2;
        // Ends at the head's centre; the petals and centre painted later cover that end.
        SceneParts::Stem(svg, {x + random.Uniform(-30, 30), bottomY}, head, 16, random.Uniform(-40, 40),
                         greens[1]);
        int leaves = 1 + random.Below(2);
        for (int l = 0; l < leaves; ++l) {
            double y = headY + (bottomY - headY) * random.Uniform(0.35, 0.75);
            // The first leaf leans left and a second one right.
            double side = (l % 2 == 0) ? -1 : 1;
            SceneParts::VeinedLeaf(svg, {x, y}, -Pi / 2 + side * random.Uniform(0.6, 1.1),
                                   random.Uniform(110, 150), random.Uniform(16, 22), greens[1], greens[2]);
        }
        int kind = random.Below(4);
        // Two separate draws, so outer and inner can turn out to be the same colour.
        const std::string& outer = petals[static_cast<size_t>(random.Below(5))];
        const std::string& inner = petals[static_cast<size_t>(random.Below(5))];
        int n = (kind == 0 ? 14 : 8) + random.Below(5);
        // The cap keeps dense pictures from getting needle-thin petals: at density 2, 18 petals
        // become 25, not 36.
        n = static_cast<int>(n * std::min(density, 1.4));
        double turn = random.Uniform(0, Pi);
        for (int k = 0; k < n; ++k) {
            double a = turn + 2 * Pi * k / n;
            // Narrows the petals as their number grows, up to a limit of 0.45 r. With r 120 and 8
            // petals the width is about 48.8, under the limit of 54.
            double width = std::min(r * 0.9 * Pi / n * 1.15, r * 0.45);
            svg.Path(kind == 1 ? SceneParts::RoundPetalPath(head, a, r, width)
                               : SceneParts::LeafPath(head, a, r, width),
                     k % 2 == 0 || kind == 0 ? outer : inner);
        }
        if (kind >= 2) {
            // A second, shorter ring between the first ring's petals.
            for (int k = 0; k < n; ++k) {
                double a = turn + 2 * Pi * (k + 0.5) / n;
                // Drawn after the whole first ring, so it lies on top; the half step in the angle
                // places each petal over a gap.
                svg.Path(
                    SceneParts::RoundPetalPath(head, a, r * 0.62, std::min(r * 0.6 * Pi / n * 1.3, r * 0.3)),
                    inner);
            }
        }
        double centre = r * (kind == 3 ? 0.42 : 0.34);
        if (kind == 3) {
            // Sunflower: a seed grid in the centre disc.
            CellFill seeds;
            seeds.pattern = CellPattern::Checker;
            seeds.angle = Pi / 4;
            seeds.spacing = std::max(18.0, centre / 2.2);
            seeds.colors = {warm[0], "#8a5a3c", "#6e4a34"};
            // Fill paints the disc in warm[0] before any seeds, so no separate circle is needed as
            // in the other kinds.
            CellPatterns::Fill(svg, SceneParts::EllipsePolygon(head, centre, centre), seeds);
        } else {
            svg.Circle(head, centre, warm[0]);
            if (centre > 26)
                svg.Circle(head, centre * 0.5, warm[1]);
        }
    }
    svg.Comment("grass");
    // Blades side by side, their bases touching but never overlapping (overlaps leave slivers).
    int blades = static_cast<int>(22 * density);
    // Half of one blade's share of the width. At density 1 there are 22 blades and half is about
    // 23.2, so the first base spans 2 to 48.4 and the next begins there.
    double half = (Canvas - 4) / blades / 2;
    for (int b = 0; b < blades; ++b) {
        double x = 2 + (Canvas - 4) * (b + 0.5) / blades;
        double h = random.Uniform(50, 90);
        // Painted last, so the grass covers the feet of the stems and foliage.
        svg.PolygonShape(
            {{x - half, Canvas - 2}, {x + random.Uniform(-15, 15), Canvas - 2 - h}, {x + half, Canvas - 2}},
            b % 2 == 0 ? greens[0] : greens[1]);
    }
    return svg;
}

} // namespace ArtGen
