// Textures that keep no CPU copy: a generated texture is uploaded from its generator a band of rows
// at a time and must land texel for texel where an ordinary texture with the same texels lands,
// before and after the renderer loses its copy; a render target drawn without read-back holds its
// result only in the renderer.
#include "TextureQuad.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/Texture.h"
#include "engine/sdl/HeadlessApp.h"
#include "engine/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Every texel tells its own position: a row or column out of place changes the colour.
Rgba8 Texel(int x, int y) {
    return {uint8_t(x), uint8_t(y), uint8_t((x >> 8) * 16 + (y >> 8)), 255};
}

void Rows(Image& rows, int firstRow) {
    for (int y = 0; y < rows.Height(); ++y)
        for (int x = 0; x < rows.Width(); ++x)
            rows.SetPixel(x, y, Texel(x, firstRow + y));
}

Image Whole(int w, int h) {
    Image img(w, h);
    Rows(img, 0);
    return img;
}

int Differing(const Image& a, const Image& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return -1;
    int n = 0;
    for (size_t i = 0; i < a.Pixels().size(); ++i)
        n += a.Pixels()[i] == b.Pixels()[i] ? 0 : 1;
    return n;
}

struct TextureCopy : ::testing::Test {
    HeadlessApp app{160, 120};
    SdlRenderer& Backend() { return app.GetApp().GetRenderer(); }
    void SetUp() override { ASSERT_TRUE(app.Ok()); }
};

} // namespace

// Wide and tall enough for several upload bands, and an odd size so the last band is short.
TEST_F(TextureCopy, AGeneratedTextureLandsTexelForTexelInEveryBandAndKeepsNoCopy) {
    constexpr int W = 1031, H = 777;
    Texture generated(W, H, TextureFormat::Rgba32, Rows);
    generated.SetFilter(TextureFilter::Point);
    auto target = Texture::CreateRenderTarget(W, H);
    ASSERT_TRUE(Backend().DrawToTexture(TestSupport::TextureQuad(generated, 0, 0, W, H), *target,
                                        std::nullopt, ReadBack::Whole));
    EXPECT_FALSE(generated.HoldsPixels()) << "the upload keeps no copy";
    EXPECT_EQ(Differing(target->Pixels(), Whole(W, H)), 0);
}

// Drawn scaled and filtered, a textured triangle reads the padding past the last row and column:
// the generated texture's must be the ordinary one's. Then the renderer loses both copies.
TEST_F(TextureCopy, AGeneratedTextureDrawsWhatTheSameTexelsDrawAndComesBackAfterALostDevice) {
    constexpr int W = 530, H = 1200;
    Texture plain(Whole(W, H));
    Texture generated(W, H, TextureFormat::Rgba32, Rows);
    auto draw = [&](Texture& t) {
        // Scaled down, and over a slanted quad so it is drawn as triangles, not copied as a blit.
        DrawList list = TestSupport::TextureQuad(t, 7, 5, 141, 109);
        list.Vertices()[2].position.x += 3;
        EXPECT_TRUE(Backend().DrawToFrame(list, Cobaltine::RgbaColor::Black()));
        return app.Capture();
    };
    const Image fromPlain = draw(plain);
    const Image fromGenerated = draw(generated);
    EXPECT_EQ(Differing(fromGenerated, fromPlain), 0);
    EXPECT_NE(fromPlain.GetPixel(80, 60), (Rgba8{0, 0, 0, 255})) << "the quad was drawn";
    EXPECT_FALSE(generated.HoldsPixels());

    ASSERT_TRUE(Backend().OverwriteBackendCopy(generated, {0, 0, 0, 255}));
    Backend().OnDeviceReset();
    EXPECT_EQ(Differing(draw(generated), fromPlain), 0) << "made again from its generator";
    EXPECT_FALSE(generated.HoldsPixels());
}

TEST_F(TextureCopy, ARenderTargetDrawnWithoutReadBackHoldsItsResultOnlyInTheRenderer) {
    auto target = Texture::CreateRenderTarget(40, 30, TextureFormat::Rgb24);
    EXPECT_FALSE(target->HoldsPixels()) << "no CPU copy before anything reads one";
    Texture red(2, 2, TextureFormat::Rgba32, {220, 30, 20, 255});
    const uint64_t version = target->ContentVersion();
    ASSERT_TRUE(Backend().DrawToTexture(TestSupport::TextureQuad(red, 0, 0, 20, 30), *target, std::nullopt,
                                        ReadBack::None));
    EXPECT_FALSE(target->HoldsPixels());
    EXPECT_GT(target->ContentVersion(), version) << "what shows the target must draw again";

    // What the renderer holds: the quad over the left half, the clear colour (opaque black) beside.
    ASSERT_TRUE(Backend().SetActiveRenderTarget(target.get()));
    Image part;
    ASSERT_TRUE(Backend().ReadPixels({0, 0, 40, 30}, part));
    ASSERT_TRUE(Backend().SetActiveRenderTarget(nullptr));
    EXPECT_EQ(part.GetPixel(5, 5), (Rgba8{220, 30, 20, 255}));
    EXPECT_EQ(part.GetPixel(35, 5), (Rgba8{0, 0, 0, 255}));

    // A loss of the targets is counted, for whoever must draw them again.
    const uint64_t losses = Backend().ContentLosses();
    Backend().OnTargetsReset();
    EXPECT_EQ(Backend().ContentLosses(), losses + 1);
    Backend().OnDeviceReset();
    EXPECT_EQ(Backend().ContentLosses(), losses + 2);
}
