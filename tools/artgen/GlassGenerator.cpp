/*
 * Scatters random sites over a square window, evens them out, and paints their Voronoi cells as
 * panes inside a four-piece frame. Where a cell's centroid falls relative to a motif decides which
 * of two colour groups it draws from. Panes are coloured in site order, and each looks back at the
 * neighbours already painted to avoid their colours. Cells and sites must match when colouring
 * starts, because neighbours are found from distances to the sites.
 */
#include "GlassGenerator.h"

#include "Palette.h"
#include "Random.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace ArtGen {
namespace {

constexpr double Frame = 46; // frame width, user units
constexpr double Lo = Frame; // the window: [Lo, Hi] x [Lo, Hi]
constexpr double Hi = Canvas - Frame;

// Motif membership in window coordinates u, v in [-1, 1] (v down).
bool InMotif(int motif, double u, double v) {
    double r = std::hypot(u, v);
    double a = std::atan2(v, u);
    // The round motifs compare r with a limit that swings with the angle: the sun's runs from 0.34
    // to 0.50 in eight waves, the flower's from 0.18 to 0.58 in six.
    switch (motif) {
    case 0: // sun
        return r < 0.42 + 0.08 * std::cos(8 * a);
    case 1: { // heart (v up inside the formula)
        double x = u * 1.25, y = -v * 1.25 + 0.25;
        double t = x * x + y * y - 0.5;
        return t * t * t - x * x * y * y * y < 0;
    }
    case 2: // five-point star
        // The offset of Pi / 2 turns one tip straight up, where the limit is 0.62. Between tips it
        // falls to 0.32, and the cube narrows the points.
        return r < 0.32 + 0.3 * std::pow(std::abs(std::cos(2.5 * (a + Pi / 2))), 3);
    case 3: // diamond
        return std::abs(u) * 0.9 + std::abs(v) * 0.7 < 0.55;
    default: // flower
        return r < 0.38 + 0.2 * std::cos(6 * a);
    }
}

std::vector<Polygon> VoronoiCells(const std::vector<Point>& sites) {
    std::vector<Polygon> cells;
    for (size_t i = 0; i < sites.size(); ++i) {
        Polygon cell = {{Lo, Lo}, {Hi, Lo}, {Hi, Hi}, {Lo, Hi}};
        for (size_t j = 0; j < sites.size() && cell.size() >= 3; ++j) {
            if (i == j)
                continue;
            // Keep the points nearer to site i: 2(sj - si) . p <= |sj|^2 - |si|^2.
            const Point& p = sites[i];
            const Point& q = sites[j];
            cell = ClipHalfPlane(cell, 2 * (q.x - p.x), 2 * (q.y - p.y),
                                 q.x * q.x + q.y * q.y - p.x * p.x - p.y * p.y);
        }
        // A cell may be stored with fewer than three points, which keeps cells and sites on the
        // same index. Users of the list skip such cells.
        cells.push_back(cell);
    }
    return cells;
}

// Cells i and j are neighbours when an edge of cell i lies on their bisector.
bool Neighbours(const Polygon& cell, const Point& si, const Point& sj) {
    for (size_t k = 0; k < cell.size(); ++k) {
        const Point& p = cell[k];
        const Point& q = cell[(k + 1) % cell.size()];
        // Edges shorter than one unit are ignored, so panes that meet almost at a corner may still
        // share a colour.
        if (Distance(p, q) < 1)
            continue;
        Point m{(p.x + q.x) / 2, (p.y + q.y) / 2};
        if (std::abs(Distance(m, si) - Distance(m, sj)) < 0.01)
            return true;
    }
    return false;
}

} // namespace

SvgWriter GlassGenerator::Generate(uint64_t seed, double density) {
    Random random(seed);
    double warmHue = random.Uniform(-20, 60);
    std::vector<std::string> warm = Palette::Make(random, 4, 50, warmHue, {});
    std::vector<std::string> cool = Palette::Make(random, 5, 90, warmHue + 180, warm);
    // Warm colours come first and cool ones after them, so a pane's colour index is its place in
    // its group plus the group's offset.
    std::vector<std::string> used = warm;
    used.insert(used.end(), cool.begin(), cool.end());
    std::vector<std::string> frameColors = Palette::Make(random, 2, 40, warmHue + 90, used);
    int motif = random.Below(5);

    int count = static_cast<int>((70 + random.Below(30)) * density);
    std::vector<Point> sites;
    for (int i = 0; i < count; ++i)
        sites.push_back({random.Uniform(Lo + 10, Hi - 10), random.Uniform(Lo + 10, Hi - 10)});
    std::vector<Polygon> cells;
    for (int pass = 0; pass < 3; ++pass) {
        cells = VoronoiCells(sites);
        for (size_t i = 0; i < sites.size(); ++i)
            if (cells[i].size() >= 3)
                sites[i] = Centroid(cells[i]);
    }
    // The last pass moved the sites after their cells were cut, so the cells are cut again.
    // Without this the bisector test in Neighbours would compare edges with the wrong sites.
    cells = VoronoiCells(sites);

    SvgWriter svg;
    svg.Comment("mitred frame");
    svg.PolygonShape({{2, 2}, {Canvas - 2, 2}, {Hi, Lo}, {Lo, Lo}}, frameColors[0]);
    svg.PolygonShape({{Canvas - 2, 2}, {Canvas - 2, Canvas - 2}, {Hi, Hi}, {Hi, Lo}}, frameColors[1]);
    svg.PolygonShape({{Canvas - 2, Canvas - 2}, {2, Canvas - 2}, {Lo, Hi}, {Hi, Hi}}, frameColors[0]);
    svg.PolygonShape({{2, Canvas - 2}, {2, 2}, {Lo, Lo}, {Lo, Hi}}, frameColors[1]);

    svg.Comment("window panes");
    std::vector<int> assigned(cells.size(), -1);
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].size() < 3)
            continue;
        Point centre = Centroid(cells[i]);
        // This maps the window onto [-1, 1]: x = 46 gives (46 - 512) / 466 = -1.
        double u = (centre.x - Canvas / 2) / (Canvas / 2 - Frame);
        double v = (centre.y - Canvas / 2) / (Canvas / 2 - Frame);
        bool inside = InMotif(motif, u, v);
        const std::vector<std::string>& group = inside ? warm : cool;
        int offset = inside ? 0 : static_cast<int>(warm.size());
        std::set<int> taken;
        // Only earlier panes have colours yet, so a pair is compared once, when its later pane is
        // painted.
        for (size_t j = 0; j < i; ++j)
            if (assigned[j] >= 0 && Neighbours(cells[i], sites[i], sites[j]))
                taken.insert(assigned[j]);
        int start = random.Below(static_cast<int>(group.size()));
        int pick = offset + start;
        // The search wraps around the group from a random start: with five cool colours, offset 4
        // and start 3, it tries 7, 8, 4, 5, 6. If the neighbours have taken them all, the starting
        // colour is used.
        for (int k = 0; k < static_cast<int>(group.size()); ++k) {
            int candidate = offset + (start + k) % static_cast<int>(group.size());
            if (!taken.count(candidate)) {
                pick = candidate;
                break;
            }
        }
        assigned[i] = pick;
        svg.PolygonShape(cells[i], used[static_cast<size_t>(pick)]);
    }
    return svg;
}

} // namespace ArtGen
