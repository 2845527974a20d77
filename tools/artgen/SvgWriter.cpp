#include "SvgWriter.h"

#include "Palette.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace ArtGen {

std::string SvgWriter::Number(double v) {
    char text[32];
    double rounded = std::round(v * 10.0) / 10.0;
    if (rounded == 0)
        rounded = 0; // no "-0"
    std::snprintf(text, sizeof text, "%.1f", rounded);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0)
        s.resize(s.size() - 2);
    return s;
}

std::string SvgWriter::Join(std::initializer_list<std::string_view> pieces) {
    size_t size = 0;
    for (std::string_view piece : pieces)
        size += piece.size();
    std::string text;
    text.reserve(size);
    for (std::string_view piece : pieces)
        text.append(piece);
    return text;
}

std::string SvgWriter::Coordinates(Point p) {
    return Join({Number(p.x), " ", Number(p.y)});
}

void SvgWriter::Comment(const std::string& text) {
    body += Join({"    <!-- ", text, " -->\n"});
}

void SvgWriter::Rect(double x, double y, double w, double h, const std::string& fill) {
    body += Join({"    <rect x=\"", Number(x), "\" y=\"", Number(y), "\" width=\"", Number(w), "\" height=\"",
                  Number(h), "\" fill=\"", fill, "\"/>\n"});
}

void SvgWriter::Circle(Point c, double r, const std::string& fill) {
    body += Join({"    <circle cx=\"", Number(c.x), "\" cy=\"", Number(c.y), "\" r=\"", Number(r),
                  "\" fill=\"", fill, "\"/>\n"});
}

void SvgWriter::PolygonShape(const Polygon& polygon, const std::string& fill) {
    if (polygon.size() < 3)
        return;
    std::string d = Join({"M", Coordinates(polygon[0])});
    for (size_t i = 1; i < polygon.size(); ++i)
        d += Join({" L", Coordinates(polygon[i])});
    d += " Z";
    Path(d, fill);
}

void SvgWriter::Path(const std::string& d, const std::string& fill) {
    body += Join({"    <path d=\"", d, "\" fill=\"", fill, "\"/>\n"});
}

std::string SvgWriter::Text() const {
    std::string size = Number(Canvas);
    return Join({"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", size, "\" height=\"", size,
                 "\" viewBox=\"0 0 ", size, " ", size, "\">\n  <g stroke=\"", OutlineColor,
                 "\" stroke-width=\"", Number(StrokeWidth),
                 "\" stroke-linejoin=\"round\" stroke-linecap=\"round\">\n", body, "  </g>\n</svg>\n"});
}

bool SvgWriter::WriteFile(const std::string& path) const {
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << Text();
        out.flush();
        if (!out) {
            std::fprintf(stderr, "tintwork-artgen: cannot write %s\n", temporary.c_str());
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "tintwork-artgen: cannot rename %s to %s\n", temporary.c_str(), path.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace ArtGen
