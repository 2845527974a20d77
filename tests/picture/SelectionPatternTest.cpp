// The selected-region pattern: diagonal stripes of two light greys whose colour depends on x + y
// only, made again from its generator in whatever bands the renderer reads it.
#include "picture/SelectionPattern.h"
#include "engine/gfx/Texture.h"

#include <gtest/gtest.h>

using Cobaltine::Tintwork::SelectionPattern;
using Engine::Image;
using Engine::Rgba8;

TEST(SelectionPattern, StripesFollowTheDiagonalAndEveryBandReadsTheSameTexels) {
    constexpr int W = 53, H = 41, P = SelectionPattern::Period;
    auto texture = SelectionPattern::Create(W, H);
    ASSERT_EQ(texture->Width(), W);
    ASSERT_EQ(texture->Height(), H);
    EXPECT_TRUE(texture->IsGenerated());
    EXPECT_FALSE(texture->HoldsPixels());
    // The texture starts without pixels, and this call makes the full picture that every later
    // check is measured against.
    const Image whole = texture->Pixels();
    const Rgba8 light{236, 236, 242, 255}, dark{196, 198, 212, 255};
    int lights = 0, darks = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Rgba8 c = whole.GetPixel(x, y);
            // Row 0 serves as the key: texel (5, 3) must equal texel (8 % P, 0). This checks both
            // the dependence on x + y and the period, and needs P to be no more than W.
            ASSERT_EQ(c, whole.GetPixel((x + y) % P, 0)) << x << "," << y;
            ASSERT_EQ(c.a, 255);
            // Values between the two greys are allowed, so lights and darks need not add up to W *
            // H.
            ASSERT_TRUE(c.r >= dark.r && c.r <= light.r) << x << "," << y;
            lights += c == light;
            darks += c == dark;
        }
    // W * H is 2173, so each exact grey must cover more than 271 texels.
    EXPECT_GT(lights, W * H / 8);
    EXPECT_GT(darks, W * H / 8);

    texture->ReleaseGeneratedPixels();
    ASSERT_FALSE(texture->HoldsPixels());
    for (const int rows : {1, 7, H}) {
        Image band(W, rows);
        // Steps of 3 make the 7-row bands overlap and start off any stripe boundary, the last at
        // row 33; the full-height band fits only at 0.
        for (int y0 = 0; y0 + rows <= H; y0 += 3) {
            texture->ReadRows(y0, band);
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < W; ++x)
                    ASSERT_EQ(band.GetPixel(x, y), whole.GetPixel(x, y0 + y)) << rows << " rows from " << y0;
        }
    }
}

TEST(SelectionPattern, GrowsToCoverAPictureAndKeepsATextureThatCoversIt) {
    std::unique_ptr<Engine::Texture> texture;
    SelectionPattern::EnsureCovers(texture, 40, 20);
    ASSERT_NE(texture, nullptr);
    const Engine::Texture* first = texture.get();
    SelectionPattern::EnsureCovers(texture, 30, 20);
    EXPECT_EQ(texture.get(), first) << "already covers it";
    // Narrower but taller than 40 x 20: the new texture keeps the larger of each dimension, giving
    // 40 x 64.
    SelectionPattern::EnsureCovers(texture, 30, 64);
    EXPECT_EQ(texture->Width(), 40);
    EXPECT_EQ(texture->Height(), 64);
    EXPECT_TRUE(texture->IsGenerated());
}
