/*
 * Turns a photo into flat coloured areas parted by outline pixels, plus the list of colours used.
 * Quantize shrinks and smooths the photo, clusters a sample of its opaque pixels in L*a*b*, and
 * gives each opaque pixel the index of its nearest centre. From there the clean-up steps work on
 * those labels alone, and colours return only when the result is painted. The steps depend on this
 * order, and a false answer from progress between them ends the run with an empty result.
 */
#include "authoring/PhotoQuantizer.h"

#include "authoring/ImageResampler.h"
#include "authoring/LABColor.h"
#include "authoring/RegionSegmenter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <unordered_set>

namespace Authoring {

namespace {

// Negative, so it can never be mistaken for a centre index. Code that indexes by label must test
// for it first.
constexpr int32_t Transparent = -1;
constexpr uint32_t OutlineRgb = 0x282830;
// Palette colours nearer the outline than this (delta E) are lightened: the compiler takes
// colours within delta E 10 of the outline colour for outline.
constexpr float MinOutlineDistance = 18.0f;
constexpr size_t MaxSamples = 60000;
constexpr int KMeansIterations = 12;

struct Lab {
    float l, a, b;
};

// The squared distance is enough for finding the nearest centre and saves a root. Limits compared
// with it must be squared too.
float Distance2(const Lab& x, const Lab& y) {
    const float dl = x.l - y.l, da = x.a - y.a, db = x.b - y.b;
    return dl * dl + da * da + db * db;
}

// Takes channels on the 0 to 255 scale and brings them to the 0 to 1 range of RgbaColor.
Lab ToLab(float r, float g, float b) {
    const LABColor c(Cobaltine::RgbaColor{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f});
    return {c.l, c.a, c.b};
}

// Kuwahara filter on the RGB channels, variance measured on the channel sum; alpha passes through.
Engine::Image Smooth(const Engine::Image& in, int radius) {
    const int w = in.Width(), h = in.Height();
    if (radius <= 0)
        return in;
    // The extra row and column stay zero, so windows touching the top or left edge need no special
    // case.
    const size_t stride = size_t(w) + 1;
    // Summed-area tables, (w + 1) x (h + 1), entry (x, y) sums pixels [0, x) x [0, y).
    std::vector<double> sr(stride * (h + 1)), sg(sr.size()), sb(sr.size()), sv(sr.size()), sv2(sr.size());
    for (int y = 0; y < h; ++y) {
        double rr = 0, gg = 0, bb = 0, vv = 0, vv2 = 0;
        for (int x = 0; x < w; ++x) {
            const Engine::Rgba8 p = in.GetPixel(x, y);
            const double v = double(p.r) + p.g + p.b;
            rr += p.r, gg += p.g, bb += p.b, vv += v, vv2 += v * v;
            const size_t at = size_t(y + 1) * stride + size_t(x + 1), up = size_t(y) * stride + size_t(x + 1);
            // Each entry is the running sum of its own row plus the entry above, which already
            // covers all earlier rows.
            sr[at] = sr[up] + rr, sg[at] = sg[up] + gg, sb[at] = sb[up] + bb;
            sv[at] = sv[up] + vv, sv2[at] = sv2[up] + vv2;
        }
    }
    // Four lookups give the sum of any window, so the cost per pixel does not grow with the
    // radius.
    const auto box = [&](const std::vector<double>& t, int x0, int y0, int x1, int y1) {
        return t[size_t(y1) * stride + size_t(x1)] - t[size_t(y0) * stride + size_t(x1)] -
               t[size_t(y1) * stride + size_t(x0)] + t[size_t(y0) * stride + size_t(x0)];
    };
    Engine::Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double best = std::numeric_limits<double>::max();
            int bx0 = x, by0 = y, bx1 = x + 1, by1 = y + 1;
            // Bit 0 of q picks the left or right window and bit 1 the lower or higher rows. With
            // radius 2 at x = 10 the columns are [8, 11) or [10, 13). All four windows contain the
            // pixel itself, so n is at least 1 even after clipping.
            for (int q = 0; q < 4; ++q) {
                // Window [x0, x1) x [y0, y1), clipped to the image.
                const int x0 = std::max(0, q & 1 ? x : x - radius),
                          x1 = std::min(w, q & 1 ? x + radius + 1 : x + 1);
                const int y0 = std::max(0, q & 2 ? y : y - radius),
                          y1 = std::min(h, q & 2 ? y + radius + 1 : y + 1);
                const double n = double(x1 - x0) * (y1 - y0);
                const double mean = box(sv, x0, y0, x1, y1) / n;
                // Variance is the mean of the squares less the square of the mean. The calmest
                // window wins, so a pixel beside an edge is averaged with its own side and the
                // edge stays sharp.
                const double variance = box(sv2, x0, y0, x1, y1) / n - mean * mean;
                if (variance < best) {
                    best = variance;
                    bx0 = x0, by0 = y0, bx1 = x1, by1 = y1;
                }
            }
            const double n = double(bx1 - bx0) * (by1 - by0);
            const auto mean = [&](const std::vector<double>& t) {
                // Adding 0.5 makes the cast round to nearest, and the clamp stops a mean of 255
                // from going past the byte range.
                return uint8_t(std::clamp(box(t, bx0, by0, bx1, by1) / n + 0.5, 0.0, 255.0));
            };
            out.SetPixel(x, y, {mean(sr), mean(sg), mean(sb), in.GetPixel(x, y).a});
        }
    return out;
}

// k-means++ seeding and Lloyd iterations on a sample; returns the centres.
std::vector<Lab> KMeans(const std::vector<Lab>& samples, int k) {
    // The fixed seed makes the same samples give the same centres on each run with a given
    // standard library.
    std::mt19937 random(20261224u);
    std::vector<Lab> centres;
    if (samples.empty())
        return centres;
    centres.push_back(samples[samples.size() / 2]);
    std::vector<float> nearest(samples.size(), std::numeric_limits<float>::max());
    while (int(centres.size()) < k) {
        double total = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            // nearest already holds the distance to the earlier centres, so only the newest one
            // needs comparing.
            nearest[i] = std::min(nearest[i], Distance2(samples[i], centres.back()));
            total += nearest[i];
        }
        if (total <= 0)
            break; // fewer distinct colours than centres
        // A sample is drawn with a chance proportional to its squared distance from the nearest
        // centre. With distances 0, 4 and 12 and a pick of 5, the remainder goes 5, 1, -11, so the
        // third is chosen. Samples far from existing centres are therefore favoured.
        double pick = std::uniform_real_distribution<double>(0, total)(random);
        // Stands if rounding leaves pick just above zero after the whole walk.
        size_t chosen = samples.size() - 1;
        for (size_t i = 0; i < samples.size(); ++i) {
            pick -= nearest[i];
            if (pick <= 0) {
                chosen = i;
                break;
            }
        }
        centres.push_back(samples[chosen]);
    }
    std::vector<std::array<double, 4>> sums(centres.size());
    for (int iteration = 0; iteration < KMeansIterations; ++iteration) {
        std::fill(sums.begin(), sums.end(), std::array<double, 4>{});
        for (const Lab& s : samples) {
            size_t best = 0;
            float bestD = std::numeric_limits<float>::max();
            for (size_t c = 0; c < centres.size(); ++c) {
                const float d = Distance2(s, centres[c]);
                if (d < bestD)
                    bestD = d, best = c;
            }
            sums[best][0] += s.l, sums[best][1] += s.a, sums[best][2] += s.b, sums[best][3] += 1;
        }
        // A centre that drew no samples keeps its position, which also avoids dividing by zero.
        for (size_t c = 0; c < centres.size(); ++c)
            if (sums[c][3] > 0)
                centres[c] = {float(sums[c][0] / sums[c][3]), float(sums[c][1] / sums[c][3]),
                              float(sums[c][2] / sums[c][3])};
    }
    return centres;
}

// 3 x 3 majority of the labels; a pixel keeps its label unless another one is strictly more common.
void ModeFilter(std::vector<int32_t>& labels, int w, int h) {
    // Votes are read from labels and written to out, so a pixel changed earlier in the scan does
    // not sway its neighbours.
    std::vector<int32_t> out(labels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int32_t own = labels[size_t(y) * w + x];
            // Transparent pixels neither change nor vote, so the outline of the opaque part is
            // kept.
            if (own == Transparent)
                continue;
            std::array<int32_t, 9> seen{};
            std::array<int, 9> count{};
            int used = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                        continue;
                    const int32_t l = labels[size_t(ny) * w + nx];
                    if (l == Transparent)
                        continue;
                    int i = 0;
                    while (i < used && seen[i] != l)
                        ++i;
                    if (i == used)
                        seen[used++] = l;
                    ++count[i];
                }
            int bestCount = 0;
            int32_t best = own;
            // On a tie the pixel's own label wins wherever it stands in seen: 4 against 4 keeps
            // it, 3 against 5 does not. Between other labels that tie, the one met first wins.
            for (int i = 0; i < used; ++i)
                if (count[i] > bestCount || (count[i] == bestCount && seen[i] == own))
                    bestCount = count[i], best = seen[i];
            out[size_t(y) * w + x] = best;
        }
    labels.swap(out);
}

// Areas (4-connected, one colour) smaller than minArea take the colour they share most border
// with; repeated because a merged area can still be small.
void MergeSmallAreas(std::vector<int32_t>& labels, int w, int h, int minArea, int colours) {
    // Segments are labelled afresh in each pass because recolouring joins areas. Small areas may
    // remain after the fourth.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<Segment> segments;
        const std::vector<int32_t> area = RegionSegmenter::Label(labels, w, h, segments);
        std::vector<std::vector<int64_t>> border(segments.size());
        bool anySmall = false;
        // Only small segments get a border table, with one counter per colour. An empty table
        // marks a segment that is large enough to be left alone.
        for (size_t s = 0; s < segments.size(); ++s)
            if (segments[s].area < minArea) {
                border[s].assign(size_t(colours), 0);
                anySmall = true;
            }
        if (!anySmall)
            return;
        // Each pair of neighbouring pixels in different segments adds one to the neighbour's
        // colour, for whichever of the two is small. An area with 5 such edges to colour 2 and 3
        // to colour 7 takes colour 2.
        const auto touch = [&](size_t a, size_t b) {
            const int32_t sa = area[a], sb = area[b];
            if (sa < 0 || sb < 0 || sa == sb)
                return;
            if (!border[size_t(sa)].empty())
                ++border[size_t(sa)][size_t(labels[b])];
            if (!border[size_t(sb)].empty())
                ++border[size_t(sb)][size_t(labels[a])];
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * w + x;
                if (x + 1 < w)
                    touch(i, i + 1);
                // Looking only right and to the next row meets each neighbouring pair once, so no
                // edge is counted twice.
                if (y + 1 < h)
                    touch(i, i + w);
            }
        std::vector<int32_t> target(segments.size(), -1);
        bool changed = false;
        for (size_t s = 0; s < segments.size(); ++s) {
            if (border[s].empty())
                continue;
            const auto best = std::max_element(border[s].begin(), border[s].end());
            // A small area surrounded by transparency has only zero counts and keeps its colour.
            // If that holds for all small areas, further passes could change nothing.
            if (*best > 0) {
                target[s] = int32_t(best - border[s].begin());
                changed = true;
            }
        }
        if (!changed)
            return;
        // Applied after all targets are chosen, so each choice rests on the labels as they stood
        // when the pass began.
        for (size_t i = 0; i < labels.size(); ++i)
            if (area[i] >= 0 && target[size_t(area[i])] >= 0)
                labels[i] = target[size_t(area[i])];
    }
}

Engine::Rgba8 Unpack(uint32_t rgb) {
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
}

} // namespace

size_t PhotoQuantizer::CountColors(const Engine::Image& image, size_t limit) {
    std::unordered_set<uint32_t> seen;
    // A packed colour uses only the low 24 bits, so this start value matches none. Remembering the
    // last colour spares a set lookup along runs of equal pixels.
    uint32_t last = 0xFFFFFFFFu;
    for (const Engine::Rgba8& p : image.Pixels()) {
        if (p.a < 128)
            continue;
        const uint32_t rgb = uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
        if (rgb == last)
            continue;
        last = rgb;
        seen.insert(rgb);
        // Counting stops one past the limit, so a result of limit + 1 means "more than limit", not
        // an exact count.
        if (seen.size() > limit)
            break;
    }
    return seen.size();
}

PhotoResult PhotoQuantizer::Quantize(const Engine::Image& photo, const PhotoSettings& settings) {
    ProgressSpan none(nullptr, 0, 1);
    return Quantize(photo, settings, none);
}

PhotoResult PhotoQuantizer::Quantize(const Engine::Image& photo, const PhotoSettings& settings,
                                     ProgressSpan& progress) {
    // Shares of the work, from the step times at the level size: smoothing and the colour
    // conversion are most of it.
    constexpr float Scaled = 0.1f, Smoothed = 0.45f, Converted = 0.6f, Clustered = 0.7f, Labelled = 0.85f,
                    Filtered = 0.95f;
    PhotoResult result;
    if (!progress(0))
        return {};
    result.outlineColor = OutlineRgb;
    Engine::Image scaled;
    // Points at the photo itself unless it must shrink, which avoids a copy. A longestSide of zero
    // or less turns scaling off.
    const Engine::Image* source = &photo;
    if (settings.longestSide > 0 && std::max(photo.Width(), photo.Height()) > settings.longestSide) {
        int w, h;
        ImageResampler::FitSize(photo.Width(), photo.Height(), settings.longestSide, w, h);
        scaled = ImageResampler::Resize(photo, w, h);
        source = &scaled;
    }
    if (!progress(Scaled))
        return {};
    const Engine::Image smooth = Smooth(*source, settings.smoothRadius);
    if (!progress(Smoothed))
        return {};
    const int w = smooth.Width(), h = smooth.Height();
    const size_t n = size_t(w) * size_t(h);
    // This is an upper bound: KMeans returns fewer centres when the samples hold fewer distinct
    // colours, so later tables are sized by centres.size().
    const int k = std::clamp(settings.colors, MinColors, MaxColors);

    // Opaque pixels (composited over white) in L*a*b*; a sample of them seeds the palette.
    std::vector<Lab> lab(n);
    std::vector<uint8_t> opaque(n);
    size_t opaqueCount = 0;
    for (size_t i = 0; i < n; ++i) {
        const Engine::Rgba8 p = smooth.Data()[i];
        opaque[i] = p.a >= 128;
        if (!opaque[i])
            continue;
        // A channel of 100 at alpha 200 becomes (100 * 200 + 255 * 55) / 255, about 133.4.
        const auto over = [&](uint8_t c) { return float(c * p.a + 255 * (255 - p.a)) / 255.0f; };
        lab[i] = ToLab(over(p.r), over(p.g), over(p.b));
        ++opaqueCount;
    }
    if (!progress(Converted))
        return {};
    std::vector<Lab> samples;
    // The division rounds down, so the sample can approach twice MaxSamples: 119999 opaque pixels
    // give step 1 and all are taken, while 120000 give step 2 and 60000 samples. The lower bound
    // of 1 keeps the remainder below defined.
    const size_t step = std::max<size_t>(1, opaqueCount / MaxSamples);
    for (size_t i = 0, seen = 0; i < n; ++i)
        if (opaque[i] && seen++ % step == 0)
            samples.push_back(lab[i]);
    const std::vector<Lab> centres = KMeans(samples, k);
    if (!progress(Clustered))
        return {};

    std::vector<int32_t> labels(n, Transparent);
    std::vector<std::array<double, 4>> rgbSum(centres.size());
    for (size_t i = 0; i < n; ++i) {
        if (!opaque[i])
            continue;
        // The first opaque pixel is always sampled, so when this point is reached there is at
        // least one centre and index 0 is valid.
        int32_t best = 0;
        float bestD = std::numeric_limits<float>::max();
        for (size_t c = 0; c < centres.size(); ++c) {
            const float d = Distance2(lab[i], centres[c]);
            if (d < bestD)
                bestD = d, best = int32_t(c);
        }
        labels[i] = best;
        const Engine::Rgba8 p = smooth.Data()[i];
        // Summed before the clean-up, so pixels that change label later do not shift the palette
        // colours.
        rgbSum[size_t(best)][0] += p.r, rgbSum[size_t(best)][1] += p.g, rgbSum[size_t(best)][2] += p.b;
        rgbSum[size_t(best)][3] += 1;
    }
    // The per-pixel colours are not needed once labels exist, so their memory is released before
    // the filters allocate their own tables.
    lab.clear();
    lab.shrink_to_fit();
    if (!progress(Labelled))
        return {};
    for (int pass = 0; pass < settings.modePasses; ++pass)
        ModeFilter(labels, w, h);
    MergeSmallAreas(labels, w, h, settings.minArea, int(centres.size()));
    if (!progress(Filtered))
        return {};

    // Each palette colour is the mean colour of its pixels, kept clear of the outline colour.
    std::vector<uint32_t> colourOf(centres.size());
    const Lab outlineLab =
        ToLab(float(OutlineRgb >> 16), float(OutlineRgb >> 8 & 0xFF), float(OutlineRgb & 0xFF));
    for (size_t c = 0; c < centres.size(); ++c) {
        // The floor of 1 avoids dividing by zero for a centre that no pixel chose.
        const double count = std::max(1.0, rgbSum[c][3]);
        float r = float(rgbSum[c][0] / count), g = float(rgbSum[c][1] / count),
              b = float(rgbSum[c][2] / count);
        // Each round moves every channel a tenth of the way to white, so 40 becomes 61.5, then
        // 80.85. The count of 20 bounds the loop.
        for (int lighten = 0;
             lighten < 20 && Distance2(ToLab(r, g, b), outlineLab) < MinOutlineDistance * MinOutlineDistance;
             ++lighten) {
            r += (255 - r) * 0.1f, g += (255 - g) * 0.1f, b += (255 - b) * 0.1f;
        }
        // The channels stay within 0 to 255, so the rounded values cannot spill into each other's
        // bits.
        colourOf[c] =
            uint32_t(std::lround(r)) << 16 | uint32_t(std::lround(g)) << 8 | uint32_t(std::lround(b));
    }

    // Lines between areas: both pixels of every 4-neighbour pair of different colours, so areas
    // are closed by a two-pixel line; edges against transparency get none.
    std::vector<uint8_t> line(n, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            if (labels[i] == Transparent)
                continue;
            const auto mark = [&](size_t j) {
                if (labels[j] != Transparent && labels[j] != labels[i])
                    line[i] = line[j] = 1;
            };
            if (x + 1 < w)
                mark(i + 1);
            if (y + 1 < h)
                mark(i + size_t(w));
        }
    result.image = Engine::Image(w, h);
    std::vector<uint8_t> used(centres.size(), 0);
    for (size_t i = 0; i < n; ++i) {
        if (labels[i] == Transparent)
            continue;
        if (line[i]) {
            result.image.Data()[i] = Unpack(OutlineRgb);
        } else {
            result.image.Data()[i] = Unpack(colourOf[size_t(labels[i])]);
            // Only a painted pixel counts as use. An area so thin that line pixels cover it
            // entirely adds nothing, and a colour found only in such areas is left out of the
            // palette.
            used[size_t(labels[i])] = 1;
        }
    }
    // The palette follows centre order, so positions in it differ from the labels once an unused
    // centre is skipped.
    for (size_t c = 0; c < centres.size(); ++c)
        if (used[c])
            result.palette.push_back(colourOf[c]);
    // The answer is ignored here, as the work is already complete.
    progress(1);
    return result;
}

} // namespace Authoring
