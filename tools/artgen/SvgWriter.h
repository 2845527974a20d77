#pragma once
// Builds the text of one picture in the house style: a Canvas x Canvas view box, every shape
// filled and outlined by the same dark stroke, shapes painted in the order they are added.
#include "Geometry.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace ArtGen {

class SvgWriter {
public:
    static constexpr double StrokeWidth = 4.0;
    // Fills closer than this (CIE 1976 delta E) are written as one colour (see MergedFills).
    static constexpr double MinFillDeltaE = 8.5;

    void Comment(const std::string& text);
    void Rect(double x, double y, double w, double h, const std::string& fill);
    void Circle(Point c, double r, const std::string& fill);
    // An ellipse turned by rotation degrees (clockwise on screen) about its centre.
    void Ellipse(Point c, double rx, double ry, double rotation, const std::string& fill);
    void PolygonShape(const Polygon& polygon, const std::string& fill);
    // A path of raw SVG path data, closed by the caller.
    void Path(const std::string& d, const std::string& fill);
    // Appends the shapes of other (painted after the shapes already here).
    void Append(const SvgWriter& other) { body += other.body; }
    bool Empty() const { return body.empty(); }
    std::string Text() const;
    // Writes to a temporary name beside path, then renames it over path, so a reader never sees a
    // half-written file. False (with a message on stderr) when the file cannot be written.
    bool WriteFile(const std::string& path) const;

    static std::string Number(double v);
    // Concatenates the pieces (one allocation; also keeps GCC 12's -Wrestrict false positive on
    // "literal" + std::string away).
    static std::string Join(std::initializer_list<std::string_view> pieces);
    static std::string Coordinates(Point p);

private:
    static std::string MergedFills(const std::string& body);
    std::string body;
};

} // namespace ArtGen
