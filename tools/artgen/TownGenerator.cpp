/*
 * Builds the picture back to front: SVG paints later shapes over earlier ones, so the sky comes
 * first, then the skyline, houses, trees and street. The choices come from one random stream, so
 * adding, removing or moving a draw changes the values that follow it for the same seed. The
 * height groundY ties the layers together: towers, walls, doors and trunks stand on it, and the
 * street starts there.
 */
#include "TownGenerator.h"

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

// The shutters lie outside the window, from x - 0.42w to x + 1.42w, so the caller must leave room
// for them. Both w and h must exceed 18 or the panes have no size.
void Window(SvgWriter& svg, double x, double y, double w, double h, const std::string& frame,
            const std::string& glass, const std::string& shutter, bool shutters) {
    if (shutters) {
        svg.Rect(x - w * 0.42, y, w * 0.4, h, shutter);
        svg.Rect(x + w * 1.02, y, w * 0.4, h, shutter);
    }
    svg.Rect(x, y, w, h, frame);
    // The frame shows between the panes as bars 6 wide: w = 84 gives panes of (84 - 18) / 2 = 33,
    // starting at 6 and 45.
    double m = 6;
    double pw = (w - 3 * m) / 2, ph = (h - 3 * m) / 2;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            svg.Rect(x + m + i * (pw + m), y + m + j * (ph + m), pw, ph, glass);
}

} // namespace

SvgWriter TownGenerator::Generate(uint64_t seed, double density) {
    Random random(seed);
    std::vector<std::string> walls = Palette::Make(random, 5, 90, random.Uniform(0, 60), {});
    std::vector<std::string> used = walls;
    std::vector<std::string> roofs = Palette::Make(random, 3, 50, random.Uniform(180, 260), used);
    used.insert(used.end(), roofs.begin(), roofs.end());
    std::string skyA = Palette::FromHsl(random.Uniform(190, 215), 0.5, 0.86);
    std::string skyB = Palette::FromHsl(random.Uniform(190, 215), 0.35, 0.75);
    std::string glass = "#bfe4f2", frame = IvoryColor, stone = "#c9c2b8", stoneDark = "#a39a92";
    std::string tree = Palette::FromHsl(110, 0.45, 0.55), treeDark = Palette::FromHsl(125, 0.45, 0.42);
    std::string trunk = "#8a6248", sun = "#ffd65c";

    SvgWriter svg;
    svg.Comment("sky, sun and clouds");
    svg.Rect(2, 2, Canvas - 4, Canvas - 4, skyA);
    svg.Circle({random.Uniform(120, 900), random.Uniform(100, 170)}, 62, sun);
    for (int k = 0; k < 3; ++k)
        SceneParts::Cloud(svg, {random.Uniform(100, 920), random.Uniform(130, 260)}, random.Uniform(150, 230),
                          CloudColor);
    svg.Comment("skyline behind");
    double groundY = random.Uniform(850, 880);
    for (double x = 2; x < Canvas - 2;) {
        double w = random.Uniform(70, 130);
        double h = random.Uniform(260, 420);
        // The last tower is cut at the border, but x still advances by its full width, which ends
        // the loop.
        svg.Rect(x, groundY - h, std::min(w, Canvas - 2 - x), h, skyB);
        x += w;
    }
    svg.Comment("houses");
    double x = 2;
    int index = 0;
    while (x < Canvas - 60) {
        double w = std::min(random.Uniform(190, 260), Canvas - 2 - x);
        // A rest under 120 is too narrow for another house, so this one takes it: with 300 left
        // and w = 200, the remaining 100 widens it to 300. The row thus ends at the right border
        // without a gap.
        if (Canvas - 2 - x - w < 120)
            w = Canvas - 2 - x;
        double h = random.Uniform(300, 440);
        double top = groundY - h;
        const std::string& wall = walls[static_cast<size_t>(index) % walls.size()];
        const std::string& wallB = walls[static_cast<size_t>(index + 2) % walls.size()];
        const std::string& roof = roofs[static_cast<size_t>(index) % roofs.size()];
        const std::string& roofB = roofs[static_cast<size_t>(index + 1) % roofs.size()];
        // Roof: a gable or a flat-topped hip; a chimney behind it.
        bool gable = random.Chance(0.6);
        double roofH = random.Uniform(120, 180);
        Polygon roofShape = gable ? Polygon{{x - 10, top}, {x + w / 2, top - roofH}, {x + w + 10, top}}
                                  : Polygon{{x - 10, top},
                                            {x + w * 0.22, top - roofH * 0.8},
                                            {x + w * 0.78, top - roofH * 0.8},
                                            {x + w + 10, top}};
        // Drawn before the roof, which then hides its lower part. With roofH = 150 it spans 52.5
        // to 142.5 above the wall top, so it rises 22.5 over the flat top of a hip at 120.
        svg.Rect(x + w * 0.68, top - roofH * 0.95, 34, roofH * 0.6, stoneDark);
        CellFill tiles;
        tiles.pattern = CellPattern::Scales;
        tiles.spacing = 46 / density;
        tiles.colors = {roof, roof, roofB};
        CellPatterns::Fill(svg, roofShape, tiles);
        CellFill bricks;
        bricks.pattern = random.Chance(0.75) ? CellPattern::Bricks : CellPattern::Stripes;
        bricks.angle = bricks.pattern == CellPattern::Stripes ? 0 : 0;
        bricks.spacing = (bricks.pattern == CellPattern::Bricks ? 44 : 36) / density;
        bricks.colors = {wall, wall, wallB};
        CellPatterns::Fill(svg, RectPolygon(x, top, x + w, groundY), bricks);
        // Windows in rows, with the door on the ground floor.
        int floors = h > 380 ? 3 : 2;
        // Of the 40 held back, 30 lies above the top floor and 10 below the lowest: h = 400 has
        // three floors of 120.
        double fh = (h - 40) / floors;
        int cols = w > 220 ? 2 : 1;
        bool shutters = random.Chance(0.5);
        double doorAt = cols == 2 ? random.Below(2) : 0;
        for (int f = 0; f < floors; ++f) {
            for (int c = 0; c < cols; ++c) {
                double ww = std::min(84.0, w / cols * 0.46), wh = fh * 0.6;
                double wx = x + w * (c + 0.5) / cols - ww / 2, wy = top + 30 + f * fh + (fh - wh) / 2;
                // Floors count from the top, so the last one is at street level.
                if (f == floors - 1 && c == doorAt) {
                    double dw = std::min(84.0, w / cols * 0.5), dh = fh * 0.85;
                    double dx = x + w * (c + 0.5) / cols - dw / 2;
                    // The left side rises to the springing of the arch, a half circle of radius dw
                    // / 2 crosses over, and the right side returns to the ground. With dh = 102
                    // and dw = 84 the arch starts 60 above the ground and peaks at 102.
                    svg.Path(
                        SvgWriter::Join({"M", SvgWriter::Coordinates({dx, groundY}), " L",
                                         SvgWriter::Coordinates({dx, groundY - dh + dw / 2}), " A",
                                         SvgWriter::Number(dw / 2), " ", SvgWriter::Number(dw / 2), " 0 0 1 ",
                                         SvgWriter::Coordinates({dx + dw, groundY - dh + dw / 2}), " L",
                                         SvgWriter::Coordinates({dx + dw, groundY}), " Z"}),
                        roofB);
                    svg.Circle({dx + dw * 0.78, groundY - dh * 0.42}, 8, sun);
                    continue;
                }
                // A window with shutters spans 1.84 ww, and 1.9 adds a small gap. At 0.46 of the
                // column that is 0.874 of its width, so a larger share must keep this test in
                // mind.
                Window(svg, wx, wy, ww, wh, frame, glass, roof, shutters && ww * 1.9 < w / cols);
            }
        }
        x += w;
        ++index;
    }
    svg.Comment("trees");
    // Trees stand at random places in front of the houses. The crown circles come after the trunk
    // and cover its top end.
    for (int k = 0; k < 2; ++k) {
        double tx = random.Uniform(120, 900);
        svg.Rect(tx - 14, groundY - 150, 28, 150, trunk);
        svg.Circle({tx - 40, groundY - 190}, 62, treeDark);
        svg.Circle({tx + 40, groundY - 200}, 66, tree);
        svg.Circle({tx, groundY - 250}, 70, tree);
    }
    svg.Comment("cobbled street");
    CellFill cobbles;
    cobbles.pattern = CellPattern::Bricks;
    cobbles.spacing = 52 / density;
    cobbles.colors = {stone, stone, stoneDark};
    // Doors and trunks end at groundY, so the street's upper edge meets them exactly.
    CellPatterns::Fill(svg, RectPolygon(2, groundY, Canvas - 2, Canvas - 2), cobbles);
    return svg;
}

} // namespace ArtGen
