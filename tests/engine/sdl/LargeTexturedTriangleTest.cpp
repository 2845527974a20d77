// Large textured triangles on the software renderer: SDL's triangle mapper overflows on a triangle
// as wide as a 1080-pixel view over a few hundred texels (it read past the texture: a SEGV), so the
// renderer cuts textured triangles to the view and splits them into pieces of bounded size. The
// pieces must cover exactly what the triangle covered, with the same texture coordinates.
#include "TextureQuad.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/Texture.h"
#include "engine/sdl/HeadlessApp.h"
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace {
SDL_Vertex V(float x, float y, float u, float v) {
    SDL_Vertex o;
    o.position = {x, y};
    o.color = {255, 255, 255, 255};
    o.tex_coord = {u, v};
    return o;
}

// Twice the signed area of a triangle.
float Area2(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The texture coordinate the whole triangle gives at point p (barycentric interpolation).
SDL_FPoint MapAt(const SDL_Vertex* t, SDL_FPoint p) {
    const float area = Area2(t[0].position, t[1].position, t[2].position);
    const float w0 = Area2(t[1].position, t[2].position, p) / area;
    const float w1 = Area2(t[2].position, t[0].position, p) / area;
    const float w2 = 1 - w0 - w1;
    return {w0 * t[0].tex_coord.x + w1 * t[1].tex_coord.x + w2 * t[2].tex_coord.x,
            w0 * t[0].tex_coord.y + w1 * t[1].tex_coord.y + w2 * t[2].tex_coord.y};
}
} // namespace

TEST(LargeTexturedTriangles, PiecesStayInTheBoxBoundedInSizeAndMapAsTheWholeDid) {
    const SDL_FRect box{-32, -32, 1080 + 64, 1920 + 64};
    struct Case {
        const char* what;
        SDL_Vertex tri[3];
        bool unchanged;
    } cases[] = {
        {"small, inside", {V(10, 10, 0, 0), V(100, 10, 0.5f, 0), V(10, 90, 0, 0.5f)}, true},
        {"across the view",
         {V(213.6f, 601.8f, 0.37f, 0.58f), V(0, 1348, 0.35f, 0.68f), V(1080, 1348, 0.49f, 0.68f)},
         false},
        {"zoomed far out of the view",
         {V(-20000, -15000, 0.1f, 0.1f), V(30000, 500, 0.9f, 0.2f), V(400, 40000, 0.3f, 0.95f)},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SDL_Vertex> out;
        SdlRenderer::AppendClippedTriangle(c.tri, box, out);
        ASSERT_FALSE(out.empty());
        ASSERT_EQ(out.size() % 3, 0u);
        if (c.unchanged) {
            ASSERT_EQ(out.size(), 3u);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(out[size_t(k)].position.x, c.tri[k].position.x);
            continue;
        }
        EXPECT_GT(out.size(), 3u);
        double covered = 0;
        for (size_t t = 0; t < out.size(); t += 3) {
            const SDL_Vertex* piece = &out[t];
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
            for (int k = 0; k < 3; ++k) {
                const SDL_FPoint p = piece[k].position;
                EXPECT_GE(p.x, box.x - 1e-3f);
                EXPECT_LE(p.x, box.x + box.w + 1e-3f);
                EXPECT_GE(p.y, box.y - 1e-3f);
                EXPECT_LE(p.y, box.y + box.h + 1e-3f);
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
                y1 = std::max(y1, p.y);
                // Each corner carries the coordinate the whole triangle has there.
                const SDL_FPoint want = MapAt(c.tri, p);
                EXPECT_NEAR(piece[k].tex_coord.x, want.x, 1e-4f);
                EXPECT_NEAR(piece[k].tex_coord.y, want.y, 1e-4f);
            }
            EXPECT_LE(x1 - x0, SdlRenderer::MaxTexturedSide + 1e-3f);
            EXPECT_LE(y1 - y0, SdlRenderer::MaxTexturedSide + 1e-3f);
            covered += std::abs(Area2(piece[0].position, piece[1].position, piece[2].position)) / 2;
        }
        if (std::string(c.what) == "across the view") { // wholly inside the box: the pieces cover it all
            EXPECT_NEAR(covered, std::abs(Area2(c.tri[0].position, c.tri[1].position, c.tri[2].position)) / 2,
                        1.0);
        }
    }
    // A triangle wholly outside the box gives nothing.
    const SDL_Vertex away[3] = {V(-900, -900, 0, 0), V(-800, -900, 1, 0), V(-900, -800, 0, 1)};
    std::vector<SDL_Vertex> none;
    SdlRenderer::AppendClippedTriangle(away, box, none);
    EXPECT_TRUE(none.empty());
}

TEST(LargeTexturedTriangles, ATriangleAcrossAWideViewDrawsItsTexture) {
    // The triangle of the fault: across a 1080 x 1920 view over a 1024-texel pattern.
    HeadlessApp app(1080, 1920);
    ASSERT_TRUE(app.Ok());
    Image pixels(1024, 1024);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x)
            pixels.SetPixel(x, y, ((x / 8 + y / 8) % 2) ? Rgba8{200, 40, 40, 255} : Rgba8{40, 40, 200, 255});
    Texture texture(std::move(pixels), TextureFormat::Rgba32);
    DrawList list;
    list.SetState(&texture, nullptr);
    const float H = 1920;
    const DrawVertex v[3] = {{{213.575f, H - 601.823f}, {255, 255, 255, 255}, {0.3757f, 0.4126f}},
                             {{0, H - 1347.969f}, {255, 255, 255, 255}, {0.3489f, 0.3172f}},
                             {{1080, H - 1347.969f}, {255, 255, 255, 255}, {0.4853f, 0.3172f}}};
    const uint32_t first = list.AddVertices(v, 3);
    list.AddTriangle(first, first + 1, first + 2);
    SdlRenderer& renderer = app.GetApp().GetRenderer();
    ASSERT_TRUE(renderer.DrawToFrame(list, Cobaltine::RgbaColor::White()));
    // Inside the triangle: a texel of the pattern (red or blue), never the white background.
    const Image frame = app.Capture();
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{300, 1300}, {540, 1200}, {900, 1340}}) {
        const Rgba8 c = frame.GetPixel(x, y); // rows from the top, as SDL's y
        EXPECT_EQ(c.g, 40) << x << "," << y;
        EXPECT_TRUE(c.r == 200 || c.b == 200) << x << "," << y;
    }
    EXPECT_EQ(frame.GetPixel(1000, 700), (Rgba8{255, 255, 255, 255})) << "outside stays as cleared";
}

// A glyph of the picture's numbers zoomed far in is a quad larger than the pieces: split, its pieces
// have axis-aligned edges, and SDL's software renderer took neighbouring pieces for halves of
// rectangles and dropped some (a digit showed with a wedge cut out of it).
TEST(LargeTexturedTriangles, AQuadSplitIntoPiecesCoversEveryPixelOfIt) {
    HeadlessApp app(700, 700);
    ASSERT_TRUE(app.Ok());
    Texture texture(Image(64, 64, Rgba8{200, 40, 40, 255}), TextureFormat::Rgba32);
    texture.SetFilter(TextureFilter::Bilinear);
    for (const auto& [x, y, w, h] : std::vector<std::array<float, 4>>{
             {20, 20, 600, 600}, {-300, 37.5f, 900, 610}, {50.25f, -400, 333, 1400}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" +
                     std::to_string(h));
        ASSERT_TRUE(app.GetApp().GetRenderer().DrawToFrame(TestSupport::TextureQuad(texture, x, y, w, h),
                                                           Cobaltine::RgbaColor::White()));
        const Image frame = app.Capture();
        int holes = 0;
        // Pixels a whole pixel inside the quad (frame rows from the top).
        for (int py = 0; py < 700; ++py)
            for (int px = 0; px < 700; ++px) {
                const float cx = float(px) + 0.5f, cy = 700.0f - (float(py) + 0.5f);
                if (cx > x + 1 && cx < x + w - 1 && cy > y + 1 && cy < y + h - 1)
                    holes += frame.GetPixel(px, py) != Rgba8{200, 40, 40, 255};
            }
        EXPECT_EQ(holes, 0);
    }
}

// A point-sampled texture zoomed to many times the view is copied as a scaled blit; the copy is cut
// to the texels that reach the view (SDL would scale the whole of it into a temporary surface), and
// every pixel still shows the texel over it.
TEST(LargeTexturedTriangles, AZoomedPointTextureShowsTheTexelUnderEveryPixel) {
    HeadlessApp app(320, 240);
    ASSERT_TRUE(app.Ok());
    constexpr int N = 64;
    Image pixels(N, N);
    for (int ty = 0; ty < N; ++ty)
        for (int tx = 0; tx < N; ++tx)
            pixels.SetPixel(tx, ty, Rgba8{uint8_t(tx * 4), uint8_t(ty * 4), 90, 255});
    Texture texture(std::move(pixels), TextureFormat::Rgba32);
    texture.SetFilter(TextureFilter::Point);
    constexpr float Scale = 50, X = -1210, Y = -905;
    ASSERT_TRUE(app.GetApp().GetRenderer().DrawToFrame(
        TestSupport::TextureQuad(texture, X, Y, N * Scale, N * Scale), Cobaltine::RgbaColor::White()));
    const Image frame = app.Capture();
    int wrong = 0;
    for (int py = 0; py < 240; ++py)
        for (int px = 0; px < 320; ++px) {
            const int tx = int((float(px) + 0.5f - X) / Scale);
            // Texel rows count from the bottom of the quad (uv y up); frame rows from the top.
            const int ty = N - 1 - int((240.0f - (float(py) + 0.5f) - Y) / Scale);
            wrong += frame.GetPixel(px, py) != Rgba8{uint8_t(tx * 4), uint8_t(ty * 4), 90, 255};
        }
    EXPECT_EQ(wrong, 0);

    // The cut itself: on texel edges, and nothing when the copy misses the view.
    SDL_Rect src{0, 0, N, N};
    SDL_FRect dst{X, Y, N * Scale, N * Scale};
    ASSERT_TRUE(SdlRenderer::ClipScaledCopy({0, 0, 320, 240}, src, dst));
    EXPECT_EQ(src.x, 24);
    EXPECT_EQ(src.w, 7); // texels 24..30 reach x 0..320
    EXPECT_FLOAT_EQ(dst.x, X + 24 * Scale);
    EXPECT_FLOAT_EQ(dst.w, 7 * Scale);
    SDL_Rect away{0, 0, N, N};
    SDL_FRect far{400, 0, 100, 100};
    EXPECT_FALSE(SdlRenderer::ClipScaledCopy({0, 0, 320, 240}, away, far));
}
