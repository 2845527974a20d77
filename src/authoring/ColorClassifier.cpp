#include "authoring/ColorClassifier.h"

#include "authoring/DistanceTransform.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

using Cobaltine::RgbaColor;

namespace Authoring {

namespace {

constexpr uint32_t VoidPixel = 0xFF000000u;
constexpr int32_t MixedClass = -3;
// Colours this close to the outline colour are outline.
constexpr float OutlineDelta = 10.0f;
// The outline is the dark colour (L* at most this) that is drawn as lines.
constexpr float OutlineMaxLightness = 40.0f;
// A pixel no deeper than this inside its colour (distance to another colour, plus a half pixel)
// lies on a line up to MaxStrokeWidth wide: strokes of 2 to 16 pixels at the level size, with a
// pixel to spare for crisp rendering.
constexpr float MaxStrokeWidth = 18.0f;
constexpr float LineDepth = MaxStrokeWidth / 2 + 0.5f;
// The outline colour: at least this share of its pixels on lines, and its line pixels at least
// this share of the picture (a few dark dots are details, not an outline).
constexpr float MinLineShare = 0.5f;
constexpr int64_t MinLinePixelsPerMille = 5;
// A colour whose pixels mostly touch another colour is a line or an edge blend, not a fill.
constexpr float MaxFillEdgeFraction = 0.6f;
// Blends are resolved this many pixels inward from clean pixels; deeper ones (gradients) take
// their nearest class directly.
constexpr int BlendGrowSteps = 3;

struct ColorStat {
    uint32_t rgb = 0;
    int64_t count = 0;
    int64_t edges = 0;
    int64_t linePixels = 0; // pixels within LineDepth of another colour
    float EdgeFraction() const { return count > 0 ? float(edges) / float(count) : 0.0f; }
};

RgbaColor FromPacked(uint32_t rgb) {
    return RgbaColor::FromBytes(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF));
}

// Alpha below one half is transparent; the rest is composited over white.
uint32_t Composite(Engine::Rgba8 p) {
    if (p.a < 128)
        return VoidPixel;
    const auto over = [&](uint8_t c) { return uint32_t((c * p.a + 255 * (255 - p.a) + 127) / 255); };
    return over(p.r) << 16 | over(p.g) << 8 | over(p.b);
}

} // namespace

std::optional<ColorClasses> ColorClassifier::Classify(const Engine::Image& image,
                                                      const CompileOptions& options, std::string& error) {
    ColorClasses out;
    out.width = image.Width();
    out.height = image.Height();
    const int w = out.width, h = out.height;
    const size_t n = size_t(w) * size_t(h);
    if (n == 0) {
        error = "the picture is empty";
        return std::nullopt;
    }

    // Composite and index the distinct colours (flat art repeats one colour along a row, so the
    // previous pixel is checked before the map).
    std::vector<uint32_t> packed(n);
    out.colorOf.assign(n, 0);
    std::vector<ColorStat> stats;
    std::unordered_map<uint32_t, uint32_t> indexOf;
    indexOf.reserve(4096);
    uint32_t lastRgb = VoidPixel, lastIndex = 0;
    const Engine::Rgba8* pixels = image.Data();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t rgb = Composite(pixels[i]);
        packed[i] = rgb;
        if (rgb == VoidPixel)
            continue;
        if (rgb != lastRgb) {
            auto [it, added] = indexOf.try_emplace(rgb, uint32_t(stats.size()));
            if (added)
                stats.push_back({rgb, 0, 0});
            lastRgb = rgb;
            lastIndex = it->second;
        }
        out.colorOf[i] = lastIndex;
        ++stats[lastIndex].count;
        ++out.opaquePixels;
    }
    if (out.opaquePixels == 0) {
        error = "the picture is empty: every pixel is transparent";
        return std::nullopt;
    }
    if (stats.size() < 2) {
        error = "the picture has only one colour; there is nothing to number";
        return std::nullopt;
    }
    // Edge pixels touch another colour; the picture's border counts as an edge for line depth, so
    // that a frame drawn along it is a line too.
    std::vector<uint8_t> edgeOrBorder(n, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const bool edge = (x > 0 && packed[i - 1] != packed[i]) ||
                              (x + 1 < w && packed[i + 1] != packed[i]) ||
                              (y > 0 && packed[i - size_t(w)] != packed[i]) ||
                              (y + 1 < h && packed[i + size_t(w)] != packed[i]);
            edgeOrBorder[i] = edge || x == 0 || y == 0 || x + 1 == w || y + 1 == h;
            if (edge && packed[i] != VoidPixel)
                ++stats[out.colorOf[i]].edges;
        }
    if (options.outline == OutlineMode::Auto) {
        // Line pixels: how deep each pixel lies inside its colour. Lines of any width up to
        // MaxStrokeWidth stay within LineDepth everywhere; fills have deep interiors.
        const std::vector<float> d2 = DistanceTransform::SquaredDistances(edgeOrBorder, w, h);
        const float line2 = (LineDepth - 0.5f) * (LineDepth - 0.5f);
        for (size_t i = 0; i < n; ++i)
            if (packed[i] != VoidPixel && d2[i] <= line2)
                ++stats[out.colorOf[i]].linePixels;
    }
    edgeOrBorder = {};
    out.uniqueColors.reserve(stats.size());
    out.uniqueLab.reserve(stats.size());
    for (const ColorStat& s : stats) {
        out.uniqueColors.push_back(FromPacked(s.rgb));
        out.uniqueLab.emplace_back(out.uniqueColors.back());
    }

    // The outline colour.
    std::optional<LABColor> outlineLab;
    if (options.outline == OutlineMode::Given) {
        out.outlineColor = FromPacked(options.outlineColor & 0xFFFFFF);
    } else if (options.outline == OutlineMode::Auto) {
        // The dark colour with the most line pixels, among those drawn mostly as lines; the
        // measure is a depth, so it holds for any stroke width up to MaxStrokeWidth and any size.
        int64_t bestLine = 0;
        for (size_t u = 0; u < stats.size(); ++u) {
            const ColorStat& s = stats[u];
            if (out.uniqueLab[u].l > OutlineMaxLightness ||
                s.linePixels * 1000 < out.opaquePixels * MinLinePixelsPerMille ||
                float(s.linePixels) < MinLineShare * float(s.count))
                continue;
            if (s.linePixels > bestLine) {
                bestLine = s.linePixels;
                out.outlineColor = out.uniqueColors[u];
            }
        }
    }
    if (out.outlineColor)
        outlineLab = LABColor(*out.outlineColor);
    const float outlineDelta2 = OutlineDelta * OutlineDelta;

    // Palette classes: fills in order of use.
    std::vector<uint32_t> order(stats.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return stats[a].count != stats[b].count ? stats[a].count > stats[b].count
                                                : stats[a].rgb < stats[b].rgb;
    });
    const int64_t seedMinCount =
        std::max<int64_t>(8, int64_t(std::ceil(3.14159f * options.minRadius * options.minRadius)));
    const float merge2 = options.mergeDelta * options.mergeDelta;
    for (uint32_t u : order) {
        const ColorStat& s = stats[u];
        if (int(out.classColors.size()) >= options.maxColors || s.count < seedMinCount)
            break;
        const LABColor& lab = out.uniqueLab[u];
        if (outlineLab && DistanceSquared(lab, *outlineLab) <= outlineDelta2)
            continue;
        if (s.EdgeFraction() > MaxFillEdgeFraction && s.count * 100 < out.opaquePixels)
            continue;
        bool distinct = true;
        for (const LABColor& seed : out.classLab)
            if (DistanceSquared(lab, seed) <= merge2) {
                distinct = false;
                break;
            }
        if (!distinct)
            continue;
        out.classColors.push_back(out.uniqueColors[u]);
        out.classLab.push_back(lab);
    }
    if (out.classColors.empty()) {
        error = out.outlineColor ? "the picture has no colour to number besides its outline"
                                 : "the picture has no area of one colour large enough to number";
        return std::nullopt;
    }

    // Class of every distinct colour.
    const float mix2 = options.mixDelta * options.mixDelta;
    std::vector<int32_t> classOfColor(stats.size(), MixedClass);
    for (size_t u = 0; u < stats.size(); ++u) {
        const LABColor& lab = out.uniqueLab[u];
        float best = 3.4e38f;
        int32_t bestClass = MixedClass;
        for (size_t c = 0; c < out.classLab.size(); ++c) {
            const float d = DistanceSquared(lab, out.classLab[c]);
            if (d < best) {
                best = d;
                bestClass = int32_t(c);
            }
        }
        if (outlineLab) {
            const float d = DistanceSquared(lab, *outlineLab);
            if (d <= outlineDelta2 || d < best) {
                best = std::min(best, d);
                bestClass = OutlineClass;
            }
        }
        classOfColor[u] = best <= mix2 ? bestClass : MixedClass;
    }
    out.classOf.assign(n, VoidClass);
    std::vector<uint32_t> frontier;
    for (size_t i = 0; i < n; ++i)
        if (packed[i] != VoidPixel)
            out.classOf[i] = classOfColor[out.colorOf[i]];

    // Blends grow inward from clean pixels, each taking the neighbouring class nearest in colour.
    const auto neighbours = [&](size_t i, auto&& visit) {
        const int x = int(i % size_t(w)), y = int(i / size_t(w));
        if (x > 0)
            visit(i - 1);
        if (x + 1 < w)
            visit(i + 1);
        if (y > 0)
            visit(i - size_t(w));
        if (y + 1 < h)
            visit(i + size_t(w));
    };
    for (size_t i = 0; i < n; ++i)
        if (out.classOf[i] == MixedClass) {
            bool touches = false;
            neighbours(i, [&](size_t j) { touches = touches || out.classOf[j] >= OutlineClass; });
            if (touches)
                frontier.push_back(uint32_t(i));
        }
    std::vector<std::pair<uint32_t, int32_t>> assigned;
    for (int step = 0; step < BlendGrowSteps && !frontier.empty(); ++step) {
        assigned.clear();
        for (uint32_t i : frontier) {
            if (out.classOf[i] != MixedClass)
                continue;
            const LABColor& lab = out.uniqueLab[out.colorOf[i]];
            float best = 3.4e38f;
            int32_t bestClass = MixedClass;
            neighbours(i, [&](size_t j) {
                const int32_t c = out.classOf[j];
                if (c < OutlineClass)
                    return;
                const float d = DistanceSquared(lab, out.LabOf(c));
                if (d < best) {
                    best = d;
                    bestClass = c;
                }
            });
            if (bestClass != MixedClass)
                assigned.emplace_back(i, bestClass);
        }
        frontier.clear();
        for (auto [i, c] : assigned) {
            if (out.classOf[i] != MixedClass)
                continue;
            out.classOf[i] = c;
            ++out.blendedPixels;
            neighbours(i, [&](size_t j) {
                if (out.classOf[j] == MixedClass)
                    frontier.push_back(uint32_t(j));
            });
        }
    }
    for (size_t i = 0; i < n; ++i)
        if (out.classOf[i] == MixedClass) {
            const LABColor& lab = out.uniqueLab[out.colorOf[i]];
            float best = 3.4e38f;
            int32_t bestClass = 0;
            for (size_t c = 0; c < out.classLab.size(); ++c) {
                const float d = DistanceSquared(lab, out.classLab[c]);
                if (d < best) {
                    best = d;
                    bestClass = int32_t(c);
                }
            }
            if (outlineLab && DistanceSquared(lab, *outlineLab) < best)
                bestClass = OutlineClass;
            out.classOf[i] = bestClass;
            ++out.blendedPixels;
        }
    return out;
}

} // namespace Authoring
