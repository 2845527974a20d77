#include "levels/LevelChecks.h"

#include "common/Format.h"

#include <cmath>

namespace Cobaltine::Tintwork {
namespace {
constexpr LevelCheck AllChecks[] = {LevelCheck::PictureSize,        LevelCheck::PaletteChannels,
                                    LevelCheck::RegionIds,          LevelCheck::TriangleCount,
                                    LevelCheck::DegenerateTriangle, LevelCheck::EmptyRegion,
                                    LevelCheck::NumberOutside,      LevelCheck::UnusedColor};

struct P2 {
    double x, y;
};

double Cross(P2 o, P2 a, P2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

P2 Absolute(const Region& r, size_t index) {
    const Vec2& p = r.points[index];
    return {double(p.x) + r.bounds.minX, double(p.y) + r.bounds.minY};
}

bool ValidIndex(const Region& r, int32_t e) {
    return e >= 0 && size_t(e) < r.points.size();
}

std::string Plural(size_t n, const char* one, const char* many) {
    return ToText(n) + " " + (n == 1 ? one : many);
}
} // namespace

const char* LevelChecks::CheckName(LevelCheck check) {
    switch (check) {
    case LevelCheck::PictureSize:
        return "picture size";
    case LevelCheck::PaletteChannels:
        return "palette channel";
    case LevelCheck::RegionIds:
        return "region id";
    case LevelCheck::TriangleCount:
        return "triangle count";
    case LevelCheck::DegenerateTriangle:
        return "degenerate triangle";
    case LevelCheck::EmptyRegion:
        return "empty region";
    case LevelCheck::NumberOutside:
        return "number outside region";
    case LevelCheck::UnusedColor:
        return "unused colour";
    }
    return "?";
}

size_t LevelCheckReport::Count(LevelCheck check) const {
    size_t n = 0;
    for (const auto& i : issues)
        n += i.check == check;
    return n;
}

std::string LevelCheckReport::Summary() const {
    std::string sizes =
        Plural(regionCount, "region", "regions") + ", " + Plural(colorCount, "colour", "colours") + ", " +
        Plural(pointCount, "point", "points") + ", " + Plural(triangleCount, "triangle", "triangles");
    if (Sound())
        return "sound: " + sizes;
    std::string parts;
    for (LevelCheck c : AllChecks) {
        if (size_t n = Count(c)) {
            if (!parts.empty())
                parts += ", ";
            parts += std::string(LevelChecks::CheckName(c)) + " " + ToText(n);
        }
    }
    return "unsound: " + Plural(issues.size(), "problem", "problems") + " (" + parts + ") in " + sizes;
}

bool LevelChecks::NumberInsideRegion(const Region& r) {
    const P2 n{double(r.numberX), double(r.numberY)};
    for (size_t t = 0; t + 2 < r.triangles.size(); t += 3) {
        int32_t ia = r.triangles[t], ib = r.triangles[t + 1], ic = r.triangles[t + 2];
        if (!ValidIndex(r, ia) || !ValidIndex(r, ib) || !ValidIndex(r, ic))
            continue;
        P2 a = Absolute(r, size_t(ia)), b = Absolute(r, size_t(ib)), c = Absolute(r, size_t(ic));
        double d1 = Cross(a, b, n), d2 = Cross(b, c, n), d3 = Cross(c, a, n);
        bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0;
        bool hasPos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(hasNeg && hasPos) && Cross(a, b, c) != 0)
            return true;
    }
    return false;
}

LevelCheckReport LevelChecks::Run(const LevelFileData& data) {
    LevelCheckReport report;
    report.regionCount = data.regions.size();
    report.colorCount = data.colors.size();
    auto add = [&](LevelCheck check, int32_t region, std::string message) {
        report.issues.push_back({check, region, std::move(message)});
    };

    if (data.imageWidth < 1 || data.imageHeight < 1)
        add(LevelCheck::PictureSize, -1,
            Format("The picture size {0} x {1} is not at least 1 x 1.", data.imageWidth, data.imageHeight));

    for (size_t k = 0; k < data.colors.size(); ++k) {
        const RgbaColor& c = data.colors[k];
        for (float ch : {c.r, c.g, c.b}) {
            double v = double(ch) * 255.0;
            if (!(v >= -0.001 && v <= 255.001) || std::fabs(v - std::round(v)) > 0.001) {
                add(LevelCheck::PaletteChannels, -1,
                    Format("Colour {0} has a channel of {1}, outside 0..255.", k, std::round(v)));
                break;
            }
        }
    }

    std::vector<bool> used(data.colors.size(), false);
    for (size_t i = 0; i < data.regions.size(); ++i) {
        const Region& r = data.regions[i];
        const int32_t ri = int32_t(i);
        report.pointCount += r.points.size();
        report.triangleCount += r.triangles.size() / 3;
        if (r.id != ri)
            add(LevelCheck::RegionIds, ri, Format("Region {0} has the id {1}.", i, r.id));
        if (r.colorIndex >= 0 && size_t(r.colorIndex) < used.size())
            used[size_t(r.colorIndex)] = true;
        if (r.triangles.size() % 3 != 0)
            add(LevelCheck::TriangleCount, ri,
                Format("Region {0} has {1} triangle entries, not a multiple of 3.", i, r.triangles.size()));
        for (size_t t = 0; t + 2 < r.triangles.size(); t += 3) {
            int32_t ia = r.triangles[t], ib = r.triangles[t + 1], ic = r.triangles[t + 2];
            bool repeated = ia == ib || ib == ic || ia == ic;
            bool flat = !repeated && ValidIndex(r, ia) && ValidIndex(r, ib) && ValidIndex(r, ic) &&
                        Cross(Absolute(r, size_t(ia)), Absolute(r, size_t(ib)), Absolute(r, size_t(ic))) == 0;
            if (repeated || flat)
                add(LevelCheck::DegenerateTriangle, ri,
                    Format("Region {0} triangle {1} ({2}, {3}, {4}) has no area.", i, t / 3, ia, ib, ic));
        }
        if (r.colorIndex < 0)
            continue;
        if (r.triangles.size() < 3)
            add(LevelCheck::EmptyRegion, ri,
                Format("Region {0} has colour {1} but no triangle.", i, r.colorIndex));
        else if (!NumberInsideRegion(r))
            add(LevelCheck::NumberOutside, ri,
                Format("Region {0} number point ({1}, {2}) is outside the region.", i, r.numberX, r.numberY));
    }
    for (size_t k = 0; k < used.size(); ++k)
        if (!used[k])
            add(LevelCheck::UnusedColor, -1, Format("Colour {0} is used by no region.", k));
    return report;
}

} // namespace Cobaltine::Tintwork
