#pragma once
// Plane geometry for the generators, in SVG user units (origin top-left, y down, the picture is
// Canvas x Canvas units).
#include <vector>

namespace ArtGen {

constexpr double Canvas = 1024.0;
constexpr double Pi = 3.14159265358979323846;

struct Point {
    double x = 0;
    double y = 0;
};

using Polygon = std::vector<Point>;

// The point at radius r and angle a (radians, 0 = right, growing clockwise on screen) around c.
Point Polar(Point c, double r, double a);
double Distance(Point a, Point b);
double Area(const Polygon& polygon);
Point Centroid(const Polygon& polygon);
// Keeps the part of a convex or concave polygon on the side where a*x + b*y <= c.
Polygon ClipHalfPlane(const Polygon& polygon, double a, double b, double c);
// Keeps the part inside the axis-aligned rectangle [x0, x1] x [y0, y1].
Polygon ClipRect(const Polygon& polygon, double x0, double y0, double x1, double y1);
// Radius of the largest circle centred at the centroid that stays inside a convex polygon: a cheap
// lower bound of the inscribed radius, used to drop slivers.
double CentroidClearance(const Polygon& polygon);
// Keeps the part of polygon inside the convex polygon window (either winding).
Polygon ClipConvex(const Polygon& polygon, const Polygon& window);
// Voronoi cells of sites inside the convex window, one per site in site order (a cell may be
// empty when its site lies outside the window).
std::vector<Polygon> VoronoiCells(const std::vector<Point>& sites, const Polygon& window);
// Lloyd relaxation: passes of moving every site to its cell's centroid, for even cells.
void Relax(std::vector<Point>& sites, const Polygon& window, int passes);
// polygon scaled by factor about centre.
Polygon ScaleAbout(const Polygon& polygon, Point centre, double factor);
// Distance from p to the nearest edge of polygon (positive whether p is inside or not).
double EdgeDistance(const Polygon& polygon, Point p);
// The rectangle [x0, x1] x [y0, y1] as a polygon.
Polygon RectPolygon(double x0, double y0, double x1, double y1);

} // namespace ArtGen
