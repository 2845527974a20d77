#include "StillLifeGenerator.h"

#include "CellPatterns.h"
#include "Palette.h"
#include "Random.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace ArtGen {
namespace {

CellFill RandomFill(Random& random, const std::vector<std::string>& colors, double density, int first) {
    // The patterns that read well on a narrow band.
    const CellPattern band[] = {CellPattern::Stripes, CellPattern::Chevrons, CellPattern::Checker,
                                CellPattern::Dots,    CellPattern::Scales,   CellPattern::Bricks};
    CellFill fill;
    fill.pattern = band[random.Below(6)];
    fill.angle = fill.pattern == CellPattern::Stripes ? Pi / 2 + random.Uniform(-0.5, 0.5) : 0;
    fill.spacing = random.Uniform(34, 48) / density;
    if (fill.pattern == CellPattern::Dots)
        fill.spacing *= 1.3;
    for (int k = 0; k < 3; ++k)
        fill.colors.push_back(colors[static_cast<size_t>(first + k * 2) % colors.size()]);
    return fill;
}

// Soft colours for the room, so the vases and cakes stand out: a pale wall with a slightly
// darker pattern, a tablecloth of cream and a muted tone of the opposite hue.
std::vector<std::string> RoomColors(Random& random) {
    double hue = random.Uniform(0, 360);
    return {Palette::FromHsl(hue, 0.35, 0.89), Palette::FromHsl(hue + 12, 0.32, 0.77),
            Palette::FromHsl(hue + 180, 0.35, 0.93), Palette::FromHsl(hue + 180, 0.38, 0.68)};
}

// The wall and the table under every still life: a patterned wall, a table top and front. The
// wall's dots keep clear of avoid (the objects painted over the wall).
void Room(SvgWriter& svg, Random& random, const std::vector<std::string>& room, double density, double tableY,
          std::vector<Polygon> avoid) {
    CellFill wall;
    wall.avoid = std::move(avoid);
    wall.pattern = random.Chance(0.5) ? CellPattern::Dots : CellPattern::Stripes;
    wall.angle = Pi / 2;
    wall.spacing = (wall.pattern == CellPattern::Dots ? 110 : 80) / density;
    wall.colors = {room[0], room[1]};
    svg.Comment("wall");
    CellPatterns::Fill(svg, RectPolygon(2, 2, Canvas - 2, tableY), wall);
    svg.Comment("table");
    CellFill cloth;
    cloth.pattern = CellPattern::Checker;
    cloth.angle = 0;
    cloth.spacing = 62 / density;
    cloth.colors = {room[2], room[3]};
    CellPatterns::Fill(svg, RectPolygon(2, tableY, Canvas - 2, Canvas - 2), cloth);
}

// A solid of revolution seen from the front: radius(t) for t in [0, 1] from the top down, the
// height split at cuts into bands, each band a convex trapezoid filled with a pattern or plain.
void BandedBody(SvgWriter& svg, Random& random, double cx, double top, double height,
                const std::function<double(double)>& radius, const std::vector<double>& cuts,
                const std::vector<std::string>& colors, double density) {
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        double t0 = cuts[k], t1 = cuts[k + 1];
        Polygon band;
        // The band's outline follows the profile with a few points per side (convex where the
        // profile bulges; the bands are short enough that the curve stays near a trapezoid).
        const int steps = 3;
        for (int i = 0; i <= steps; ++i) {
            double t = t0 + (t1 - t0) * i / steps;
            band.push_back({cx + radius(t), top + t * height});
        }
        for (int i = steps; i >= 0; --i) {
            double t = t0 + (t1 - t0) * i / steps;
            band.push_back({cx - radius(t), top + t * height});
        }
        bool patterned = (t1 - t0) * height > 50 && random.Chance(0.7);
        if (patterned) {
            CellFill fill =
                RandomFill(random, colors, density, random.Below(static_cast<int>(colors.size())));
            CellPatterns::Fill(svg, band, fill);
        } else {
            svg.PolygonShape(band,
                             colors[static_cast<size_t>(random.Below(static_cast<int>(colors.size())))]);
        }
    }
}

} // namespace

SvgWriter StillLifeGenerator::Vases(uint64_t seed, double density) {
    Random random(seed);
    std::vector<std::string> room = RoomColors(random);
    std::vector<std::string> colors = Palette::Make(random, 6, 120, random.Uniform(0, 360), room);
    // The vases are drawn first into their own layer, so the wall knows where they stand.
    SvgWriter svg, vases;
    std::vector<Polygon> occupied;
    double tableY = random.Uniform(700, 780);
    int count = 1 + random.Below(3);
    double span = Canvas - 160;
    for (int v = 0; v < count; ++v) {
        double cx = 80 + span * (v + 0.5) / count + random.Uniform(-20, 20);
        double width = std::min(span / count * 0.42, 230.0) * random.Uniform(0.8, 1.0);
        double height = random.Uniform(380, 560) * (count == 1 ? 1.15 : 1.0);
        double top = tableY + 30 - height;
        double neck = width * random.Uniform(0.3, 0.5), lip = neck * random.Uniform(1.1, 1.5);
        double belly = width, foot = width * random.Uniform(0.45, 0.65);
        double shoulderAt = random.Uniform(0.2, 0.35), bellyAt = random.Uniform(0.5, 0.7);
        auto radius = [=](double t) {
            if (t < 0.06)
                return lip;
            if (t < shoulderAt)
                return neck + (lip - neck) * std::max(0.0, 1 - (t - 0.06) / 0.08) * 0.3;
            if (t < bellyAt)
                return neck + (belly - neck) * std::sin((t - shoulderAt) / (bellyAt - shoulderAt) * Pi / 2);
            return foot + (belly - foot) * std::cos((t - bellyAt) / (1 - bellyAt) * Pi / 2);
        };
        std::vector<double> cuts = {0, 0.06, shoulderAt};
        int bands = 3 + random.Below(3);
        for (int k = 1; k < bands; ++k)
            cuts.push_back(shoulderAt + (1 - shoulderAt) * k / bands);
        cuts.push_back(1);
        vases.Comment("vase");
        BandedBody(vases, random, cx, top, height, radius, cuts, colors, density);
        occupied.push_back(RectPolygon(cx - width - 10, top - 10, cx + width + 10, tableY + 40));
    }
    Room(svg, random, room, density, tableY, occupied);
    svg.Append(vases);
    return svg;
}

SvgWriter StillLifeGenerator::Cakes(uint64_t seed, double density) {
    Random random(seed);
    std::vector<std::string> room = RoomColors(random);
    std::vector<std::string> colors = Palette::Make(random, 6, 100, random.Uniform(300, 400), room);
    double tableY = random.Uniform(700, 780);
    SvgWriter svg;
    // The cake covers the middle of the wall from the candle flames down: no dots there.
    Room(svg, random, room, density, tableY,
         {RectPolygon(Canvas / 2 - 390, 60, Canvas / 2 + 390, tableY + 40)});
    svg.Comment("cake stand");
    const std::string plate = Palette::Make(random, 1, 30, 200, colors)[0];
    svg.Ellipse({Canvas / 2, tableY + 20}, 380, 46, 0, plate);
    int tiers = 2 + random.Below(2);
    double width = random.Uniform(330, 370), bottom = tableY + 20;
    for (int t = 0; t < tiers; ++t) {
        double height = random.Uniform(150, 190) * (t == 0 ? 1.1 : 0.9);
        double top = bottom - height;
        double w = width;
        std::vector<double> cuts = {0, random.Uniform(0.25, 0.35), random.Uniform(0.55, 0.7), 1};
        svg.Comment("tier");
        BandedBody(
            svg, random, Canvas / 2, top, height, [w](double) { return w; }, cuts, colors, density);
        // Frosting: a wavy drip along the tier's top edge.
        const std::string& frosting = colors[static_cast<size_t>(t * 2 + 1) % colors.size()];
        std::string d = SvgWriter::Join({"M", SvgWriter::Coordinates({Canvas / 2 - w, top - 4})});
        int drips = 5 + random.Below(4);
        for (int k = 0; k < drips; ++k) {
            double x0 = Canvas / 2 - w + 2 * w * k / drips, x1 = Canvas / 2 - w + 2 * w * (k + 1) / drips;
            double depth = random.Uniform(28, 52);
            d += SvgWriter::Join({" Q", SvgWriter::Coordinates({(x0 + x1) / 2, top + depth * 2}), " ",
                                  SvgWriter::Coordinates({x1, top - 4})});
        }
        d += SvgWriter::Join({" L", SvgWriter::Coordinates({Canvas / 2 + w, top - 22}), " L",
                              SvgWriter::Coordinates({Canvas / 2 - w, top - 22}), " Z"});
        svg.Path(d, frosting);
        bottom = top - 18;
        width *= random.Uniform(0.68, 0.78);
    }
    svg.Comment("cherries and candles");
    int candles = 3 + random.Below(3);
    double topY = bottom + 18;
    for (int k = 0; k < candles; ++k) {
        double x = Canvas / 2 - width / 0.73 * 0.8 + (2 * width / 0.73 * 0.8) * (k + 0.5) / candles;
        const std::string& body = colors[static_cast<size_t>(k + 2) % colors.size()];
        svg.Rect(x - 12, topY - 120, 24, 100, body);
        svg.Path(SvgWriter::Join({"M", SvgWriter::Coordinates({x, topY - 176}), " Q",
                                  SvgWriter::Coordinates({x + 24, topY - 138}), " ",
                                  SvgWriter::Coordinates({x, topY - 124}), " Q",
                                  SvgWriter::Coordinates({x - 24, topY - 138}), " ",
                                  SvgWriter::Coordinates({x, topY - 176}), " Z"}),
                 "#ffd25e");
        if (k + 1 < candles)
            svg.Circle({x + width / candles * 0.9, topY - 20}, 22, "#e8475a");
    }
    return svg;
}

} // namespace ArtGen
