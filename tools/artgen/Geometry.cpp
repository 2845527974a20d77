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
    if (std::abs(twiceArea) < 1e-9) {
        Point mean;
        for (const Point& p : polygon) {
            mean.x += p.x / static_cast<double>(polygon.size());
            mean.y += p.y / static_cast<double>(polygon.size());
        }
        return mean;
    }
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
        if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) {
            double t = dp / (dp - dq);
            out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
        }
    }
    return out;
}

Polygon ClipRect(const Polygon& polygon, double x0, double y0, double x1, double y1) {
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
        double d = std::abs((q.x - p.x) * (p.y - c.y) - (p.x - c.x) * (q.y - p.y)) / len;
        best = std::min(best, d);
    }
    return best;
}

} // namespace ArtGen
