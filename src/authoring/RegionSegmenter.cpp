#include "authoring/RegionSegmenter.h"

#include "authoring/ColorClassifier.h"
#include "authoring/DistanceTransform.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace Authoring {

namespace {
constexpr int MergeRounds = 4;
}

std::vector<int32_t> RegionSegmenter::Label(const std::vector<int32_t>& classMap, int width, int height,
                                            std::vector<Authoring::Segment>& segments) {
    segments.clear();
    const size_t n = size_t(width) * size_t(height);
    std::vector<int32_t> labels(n);
    std::vector<uint8_t> seen(n, 0);
    std::vector<uint32_t> stack;
    for (size_t start = 0; start < n; ++start) {
        if (seen[start])
            continue;
        const int32_t cls = classMap[start];
        if (cls < 0) {
            labels[start] = cls;
            continue;
        }
        const int32_t id = int32_t(segments.size());
        Authoring::Segment seg;
        seg.classIndex = cls;
        seg.minX = width;
        seg.minRow = height;
        seg.maxX = -1;
        seg.maxRow = -1;
        stack.clear();
        stack.push_back(uint32_t(start));
        seen[start] = 1;
        while (!stack.empty()) {
            const uint32_t i = stack.back();
            stack.pop_back();
            labels[i] = id;
            ++seg.area;
            const int x = int(i % uint32_t(width)), y = int(i / uint32_t(width));
            seg.minX = std::min(seg.minX, x);
            seg.maxX = std::max(seg.maxX, x);
            seg.minRow = std::min(seg.minRow, y);
            seg.maxRow = std::max(seg.maxRow, y);
            const auto visit = [&](uint32_t j) {
                if (!seen[j] && classMap[j] == cls) {
                    seen[j] = 1;
                    stack.push_back(j);
                }
            };
            if (x > 0)
                visit(i - 1);
            if (x + 1 < width)
                visit(i + 1);
            if (y > 0)
                visit(i - uint32_t(width));
            if (y + 1 < height)
                visit(i + uint32_t(width));
        }
        segments.push_back(seg);
    }
    return labels;
}

std::vector<float> RegionSegmenter::Depths(const std::vector<int32_t>& labels, int width, int height,
                                           std::vector<Authoring::Segment>& segments) {
    const size_t n = size_t(width) * size_t(height);
    // Sources: pixels on a boundary between labels, or on the picture's edge.
    std::vector<uint8_t> boundary(n, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            const int32_t l = labels[i];
            boundary[i] = x == 0 || y == 0 || x + 1 == width || y + 1 == height || labels[i - 1] != l ||
                          labels[i + 1] != l || labels[i - size_t(width)] != l ||
                          labels[i + size_t(width)] != l;
        }
    std::vector<float> depth = DistanceTransform::SquaredDistances(boundary, width, height);
    std::vector<float> deepest(segments.size(), 0.0f);
    for (size_t i = 0; i < n; ++i) {
        depth[i] = std::sqrt(depth[i]) + 0.5f;
        if (labels[i] >= 0)
            deepest[size_t(labels[i])] = std::max(deepest[size_t(labels[i])], depth[i]);
    }
    for (size_t s = 0; s < segments.size(); ++s)
        segments[s].radius = deepest[s];
    return depth;
}

RegionMap RegionSegmenter::Segment(const ColorClasses& classes, float minRadius) {
    RegionMap map;
    map.width = classes.width;
    map.height = classes.height;
    const int w = classes.width, h = classes.height;
    const size_t n = size_t(w) * size_t(h);
    std::vector<int32_t> classMap = classes.classOf;

    for (int round = 0;; ++round) {
        map.labelOf = Label(classMap, w, h, map.segments);
        map.depth = Depths(map.labelOf, w, h, map.segments);
        std::vector<int32_t> small;
        for (size_t s = 0; s < map.segments.size(); ++s)
            if (map.segments[s].radius < minRadius)
                small.push_back(int32_t(s));
        if (small.empty())
            break;
        if (round + 1 >= MergeRounds) {
            // Whatever is still too small after the merges has no neighbour to join: it is drawn
            // as outline.
            for (size_t i = 0; i < n; ++i)
                if (map.labelOf[i] >= 0 && map.segments[size_t(map.labelOf[i])].radius < minRadius)
                    classMap[i] = OutlineClass;
            map.segmentsToOutline += int(small.size());
            continue;
        }

        std::vector<uint8_t> isSmall(map.segments.size(), 0);
        for (int32_t s : small)
            isSmall[size_t(s)] = 1;
        // Shared border lengths between each small segment and its neighbours (outline = -1).
        std::unordered_map<uint64_t, int64_t> border;
        const auto key = [](int32_t a, int32_t b) { return uint64_t(uint32_t(a)) << 32 | uint32_t(b); };
        const auto count = [&](int32_t a, int32_t b) {
            if (a == b || a == VoidClass || b == VoidClass)
                return;
            if (a >= 0 && isSmall[size_t(a)])
                ++border[key(a, b)];
            if (b >= 0 && isSmall[size_t(b)])
                ++border[key(b, a)];
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                if (x + 1 < w)
                    count(map.labelOf[i], map.labelOf[i + 1]);
                if (y + 1 < h)
                    count(map.labelOf[i], map.labelOf[i + size_t(w)]);
            }
        std::vector<std::vector<std::pair<int32_t, int64_t>>> neighbours(map.segments.size());
        for (const auto& [k, length] : border)
            neighbours[size_t(k >> 32)].emplace_back(int32_t(uint32_t(k & 0xFFFFFFFFu)), length);

        std::sort(small.begin(), small.end(), [&](int32_t a, int32_t b) {
            const auto& sa = map.segments[size_t(a)];
            const auto& sb = map.segments[size_t(b)];
            return sa.radius != sb.radius ? sa.radius < sb.radius
                   : sa.area != sb.area   ? sa.area < sb.area
                                          : a < b;
        });
        std::vector<int32_t> newClass(map.segments.size());
        for (size_t s = 0; s < map.segments.size(); ++s)
            newClass[s] = map.segments[s].classIndex;
        for (int32_t s : small) {
            auto& list = neighbours[size_t(s)];
            std::sort(list.begin(), list.end());
            int64_t longest = 0;
            for (auto [other, length] : list)
                longest = std::max(longest, length);
            const LABColor own = classes.LabOf(map.segments[size_t(s)].classIndex);
            int32_t target = OutlineClass;
            float best = 3.4e38f;
            for (auto [other, length] : list) {
                if (length * 4 < longest)
                    continue;
                const int32_t cls = other >= 0 ? newClass[size_t(other)] : OutlineClass;
                const float d = ColorClassifier::DistanceSquared(own, classes.LabOf(cls));
                if (d < best) {
                    best = d;
                    target = other;
                }
            }
            newClass[size_t(s)] = target >= 0 ? newClass[size_t(target)] : OutlineClass;
            if (target >= 0) {
                map.segments[size_t(target)].radius =
                    std::max(map.segments[size_t(target)].radius, map.segments[size_t(s)].radius);
                ++map.mergedSegments;
                map.mergedPixels += map.segments[size_t(s)].area;
            } else {
                ++map.segmentsToOutline;
            }
        }
        for (size_t i = 0; i < n; ++i)
            if (map.labelOf[i] >= 0 && isSmall[size_t(map.labelOf[i])])
                classMap[i] = newClass[size_t(map.labelOf[i])];
    }
    return map;
}

} // namespace Authoring
