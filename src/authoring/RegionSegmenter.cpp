#include "authoring/RegionSegmenter.h"

#include "authoring/ColorClassifier.h"
#include "authoring/DistanceTransform.h"
#include "authoring/SliverRule.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace Authoring {

namespace {

constexpr int MergeRounds = 4;

int32_t Find(std::vector<int32_t>& parent, int32_t i) {
    while (parent[size_t(i)] != i) {
        parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        i = parent[size_t(i)];
    }
    return i;
}

// Segment radii from a depth map made before the latest merges: a lower bound of the true radius.
void RadiiFromDepth(const std::vector<int32_t>& labels, const std::vector<float>& depth,
                    std::vector<Segment>& segments) {
    for (auto& s : segments)
        s.radius = 0;
    for (size_t i = 0; i < labels.size(); ++i)
        if (labels[i] >= 0) {
            float& r = segments[size_t(labels[i])].radius;
            r = std::max(r, depth[i]);
        }
}

// The widest outline a sliver is joined across, in pixels (strokes are up to 16 pixels wide).
constexpr int MaxOutlineCrossing = 18;

// A sliver drawn in outline on every side (a band between two strokes) has no neighbour to join
// in the label map, and turning it into outline would draw a thick dark band. When its border
// faces mostly one area across the outline on one side (a band of hill under the sky), it joins
// that area together with the stroke between them, so the band and that stroke vanish into it.
// A sliver that faces one area on opposite sides is a shape drawn within it (a ring of petals, a
// thin bird in the sky): joining it would erase the shape and making it outline would blacken
// it, so it is kept, and its pixels are marked in kept. Returns how many joined.
int JoinSliversAcrossOutline(std::vector<int32_t>& classMap, const std::vector<int32_t>& labels,
                             const std::vector<Segment>& segments, int w, int h,
                             const std::vector<uint8_t>& isSliver, std::vector<uint8_t>& kept) {
    const size_t n = size_t(w) * size_t(h);
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    const int opposite[4] = {1, 0, 3, 2};
    // Slivers that touch another area directly are merged the usual way.
    std::vector<uint8_t> candidate = isSliver;
    for (size_t i = 0; i < n; ++i) {
        const int32_t l = labels[i];
        if (l < 0 || !candidate[size_t(l)])
            continue;
        const int x = int(i % size_t(w)), y = int(i / size_t(w));
        for (int d = 0; d < 4; ++d) {
            const int px = x + dx[d], py = y + dy[d];
            if (px >= 0 && py >= 0 && px < w && py < h) {
                const int32_t o = labels[size_t(py) * size_t(w) + size_t(px)];
                if (o >= 0 && o != l)
                    candidate[size_t(l)] = 0;
            }
        }
    }
    // Walks from a border pixel of a sliver across the outline in direction d; the area reached
    // (or -1) and the number of steps to it.
    const auto cross = [&](size_t i, int d, int& steps) {
        const int x = int(i % size_t(w)), y = int(i / size_t(w));
        for (steps = 1; steps <= MaxOutlineCrossing; ++steps) {
            const int px = x + dx[d] * steps, py = y + dy[d] * steps;
            if (px < 0 || py < 0 || px >= w || py >= h)
                return int32_t(-1);
            const size_t j = size_t(py) * size_t(w) + size_t(px);
            if (classMap[j] == OutlineClass)
                continue;
            return steps > 1 && labels[j] >= 0 && labels[j] != labels[i] ? labels[j] : int32_t(-1);
        }
        return int32_t(-1);
    };
    // Votes per sliver for (area reached, direction).
    std::vector<std::map<std::pair<int32_t, int>, int64_t>> votes(segments.size());
    for (size_t i = 0; i < n; ++i) {
        const int32_t l = labels[i];
        if (l < 0 || !candidate[size_t(l)])
            continue;
        for (int d = 0; d < 4; ++d) {
            int steps = 0;
            if (const int32_t target = cross(i, d, steps); target >= 0)
                ++votes[size_t(l)][{target, d}];
        }
    }
    std::vector<int32_t> targetOf(segments.size(), -1);
    std::vector<int> directionOf(segments.size(), -1);
    std::vector<uint8_t> island(segments.size(), 0);
    int joined = 0;
    for (size_t s = 0; s < segments.size(); ++s) {
        int64_t best = 0;
        for (const auto& [key, count] : votes[s])
            if (count > best) {
                best = count;
                targetOf[s] = key.first;
                directionOf[s] = key.second;
            }
        if (targetOf[s] < 0)
            continue;
        const auto back = votes[s].find({targetOf[s], opposite[directionOf[s]]});
        if (back != votes[s].end() && back->second * 10 >= best * 3) {
            targetOf[s] = -1; // the same area on both sides: a shape drawn within it
            island[s] = 1;
            continue;
        }
        ++joined;
    }
    for (size_t i = 0; i < n; ++i)
        if (labels[i] >= 0 && island[size_t(labels[i])])
            kept[i] = 1;
    if (joined == 0)
        return 0;
    // Paint the crossings first (they read the labels of the slivers), then the slivers.
    for (size_t i = 0; i < n; ++i) {
        const int32_t l = labels[i];
        if (l < 0 || targetOf[size_t(l)] < 0)
            continue;
        const int32_t target = targetOf[size_t(l)];
        const int d = directionOf[size_t(l)];
        int steps = 0;
        if (cross(i, d, steps) != target)
            continue;
        const int x = int(i % size_t(w)), y = int(i / size_t(w));
        for (int k = 1; k < steps; ++k)
            classMap[size_t(y + dy[d] * k) * size_t(w) + size_t(x + dx[d] * k)] =
                segments[size_t(target)].classIndex;
    }
    for (size_t i = 0; i < n; ++i)
        if (labels[i] >= 0 && targetOf[size_t(labels[i])] >= 0)
            classMap[i] = segments[size_t(targetOf[size_t(labels[i])])].classIndex;
    return joined;
}

} // namespace

std::vector<int32_t> RegionSegmenter::Label(const std::vector<int32_t>& classMap, int width, int height,
                                            std::vector<Segment>& segments) {
    segments.clear();
    const size_t n = size_t(width) * size_t(height);
    std::vector<int32_t> labels(n);
    std::vector<int32_t> parent;
    // First pass: provisional labels from the left and upper neighbours, joined where both match.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            const int32_t cls = classMap[i];
            if (cls < 0) {
                labels[i] = -1;
                continue;
            }
            const bool left = x > 0 && classMap[i - 1] == cls;
            const bool up = y > 0 && classMap[i - size_t(width)] == cls;
            if (left && up) {
                const int32_t a = Find(parent, labels[i - 1]), b = Find(parent, labels[i - size_t(width)]);
                labels[i] = std::min(a, b);
                parent[size_t(std::max(a, b))] = std::min(a, b);
            } else if (left) {
                labels[i] = labels[i - 1];
            } else if (up) {
                labels[i] = labels[i - size_t(width)];
            } else {
                labels[i] = int32_t(parent.size());
                parent.push_back(labels[i]);
            }
        }
    // Second pass: final ids in order of each area's first pixel, and the segment figures.
    std::vector<int32_t> idOf(parent.size(), -1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            if (classMap[i] < 0) {
                labels[i] = classMap[i];
                continue;
            }
            const int32_t root = Find(parent, labels[i]);
            int32_t& id = idOf[size_t(root)];
            if (id < 0) {
                id = int32_t(segments.size());
                Segment seg;
                seg.classIndex = classMap[i];
                seg.minX = seg.maxX = x;
                seg.minRow = seg.maxRow = y;
                segments.push_back(seg);
            }
            labels[i] = id;
            Segment& seg = segments[size_t(id)];
            ++seg.area;
            seg.minX = std::min(seg.minX, x);
            seg.maxX = std::max(seg.maxX, x);
            seg.maxRow = y;
        }
    return labels;
}

std::vector<float> RegionSegmenter::Depths(const std::vector<int32_t>& labels, int width, int height,
                                           std::vector<Segment>& segments) {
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
    for (size_t i = 0; i < n; ++i)
        depth[i] = std::sqrt(depth[i]) + 0.5f;
    RadiiFromDepth(labels, depth, segments);
    return depth;
}

bool RegionSegmenter::TooSmall(const Segment& s, float minRadius, int longestSide, bool keepSlivers) {
    if (s.radius < minRadius)
        return true;
    // A pixel area's depth radius (pixel centres) is about half a pixel short of the radius of the
    // polygon traced around it, which the level's checks measure.
    return !keepSlivers && SliverRule::IsSliver(s.radius + 0.5, double(s.area), longestSide);
}

RegionMap RegionSegmenter::Build(const ColorClasses& classes, float minRadius, bool keepSlivers) {
    RegionMap map;
    map.width = classes.width;
    map.height = classes.height;
    const int w = classes.width, h = classes.height;
    const size_t n = size_t(w) * size_t(h);
    const int side = std::max(w, h);
    // Pixels of slivers kept as drawn shapes (JoinSliversAcrossOutline); a segment holding any is
    // judged by the tappable size alone.
    std::vector<uint8_t> keptPixels(n, 0);
    std::vector<uint8_t> keptSegment;
    const auto markKept = [&] {
        keptSegment.assign(map.segments.size(), 0);
        for (size_t i = 0; i < n; ++i)
            if (keptPixels[i] && map.labelOf[i] >= 0)
                keptSegment[size_t(map.labelOf[i])] = 1;
    };
    const auto tooSmall = [&](const Segment& s) {
        const size_t index = size_t(&s - map.segments.data());
        const bool kept = index < keptSegment.size() && keptSegment[index];
        return TooSmall(s, minRadius, side, keepSlivers || kept);
    };
    std::vector<int32_t> classMap = classes.classOf;
    map.labelOf = Label(classMap, w, h, map.segments);
    map.depth = Depths(map.labelOf, w, h, map.segments);

    if (!keepSlivers) {
        std::vector<uint8_t> isSliver(map.segments.size(), 0);
        bool any = false;
        for (size_t s = 0; s < map.segments.size(); ++s) {
            isSliver[s] = map.segments[s].radius >= minRadius && tooSmall(map.segments[s]);
            any = any || isSliver[s];
        }
        if (any) {
            const int joined =
                JoinSliversAcrossOutline(classMap, map.labelOf, map.segments, w, h, isSliver, keptPixels);
            if (joined > 0) {
                map.sliversMerged += joined;
                map.labelOf = Label(classMap, w, h, map.segments);
                map.depth = Depths(map.labelOf, w, h, map.segments);
            }
            markKept();
        }
    }

    for (int round = 0;; ++round) {
        std::vector<int32_t> small;
        for (size_t s = 0; s < map.segments.size(); ++s)
            if (tooSmall(map.segments[s])) {
                small.push_back(int32_t(s));
                if (map.segments[s].radius >= minRadius)
                    ++map.sliversMerged;
            }
        if (small.empty())
            break;
        if (round + 1 >= MergeRounds) {
            // Whatever is still too small after the merges has no neighbour to join: it is drawn
            // as outline.
            for (size_t i = 0; i < n; ++i)
                if (map.labelOf[i] >= 0 && tooSmall(map.segments[size_t(map.labelOf[i])]))
                    classMap[i] = OutlineClass;
            map.segmentsToOutline += int(small.size());
            map.labelOf = Label(classMap, w, h, map.segments);
            RadiiFromDepth(map.labelOf, map.depth, map.segments);
            break;
        }

        const size_t segmentCount = map.segments.size();
        std::vector<uint8_t> isSmall(segmentCount, 0);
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
        std::vector<std::vector<std::pair<int32_t, int64_t>>> neighbours(segmentCount);
        for (const auto& [k, length] : border)
            neighbours[size_t(k >> 32)].emplace_back(int32_t(uint32_t(k & 0xFFFFFFFFu)), length);

        std::sort(small.begin(), small.end(), [&](int32_t a, int32_t b) {
            const auto& sa = map.segments[size_t(a)];
            const auto& sb = map.segments[size_t(b)];
            return sa.radius != sb.radius ? sa.radius < sb.radius
                   : sa.area != sb.area   ? sa.area < sb.area
                                          : a < b;
        });
        // Merges join segments in a union-find whose extra last node is the outline; a root's
        // class is the class of the merged area.
        const int32_t outlineNode = int32_t(segmentCount);
        std::vector<int32_t> parent(segmentCount + 1);
        for (size_t i = 0; i <= segmentCount; ++i)
            parent[i] = int32_t(i);
        const auto rootClass = [&](int32_t root) {
            return root == outlineNode ? OutlineClass : map.segments[size_t(root)].classIndex;
        };
        for (int32_t s : small) {
            const int32_t own = Find(parent, s);
            if (own == outlineNode)
                continue;
            // Border lengths per merged area (several neighbours may already be one area).
            std::vector<std::pair<int32_t, int64_t>> byRoot;
            for (auto [other, length] : neighbours[size_t(s)]) {
                const int32_t root = other >= 0 ? Find(parent, other) : outlineNode;
                if (root == own)
                    continue;
                auto it = std::find_if(byRoot.begin(), byRoot.end(),
                                       [&](const auto& e) { return e.first == root; });
                if (it == byRoot.end())
                    byRoot.emplace_back(root, length);
                else
                    it->second += length;
            }
            std::sort(byRoot.begin(), byRoot.end());
            int64_t longest = 0;
            for (auto [root, length] : byRoot)
                longest = std::max(longest, length);
            const LABColor lab = classes.LabOf(rootClass(own));
            int32_t target = outlineNode;
            float best = 3.4e38f;
            for (auto [root, length] : byRoot) {
                if (length * 4 < longest)
                    continue;
                const float d = ColorClassifier::DistanceSquared(lab, classes.LabOf(rootClass(root)));
                if (d < best) {
                    best = d;
                    target = root;
                }
            }
            parent[size_t(own)] = target;
            if (target == outlineNode) {
                ++map.segmentsToOutline;
            } else {
                ++map.mergedSegments;
                map.mergedPixels += map.segments[size_t(s)].area;
                auto& t = map.segments[size_t(target)];
                t.radius = std::max(t.radius, map.segments[size_t(s)].radius);
            }
        }
        for (size_t i = 0; i < n; ++i) {
            const int32_t l = map.labelOf[i];
            if (l >= 0 && isSmall[size_t(l)])
                classMap[i] = rootClass(Find(parent, l));
        }
        map.labelOf = Label(classMap, w, h, map.segments);
        markKept();
        // The depths from before the merge are a lower bound; recompute them only when that bound
        // still finds a segment too small.
        RadiiFromDepth(map.labelOf, map.depth, map.segments);
        if (std::none_of(map.segments.begin(), map.segments.end(), tooSmall))
            break;
        map.depth = Depths(map.labelOf, w, h, map.segments);
    }
    return map;
}

} // namespace Authoring
