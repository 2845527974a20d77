/*
 * Paints one of four scenes, picked by the remainder of the seed, into a single SvgWriter. The
 * same seed then starts the scene's own random stream, so the order of the draws is part of the
 * picture. Scenes are painted from back to front, and later shapes are relied on to hide the ends
 * and seams of earlier ones. Density reaches the pattern spacings as a divisor and most counts as
 * a factor, so it must be above zero.
 */
#include "HolidayGenerator.h"

#include "CellPatterns.h"
#include "Palette.h"
#include "Random.h"
#include "SceneParts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ArtGen {
namespace {

std::string P(Point p) {
    return SvgWriter::Coordinates(p);
}

// Snowflakes or stars scattered over the sky, kept clear of each other.
void Scatter(SvgWriter& svg, Random& random, int count, double y1, double r0, double r1,
             const std::string& fill) {
    std::vector<Point> placed;
    // Random places are tried and dropped when they fall too near an earlier mark. The limit of 20
    // tries per mark ends the loop when the sky is too full, so fewer marks than count may appear.
    for (int attempt = 0; attempt < count * 20 && static_cast<int>(placed.size()) < count; ++attempt) {
        Point p{random.Uniform(40, Canvas - 40), random.Uniform(40, y1)};
        bool clear = true;
        for (const Point& q : placed)
            clear = clear && Distance(p, q) > 70;
        if (!clear)
            continue;
        placed.push_back(p);
        svg.Circle(p, random.Uniform(r0, r1), fill);
    }
}

// A wrapped present: the box, a ribbon cross and a bow of two loops.
void Present(SvgWriter& svg, double x, double y, double w, double h, const std::string& paper,
             const std::string& ribbon) {
    svg.Rect(x, y, w, h, paper);
    svg.Rect(x + w / 2 - 12, y, 24, h, ribbon);
    // The crossing ribbon is two pieces that stop at the upright one, so the shapes touch without
    // overlapping. For w = 150 they span 0 to 63 and 87 to 150, with the upright between.
    svg.Rect(x, y + h / 2 - 12, w / 2 - 12, 24, ribbon);
    svg.Rect(x + w / 2 + 12, y + h / 2 - 12, w / 2 - 12, 24, ribbon);
    svg.Path(SceneParts::RoundPetalPath({x + w / 2, y}, -Pi * 0.8, 46, 22), ribbon);
    svg.Path(SceneParts::RoundPetalPath({x + w / 2, y}, -Pi * 0.2, 46, 22), ribbon);
}

} // namespace

SvgWriter HolidayGenerator::Generate(uint64_t seed, double density) {
    SvgWriter svg;
    // Seeds that differ by a multiple of 4 give the same scene with other colours and places.
    switch (seed % 4) {
    case 0:
        FirTree(svg, seed, density);
        break;
    case 1:
        Eggs(svg, seed, density);
        break;
    case 2:
        Pumpkins(svg, seed, density);
        break;
    default:
        Snowman(svg, seed, density);
        break;
    }
    return svg;
}

void HolidayGenerator::FirTree(SvgWriter& svg, uint64_t seed, double density) {
    Random random(seed);
    std::string night = Palette::FromHsl(random.Uniform(215, 245), 0.42, 0.5);
    std::string snow = SnowColor, snowShade = "#d4e2f2";
    std::vector<std::string> greens = {Palette::FromHsl(140, 0.45, 0.36), Palette::FromHsl(128, 0.42, 0.5)};
    std::vector<std::string> baubles =
        Palette::Make(random, 4, 200, random.Uniform(0, 60), {night, snow, greens[0]});
    std::string gold = "#f5c542", trunk = "#7a5236";
    svg.Comment("night sky with snow");
    svg.Rect(2, 2, Canvas - 4, Canvas - 4, night);
    // Flakes may be centred as low as 760, and the snowy ground painted next covers the parts that
    // reach into it.
    Scatter(svg, random, static_cast<int>(18 * density), 760, 9, 16, snow);
    svg.Path("M2 800 Q 512 730 1022 800 L1022 1022 L2 1022 Z", snow);
    svg.Path("M2 900 Q 400 850 1022 920 L1022 1022 L2 1022 Z", snowShade);
    svg.Comment("fir tree: tiers, garlands and baubles");
    // The trunk starts at 760 while the lowest tier ends at 790, so the tier painted later hides
    // its top.
    svg.Rect(472, 760, 80, 110, trunk);
    int tiers = 3 + random.Below(3);
    double top = 150, bottom = 790, half = random.Uniform(330, 380);
    for (int t = 0; t < tiers; ++t) {
        // Tiers after the first start 40 units above the end of the one before and are painted
        // over it, so no gap shows. With three tiers, the second runs from about 323 to 577 and
        // the first ends at about 363.
        double y0 = top + (bottom - top) * t / tiers - (t > 0 ? 40 : 0);
        double y1 = top + (bottom - top) * (t + 1) / tiers;
        double w0 = half * (t + 0.35) / tiers, w1 = half * (t + 1) / tiers;
        Polygon tier = {{512 - w0 * 0.4, y0}, {512 + w0 * 0.4, y0}, {512 + w1, y1}, {512 - w1, y1}};
        CellFill garland;
        garland.pattern = random.Chance(0.5) ? CellPattern::Stripes : CellPattern::Chevrons;
        garland.angle = Pi / 2 + random.Uniform(-0.35, 0.35);
        garland.spacing = 64 / density;
        // The two greens swap places from tier to tier, so tiers that touch differ even when they
        // get the same pattern.
        garland.colors = {greens[t % 2], greens[(t + 1) % 2], gold};
        CellPatterns::Fill(svg, tier, garland);
        int n = 2 + t;
        for (int k = 0; k < n; ++k) {
            // The baubles are spread over the middle 80% of the tier's lower width. For n = 2 they
            // sit at 0.4 * w1 on either side of the trunk line.
            double x = 512 - w1 * 0.8 + 1.6 * w1 * (k + 0.5) / n;
            // The centre is one radius above the lower edge, so the bauble just touches it.
            svg.Circle({x, y1 - 22}, 22, baubles[static_cast<size_t>(k + t) % baubles.size()]);
        }
    }
    Polygon star;
    // Ten points alternate between the outer and inner radius in steps of 36 degrees. The first is
    // at -Pi / 2, which is straight up with y down, so a tip lands at (512, 78).
    for (int k = 0; k < 10; ++k)
        star.push_back(Polar({512, 140}, k % 2 == 0 ? 62 : 26, -Pi / 2 + Pi * k / 5));
    svg.PolygonShape(star, gold);
    svg.Comment("presents");
    double x = 170;
    for (int k = 0; k < 3; ++k) {
        double w = random.Uniform(130, 170), h = random.Uniform(100, 140);
        // The second present jumps to the right of the trunk, which spans 472 to 552, and the
        // third follows it. With widths of 150 they start at 170, 600 and 770.
        if (k == 1)
            x = 600;
        // Subtracting the height stands the presents on one line at y = 900, however tall they
        // are.
        Present(svg, x, 900 - h, w, h, baubles[static_cast<size_t>(k) % baubles.size()],
                baubles[static_cast<size_t>(k + 2) % baubles.size()]);
        x += w + 20;
    }
}

void HolidayGenerator::Eggs(SvgWriter& svg, uint64_t seed, double density) {
    Random random(seed);
    std::string sky = Palette::FromHsl(random.Uniform(180, 220), 0.5, 0.88);
    std::vector<std::string> greens = {Palette::FromHsl(100, 0.5, 0.6), Palette::FromHsl(115, 0.45, 0.47)};
    std::vector<std::string> paint =
        Palette::Make(random, 6, 300, random.Uniform(0, 360), {sky, greens[0], greens[1]});
    std::string wicker = "#c99a62", wickerDark = "#a8784a";
    svg.Comment("spring sky and hills");
    svg.Rect(2, 2, Canvas - 4, Canvas - 4, sky);
    SceneParts::Cloud(svg, {random.Uniform(150, 870), 170}, 240, CloudColor);
    svg.Path("M2 560 Q 300 440 620 540 T1022 520 L1022 1022 L2 1022 Z", greens[0]);
    svg.Comment("eggs behind the basket rim");
    // There are at least four eggs, so the division by eggs - 1 below cannot be by zero. The first
    // and last are centred near 250 and 774.
    int eggs = 4 + random.Below(3);
    for (int e = 0; e < eggs; ++e) {
        double cx = 250 + 524.0 * e / (eggs - 1) + random.Uniform(-10, 10),
               cy = 590 - (e % 2) * 50 - random.Uniform(0, 30);
        Polygon egg;
        for (int i = 0; i < 40; ++i) {
            double a = 2 * Pi * i / 40;
            // With y down, a negative sine is the upper half, which is stretched to 150. Even the
            // highest egg, at cy = 510, reaches down to 625, so the basket rim from 620 covers its
            // lower end.
            double ry = std::sin(a) < 0 ? 150 : 115; // pointed top, round bottom
            egg.push_back({cx + 95 * std::cos(a), cy + ry * std::sin(a)});
        }
        // Bands across the egg, each with a pattern of its own.
        std::vector<double> cuts = {cy - 160, cy - 70, cy - 10, cy + 50, cy + 130};
        // The whole egg gets a plain coat first, and the bands are laid over it.
        svg.PolygonShape(egg, paint[static_cast<size_t>(e) % paint.size()]);
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            // The egg is convex, so it can serve as the clipping window. The rectangle is wider
            // than the egg, 120 against 95 on each side, and the outer cuts lie beyond its ends,
            // so the bands together cover it from top to bottom.
            Polygon band = ClipConvex(RectPolygon(cx - 120, cuts[k], cx + 120, cuts[k + 1]), egg);
            if (band.size() < 3)
                continue;
            CellFill fill;
            const CellPattern patterns[] = {CellPattern::Stripes, CellPattern::Chevrons, CellPattern::Dots,
                                            CellPattern::Checker, CellPattern::Scales};
            fill.pattern = patterns[random.Below(5)];
            fill.angle = fill.pattern == CellPattern::Stripes ? Pi / 2 : 0;
            // Dots get 1.3 times the spacing of the other patterns: a draw of 36 at density 1
            // becomes 46.8.
            fill.spacing = random.Uniform(30, 42) / density * (fill.pattern == CellPattern::Dots ? 1.3 : 1);
            // Steps of two through the six paints give a band three different entries: egg 1, band
            // 2 takes 3, 5 and 1. The next band starts one paint further on.
            fill.colors = {paint[(e + k) % paint.size()], paint[(e + k + 2) % paint.size()],
                           paint[(e + k + 4) % paint.size()]};
            CellPatterns::Fill(svg, band, fill);
        }
    }
    svg.Comment("basket");
    CellFill weave;
    weave.pattern = CellPattern::Bricks;
    weave.spacing = 60 / density;
    weave.colors = {wicker, wicker, wickerDark};
    CellPatterns::Fill(svg, {{130, 640}, {894, 640}, {800, 930}, {224, 930}}, weave);
    // The rim is painted after the weave and spans 620 to 664, which hides the weave's upper edge
    // at 640.
    svg.Rect(110, 620, 804, 44, wickerDark);
    svg.Comment("grass");
    int blades = static_cast<int>(26 * density);
    // Half a blade's share of the width, so the bases meet edge to edge. At density 1 there are 26
    // blades and half is about 19.6, which puts the first base from 2 to about 41.
    double half = (Canvas - 4) / blades / 2;
    for (int b = 0; b < blades; ++b) {
        double bx = 2 + (Canvas - 4) * (b + 0.5) / blades;
        svg.PolygonShape({{bx - half, 1022},
                          {bx + random.Uniform(-12, 12), 1022 - random.Uniform(60, 120)},
                          {bx + half, 1022}},
                         greens[static_cast<size_t>(b) % 2]);
    }
}

void HolidayGenerator::Pumpkins(SvgWriter& svg, uint64_t seed, double density) {
    Random random(seed);
    std::string night = Palette::FromHsl(random.Uniform(255, 285), 0.4, 0.38);
    std::string moon = "#fbeeb0", ground = Palette::FromHsl(30, 0.35, 0.35);
    std::vector<std::string> orange = {Palette::FromHsl(28, 0.85, 0.55), Palette::FromHsl(22, 0.8, 0.45),
                                       Palette::FromHsl(36, 0.9, 0.65)};
    std::vector<std::string> leaf = {Palette::FromHsl(100, 0.4, 0.45), Palette::FromHsl(85, 0.45, 0.58)};
    std::string stem = "#6b5a3a";
    svg.Comment("night, moon and stars");
    svg.Rect(2, 2, Canvas - 4, Canvas - 4, night);
    svg.Circle({random.Uniform(650, 850), random.Uniform(170, 240)}, 110, moon);
    Scatter(svg, random, static_cast<int>(12 * density), 420, 7, 12, moon);
    CellFill soil;
    soil.pattern = CellPattern::Stripes;
    soil.angle = Pi / 2 + 0.2;
    soil.spacing = 80 / density;
    soil.colors = {ground, Palette::FromHsl(30, 0.3, 0.47)};
    CellPatterns::Fill(svg, RectPolygon(2, 640, Canvas - 2, Canvas - 2), soil);
    svg.Comment("pumpkins with ribs, stems and leaves");
    int count = 2 + random.Below(3);
    // Exactly one pumpkin is the big one. The others shrink by a further 15% when there are four,
    // since their columns are narrower.
    int big = random.Below(count);
    for (int p = 0; p < count; ++p) {
        double r = p == big ? random.Uniform(180, 215) : random.Uniform(105, 140) * (count > 3 ? 0.85 : 1);
        double x = 60 + (Canvas - 120) * (p + 0.5) / count + random.Uniform(-25, 25);
        // The foot of a pumpkin lies at 820 + 0.43 * r, and 30 lower for the big one, so larger
        // pumpkins stand further forward: r = 120 ends near 872 and a big one of r = 200 at 936.
        Point c{x, 820 - r * 0.35 + (p == big ? 30 : 0)};
        double ry = r * 0.78;
        SceneParts::VeinedLeaf(svg, {c.x, c.y - ry + 10}, -Pi / 2 - 0.9, r * 0.8, r * 0.16, leaf[0], leaf[1]);
        // The stem reaches 20 units below the top of the body. It and the leaf are painted before
        // the ribs so that the body covers their lower ends.
        svg.Rect(c.x - 14, c.y - ry - 40, 28, 60, stem);
        // Ribs: overlapping lobes side by side, the outer pairs first and a little shorter, so each
        // shows as a lens from top to bottom without thin tips.
        int pairs = static_cast<int>(std::lround(1 + density));
        // The divisor makes the outermost lobes end about at r. At density 1 there are two pairs,
        // so r = 130 gives a lobe of 50 and offsets of 80 and 40, close enough for neighbours to
        // overlap.
        double lobe = r / (pairs + 0.6);
        for (int k = pairs; k >= 1; --k) {
            double offset = (r - lobe) * k / pairs;
            double height = ry * (1.0 - 0.12 * k / pairs);
            for (double side : {-1.0, 1.0})
                svg.Ellipse({c.x + side * offset, c.y + ry - height}, lobe * 1.05, height, 0,
                            orange[static_cast<size_t>(k) % 3]);
        }
        // The middle lobe comes last and at full height, in front of the pairs.
        svg.Ellipse(c, lobe * 1.1, ry, 0, orange[0]);
    }
    svg.Comment("vine");
    SceneParts::Stem(svg, {2, 960}, {1022, 940}, 18, -50, leaf[0]);
    for (int k = 0; k < static_cast<int>(6 * density); ++k) {
        // The leaves run from 80 to 940 in equal steps, 172 apart for six leaves. The floor of 1
        // keeps the divisor from reaching zero when density allows only one leaf.
        double x = 80 + 860.0 * k / std::max(1.0, 6 * density - 1);
        SceneParts::VeinedLeaf(svg, {x, 955}, -Pi / 2 + random.Uniform(-0.9, 0.9), 90, 18, leaf[0], leaf[1]);
    }
}

void HolidayGenerator::Snowman(SvgWriter& svg, uint64_t seed, double density) {
    Random random(seed);
    std::string sky = Palette::FromHsl(random.Uniform(195, 225), 0.45, 0.78);
    std::string snow = SnowColor, shade = "#d6e2f0", coal = "#4a4450", carrot = "#f08a32";
    std::vector<std::string> wool = Palette::Make(random, 3, 60, random.Uniform(0, 360), {sky, snow, shade});
    std::vector<std::string> firs = {Palette::FromHsl(150, 0.35, 0.4), Palette::FromHsl(140, 0.3, 0.52)};
    svg.Comment("winter sky, snowfall and firs");
    svg.Rect(2, 2, Canvas - 4, Canvas - 4, sky);
    Scatter(svg, random, static_cast<int>(22 * density), 700, 8, 14, snow);
    for (int k = 0; k < 4; ++k) {
        // Two firs stand on the left at 90 and 240, and two on the right at 780 and 930.
        double x = k < 2 ? 90 + 150 * k : 780 + 150 * (k - 2);
        double h = random.Uniform(300, 400);
        for (int t = 0; t < 3; ++t) {
            // A tier is 0.38 * h tall but the next starts only 0.28 * h lower, so they overlap by
            // a tenth of the height: 35 units for h = 350.
            double y = 780 - h + t * h * 0.28, w = 60 + 35 * t;
            svg.PolygonShape({{x, y}, {x + w, y + h * 0.38}, {x - w, y + h * 0.38}},
                             firs[static_cast<size_t>(t) % 2]);
        }
    }
    svg.Path("M2 760 Q 512 680 1022 760 L1022 1022 L2 1022 Z", snow);
    svg.Path("M2 900 Q 600 840 1022 900 L1022 1022 L2 1022 Z", shade);
    svg.Comment("snowman");
    // Everything of the snowman is drawn around x = 512 and moved by dx.
    const double dx = random.Uniform(-150, 150);
    // Only x is shifted. Coordinates of the snowman that skip X would stay behind when dx is not
    // zero.
    auto X = [dx](double x) { return x + dx; };
    svg.Circle({X(512), 760}, 190, snow);
    // The balls overlap so that the body has no gaps: the lower one starts at 570 and the middle
    // one ends at 640, while the head ends at 400 and the middle starts at 360.
    svg.Circle({X(512), 500}, 140, snow);
    svg.Circle({X(512), 300}, 100, snow);
    for (int k = 0; k < 3; ++k)
        svg.Circle({X(512), 440.0 + 60 * k}, 14, coal);
    svg.Circle({X(478), 280}, 12, coal);
    svg.Circle({X(546), 280}, 12, coal);
    svg.Path(SvgWriter::Join({"M", P({X(505), 300}), " L", P({X(620), 325}), " L", P({X(505), 328}), " Z"}),
             carrot);
    svg.Comment("knitted scarf and hat");
    CellFill knit;
    knit.pattern = CellPattern::Chevrons;
    knit.angle = 0;
    knit.spacing = 34 / density;
    knit.colors = {wool[0], wool[1], wool[2]};
    // The scarf lies across the neck from 370 to 420, over the join of head and middle ball, so it
    // must follow both.
    CellPatterns::Fill(svg, {{X(420), 370}, {X(604), 370}, {X(610), 420}, {X(414), 420}}, knit);
    // The tail and the hat are copies of knit, so they take over its spacing and colours. Changes
    // to those belong above this line to reach all three pieces.
    CellFill tail = knit;
    tail.angle = Pi / 2;
    CellPatterns::Fill(svg, {{X(540), 410}, {X(600), 410}, {X(620), 560}, {X(560), 570}}, tail);
    CellFill hat = knit;
    hat.pattern = CellPattern::Stripes;
    hat.angle = 0;
    // The brim at 230 is 30 below the top of the head, so the hat sits on it, and the bobble
    // painted next overlaps the hat's upper edge at 120.
    CellPatterns::Fill(svg, {{X(430), 230}, {X(594), 230}, {X(560), 120}, {X(464), 120}}, hat);
    svg.Circle({X(512), 112}, 30, wool[2]);
}

} // namespace ArtGen
