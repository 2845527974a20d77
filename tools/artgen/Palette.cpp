/*
 * Makes sets of colours that can be told apart. Make draws random hue, saturation and lightness,
 * turns them into hex text with FromHsl, and keeps a candidate only if DeltaE puts it far enough
 * from the colours kept so far, from those to avoid and from the outline. Scheme calls Make twice,
 * passing the first result as colours to avoid in the second.
 */
#include "Palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace ArtGen {
namespace {

std::array<double, 3> ToLab(const std::string& hex) {
    unsigned r = 0, g = 0, b = 0;
    // Text that does not match the pattern leaves the unread channels at 0.
    std::sscanf(hex.c_str(), "#%02x%02x%02x", &r, &g, &b);
    auto linear = [](unsigned v) {
        double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    double lr = linear(r), lg = linear(g), lb = linear(b);
    double x = (0.4124 * lr + 0.3576 * lg + 0.1805 * lb) / 0.95047;
    double y = 0.2126 * lr + 0.7152 * lg + 0.0722 * lb;
    double z = (0.0193 * lr + 0.1192 * lg + 0.9505 * lb) / 1.08883;
    // The straight piece near black replaces the cube root where that becomes very steep.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

} // namespace

std::string Palette::FromHsl(double hue, double saturation, double lightness) {
    // fmod keeps the sign of its input, so 360 is added and the remainder taken again: -30 becomes
    // 330, and 370 becomes 10.
    hue = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0);
    double c = (1 - std::abs(2 * lightness - 1)) * saturation;
    double hp = hue / 60.0;
    double x = c * (1 - std::abs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1) {
        r = c, g = x;
    } else if (hp < 2) {
        r = x, g = c;
    } else if (hp < 3) {
        g = c, b = x;
    } else if (hp < 4) {
        g = x, b = c;
    } else if (hp < 5) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    // m lifts the three channels to the wanted lightness. Hue 120, saturation 0.35, lightness 0.5:
    // c is 0.35, m is 0.325, and the result is #53ac53.
    double m = lightness - c / 2;
    auto channel = [m](double v) { return std::clamp(static_cast<int>(std::lround((v + m) * 255)), 0, 255); };
    // Seven characters and the terminator fit exactly, because channel clamps to 255 and so to two
    // hex digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(r), channel(g), channel(b));
    return text;
}

double Palette::DeltaE(const std::string& a, const std::string& b) {
    auto la = ToLab(a), lb = ToLab(b);
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                     (la[2] - lb[2]) * (la[2] - lb[2]));
}

std::vector<std::string> Palette::Scheme(Random& random, int count) {
    double base = random.Uniform(0, 360);
    // Two thirds, rounded to the nearest whole number: 7 colours split into 5 and 2, 8 into 6 and
    // 2.
    int main = std::max(1, (count * 2 + 2) / 3);
    std::vector<std::string> colors = Make(random, main, 70, base, {});
    std::vector<std::string> accents = Make(random, count - main, 60, base + 180, colors);
    colors.insert(colors.end(), accents.begin(), accents.end());
    return colors;
}

std::vector<std::string> Palette::Make(Random& random, int count, double spreadDegrees) {
    double base = random.Uniform(0, 360);
    return Make(random, count, spreadDegrees, base, {});
}

std::vector<std::string> Palette::Make(Random& random, int count, double spreadDegrees, double base,
                                       const std::vector<std::string>& avoid) {
    std::vector<std::string> colors;
    // Candidates are drawn until count of them are far enough apart; the loop is bounded so a
    // request that cannot be met still ends (with the closest set found).
    for (int attempt = 0; attempt < 4000 && static_cast<int>(colors.size()) < count; ++attempt) {
        double hue = base + random.Uniform(-spreadDegrees / 2, spreadDegrees / 2);
        double saturation = random.Uniform(0.45, 0.8);
        double lightness = random.Uniform(0.55, 0.88);
        std::string candidate = FromHsl(hue, saturation, lightness);
        double nearest = 1e9;
        for (const std::string& c : colors)
            nearest = std::min(nearest, DeltaE(c, candidate));
        for (const std::string& c : avoid)
            nearest = std::min(nearest, DeltaE(c, candidate));
        // The last 1000 attempts accept half the distance, so a crowded request can yield pairs
        // only 7 apart.
        double needed = attempt < 3000 ? MinDeltaE : MinDeltaE / 2;
        if (nearest >= needed && DeltaE(OutlineColor, candidate) > 40)
            colors.push_back(candidate);
    }
    // Callers index the result by the count they asked for, so it must be filled up. These colours
    // step the hue by 37 degrees and skip the distance checks.
    while (static_cast<int>(colors.size()) < count)
        colors.push_back(FromHsl(base + 37.0 * static_cast<double>(colors.size()), 0.6, 0.7));
    return colors;
}

} // namespace ArtGen
