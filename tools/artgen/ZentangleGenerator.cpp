/*
 * Cuts the canvas into Voronoi cells around random sites and hands each usable cell to
 * CellPatterns with its own pattern, angle, spacing and colours. The sites are relaxed before the
 * cells are built, because the cells depend on their final places. One random stream feeds all the
 * steps, so their order is part of the result.
 */
#include "ZentangleGenerator.h"

#include "CellPatterns.h"
#include "Palette.h"
#include "Random.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ArtGen {

SvgWriter ZentangleGenerator::Generate(uint64_t seed, double density) {
    Random random(seed);
    std::vector<std::string> colors = Palette::Scheme(random, 9);
    SvgWriter svg;
    const Polygon window = RectPolygon(2, 2, Canvas - 2, Canvas - 2);

    int count = 6 + random.Below(6);
    std::vector<Point> sites;
    for (int i = 0; i < count; ++i)
        sites.push_back({random.Uniform(60, Canvas - 60), random.Uniform(60, Canvas - 60)});
    Relax(sites, window, 2);
    std::vector<Polygon> cells = VoronoiCells(sites, window);

    svg.Comment("tangle cells, each with a pattern of its own");
    int previous = -1;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].size() < 3)
            continue;
        CellFill fill;
        // Neighbouring cells in site order rarely share a pattern: never the same as the last.
        int pattern = random.Below(CellPatternCount);
        // The shift is 1 to count - 1, so it cannot come back to the same pattern: with a count of
        // 8, pattern 5 and a draw of 6 give 12 % 8 = 4.
        if (pattern == previous)
            pattern = (pattern + 1 + random.Below(CellPatternCount - 1)) % CellPatternCount;
        previous = pattern;
        fill.pattern = static_cast<CellPattern>(pattern);
        fill.angle = random.Uniform(0, Pi);
        fill.spacing = random.Uniform(46, 70) / density;
        if (fill.pattern == CellPattern::Dots)
            fill.spacing *= 1.25;
        if (fill.pattern == CellPattern::Web)
            fill.spacing *= 1.6;
        int first = random.Below(static_cast<int>(colors.size()));
        int shades = 2 + random.Below(2);
        // Steps of 3 keep the shades apart in the palette: of nine colours, first = 7 gives 7, 1,
        // 4, and a fourth entry is 7 again.
        for (int k = 0; k <= shades; ++k)
            fill.colors.push_back(colors[static_cast<size_t>(first + k * 3) % colors.size()]);
        CellPatterns::Fill(svg, cells[i], fill);
    }
    return svg;
}

} // namespace ArtGen
