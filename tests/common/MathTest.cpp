#include "common/Math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using Cobaltine::Math;
using Cobaltine::Vec2;

namespace {

struct Region {
    float minX, minY, maxX, maxY;
    std::vector<Vec2> points;
    std::vector<int> triangles;
};

// The colouring rule's pixel test: inclusive bounds first, then the strict interior of a triangle,
// in the region's local space (the pixel relative to the lower corner of the bounds).
bool PixelInRegion(const Region& r, int x, int y) {
    const Vec2 p{float(x), float(y)};
    if (!Math::RectangleContainsPoint(p, r.minX, r.minY, r.maxX, r.maxY))
        return false;
    const Vec2 local(p.x - r.minX, p.y - r.minY);
    for (size_t t = 0; t + 2 < r.triangles.size(); t += 3)
        if (Math::TriangleContainsPoint(local, r.points[size_t(r.triangles[t])],
                                        r.points[size_t(r.triangles[t + 1])],
                                        r.points[size_t(r.triangles[t + 2])]))
            return true;
    return false;
}

struct PixelCase {
    int x, y;
    bool inside;
    const char* why;
};

} // namespace

TEST(Math, TriangleRegionOfTheWorkedExample) {
    const Region region{2, 2, 5, 5, {{0, 0}, {4, 0}, {0, 4}}, {0, 1, 2}};
    const PixelCase cases[] = {
        {3, 3, true, "local (1,1): strictly inside"},
        {4, 4, false, "local (2,2): on the edge (4,0)-(0,4)"},
        {2, 3, false, "local (0,1): on the edge (0,0)-(0,4)"},
        {6, 3, false, "outside the bounds"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PixelInRegion(region, c.x, c.y), c.inside) << c.x << "," << c.y << ": " << c.why;
}

TEST(Math, SquareRegionPixelsOnEdgesAndTheSharedDiagonalAreOutside) {
    const Region square{0, 0, 2, 2, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {0, 1, 2, 0, 2, 3}};
    const PixelCase cases[] = {
        {0, 0, false, "a vertex"},         {1, 0, false, "on the bottom edge"},
        {0, 1, false, "on the left edge"}, {1, 1, false, "on the shared diagonal"},
        {2, 2, false, "a vertex"},         {3, 1, false, "outside the bounds"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PixelInRegion(square, c.x, c.y), c.inside) << c.x << "," << c.y << ": " << c.why;
}

TEST(Math, TriangleInteriorIsStrictInEitherWinding) {
    const Vec2 a(0, 0), b(4, 0), c(0, 4);
    struct Case {
        Vec2 p;
        bool inside;
    } cases[] = {
        {{1, 1}, true},   {{0.5f, 3}, true},   {{2, 2}, false},  {{0, 1}, false},
        {{1, 0}, false},  {{0, 0}, false},     {{4, 0}, false},  {{3, 3}, false},
        {{-1, 1}, false}, {{1, -0.5f}, false}, {{5, -1}, false}, // on the line of the edge (4,0)-(0,4),
                                                                 // outside the box
    };
    for (const auto& k : cases) {
        EXPECT_EQ(Math::TriangleContainsPoint(k.p, a, b, c), k.inside) << k.p.x << "," << k.p.y;
        EXPECT_EQ(Math::TriangleContainsPoint(k.p, a, c, b), k.inside)
            << "reversed " << k.p.x << "," << k.p.y;
        EXPECT_EQ(Math::TriangleContainsPoint(k.p, c, a, b), k.inside) << "rotated " << k.p.x << "," << k.p.y;
    }
}

TEST(Math, TriangleTestRoundsIn32BitFloats) {
    // Exactly, (4097, 4096) lies a hair (about 0.0002) below the edge from (0,0) to (4098,4097), so
    // strictly inside. In 32-bit floats 4097*4097 rounds to 4096*4098 and the edge term is 0: outside.
    const Vec2 a(0, 0), b(4098, 0), c(4098, 4097);
    EXPECT_FALSE(Math::TriangleContainsPoint({4097, 4096}, a, b, c));
    EXPECT_TRUE(Math::TriangleContainsPoint({4097, 4095}, a, b, c));
}

TEST(Math, RectangleBoundsAreInclusive) {
    struct Case {
        Vec2 p;
        bool inside;
    } cases[] = {
        {{2, 2}, true},       {{5, 5}, true},       {{2, 5}, true},  {{3.5f, 4}, true},
        {{1.999f, 3}, false}, {{3, 5.001f}, false}, {{6, 3}, false},
    };
    for (const auto& k : cases)
        EXPECT_EQ(Math::RectangleContainsPoint(k.p, 2, 2, 5, 5), k.inside) << k.p.x << "," << k.p.y;
}

// The whole-list test answers as the triangle test asked of each triangle in turn, skipping
// triangles that name a point outside the list and a trailing partial triangle.
TEST(Math, AnyTriangleOfAListAnswersAsEachTriangleInTurn) {
    const std::vector<Vec2> points{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {8, 0}};
    struct Case {
        const char* what;
        std::vector<int32_t> triangles;
    } cases[] = {
        {"a square of two triangles", {0, 1, 2, 2, 3, 0}},
        {"a bad entry loses its triangle only", {0, 1, 9, 2, 3, 0}},
        {"a negative entry loses its triangle only", {0, -1, 2, 1, 4, 2}},
        {"a trailing partial triangle is ignored", {1, 4, 2, 0, 1}},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        for (int y = -1; y <= 5; ++y)
            for (int x = -1; x <= 9; ++x) {
                const Vec2 p{float(x) * 0.5f + 0.25f * float(y % 2), float(y)};
                bool expected = false;
                for (size_t t = 0; t + 2 < c.triangles.size(); t += 3) {
                    const int32_t a = c.triangles[t], b = c.triangles[t + 1], d = c.triangles[t + 2];
                    auto ok = [&](int32_t i) { return i >= 0 && size_t(i) < points.size(); };
                    if (ok(a) && ok(b) && ok(d) &&
                        Math::TriangleContainsPoint(p, points[size_t(a)], points[size_t(b)],
                                                    points[size_t(d)]))
                        expected = true;
                }
                EXPECT_EQ(Math::AnyTriangleContainsPoint(p, points, c.triangles), expected)
                    << c.what << " at " << p.x << ", " << p.y;
            }
    }
    // Something is inside and something outside, so the table cannot pass by answering one way.
    EXPECT_TRUE(Math::AnyTriangleContainsPoint({1, 2}, points, std::vector<int32_t>{0, 1, 2, 2, 3, 0}));
    EXPECT_FALSE(Math::AnyTriangleContainsPoint({2, 2}, points, std::vector<int32_t>{0, 1, 2, 2, 3, 0}))
        << "on the shared diagonal";
}

namespace {
// The list test asked of each triangle in turn, with TriangleContainsPoint's own branches.
bool EachTriangleInTurn(Vec2 p, const std::vector<Vec2>& points, const std::vector<int32_t>& triangles) {
    auto ok = [&](int32_t i) { return i >= 0 && size_t(i) < points.size(); };
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (ok(a) && ok(b) && ok(c) &&
            Math::TriangleContainsPoint(p, points[size_t(a)], points[size_t(b)], points[size_t(c)]))
            return true;
    }
    return false;
}
} // namespace

// Long lists are tested several triangles at once, as they are and packed into groups: every length (whole
// groups and every remainder), a hit in any position, bad entries anywhere, slivers, huge and non-finite
// coordinates, and points on vertices, on edges, on the shared diagonals of fans and within rounding of an
// edge must give the answer of the triangles one by one.
TEST(Math, LongTriangleListsAnswerAsEachTriangleInTurn) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0, 1);
    std::uniform_int_distribution<int> kind(0, 9);
    int hits = 0, misses = 0, hitsPastFirstGroup = 0;
    for (int round = 0; round < 3000; ++round) {
        const int pointCount = 3 + round % 29;
        std::vector<Vec2> points;
        const float scale = round % 7 == 0 ? 70000.0f : round % 7 == 1 ? 0.01f : 40.0f;
        for (int i = 0; i < pointCount; ++i) {
            Vec2 v{unit(rng) * scale, unit(rng) * scale};
            if (kind(rng) == 0) // integer positions: many points fall exactly on edges and vertices
                v = {std::round(v.x), std::round(v.y)};
            points.push_back(v);
        }
        if (round % 97 == 3)
            points[size_t(round) % points.size()].x = std::numeric_limits<float>::quiet_NaN();
        if (round % 89 == 5)
            points[size_t(round) % points.size()].y = std::numeric_limits<float>::infinity();
        // A fan over the points (shared diagonals) or random triples, 0 to 40 triangles, sometimes
        // with a trailing partial triangle.
        std::vector<int32_t> triangles;
        const int triangleCount = round % 41;
        std::uniform_int_distribution<int> entry(0, pointCount - 1);
        for (int t = 0; t < triangleCount; ++t) {
            if (round % 2 == 0)
                triangles.insert(triangles.end(), {0, 1 + t % (pointCount - 2), 2 + t % (pointCount - 2)});
            else
                triangles.insert(triangles.end(), {entry(rng), entry(rng), entry(rng)});
        }
        if (!triangles.empty() && round % 13 == 0)
            triangles[size_t(round) % triangles.size()] = round % 2 ? pointCount : -1 - round;
        if (round % 17 == 0)
            triangles.push_back(0);
        // Probe points: random ones, every vertex, every edge midpoint and every triangle's centre.
        std::vector<Vec2> probes;
        for (int i = 0; i < 20; ++i)
            probes.push_back({unit(rng) * scale, unit(rng) * scale});
        probes.insert(probes.end(), points.begin(), points.end());
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            auto at = [&](size_t k) {
                const int32_t i = triangles[t + k];
                return i >= 0 && i < pointCount ? points[size_t(i)] : Vec2{};
            };
            const Vec2 a = at(0), b = at(1), c = at(2);
            probes.push_back((a + b) * 0.5f);
            probes.push_back((b + c) * 0.5f);
            probes.push_back((a + b + c) / 3.0f);
            // A hair off the middle of an edge, on both sides (rounding decides those).
            const Vec2 m = (a + c) * 0.5f;
            probes.push_back({std::nextafter(m.x, 1e30f), m.y});
            probes.push_back({std::nextafter(m.x, -1e30f), m.y});
        }
        std::vector<Math::TriangleGroup> packed;
        const size_t groups = Math::PackTriangles(points, triangles, packed);
        ASSERT_EQ(groups, packed.size());
        for (const Vec2 p : probes) {
            const bool expected = EachTriangleInTurn(p, points, triangles);
            ASSERT_EQ(Math::AnyTriangleContainsPoint(p, points, triangles), expected)
                << "round " << round << ", " << triangles.size() / 3 << " triangles, point (" << p.x << ", "
                << p.y << ")";
            ASSERT_EQ(Math::AnyPackedTriangleContainsPoint(p, packed), expected)
                << "packed, round " << round << ", point (" << p.x << ", " << p.y << ")";
            ASSERT_EQ(Math::AnyPackedTriangleContainsPoint(p, packed, false), expected)
                << "packed, narrow lanes, round " << round << ", point (" << p.x << ", " << p.y << ")";
            (expected ? hits : misses) += 1;
            if (expected) {
                std::vector<int32_t> firstGroup(triangles.begin(),
                                                triangles.begin() +
                                                    std::min<ptrdiff_t>(12, ptrdiff_t(triangles.size())));
                hitsPastFirstGroup += !EachTriangleInTurn(p, points, firstGroup);
            }
        }
    }
    EXPECT_GT(hits, 5000);
    EXPECT_GT(misses, 5000);
    EXPECT_GT(hitsPastFirstGroup, 1000) << "hits must also lie in later triangles of the list";
}

// A point on the diagonal two triangles share is in neither, wherever the pair sits in a long list.
TEST(Math, TheSharedDiagonalOfASquareHoldsNothingAtAnyPlaceInAList) {
    const std::vector<Vec2> points{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {100, 100}, {101, 100}, {100, 101}};
    for (size_t before = 0; before < 9; ++before) {
        std::vector<int32_t> triangles;
        for (size_t k = 0; k < before; ++k)
            triangles.insert(triangles.end(), {4, 5, 6}); // far away, holds none of the probes
        triangles.insert(triangles.end(), {0, 1, 2, 0, 2, 3});
        for (size_t k = 0; k < 5; ++k)
            triangles.insert(triangles.end(), {4, 6, 5});
        for (float d : {1.0f, 2.0f, 3.0f, 0.5f, 3.75f})
            EXPECT_FALSE(Math::AnyTriangleContainsPoint({d, d}, points, triangles))
                << "(" << d << ", " << d << ") with " << before << " triangles before";
        EXPECT_TRUE(Math::AnyTriangleContainsPoint({3, 1}, points, triangles)) << before;
        EXPECT_TRUE(Math::AnyTriangleContainsPoint({1, 3}, points, triangles)) << before;
        EXPECT_FALSE(Math::AnyTriangleContainsPoint({4, 2}, points, triangles)) << "on the right edge";
    }
}

// Packing keeps every triangle whose entries name points, drops the others, fills the last group
// with copies, and puts the largest triangles first.
TEST(Math, PackingKeepsTheNamedTrianglesLargestFirst) {
    const std::vector<Vec2> points{{0, 0}, {1, 0}, {0, 1}, {10, 0}, {0, 10}, {30, 0}, {0, 30}};
    // Areas 0.5, 50, a bad entry, 450 and 0.5 again (later in the list).
    const std::vector<int32_t> triangles{0, 1, 2, 0, 3, 4, 0, 9, 4, 0, 5, 6, 1, 0, 2};
    std::vector<Math::TriangleGroup> packed(1); // appended after what is there
    ASSERT_EQ(Math::PackTriangles(points, triangles, packed), 1u);
    ASSERT_EQ(packed.size(), 2u);
    const Math::TriangleGroup& g = packed[1];
    const float bx[] = {30, 10, 1, 0}, cy[] = {30, 10, 1, 1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(g.bx[k], bx[k]) << "lane " << k;
        EXPECT_EQ(g.cy[k], cy[k]) << "lane " << k;
    }
    for (size_t k = 4; k < Math::TriangleGroup::Lanes; ++k)
        EXPECT_EQ(g.bx[k], 30) << "lane " << k << " repeats the group's first triangle";
    EXPECT_TRUE(Math::AnyPackedTriangleContainsPoint({20, 5}, {packed.data() + 1, 1}));
    EXPECT_FALSE(Math::AnyPackedTriangleContainsPoint({20, 15}, {packed.data() + 1, 1}))
        << "on the hypotenuse";
    EXPECT_FALSE(Math::AnyPackedTriangleContainsPoint({20, 5}, {})) << "no groups";
}

// The packed test takes a shorter way for lanes whose three cross products are ordered, non-zero and
// of one sign; a product that is NaN (a vertex at infinity) counts as neither sign in the rule, so a
// triangle can hold a point with a NaN product, and rounded products of one sign do not make a
// point outside the triangle's box held. Such lanes, zero products and mixed signs must come out as
// the rule's steps say, in either lane width, alone or among other triangles.
TEST(Math, PackedTrianglesAnswerAsTheRuleForNaNAndZeroProductsAndOutsideTheBox) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vec2 a, b, c, p;
        bool held;
        const char* why;
    } cases[] = {
        // d1 = +inf, d2 = 10, d3 = -inf - -inf = NaN: neither sign, the other two positive.
        {{0, 0}, {10, 0}, {0, inf}, {1, 1}, true, "NaN product beside two positive ones"},
        {{0, 0}, {0, inf}, {10, 0}, {1, 1}, true, "the same, other winding"},
        // d3 NaN, d1 = +inf, d2 = -10: both signs.
        {{0, 0}, {-10, 0}, {0, inf}, {1, 1}, false, "NaN product beside products of both signs"},
        {{0, 0}, {10, 0}, {0, 10}, {nan, 1}, true, "NaN point: in no box test, every product NaN"},
        {{0, 0}, {10, 0}, {0, 10}, {0, 5}, false, "on an edge: a zero product"},
        {{0, 0}, {10, 0}, {0, 10}, {5, 5}, false, "on the hypotenuse"},
        {{0, 0}, {10, 0}, {0, 10}, {2, 3}, true, "inside"},
        {{0, 0}, {10, 0}, {10, 0}, {5, 0}, false, "degenerate triangle, point on it"},
        // A hair beyond a vertex, outside the box: the three rounded products are all positive
        // (exactly, two would be about zero), so only the box test rejects these.
        {{-1439.11609f, -562.33252f},
         {-342.000122f, 189.999908f},
         {-1388.94861f, -369.449982f},
         {-342, 190},
         false,
         "beyond a vertex, products of one sign"},
        {{-642.036987f, -512.431274f},
         {-25.0000458f, -20.0000381f},
         {-286.419189f, -184.556305f},
         {-25, -20},
         false,
         "beyond a vertex, products of one sign (2)"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Math::TriangleContainsPoint(c.p, c.a, c.b, c.c), c.held) << c.why;
        // Alone (every lane a copy), and as the fifth of nine triangles far from the point.
        const std::vector<Vec2> points{c.a, c.b, c.c, {100, 100}, {101, 100}, {100, 101}};
        std::vector<int32_t> alone{0, 1, 2}, among;
        for (int k = 0; k < 9; ++k)
            if (k == 4)
                among.insert(among.end(), {0, 1, 2});
            else
                among.insert(among.end(), {3, 4, 5});
        for (const std::vector<int32_t>* list : {&alone, &among}) {
            std::vector<Math::TriangleGroup> packed;
            Math::PackTriangles(points, *list, packed);
            EXPECT_EQ(Math::AnyPackedTriangleContainsPoint(c.p, packed), c.held) << c.why;
            EXPECT_EQ(Math::AnyPackedTriangleContainsPoint(c.p, packed, false), c.held)
                << c.why << ", narrow lanes";
            EXPECT_EQ(Math::AnyTriangleContainsPoint(c.p, points, *list), c.held) << c.why << ", listed";
        }
    }
}
