/*
 * Paints a bird on a branch as layered SVG shapes, all derived from one seeded random sequence and
 * the density. Colours are drawn first, then the layout, and only then is anything painted,
 * because the backdrop needs to know which areas later shapes will cover. Painting runs from back
 * to front: backdrop, clouds, tail, branch, feet, body, wing, head. Later layers hide the roots of
 * earlier ones, so the order of the blocks matters as much as the coordinates. Adding, removing or
 * moving a random draw changes everything drawn after it for the same seed.
 */
#include "BirdGenerator.h"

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

// Plumage: back and wing, breast, head, accents (tail tips, cheek), beak.
struct Plumage {
    // Hues in degrees; tone adds the saturation and lightness.
    double back, breast, head, accent;
};

} // namespace

SvgWriter BirdGenerator::Generate(uint64_t seed, double density) {
    Random random(seed);
    const Plumage species[] = {
        {215, 25, 215, 45},  // robin-like: blue-grey back, orange breast
        {205, 55, 210, 0},   // tit: blue back, yellow breast
        {120, 55, 0, 210},   // parrot: green, yellow, red head, blue accents
        {355, 10, 355, 40},  // cardinal: red all over
        {190, 25, 195, 210}, // kingfisher: teal, orange breast
        {280, 320, 260, 50}, // fantasy: violet and pink
    };
    // The species follows the seed, so consecutive seeds never repeat one; the draw keeps the
    // random sequence (and so the layout) of every seed as it was.
    random.Below(6);
    // Seed 8 gives 8 % 6 = 2, the parrot.
    const Plumage& p = species[seed % 6];
    // Each call takes one draw and shifts the hue by up to 8 degrees. The result may leave 0 to
    // 360: the cardinal's third back tone can reach 355 + 10 + 8 = 373. Calls inside a braced list
    // run left to right, so the draw order is fixed.
    auto tone = [&](double hue, double s, double l) {
        return Palette::FromHsl(hue + random.Uniform(-8, 8), s, l);
    };
    std::vector<std::string> back = {tone(p.back, 0.55, 0.5), tone(p.back, 0.5, 0.64),
                                     tone(p.back + 10, 0.45, 0.78)};
    std::vector<std::string> breast = {tone(p.breast, 0.75, 0.62), tone(p.breast + 8, 0.7, 0.75),
                                       tone(p.breast - 6, 0.65, 0.86)};
    std::string head = tone(p.head, 0.55, 0.56);
    std::string accent = tone(p.accent, 0.7, 0.6);
    std::string beak = "#f2b632", eyeWhite = IvoryColor, eye = "#3a2e39";
    double skyHue = random.Uniform(0, 360);
    // Colours taken so far, handed to each Palette::Make call below. The sky has to be added
    // before the greens are made, and the greens before the bark.
    std::vector<std::string> used = back;
    used.insert(used.end(), breast.begin(), breast.end());
    used.insert(used.end(), {head, accent, beak, eyeWhite, eye});
    std::vector<std::string> sky = {Palette::FromHsl(skyHue, 0.45, 0.88),
                                    Palette::FromHsl(skyHue + 20, 0.4, 0.78)};
    used.insert(used.end(), sky.begin(), sky.end());
    std::vector<std::string> greens = Palette::Make(random, 2, 40, 110, used);
    used.insert(used.end(), greens.begin(), greens.end());
    std::string bark = Palette::Make(random, 1, 20, 28, used)[0];

    const double dir = random.Chance(0.5) ? 1 : -1; // the way the bird faces
    // Mirrors an offset from the canvas centre by the facing direction, so one set of numbers
    // serves both ways: X(170) is 682 facing right and 342 facing left.
    auto X = [&](double dx) { return Canvas / 2 + dir * dx; };
    SvgWriter svg;
    // The layout first, so the backdrop's dots can keep clear of everything painted over them.
    double bodyRx = random.Uniform(190, 230), bodyRy = random.Uniform(135, 165);
    Point body{X(-20), random.Uniform(480, 540)};
    // SVG y grows downward, so the negative angle of a bird facing right lifts its breast end; dir
    // mirrors this for the other side.
    double tilt = -dir * random.Uniform(0.25, 0.45);
    double branchY = body.y + bodyRy + 40;
    double branchBend = random.Uniform(-30, 30);
    Point headAt{X(170), body.y - 150};
    int tail = 5 + random.Below(3);
    double tailLength = random.Uniform(260, 340);
    Point tailBase{X(-170), body.y + 60};
    struct Leaf {
        Point base;
        double angle, length, width;
    };
    std::vector<Leaf> leafList;
    // Truncated, so density 1 gives 7 leaves. A density below 1/7 gives none, and the loop that
    // divides by leaves never runs.
    int leaves = static_cast<int>(7 * density);
    for (int k = 0; k < leaves; ++k) {
        double x = 40 + (Canvas - 80) * (k + 0.5) / leaves;
        // Follows the straight line between the ends of the branch painted later, from branchY +
        // 40 at the left to branchY - 10 at the right; the bend is not counted.
        double y = branchY + 40 - 50 * x / Canvas;
        bool up = k % 2 == 0;
        leafList.push_back({{x, y},
                            (up ? -Pi / 2 : Pi / 2) + random.Uniform(-0.8, 0.8),
                            random.Uniform(120, 170),
                            random.Uniform(22, 30)});
    }
    std::vector<Point> clouds;
    std::vector<double> cloudWidths;
    for (int k = 0; k < 2; ++k) {
        // The first cloud lies at y 110 to 220, the second 620 lower, at 730 to 840.
        clouds.push_back({random.Uniform(150, 870), random.Uniform(110, 220) + 620 * k});
        cloudWidths.push_back(random.Uniform(170, 240));
    }

    svg.Comment("backdrop");
    CellFill backdrop;
    backdrop.pattern = random.Chance(0.5) ? CellPattern::Dots : CellPattern::Fan;
    // density divides this and the feather spacings, so it must be above zero; a higher value
    // gives smaller, more numerous pieces.
    backdrop.spacing = (backdrop.pattern == CellPattern::Dots ? 140 : 200) / density;
    backdrop.angle = random.Uniform(0, Pi);
    backdrop.colors = {sky[0], sky[1]};
    // The avoid areas must be convex, as they are tested with InsideConvex. Only the Dots pattern
    // reads them; a Fan backdrop runs underneath the bird.
    backdrop.avoid.push_back(SceneParts::EllipsePolygon(body, bodyRx + 20, bodyRy + 20, tilt, 24));
    backdrop.avoid.push_back(SceneParts::EllipsePolygon(headAt, 130, 120, 0, 24));
    backdrop.avoid.push_back(
        {{2, branchY + 10}, {Canvas - 2, branchY - 40}, {Canvas - 2, branchY + 40}, {2, branchY + 90}});
    backdrop.avoid.push_back({tailBase, Polar(tailBase, tailLength, (dir > 0 ? Pi : 0) + dir * 0.75),
                              Polar(tailBase, tailLength, (dir > 0 ? Pi : 0) + dir * 0.3)});
    for (const Leaf& leaf : leafList) {
        // A four-cornered outline of the leaf: base, one side, tip, other side, widest at 45% of
        // its length. The corners go round in order, which keeps it convex.
        Point mid = Polar(leaf.base, leaf.length * 0.45, leaf.angle);
        backdrop.avoid.push_back({leaf.base, Polar(mid, leaf.width * 2, leaf.angle - Pi / 2),
                                  Polar(leaf.base, leaf.length, leaf.angle),
                                  Polar(mid, leaf.width * 2, leaf.angle + Pi / 2)});
    }
    for (size_t k = 0; k < clouds.size(); ++k)
        backdrop.avoid.push_back(RectPolygon(clouds[k].x - cloudWidths[k] / 2,
                                             clouds[k].y - cloudWidths[k] * 0.55,
                                             clouds[k].x + cloudWidths[k] / 2, clouds[k].y));
    CellPatterns::Fill(svg, RectPolygon(2, 2, Canvas - 2, Canvas - 2), backdrop);
    for (size_t k = 0; k < clouds.size(); ++k)
        SceneParts::Cloud(svg, clouds[k], cloudWidths[k], CloudColor);

    svg.Comment("tail feathers");
    for (int k = 0; k < tail; ++k) {
        // Centres the fan on its middle feather. With 5 feathers spread runs from -0.18 to 0.18
        // radians, and the outermost are 18% shorter than the middle one.
        double spread = (k - (tail - 1) / 2.0) * 0.09;
        double a = (dir > 0 ? Pi : 0) - dir * (-0.55 + spread);
        svg.Path(SceneParts::RoundPetalPath(tailBase, a, tailLength * (1 - std::abs(spread)), 30),
                 k % 2 == 0 ? back[0] : accent);
    }

    svg.Comment("branch and leaves");
    SceneParts::Stem(svg, {2, branchY + 40}, {Canvas - 2, branchY - 10}, 44, branchBend, bark);
    for (const Leaf& leaf : leafList)
        SceneParts::VeinedLeaf(svg, leaf.base, leaf.angle, leaf.length, leaf.width, greens[0], greens[1]);

    svg.Comment("feet");
    for (int k = 0; k < 2; ++k) {
        double x = X(-40 + 70 * k);
        // Each leg is 72 units tall whatever the body size, since branchY already contains body.y
        // + bodyRy: 20 + 40 + 12. The body is painted afterwards over the tops.
        svg.PolygonShape({{x - 10, body.y + bodyRy - 20},
                          {x + 10, body.y + bodyRy - 20},
                          {x + 16, branchY + 12},
                          {x - 16, branchY + 12}},
                         beak);
    }

    svg.Comment("body with breast feathers");
    Polygon bodyShape = SceneParts::EllipsePolygon(body, bodyRx, bodyRy, tilt, 40);
    CellFill feathers;
    feathers.pattern = CellPattern::Scales;
    feathers.angle = tilt;
    feathers.spacing = 58 / density;
    // breast[0] is both the base and the last piece colour, so the feathers cycle through all
    // three tones and gaps show the first.
    feathers.colors = {breast[0], breast[1], breast[2], breast[0]};
    CellPatterns::Fill(svg, bodyShape, feathers);

    svg.Comment("wing: coverts and flight feathers");
    Point wing{X(-60), body.y - 20};
    double wingTilt = tilt + dir * 0.18;
    int flight = 5 + random.Below(3);
    // Painted before the wing's ellipse, which covers their roots 40 units from its centre. Each
    // feather is turned 0.07 radians further and loses 12 units of length, besides its random
    // part.
    for (int k = 0; k < flight; ++k) {
        double a = (dir > 0 ? Pi : 0) - dir * (-0.35 + 0.07 * k) + wingTilt;
        svg.Path(SceneParts::LeafPath(Polar(wing, 40, a), a, random.Uniform(230, 270) - 12 * k, 30),
                 k % 2 == 0 ? back[0] : back[1]);
    }
    Polygon wingShape = SceneParts::EllipsePolygon(wing, 165, 88, wingTilt, 36);
    CellFill coverts;
    coverts.pattern = CellPattern::Scales;
    // The quarter turn runs the rows of coverts across the wing, while the breast rows run along
    // the body.
    coverts.angle = wingTilt + Pi / 2;
    coverts.spacing = 74 / density;
    coverts.colors = {back[1], back[0], back[1], back[2]};
    CellPatterns::Fill(svg, wingShape, coverts);

    svg.Comment("head");
    double headR = random.Uniform(92, 108);
    // Both base corners lie inside the head circle painted later, so only the front of the
    // triangle shows. With headR 100 the head ends at offset 270 and the tip reaches 365.
    svg.Path(SvgWriter::Join({"M", SvgWriter::Coordinates({X(175 + headR * 0.8), headAt.y - 8}), " L",
                              SvgWriter::Coordinates({X(175 + headR + 90), headAt.y + 14}), " L",
                              SvgWriter::Coordinates({X(175 + headR * 0.75), headAt.y + 40}), " Z"}),
             beak);
    if (random.Chance(0.45)) {
        // Crest feathers start at 0.6 of the head radius, hidden by the circle below, and lean
        // further back with each k.
        for (int k = 0; k < 3; ++k)
            svg.Path(SceneParts::LeafPath(Polar(headAt, headR * 0.6, -Pi / 2 - dir * (0.5 + 0.35 * k)),
                                          -Pi / 2 - dir * (0.6 + 0.35 * k), 90, 22),
                     k == 1 ? accent : head);
    }
    svg.Circle(headAt, headR, head);
    svg.Circle({X(150), headAt.y + 40}, headR * 0.42, breast[1]);
    svg.Circle({X(200), headAt.y - 18}, 26, eyeWhite);
    // The pupil sits 6 units nearer the beak than the white, so the bird looks ahead.
    svg.Circle({X(206), headAt.y - 18}, 13, eye);
    return svg;
}

} // namespace ArtGen
