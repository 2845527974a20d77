#include "engine/gfx/Texture.h"
#include "common/Log.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Engine;

TEST(Texture, ApplyIncreasesTheVersionAndRgbTexturesStayOpaque) {
    Texture t(2, 2, TextureFormat::Rgb24, Rgba8{10, 20, 30, 0});
    EXPECT_EQ(t.GetPixel(1, 1).a, 255);
    const auto v = t.ContentVersion();
    t.SetPixel(0, 0, Rgba8{1, 2, 3, 4});
    t.Apply();
    EXPECT_GT(t.ContentVersion(), v);
    EXPECT_EQ(t.GetPixel(0, 0), (Rgba8{1, 2, 3, 255}));
}

TEST(Texture, CopyFromDropsWhatFallsOutside) {
    Texture t(4, 4);
    Image src(3, 3, Rgba8{9, 9, 9, 255});
    t.CopyFrom(src, 2, -1);
    EXPECT_EQ(t.GetPixel(2, 0), (Rgba8{9, 9, 9, 255}));
    EXPECT_EQ(t.GetPixel(3, 1), (Rgba8{9, 9, 9, 255}));
    EXPECT_EQ(t.GetPixel(1, 0), (Rgba8{0, 0, 0, 0}));
    EXPECT_EQ(t.GetPixel(2, 2), (Rgba8{0, 0, 0, 0}));
}

TEST(Texture, SizesBelowOneBecomeOne) {
    Texture t(0, -3);
    EXPECT_EQ(t.Width(), 1);
    EXPECT_EQ(t.Height(), 1);
}

TEST(Texture, LoadsAPngFromTheResourcesAndReportsWhatIsNot) {
    const auto root = std::filesystem::temp_directory_path() / ("tw_tex_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    Image img(3, 2, Rgba8{1, 2, 3, 255});
    ASSERT_TRUE(img.SavePng((root / "a.png").string()));
    { std::ofstream((root / "b.png").string()) << "not a png"; }
    Resources::SetRoot(root.string());
    auto t = Texture::LoadPng("a.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 3);
    EXPECT_EQ(t->GetPixel(2, 1), (Rgba8{1, 2, 3, 255}));
    Cobaltine::LogCapture cap;
    EXPECT_FALSE(Texture::LoadPng("missing.png"));
    EXPECT_TRUE(cap.Contains(Cobaltine::LogLevel::Error, "[Texture] No such resource: missing.png"));
    EXPECT_FALSE(Texture::LoadPng("b.png"));
    EXPECT_EQ(cap.Count(Cobaltine::LogLevel::Error), 2u);
    std::filesystem::remove_all(root);
}

namespace {
// Rows of a generated texture that tell their position: red x, green the row.
void PositionRows(Image& rows, int firstRow) {
    for (int y = 0; y < rows.Height(); ++y)
        for (int x = 0; x < rows.Width(); ++x)
            rows.SetPixel(x, y, Rgba8{uint8_t(x), uint8_t(firstRow + y), 7, 0});
}
} // namespace

TEST(Texture, AGeneratedTextureMakesACopyOnlyWhenReadAndNewRowsAfterApply) {
    int shift = 0;
    Texture t(6, 9, TextureFormat::Rgb24, [&shift](Image& rows, int firstRow) {
        PositionRows(rows, firstRow);
        for (Rgba8& p : rows.Pixels())
            p.b = uint8_t(shift);
    });
    EXPECT_TRUE(t.IsGenerated());
    EXPECT_FALSE(t.HoldsPixels());
    EXPECT_EQ(t.Width(), 6);
    EXPECT_EQ(t.Height(), 9);
    // Rows 4..6 without a copy, opaque as every Rgb24 texel.
    Image band(6, 3);
    t.ReadRows(4, band);
    EXPECT_FALSE(t.HoldsPixels());
    EXPECT_EQ(band.GetPixel(5, 2), (Rgba8{5, 6, 0, 255}));
    // A read makes the whole copy; the backend lets it go once it holds the texels.
    EXPECT_EQ(t.GetPixel(3, 8), (Rgba8{3, 8, 0, 255}));
    EXPECT_TRUE(t.HoldsPixels());
    t.ReleaseGeneratedPixels();
    EXPECT_FALSE(t.HoldsPixels());
    // After Apply the generator's new rows are what reads see, even where a copy was made before.
    EXPECT_EQ(t.GetPixel(0, 0).b, 0);
    shift = 40;
    const uint64_t version = t.ContentVersion();
    t.Apply();
    EXPECT_GT(t.ContentVersion(), version);
    EXPECT_EQ(t.GetPixel(0, 0).b, 40);
    // A resize keeps it generated, at the new size.
    t.Resize(4, 12);
    EXPECT_TRUE(t.IsGenerated());
    EXPECT_FALSE(t.HoldsPixels());
    EXPECT_EQ(t.GetPixel(3, 11), (Rgba8{3, 11, 40, 255}));
}

TEST(Texture, WritingAGeneratedTexturesPixelsMakesItKeepThem) {
    struct Case {
        const char* name;
        void (*write)(Texture&);
    } cases[] = {
        {"SetPixel",
         [](Texture& t) {
             t.SetPixel(1, 1, {9, 9, 9, 255});
         }},
        {"CopyFrom",
         [](Texture& t) {
             t.CopyFrom(Image(1, 1, {9, 9, 9, 255}), 1, 1);
         }},
        {"MutablePixels",
         [](Texture& t) {
             t.MutablePixels().SetPixel(1, 1, {9, 9, 9, 255});
         }},
    };
    for (const Case& c : cases) {
        Texture t(3, 3, TextureFormat::Rgba32, PositionRows);
        c.write(t);
        t.Apply();
        t.ReleaseGeneratedPixels();
        EXPECT_FALSE(t.IsGenerated()) << c.name;
        EXPECT_TRUE(t.HoldsPixels()) << c.name;
        EXPECT_EQ(t.GetPixel(1, 1), (Rgba8{9, 9, 9, 255})) << c.name;
        EXPECT_EQ(t.GetPixel(2, 0), (Rgba8{2, 0, 7, 0})) << c.name << ": the other texels stay";
    }
}

TEST(Texture, ARenderTargetHoldsNoCopyUntilReadAndReadsAsItsClearColour) {
    struct Case {
        TextureFormat format;
        Rgba8 clear;
    } cases[] = {{TextureFormat::Rgba32, {0, 0, 0, 0}}, {TextureFormat::Rgb24, {0, 0, 0, 255}}};
    for (const Case& c : cases) {
        auto t = Texture::CreateRenderTarget(300, 200, c.format);
        EXPECT_FALSE(t->HoldsPixels());
        EXPECT_EQ(t->Width(), 300);
        EXPECT_EQ(t->Height(), 200);
        Image band(300, 2, {1, 2, 3, 4});
        t->ReadRows(198, band);
        EXPECT_EQ(band.GetPixel(299, 1), c.clear);
        EXPECT_EQ(t->GetPixel(10, 20), c.clear);
        EXPECT_TRUE(t->HoldsPixels());
        // A read-back result is kept; a render target is never generated, so it stays.
        Image result(300, 200, {5, 6, 7, 255});
        t->SetPixelsFromBackend(std::move(result));
        t->ReleaseGeneratedPixels();
        EXPECT_TRUE(t->HoldsPixels());
        EXPECT_EQ(t->GetPixel(299, 199), (Rgba8{5, 6, 7, 255}));
    }
}
