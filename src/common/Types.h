/*
 * Plain value types for points, colours and rectangles, whose vector arithmetic works component by
 * component and checks nothing. Vec2 widens to Vec3 implicitly and XY narrows it back, dropping z;
 * RectF hands out its centre and size as Vec2. Apart from Length, the member functions are
 * constexpr, so constants can be built at compile time.
 */
#pragma once
// The small value types shared by every layer. All components are 32-bit floats.
#include <cmath>

namespace Cobaltine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Division by zero is not caught: the components become infinite or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison with no tolerance, so a NaN component makes a vector unequal even to
    // itself.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }
};

// r, g, b, a in 0..1.
struct RgbaColor {
    // A default colour is opaque black, unlike Clear, whose alpha is 0.
    float r = 0, g = 0, b = 0, a = 1;
    constexpr RgbaColor() = default;
    constexpr RgbaColor(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const RgbaColor&) const = default;
    static constexpr RgbaColor White() { return {1, 1, 1, 1}; }
    static constexpr RgbaColor Black() { return {0, 0, 0, 1}; }
    static constexpr RgbaColor Clear() { return {0, 0, 0, 0}; }
    // From 0..255 channels.
    static constexpr RgbaColor FromBytes(int r, int g, int b, int a = 255) {
        // Channels are not clamped: 255 gives exactly 1, 51 gives 0.2 and 510 gives 2.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

// x, y: the corner with the smallest coordinates; width, height: extent.
struct RectF {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr RectF() = default;
    constexpr RectF(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vec2 Size() const { return {width, height}; }
    // Half-open: the low edges are inside and the high ones outside, so with x 0 and width 10, 0
    // counts and 10 does not. A zero or negative size contains nothing.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    constexpr bool operator==(const RectF&) const = default;
};

} // namespace Cobaltine
