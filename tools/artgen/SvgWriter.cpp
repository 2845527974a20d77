/*
 * Collects shapes as SVG elements in one growing string and turns it into a complete document on
 * request. Each drawing call appends to body, so call order is paint order. Elements carry only
 * their fill; the stroke comes from the group that Text wraps around them. Similar fills are
 * merged only in Text, on a copy, so layers joined with Append are compared together and body
 * keeps its original colours.
 */
#include "SvgWriter.h"

#include "Palette.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

namespace ArtGen {

// Rounds to a tenth and drops a trailing ".0": 12.04 becomes "12" and 12.06 becomes "12.1".
std::string SvgWriter::Number(double v) {
    char text[32];
    double rounded = std::round(v * 10.0) / 10.0;
    // Negative zero compares equal to 0, so -0.04, which rounds to it, is also caught here.
    if (rounded == 0)
        rounded = 0; // no "-0"
    std::snprintf(text, sizeof text, "%.1f", rounded);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0)
        s.resize(s.size() - 2);
    return s;
}

// The pieces may view temporaries such as Number's result, because those live until the calling
// expression ends.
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

// text goes in unescaped, and XML does not allow "--" inside a comment.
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

void SvgWriter::Ellipse(Point c, double rx, double ry, double rotation, const std::string& fill) {
    std::string turn;
    // A smaller turn would print as 0, so the attribute is left out. turn begins with the quote
    // that closes ry and leaves its own value open, for the quote before fill to close.
    if (std::abs(rotation) > 0.05)
        turn = Join({"\" transform=\"rotate(", Number(rotation), " ", Coordinates(c), ")"});
    body += Join({"    <ellipse cx=\"", Number(c.x), "\" cy=\"", Number(c.y), "\" rx=\"", Number(rx),
                  "\" ry=\"", Number(ry), turn, "\" fill=\"", fill, "\"/>\n"});
}

void SvgWriter::PolygonShape(const Polygon& polygon, const std::string& fill) {
    // Fewer than three points enclose no area, so nothing is painted.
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

// Works on the text in two passes: the first decides a replacement for each distinct colour, the
// second applies it. Only fills written as # and six hex digits are handled correctly, as seven
// characters are taken from the # on.
std::string SvgWriter::MergedFills(const std::string& body) {
    // Colours in first-use order; each later colour closer than MinFillDeltaE to an earlier kept one
    // is painted in that one instead, so every palette colour of the level is one a player can
    // tell apart from the others.
    std::vector<std::string> kept;
    // Also marks the colours already decided, so each is compared only once.
    std::map<std::string, std::string> replace;
    const std::string key = "fill=\"#";
    for (size_t at = body.find(key); at != std::string::npos; at = body.find(key, at + 1)) {
        std::string color = body.substr(at + key.size() - 1, 7);
        if (replace.count(color))
            continue;
        std::string to = color;
        // Takes the first kept colour that is close enough, not the nearest. Merged colours never
        // join kept, so a chain of small steps cannot drift: if B merges into A, C is compared
        // with A and not with B.
        for (const std::string& k : kept)
            if (Palette::DeltaE(k, color) < MinFillDeltaE) {
                to = k;
                break;
            }
        if (to == color)
            kept.push_back(color);
        replace[color] = to;
    }
    std::string out = body;
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
        std::string color = out.substr(at + key.size() - 1, 7);
        // Old and new colour have the same length, so the positions of later fills do not shift.
        out.replace(at + key.size() - 1, 7, replace[color]);
    }
    return out;
}

std::string SvgWriter::Text() const {
    std::string size = Number(Canvas);
    return Join({"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", size, "\" height=\"", size,
                 "\" viewBox=\"0 0 ", size, " ", size, "\">\n  <g stroke=\"", OutlineColor,
                 "\" stroke-width=\"", Number(StrokeWidth),
                 "\" stroke-linejoin=\"round\" stroke-linecap=\"round\">\n", MergedFills(body),
                 "  </g>\n</svg>\n"});
}

bool SvgWriter::WriteFile(const std::string& path) const {
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << Text();
        // Forces buffered data out, so that a failed write shows in the check below.
        out.flush();
        if (!out) {
            std::fprintf(stderr, "tintwork-artgen: cannot write %s\n", temporary.c_str());
            std::remove(temporary.c_str());
            return false;
        }
    }
    // The block above has ended, so the stream is closed before the file is renamed.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "tintwork-artgen: cannot rename %s to %s\n", temporary.c_str(), path.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace ArtGen
