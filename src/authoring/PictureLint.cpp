/*
 * Finds the places in a picture that would make a poor level and describes each in the drawing's
 * own units. Run decodes the bytes and hands the image and its frame to RunImage, which does the
 * rest. There the pixels are classified by colour, cut into segments and measured for depth, and
 * these results feed the searches for gaps, small areas and slivers. The colour findings use a
 * second, finer classification of the same image. The add lambda collects the findings, and a
 * final sort orders them.
 */
#include "authoring/PictureLint.h"

#include "authoring/ColorClassifier.h"
#include "authoring/RegionSegmenter.h"
#include "authoring/SliverRule.h"
#include "levels/PaletteSpacing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>

using Cobaltine::RgbaColor;
using Cobaltine::Tintwork::PaletteSpacing;

namespace Authoring {

namespace {

// Matches the compiler: regions are cut with half a pixel of radius to spare.
constexpr float RadiusMargin = 0.5f;
// Each side of an outline gap is a part of the area at least this deep (pixels), so that the
// narrow places of one shape (a tail, a corner) are not taken for gaps.
constexpr float GapSideDepth = 6.0f;
// Areas of fewer pixels are specks that rendering leaves where strokes meet at an angle; the
// compiler makes them outline and nobody drew them.
constexpr int64_t MinReportedArea = 12;
// Art colours closer than this are told apart for the colour findings.
constexpr float FineMergeDelta = 1.0f;

// The buffer holds exactly '#', six digits and the terminator, and clamping keeps each channel to
// two digits. A channel of 0.5 becomes 127.5, rounds to 128 and prints as 80.
std::string Hex(const RgbaColor& c) {
    char text[8];
    const auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// The deepest pixel of every segment: where its number would go, the place to point at.
struct Deepest {
    std::vector<float> depth;
    std::vector<size_t> pixel;
};

// Negative labels (outline, transparent) are skipped. Depth starts at -1, below the 0.5 of a
// boundary pixel, so a segment's first pixel is taken, and the strict comparison keeps the
// earliest in row order among equals.
Deepest DeepestPixels(const std::vector<int32_t>& labels, const std::vector<float>& depth, size_t segments) {
    Deepest out{std::vector<float>(segments, -1.0f), std::vector<size_t>(segments, 0)};
    for (size_t i = 0; i < labels.size(); ++i)
        if (labels[i] >= 0 && depth[i] > out.depth[size_t(labels[i])]) {
            out.depth[size_t(labels[i])] = depth[i];
            out.pixel[size_t(labels[i])] = i;
        }
    return out;
}

// Pixels strictly inside an outline gap: along some axis through (x, y) the area ends on outline
// at both sides, within maxSpan pixels.
bool FlankedByOutline(const ColorClasses& classes, const std::vector<int32_t>& labels, int x, int y,
                      int maxSpan) {
    const int w = classes.width, h = classes.height;
    const int32_t own = labels[size_t(y) * size_t(w) + size_t(x)];
    static const int axes[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto& axis : axes) {
        int span = 1;
        bool outlineBothSides = true;
        for (int sign : {1, -1}) {
            int px = x, py = y;
            bool hit = false;
            // The walk ends at the first pixel of another label, and just outline counts as a hit:
            // another colour, transparency, the picture's edge or maxSpan steps without leaving
            // the area fail the axis.
            for (int step = 0; step < maxSpan; ++step) {
                px += sign * axis[0];
                py += sign * axis[1];
                if (px < 0 || py < 0 || px >= w || py >= h)
                    break;
                const size_t i = size_t(py) * size_t(w) + size_t(px);
                if (labels[i] == own) {
                    ++span;
                    continue;
                }
                hit = classes.classOf[i] == OutlineClass;
                break;
            }
            outlineBothSides = outlineBothSides && hit;
        }
        // Each walk is limited on its own, so their total needs its own test: with maxSpan 8, five
        // pixels of the area each way pass both walks but make a span of 11.
        if (outlineBothSides && span <= maxSpan)
            return true;
    }
    return false;
}

} // namespace

const char* PictureLint::KindName(LintFinding::Kind kind) {
    switch (kind) {
    case LintFinding::Kind::OutlineGap:
        return "outline gap";
    case LintFinding::Kind::BelowTappable:
        return "too small to tap";
    case LintFinding::Kind::Sliver:
        return "sliver";
    case LintFinding::Kind::SimilarColors:
        return "similar colours";
    case LintFinding::Kind::NearWhite:
        return "near white";
    }
    return "?";
}

std::optional<LintReport> PictureLint::Run(const uint8_t* data, size_t size, const CompileOptions& options,
                                           DrawingFrame& frame, std::string& error) {
    auto image = PictureDecoder::Decode(data, size, options.size, error, &frame);
    if (!image)
        return std::nullopt;
    return RunImage(*image, options, &frame, error);
}

std::optional<LintReport> PictureLint::RunImage(const Engine::Image& image, const CompileOptions& options,
                                                const DrawingFrame* frame, std::string& error) {
    auto classes = ColorClassifier::Classify(image, options, error);
    if (!classes)
        return std::nullopt;
    LintReport report;
    report.width = classes->width;
    report.height = classes->height;
    report.outlined = classes->outlineColor.has_value();
    const int w = classes->width, h = classes->height;
    const auto at = [&](size_t i) { return std::pair<int, int>{int(i % size_t(w)), int(i / size_t(w))}; };
    // A level pixel's centre in the drawing's units.
    const DrawingFrame view = frame ? *frame : DrawingFrame{0, 0, double(w), double(h)};
    const auto drawingX = [&](double x) { return view.x + (x + 0.5) * view.width / w; };
    const auto drawingY = [&](double y) { return view.y + (y + 0.5) * view.height / h; };
    const auto place = [&](int x, int y) {
        return "(" + Number(drawingX(x)) + ", " + Number(drawingY(y)) + ")";
    };
    // A length in level pixels in the drawing's units.
    const auto length = [&](double pixels) { return Number(pixels * view.width / w); };
    const auto add = [&](LintFinding::Kind kind, size_t pixel, std::string message) {
        const auto [x, y] = at(pixel);
        report.findings.push_back({kind, x, y, drawingX(x), drawingY(y), std::move(message)});
    };

    // Areas as the art draws them, before the compiler merges any.
    std::vector<Segment> segments;
    const std::vector<int32_t> labels = RegionSegmenter::Label(classes->classOf, w, h, segments);
    // Depths also writes each segment's radius, which Label leaves at 0 and TooSmall reads below,
    // so it must run before the checks.
    const std::vector<float> depth = RegionSegmenter::Depths(labels, w, h, segments);
    const Deepest deepest = DeepestPixels(labels, depth, segments.size());
    const int side = std::max(w, h);

    // Outline gaps: the deep parts of an area (its cores) grow outward together; where two cores
    // of one area meet through an opening no wider than MaxGapWidth between outline, the outline
    // has a gap.
    if (report.outlined) {
        // Depth above 4.0 makes a core pixel. A straight passage 7 pixels wide reaches 3.5 at its
        // middle and is left out, so it splits the area into separate cores; one 9 wide reaches
        // 4.5 and does not. The segment's label serves as the class, so cores of different areas
        // cannot join.
        std::vector<int32_t> coreClass(labels.size(), -1);
        for (size_t i = 0; i < labels.size(); ++i)
            if (labels[i] >= 0 && depth[i] > MaxGapWidth / 2 + 0.5f)
                coreClass[i] = labels[i];
        std::vector<Segment> cores;
        const std::vector<int32_t> coreOf = RegionSegmenter::Label(coreClass, w, h, cores);
        // Measured from the depths of the whole area, because Depths is not run on the cores and
        // their radius stays 0.
        std::vector<float> coreDepth(cores.size(), 0.0f);
        for (size_t i = 0; i < labels.size(); ++i)
            if (coreOf[i] >= 0)
                coreDepth[size_t(coreOf[i])] = std::max(coreDepth[size_t(coreOf[i])], depth[i]);
        // The core whose growth reached each pixel first, or -1. Cores shallower than GapSideDepth
        // do not grow; their pixels are claimed like the rest of the area, so a narrow tail cannot
        // count as one side of a gap.
        std::vector<int32_t> owner(labels.size(), -1);
        std::deque<uint32_t> queue;
        for (size_t i = 0; i < labels.size(); ++i)
            if (coreOf[i] >= 0 && coreDepth[size_t(coreOf[i])] >= GapSideDepth) {
                owner[i] = coreOf[i];
                queue.push_back(uint32_t(i));
            }
        // The first meeting of each pair of cores, lower id first so that both directions share
        // one key. Later meetings are ignored by emplace, so a pair gives one finding at most.
        std::map<std::pair<int32_t, int32_t>, size_t> meetings;
        // Taking pixels in the order they were added makes the cores advance at the same pace, so
        // their fronts meet about midway between them.
        while (!queue.empty()) {
            const size_t i = queue.front();
            queue.pop_front();
            const auto [x, y] = at(i);
            // A neighbour beyond the picture's edge is replaced by i itself, which the loop skips.
            const size_t next[4] = {x > 0 ? i - 1 : i, x + 1 < w ? i + 1 : i, y > 0 ? i - size_t(w) : i,
                                    y + 1 < h ? i + size_t(w) : i};
            for (size_t j : next) {
                if (j == i || labels[j] != labels[i])
                    continue;
                // Claimed when queued, not when taken out, so no pixel is queued twice.
                if (owner[j] < 0) {
                    owner[j] = owner[i];
                    queue.push_back(uint32_t(j));
                } else if (owner[j] != owner[i]) {
                    const auto key = std::minmax(owner[i], owner[j]);
                    meetings.emplace(std::pair<int32_t, int32_t>(key.first, key.second), j);
                }
            }
        }
        for (const auto& [pair, pixel] : meetings) {
            const auto [x, y] = at(pixel);
            // A meeting deeper than 4.0 can lie in a core too shallow to grow: the area is broad
            // there, not a gap. Otherwise outline has to flank it within 7 + 1 = 8 pixels, which
            // rules out necks formed by another colour or the picture's edge.
            if (depth[pixel] > MaxGapWidth / 2 + 0.5f ||
                !FlankedByOutline(*classes, labels, x, y, int(std::ceil(MaxGapWidth)) + 1))
                continue;
            const Segment& s = segments[size_t(labels[pixel])];
            add(LintFinding::Kind::OutlineGap, pixel,
                "two parts of an area of " + Hex(classes->classColors[size_t(s.classIndex)]) +
                    " join through an opening about " + length(std::max(1.0f, 2 * depth[pixel] - 1)) +
                    " wide: close the outline here, or they are one region");
        }
    }

    // Areas too small to tap, and slivers.
    for (size_t s = 0; s < segments.size(); ++s) {
        const Segment& seg = segments[s];
        const std::string colour = Hex(classes->classColors[size_t(seg.classIndex)]);
        if (seg.area < MinReportedArea)
            continue;
        // With keepSlivers true, TooSmall judges by radius alone. The second call passes false and
        // adds the sliver rule, so what it catches is wide enough to tap but too thin. An area is
        // therefore reported under one of the two kinds at most.
        if (RegionSegmenter::TooSmall(seg, options.minRadius + RadiusMargin, side, true)) {
            add(LintFinding::Kind::BelowTappable, deepest.pixel[s],
                "an area of " + colour + " is " + length(2 * seg.radius) + " across; a tap needs " +
                    length(2 * options.minRadius) + ": it joins a neighbour or the outline");
        } else if (RegionSegmenter::TooSmall(seg, options.minRadius + RadiusMargin, side, false)) {
            add(LintFinding::Kind::Sliver, deepest.pixel[s],
                "a band of " + colour + " from " + place(seg.minX, seg.minRow) + " to " +
                    place(seg.maxX, seg.maxRow) + " is " + length(2 * seg.radius + 1) +
                    " wide: too thin to see at the fitted zoom; it joins a neighbour unless drawn within one "
                    "area");
        }
    }

    // Colours: every art colour on its own, to find the ones the compiler would join.
    CompileOptions fine = options;
    // With the caller's settings, close colours could already share a class and escape comparison,
    // so this copy merges very little and allows up to 1000 colours. A failure here loses the
    // colour findings alone: the report is still returned and fineError is dropped.
    fine.mergeDelta = FineMergeDelta;
    fine.maxColors = 1000;
    std::string fineError;
    if (auto art = ColorClassifier::Classify(image, fine, fineError)) {
        std::vector<Segment> artSegments;
        const std::vector<int32_t> artLabels = RegionSegmenter::Label(art->classOf, w, h, artSegments);
        // Where each colour is used most: the deepest pixel of its largest area.
        std::vector<int64_t> largest(art->classColors.size(), -1);
        // Stays -1 for a colour with no segment, which the loops below then skip.
        std::vector<int32_t> largestSegment(art->classColors.size(), -1);
        for (size_t s = 0; s < artSegments.size(); ++s) {
            const size_t c = size_t(artSegments[s].classIndex);
            if (artSegments[s].area > largest[c]) {
                largest[c] = artSegments[s].area;
                largestSegment[c] = int32_t(s);
            }
        }
        const std::vector<float> artDepth = RegionSegmenter::Depths(artLabels, w, h, artSegments);
        const Deepest spot = DeepestPixels(artLabels, artDepth, artSegments.size());
        const auto where = [&](size_t c) {
            const auto [x, y] = at(spot.pixel[size_t(std::max(0, largestSegment[c]))]);
            return place(x, y);
        };
        for (size_t a = 0; a < art->classColors.size(); ++a) {
            if (largestSegment[a] < 0)
                continue;
            const size_t pixel = spot.pixel[size_t(largestSegment[a])];
            const RgbaColor& ca = art->classColors[a];
            const float white = PaletteSpacing::DeltaE(ca, RgbaColor::White());
            if (white < PaletteSpacing::MinWhiteDistance)
                add(LintFinding::Kind::NearWhite, pixel,
                    Hex(ca) + " is delta E " + Number(white) +
                        " from the white of uncoloured regions: a player cannot see it coloured; it is "
                        "tinted to " +
                        Hex(PaletteSpacing::AwayFromWhite(ca)));
            // Starting at a + 1 compares each pair once. The finding is placed at colour a's spot,
            // and the message gives b's.
            for (size_t b = a + 1; b < art->classColors.size(); ++b) {
                if (largestSegment[b] < 0)
                    continue;
                const float d = PaletteSpacing::DeltaE(ca, art->classColors[b]);
                if (d < PaletteSpacing::MinDistance)
                    add(LintFinding::Kind::SimilarColors, pixel,
                        Hex(ca) + " and " + Hex(art->classColors[b]) + " (used at " + where(b) +
                            ") are delta E " + Number(d) + " apart, less than " +
                            Number(PaletteSpacing::MinDistance) + ": they become one colour");
            }
        }
    }

    // Kinds sort by their order in the enum, so moving an enumerator reorders reports. One colour
    // close to several others gives findings at the same pixel, and the stable sort keeps these in
    // the order they were added.
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const LintFinding& a, const LintFinding& b) {
                         if (a.kind != b.kind)
                             return a.kind < b.kind;
                         return a.y != b.y ? a.y < b.y : a.x < b.x;
                     });
    return report;
}

} // namespace Authoring
