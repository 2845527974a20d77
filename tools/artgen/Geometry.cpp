/*
 * Builds and measures polygons kept as plain vertex lists, in which the last point joins back to
 * the first. Clipping to a half-plane is the core step: rectangle clips, convex clips and Voronoi
 * cells are chains of it, and relaxation alternates Voronoi cells with centroids. The functions
 * share no state. Clips signal that nothing is left by returning fewer than three points, so
 * callers test the size before using a result.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ArtGen {

Point Polar(Point c, double r, double a) {
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

double Distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

double Area(const Polygon& polygon) {
    double sum = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[(i + 1) % polygon.size()];
        sum += p.x * q.y - q.x * p.y;
    }
    // The shoelace sum is signed by winding, and taking its absolute value makes both windings
    // give the same area. An empty polygon gives 0.
    return std::abs(sum) * 0.5;
}

Point Centroid(const Polygon& polygon) {
    double cx = 0, cy = 0, twiceArea = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[(i + 1) % polygon.size()];
        double cross = p.x * q.y - q.x * p.y;
        twiceArea += cross;
        cx += (p.x + q.x) * cross;
        cy += (p.y + q.y) * cross;
    }
    // A polygon squeezed to a line or a point has almost no area to divide by, so the plain mean
    // of its vertices stands in. An empty polygon ends here too and gives (0, 0).
    if (std::abs(twiceArea) < 1e-9) {
        Point mean;
        for (const Point& p : polygon) {
            mean.x += p.x / static_cast<double>(polygon.size());
            mean.y += p.y / static_cast<double>(polygon.size());
        }
        return mean;
    }
    // The divisor is six times the signed area. Its sign matches that of the sums above, so the
    // winding cancels out.
    return {cx / (3 * twiceArea), cy / (3 * twiceArea)};
}

Polygon ClipHalfPlane(const Polygon& polygon, double a, double b, double c) {
    Polygon out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[(i + 1) % polygon.size()];
        double dp = a * p.x + b * p.y - c;
        double dq = a * q.x + b * q.y - c;
        if (dp <= 0)
            out.push_back(p);
        // The strict signs keep a vertex lying exactly on the line from being added twice, and
        // they keep dp - dq away from zero. With dp = -1 and dq = 3, t is 0.25, a quarter of the
        // way from p to q.
        if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) {
            double t = dp / (dp - dq);
            out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
        }
    }
    return out;
}

Polygon ClipRect(const Polygon& polygon, double x0, double y0, double x1, double y1) {
    // A lower bound is passed with its signs flipped: -x <= -x0 means x >= x0.
    Polygon p = ClipHalfPlane(polygon, -1, 0, -x0);
    p = ClipHalfPlane(p, 1, 0, x1);
    p = ClipHalfPlane(p, 0, -1, -y0);
    return ClipHalfPlane(p, 0, 1, y1);
}

double CentroidClearance(const Polygon& polygon) {
    if (polygon.size() < 3)
        return 0;
    Point c = Centroid(polygon);
    double best = std::numeric_limits<double>::max();
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[(i + 1) % polygon.size()];
        double len = Distance(p, q);
        if (len < 1e-9)
            continue;
        // This measures to the infinite line through the edge, which is enough for a centroid
        // inside a convex polygon. EdgeDistance measures to the segment itself.
        double d = std::abs((q.x - p.x) * (p.y - c.y) - (p.x - c.x) * (q.y - p.y)) / len;
        best = std::min(best, d);
    }
    return best;
}

Polygon ClipConvex(const Polygon& polygon, const Polygon& window) {
    if (window.size() < 3)
        return {};
    // Orientation of the window decides which side of each edge is inside.
    double signedArea = 0;
    for (size_t i = 0; i < window.size(); ++i) {
        const Point& p = window[i];
        const Point& q = window[(i + 1) % window.size()];
        signedArea += p.x * q.y - q.x * p.y;
    }
    // For the window (0,0), (10,0), (10,10), (0,10) the sum is 200, so s is 1 and the first edge
    // gives -10y <= 0, which keeps y >= 0.
    double s = signedArea > 0 ? 1 : -1;
    Polygon out = polygon;
    for (size_t i = 0; i < window.size() && out.size() >= 3; ++i) {
        const Point& p = window[i];
        const Point& q = window[(i + 1) % window.size()];
        // Inside: cross(q - p, x - p) * s >= 0, written as a*x + b*y <= c.
        double a = s * (q.y - p.y), b = -s * (q.x - p.x);
        out = ClipHalfPlane(out, a, b, a * p.x + b * p.y);
    }
    return out.size() >= 3 ? out : Polygon{};
}

std::vector<Polygon> VoronoiCells(const std::vector<Point>& sites, const Polygon& window) {
    std::vector<Polygon> cells;
    cells.reserve(sites.size());
    for (size_t i = 0; i < sites.size(); ++i) {
        Polygon cell = window;
        for (size_t j = 0; j < sites.size() && cell.size() >= 3; ++j) {
            if (i == j)
                continue;
            // Keep the points nearer to site i: 2(sj - si) . p <= |sj|^2 - |si|^2.
            const Point& p = sites[i];
            const Point& q = sites[j];
            // Two sites at the same point give a half-plane of zeros that cuts nothing, so both
            // receive the same cell.
            cell = ClipHalfPlane(cell, 2 * (q.x - p.x), 2 * (q.y - p.y),
                                 q.x * q.x + q.y * q.y - p.x * p.x - p.y * p.y);
        }
        cells.push_back(cell.size() >= 3 ? cell : Polygon{});
    }
    return cells;
}

void Relax(std::vector<Point>& sites, const Polygon& window, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        // The cells are finished before a site moves, so a pass works from one set of positions. A
        // site with an empty cell stays put.
        std::vector<Polygon> cells = VoronoiCells(sites, window);
        for (size_t i = 0; i < sites.size(); ++i)
            if (cells[i].size() >= 3)
                sites[i] = Centroid(cells[i]);
    }
}

Polygon ScaleAbout(const Polygon& polygon, Point centre, double factor) {
    Polygon out;
    out.reserve(polygon.size());
    for (const Point& p : polygon)
        out.push_back({centre.x + (p.x - centre.x) * factor, centre.y + (p.y - centre.y) * factor});
    return out;
}

double EdgeDistance(const Polygon& polygon, Point c) {
    double best = std::numeric_limits<double>::max();
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[(i + 1) % polygon.size()];
        double dx = q.x - p.x, dy = q.y - p.y;
        double len2 = dx * dx + dy * dy;
        // Clamping t keeps the nearest point on the segment, and an edge of almost no length is
        // measured from its start.
        double t = len2 > 1e-12 ? std::clamp(((c.x - p.x) * dx + (c.y - p.y) * dy) / len2, 0.0, 1.0) : 0;
        best = std::min(best, Distance(c, {p.x + t * dx, p.y + t * dy}));
    }
    return best;
}

Polygon RectPolygon(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

} // namespace ArtGen
