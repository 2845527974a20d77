#include "common/Math.h"

#include <gtest/gtest.h>

#include <string>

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
