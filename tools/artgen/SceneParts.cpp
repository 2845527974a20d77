/*
 * Turns a position and a few sizes into outlines made of quadratic and cubic Bezier curves or
 * point lists. The methods share no state: some return path data or a polygon for the caller to
 * paint, the others paint straight into the given writer, where later shapes cover earlier ones.
 * Control points are placed beyond the wanted outline, since a Bezier curve is pulled towards them
 * without reaching them.
 */
#include "SceneParts.h"

#include <cmath>

namespace ArtGen {
namespace {
std::string P(Point p) {
    return SvgWriter::Coordinates(p);
}
} // namespace

// Scales first and rotates second, so rx and ry run along the turned axes. The first point is not
// repeated at the end; with n = 36 the points are 10 degrees apart in parameter.
Polygon SceneParts::EllipsePolygon(Point c, double rx, double ry, double rotation, int n) {
    Polygon polygon;
    double cr = std::cos(rotation), sr = std::sin(rotation);
    for (int i = 0; i < n; ++i) {
        double a = 2 * Pi * i / n;
        double x = rx * std::cos(a), y = ry * std::sin(a);
        polygon.push_back({c.x + x * cr - y * sr, c.y + x * sr + y * cr});
    }
    return polygon;
}

// c is the middle of the flat base, not of the cloud. At width 100, h is 22 and the highest lobe
// rises about 45 above c.y, although its control point lies 53 above.
void SceneParts::Cloud(SvgWriter& svg, Point c, double width, const std::string& fill) {
    double h = width * 0.22;
    double x0 = c.x - width / 2, x1 = c.x + width / 2;
    svg.Path(SvgWriter::Join({"M", P({x0, c.y}), " Q", P({x0, c.y - h}), " ", P({x0 + width * 0.22, c.y - h}),
                              " Q", P({x0 + width * 0.3, c.y - 2.2 * h}), " ", P({c.x, c.y - 1.9 * h}), " Q",
                              P({x1 - width * 0.18, c.y - 2.4 * h}), " ", P({x1 - width * 0.2, c.y - h}),
                              " Q", P({x1, c.y - h}), " ", P({x1, c.y}), " Z"}),
             fill);
}

void SceneParts::Sun(SvgWriter& svg, Point c, double r, int rays, const std::string& rayFill,
                     const std::string& discFill) {
    for (int k = 0; k < rays; ++k) {
        double a = 2 * Pi * k / rays;
        // Half the angle of a ray's base. With 12 rays, 30 degrees apart, w is 10.5, leaving gaps
        // of 9 degrees.
        double w = Pi / rays * 0.7;
        svg.PolygonShape({Polar(c, r * 0.9, a - w), Polar(c, r * 1.55, a), Polar(c, r * 0.9, a + w)},
                         rayFill);
    }
    // Painted last, so it hides the ray bases, which start inside it at 0.9 r.
    svg.Circle(c, r, discFill);
}

std::string SceneParts::LeafPath(Point base, double angle, double length, double width) {
    Point tip = Polar(base, length, angle);
    Point mid = Polar(base, length * 0.45, angle);
    // A quadratic curve bulges half as far as its control point: width 20 puts the controls 20 to
    // each side and the edges 10, so the leaf is 20 wide.
    Point left = Polar(mid, width, angle - Pi / 2), right = Polar(mid, width, angle + Pi / 2);
    return SvgWriter::Join({"M", P(base), " Q", P(left), " ", P(tip), " Q", P(right), " ", P(base), " Z"});
}

std::string SceneParts::RoundPetalPath(Point base, double angle, double length, double width) {
    Point tip = Polar(base, length, angle);
    Point l1 = Polar(Polar(base, length * 0.5, angle), width * 0.9, angle - Pi / 2);
    Point r1 = Polar(Polar(base, length * 0.5, angle), width * 0.9, angle + Pi / 2);
    // These controls lie slightly past the tip, which blunts it. The petal comes out about 1.24
    // times width across.
    Point l2 = Polar(Polar(base, length * 1.05, angle), width * 0.75, angle - Pi / 2);
    Point r2 = Polar(Polar(base, length * 1.05, angle), width * 0.75, angle + Pi / 2);
    return SvgWriter::Join(
        {"M", P(base), " C", P(l1), " ", P(l2), " ", P(tip), " C", P(r2), " ", P(r1), " ", P(base), " Z"});
}

// Both halves close along the straight line from base to tip, and their outlines there form the
// midrib. The doubled offset makes each half width wide, so the whole leaf is twice as wide as
// LeafPath's.
void SceneParts::VeinedLeaf(SvgWriter& svg, Point base, double angle, double length, double width,
                            const std::string& a, const std::string& b) {
    Point tip = Polar(base, length, angle);
    Point mid = Polar(base, length * 0.45, angle);
    Point left = Polar(mid, width * 2, angle - Pi / 2), right = Polar(mid, width * 2, angle + Pi / 2);
    svg.Path(SvgWriter::Join({"M", P(base), " Q", P(left), " ", P(tip), " Z"}), a);
    svg.Path(SvgWriter::Join({"M", P(base), " Q", P(right), " ", P(tip), " Z"}), b);
}

void SceneParts::Stem(SvgWriter& svg, Point a, Point b, double w, double bend, const std::string& fill) {
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // Avoids dividing by a zero length below.
    if (len < 1)
        return;
    double nx = -dy / len, ny = dx / len;
    // The curve's middle moves by half of bend: from (0, 0) to (100, 0) with bend 40 the control
    // is (50, 40) and the curve passes (50, 20).
    Point m{(a.x + b.x) / 2 + nx * bend, (a.y + b.y) / 2 + ny * bend};
    svg.Path(
        SvgWriter::Join(
            {"M", P({a.x + nx * w / 2, a.y + ny * w / 2}), " Q", P({m.x + nx * w / 2, m.y + ny * w / 2}), " ",
             P({b.x + nx * w / 2, b.y + ny * w / 2}), " L", P({b.x - nx * w / 2, b.y - ny * w / 2}), " Q",
             P({m.x - nx * w / 2, m.y - ny * w / 2}), " ", P({a.x - nx * w / 2, a.y - ny * w / 2}), " Z"}),
        fill);
}

} // namespace ArtGen
