/*
 * Builds two scenes by painting back to front: the backdrop first, then the ground, then the
 * balloons or the sea life over it. Larger areas are polygons handed to CellPatterns::Fill with a
 * CellFill that names pattern, angle, spacing and colours, while small parts are drawn directly.
 * Density divides the pattern spacings and leaves the sizes of the objects alone. Each scene draws
 * its choices from a single Random, so the order of the draws is part of what a seed means.
 */
#include "OutdoorGenerator.h"

#include "CellPatterns.h"
#include "Palette.h"
#include "Random.h"
#include "SceneParts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ArtGen {

SvgWriter OutdoorGenerator::Balloons(uint64_t seed, double density) {
    Random random(seed);
    std::vector<std::string> colors = Palette::Scheme(random, 7);
    std::string sky = Palette::FromHsl(random.Uniform(190, 220), 0.55, 0.86);
    std::vector<std::string> fields = {Palette::FromHsl(95, 0.45, 0.62), Palette::FromHsl(70, 0.5, 0.72),
                                       Palette::FromHsl(120, 0.35, 0.5)};
    std::string wicker = "#c99a62", wickerDark = "#a8784a";
    SvgWriter svg;
    svg.Comment("sky and clouds");
    svg.Rect(2, 2, Canvas - 4, Canvas - 4, sky);
    for (int k = 0; k < 4; ++k)
        SceneParts::Cloud(svg, {random.Uniform(100, 920), random.Uniform(120, 700)}, random.Uniform(140, 230),
                          CloudColor);
    svg.Comment("fields");
    double groundY = random.Uniform(800, 860);
    CellFill rows;
    rows.pattern = CellPattern::Stripes;
    rows.angle = Pi / 2 + random.Uniform(-0.3, 0.3);
    rows.spacing = 70 / density;
    rows.colors = fields;
    CellPatterns::Fill(svg, RectPolygon(2, groundY, Canvas - 2, Canvas - 2), rows);

    int count = 2 + random.Below(2);
    for (int b = 0; b < count; ++b) {
        // Balloon 0 is the large one near the middle. The second goes to the left edge and the
        // third to the right, both much smaller, so their horizontal ranges leave the centre to
        // the first.
        double r = b == 0 ? random.Uniform(200, 240) : random.Uniform(110, 140);
        double cx = b == 0 ? random.Uniform(380, 640)
                           : (b == 1 ? random.Uniform(130, 230) : random.Uniform(800, 890));
        double cy = b == 0 ? random.Uniform(330, 400) : random.Uniform(200, 560);
        svg.Comment("balloon");
        // Envelope: the upper 3/4 of a circle closed by a taper to the mouth, a convex outline.
        Polygon envelope;
        // The 31 arc points run from 0.78 Pi to 2.22 Pi and end at about 0.77 r to the right of
        // the centre and 0.64 r below it. The mouth must then be added right corner first, or the
        // outline would cross itself.
        for (int i = 0; i <= 30; ++i) {
            double a = Pi * 0.78 + (Pi * 1.44) * i / 30; // from lower left over the top to lower right
            envelope.push_back(Polar({cx, cy}, r, a));
        }
        envelope.push_back({cx + r * 0.28, cy + r * 1.35});
        envelope.push_back({cx - r * 0.28, cy + r * 1.35});
        CellFill gores;
        gores.pattern = random.Chance(0.6) ? CellPattern::Stripes : CellPattern::Chevrons;
        gores.angle = Pi / 2;
        // Spacing grows with r, so a small balloon gets about as many gores as the large one: at
        // density 1 the width of 2 r holds nearly five.
        gores.spacing = r * 0.42 / density;
        int first = random.Below(7);
        // Steps of two modulo 7 give three different colours for any start: first = 5 picks 5, 0
        // and 2. The 7 must match the count asked of Scheme above.
        gores.colors = {colors[static_cast<size_t>(first) % 7], colors[static_cast<size_t>(first + 2) % 7],
                        colors[static_cast<size_t>(first + 4) % 7]};
        double ropeTop = cy + r * 1.35, basketTop = ropeTop + r * 0.35;
        // The lower limit keeps the ropes of small balloons wide enough to colour: r = 110 would
        // give 7.7 and gets 12, while r = 240 gives 16.8.
        double rope = std::max(12.0, r * 0.07);
        svg.Rect(cx - r * 0.26, ropeTop, rope, basketTop - ropeTop, wickerDark);
        svg.Rect(cx + r * 0.26 - rope, ropeTop, rope, basketTop - ropeTop, wickerDark);
        CellPatterns::Fill(svg, envelope, gores);
        CellFill weave;
        weave.pattern = CellPattern::Checker;
        // The same kind of limit holds for the weave: at density 1, r = 240 gives checks of about
        // 40, but r = 110 would give 18.5 and gets 24.
        weave.spacing = std::max(24.0, r * 0.14 / density * 1.2);
        weave.colors = {wicker, wickerDark};
        CellPatterns::Fill(svg, RectPolygon(cx - r * 0.3, basketTop, cx + r * 0.3, basketTop + r * 0.32),
                           weave);
    }
    return svg;
}

SvgWriter OutdoorGenerator::Reef(uint64_t seed, double density) {
    Random random(seed);
    std::vector<std::string> water = {Palette::FromHsl(195, 0.55, 0.8), Palette::FromHsl(200, 0.55, 0.7),
                                      Palette::FromHsl(205, 0.5, 0.6)};
    // The water colours are passed as colours to avoid, so that the fish stand out from the waves
    // behind them.
    std::vector<std::string> fish = Palette::Make(random, 6, 140, random.Uniform(0, 80), water);
    std::string sand = "#f1dca6", sandDark = "#dcc084";
    std::vector<std::string> weed = {Palette::FromHsl(140, 0.45, 0.5), Palette::FromHsl(95, 0.45, 0.6)};
    // The range runs past 360 to stay in one piece across red; FromHsl wraps the hue, so 370
    // becomes 10.
    std::string coral = Palette::FromHsl(random.Uniform(330, 370), 0.6, 0.7);
    SvgWriter svg;
    svg.Comment("waves of water");
    CellFill waves;
    waves.pattern = CellPattern::Chevrons;
    waves.angle = 0;
    waves.spacing = 110 / density;
    waves.colors = water;
    CellPatterns::Fill(svg, RectPolygon(2, 2, Canvas - 2, Canvas - 2), waves);
    svg.Comment("sand");
    double floorY = random.Uniform(840, 890);
    CellFill grains;
    grains.pattern = CellPattern::Dots;
    grains.spacing = 64 / density;
    grains.colors = {sand, sandDark};
    CellPatterns::Fill(svg, RectPolygon(2, floorY, Canvas - 2, Canvas - 2), grains);
    svg.Comment("seaweed and corals");
    for (int k = 0; k < 5; ++k) {
        double x = random.Uniform(60, 960);
        // The stems start 20 units below the top of the sand, which is already painted, so they
        // look rooted in it.
        SceneParts::Stem(svg, {x, floorY + 20},
                         {x + random.Uniform(-60, 60), floorY - random.Uniform(250, 450)}, 26,
                         random.Uniform(-80, 80), weed[static_cast<size_t>(k) % 2]);
    }
    for (int k = 0; k < 3; ++k) {
        double x = random.Uniform(80, 940);
        for (int i = 0; i < 4; ++i)
            svg.Circle({x + random.Uniform(-50, 50), floorY - random.Uniform(10, 90)}, random.Uniform(26, 40),
                       coral);
    }
    int count = 2 + random.Below(3);
    for (int f = 0; f < count; ++f) {
        double rx = random.Uniform(120, 190) * (count > 3 ? 0.8 : 1), ry = rx * random.Uniform(0.5, 0.65);
        // The body keeps 120 units from either side, which leaves room for the tail: it reaches
        // 0.45 rx beyond the body, at most 85.5. Vertically each fish has a level of its own: with
        // floorY 850 and two fish the centres lie at 330 and 530.
        Point c{120 + rx + (Canvas - 240 - 2 * rx) * random.Unit(),
                150 + (floorY - 450) * (f + 0.5) / count + 80};
        // dir is 1 for a fish facing right and -1 for one facing left; multiplying each x offset
        // by it mirrors the whole fish.
        double dir = random.Chance(0.5) ? 1 : -1;
        // Each fish moves on by two colours, and the modulo lets a fourth fish reuse the first
        // one's body and fin colours.
        const std::string& body = fish[static_cast<size_t>(f * 2) % fish.size()];
        const std::string& fin = fish[static_cast<size_t>(f * 2 + 1) % fish.size()];
        svg.Comment("fish");
        // The tail's front point and the base of the back fin lie inside the body ellipse, so both
        // must be painted before the body, which hides their roots.
        svg.PolygonShape({{c.x - dir * rx * 0.85, c.y},
                          {c.x - dir * rx * 1.45, c.y - ry * 0.9},
                          {c.x - dir * rx * 1.35, c.y},
                          {c.x - dir * rx * 1.45, c.y + ry * 0.9}},
                         fin);
        svg.Path(
            SceneParts::LeafPath({c.x - dir * rx * 0.2, c.y - ry * 0.8}, -Pi / 2 - dir * 0.6, ry * 0.9, 30),
            fin);
        CellFill scales;
        scales.pattern = CellPattern::Scales;
        scales.angle = dir > 0 ? Pi / 2 : -Pi / 2;
        scales.spacing = 52 / density;
        // Listing body twice makes it two of the three entries, so the third colour is only an
        // accent among the scales.
        scales.colors = {body, body, fish[static_cast<size_t>(f * 2 + 2) % fish.size()]};
        CellPatterns::Fill(svg, SceneParts::EllipsePolygon(c, rx, ry, 0, 40), scales);
        // The face patch is closed by two curves whose corners lie inside the ellipse (0.45
        // squared plus 0.82 squared is about 0.87), so it does not stick out of the body. It
        // covers the scales where the eye goes.
        svg.Path(SvgWriter::Join({"M", SvgWriter::Coordinates({c.x + dir * rx * 0.45, c.y - ry * 0.82}), " Q",
                                  SvgWriter::Coordinates({c.x + dir * rx * 0.2, c.y}), " ",
                                  SvgWriter::Coordinates({c.x + dir * rx * 0.45, c.y + ry * 0.82}), " Q",
                                  SvgWriter::Coordinates({c.x + dir * rx * 1.08, c.y}), " ",
                                  SvgWriter::Coordinates({c.x + dir * rx * 0.45, c.y - ry * 0.82}), " Z"}),
                 fin);
        svg.Circle({c.x + dir * rx * 0.68, c.y - ry * 0.2}, 20, IvoryColor);
        // The pupil sits 0.02 rx further forward than the eye white, so the fish looks where it
        // swims.
        svg.Circle({c.x + dir * rx * 0.7, c.y - ry * 0.2}, 10, "#2f2a3a");
    }
    svg.Comment("bubbles");
    for (int k = 0; k < 6; ++k)
        svg.Circle({random.Uniform(60, 960), random.Uniform(60, 400)}, random.Uniform(14, 30), CloudColor);
    return svg;
}

} // namespace ArtGen
