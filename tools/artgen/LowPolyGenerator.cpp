#include "LowPolyGenerator.h"

#include "Palette.h"
#include "Random.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ArtGen {
namespace {

// A ridge line: height (y, down) of a mountain range at x, a sum of two sines and a peak.
struct Ridge {
    double base, amplitude, peakX, peakHeight, phase1, phase2, freq1, freq2;
    double At(double x) const {
        double hill = amplitude * (std::sin(x * freq1 + phase1) + 0.5 * std::sin(x * freq2 + phase2));
        double peak = peakHeight * std::max(0.0, 1.0 - std::abs(x - peakX) / 260.0);
        return base - hill - peak;
    }
    double Slope(double x) const { return At(x + 4) - At(x - 4); }
};

// Layer shades from one hue: lit, shaded, and the snow or highlight.
struct Theme {
    double skyHue, skySaturation, mountainHue, groundHue;
    double skyLight[2];
    bool night;
};

} // namespace

SvgWriter LowPolyGenerator::Generate(uint64_t seed, double density) {
    Random random(seed);
    const Theme themes[] = {
        {205, 0.6, 220, 110, {0.86, 0.74}, false},  // day: blue sky, blue-grey mountains, green meadow
        {25, 0.75, 285, 35, {0.84, 0.70}, false},   // dusk: orange sky, violet mountains
        {330, 0.55, 250, 160, {0.88, 0.76}, false}, // dawn: pink sky, indigo ridges, teal ground
        {230, 0.45, 250, 200, {0.58, 0.48}, true},  // night: deep blue sky, moon
        {45, 0.65, 15, 40, {0.86, 0.74}, false},    // desert: pale yellow sky, red rock, sand
    };
    const Theme& theme = themes[random.Below(5)];
    double hueShift = random.Uniform(-12, 12);

    std::vector<std::string> palette;
    auto add = [&](double hue, double saturation, double lightness) {
        // Nudge the lightness until the colour is distinct from every one already chosen.
        std::string c = Palette::FromHsl(hue + hueShift, saturation, lightness);
        for (int k = 0; k < 12; ++k) {
            double nearest = 1e9;
            for (const std::string& p : palette)
                nearest = std::min(nearest, Palette::DeltaE(p, c));
            if (nearest >= 10)
                break;
            lightness += (lightness > 0.5 ? -0.035 : 0.035);
            hue += 7;
            c = Palette::FromHsl(hue + hueShift, saturation, lightness);
        }
        palette.push_back(c);
        return static_cast<int>(palette.size()) - 1;
    };
    int skyHigh = add(theme.skyHue, theme.skySaturation, theme.skyLight[1]);
    int skyLow = add(theme.skyHue + 15, theme.skySaturation * 0.9, theme.skyLight[0]);
    int sun = add(theme.night ? 55 : 48, theme.night ? 0.3 : 0.95, theme.night ? 0.9 : 0.68);
    int ridges = 2 + random.Below(2);
    std::vector<int> lit, shade;
    for (int r = 0; r < ridges; ++r) {
        // No colour darker than about 40% lightness: the art's dark line colour must stay the only
        // dark one, or the compiler could take a dark fill for the outline.
        double l = (theme.night ? 0.64 : 0.74) - 0.1 * r;
        lit.push_back(add(theme.mountainHue + 8 * r, 0.35 + 0.08 * r, l));
        shade.push_back(add(theme.mountainHue + 8 * r + 10, 0.4 + 0.08 * r, l - 0.09));
    }
    int snow = add(theme.mountainHue, 0.25, theme.night ? 0.8 : 0.95);
    int groundA = add(theme.groundHue, 0.5, theme.night ? 0.46 : 0.55);
    int groundB = add(theme.groundHue + 20, 0.55, theme.night ? 0.56 : 0.66);
    bool lake = random.Chance(0.5);
    int water = add(theme.skyHue + 5, 0.55, theme.night ? 0.6 : 0.62);

    double horizon = random.Uniform(640, 760);
    std::vector<Ridge> ridge;
    for (int r = 0; r < ridges; ++r) {
        double base = horizon - 40 + 30 * r - (ridges - 1 - r) * 90;
        ridge.push_back({base, random.Uniform(25, 55), random.Uniform(150, 870),
                         random.Uniform(80, 220) - 40 * r, random.Uniform(0, 2 * Pi),
                         random.Uniform(0, 2 * Pi), random.Uniform(0.006, 0.011),
                         random.Uniform(0.015, 0.025)});
    }
    Point sunAt{random.Uniform(180, 840), random.Uniform(130, 260)};
    double sunRadius = random.Uniform(70, 105);
    double lakeX0 = random.Uniform(100, 400), lakeX1 = lakeX0 + random.Uniform(300, 520);

    auto colorAt = [&](Point p, double shadeNoise) {
        if (p.y > horizon) {
            if (lake && p.x > lakeX0 + (p.y - horizon) * 0.6 && p.x < lakeX1 - (p.y - horizon) * 0.6)
                return water;
            return shadeNoise < 0.5 ? groundA : groundB;
        }
        for (int r = ridges - 1; r >= 0; --r) {
            double top = ridge[static_cast<size_t>(r)].At(p.x);
            if (p.y > top) {
                if (r == 0 && p.y < top + 45 && top < horizon - 260)
                    return snow;
                return ridge[static_cast<size_t>(r)].Slope(p.x) > 0 ? shade[static_cast<size_t>(r)]
                                                                    : lit[static_cast<size_t>(r)];
            }
        }
        if (Distance(p, sunAt) < sunRadius)
            return sun;
        return p.y < horizon * 0.45 ? skyHigh : skyLow;
    };

    // The mesh: a jittered grid whose border points stay on the border.
    int n = std::max(6, static_cast<int>(std::lround(10 * density)));
    double step = (Canvas - 4) / n;
    std::vector<std::vector<Point>> grid(static_cast<size_t>(n) + 1,
                                         std::vector<Point>(static_cast<size_t>(n) + 1));
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            double jx = (i == 0 || i == n) ? 0 : random.Uniform(-0.3, 0.3) * step;
            double jy = (j == 0 || j == n) ? 0 : random.Uniform(-0.3, 0.3) * step;
            grid[static_cast<size_t>(j)][static_cast<size_t>(i)] = {2 + i * step + jx, 2 + j * step + jy};
        }
    }
    SvgWriter svg;
    svg.Comment("low-poly landscape");
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const Point& a = grid[static_cast<size_t>(j)][static_cast<size_t>(i)];
            const Point& b = grid[static_cast<size_t>(j)][static_cast<size_t>(i) + 1];
            const Point& c = grid[static_cast<size_t>(j) + 1][static_cast<size_t>(i) + 1];
            const Point& d = grid[static_cast<size_t>(j) + 1][static_cast<size_t>(i)];
            Polygon t1, t2;
            if (random.Chance(0.5)) {
                t1 = {a, b, c};
                t2 = {a, c, d};
            } else {
                t1 = {a, b, d};
                t2 = {b, c, d};
            }
            for (const Polygon& t : {t1, t2})
                svg.PolygonShape(t, palette[static_cast<size_t>(colorAt(Centroid(t), random.Unit()))]);
        }
    }
    return svg;
}

} // namespace ArtGen
